// Saves of a route on a data folder a team shares, through the program wired as main() wires
// it, each user's program in a process of that user's own: a save keeps the group and modes of
// the route and its stroke files, so the owner's and the team's next saves work; and a save
// never replaces without a word a route that another program saved since it was read.
#include "ProgramSteps.h"
#include "support/FileBytes.h"

#include <grp.h>
#include <ostream>

namespace {

constexpr gid_t kTeam = 61000;    // the group the team shares
constexpr gid_t kProject = 61004; // the group of a folder whose new files take it
const UserIds kOwner{61001, 61001, {kTeam, kProject}};
const UserIds kMember{61002, 61002, {kTeam, kProject}};
const UserIds kOutsider{61003, 61003, {}};

// Whose a file is, and its modes.
struct Owners {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  bool operator==(const Owners&) const = default;
};

void PrintTo(const Owners& o, std::ostream* os) { *os << o.uid << ':' << o.gid << ' ' << std::oct << o.mode << std::dec; }

Owners ownersOf(const QString& path) {
  struct stat st {};
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// The group's name as the system knows it, else its number.
QString groupName(gid_t gid) {
  const group* g = getgrgid(gid);
  return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

class SharedFolder : public ProgramSteps {
protected:
  QString folder, route;

  void SetUp() override {
    ProgramSteps::SetUp();
    if (!UserProcess::Available()) GTEST_SKIP() << "only root can run the program as the users of a team";
    openProgramFolder();
  }

  // The team's folder (its group and modes) holding the owner's route r.MOK, kept with its
  // stroke files, each of the group and modes given.
  void teamFolder(gid_t folderGroup, mode_t folderMode, mode_t fileMode) {
    const QString top = makeTempDir();
    own(top, 0, 0, 0755);
    folder = top + "/team/";
    ASSERT_TRUE(QDir().mkdir(folder));
    own(folder, kOwner.uid, folderGroup, folderMode);
    route = folder + "r.MOK";
    RosData ros;
    ASSERT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, 3);
    ros.XYLOG = 1;
    ros.RosInf.BACKFILE = 0;
    ASSERT_TRUE(WriteRosFile(ros, route));
    for (const char* name : {"r.DZ1", "r.DZ2"}) writeBytes(folder + name, "S1\r\nS2\r\nS3\r\n");
    for (const QString& file : routeFiles()) own(file, kOwner.uid, kTeam, fileMode);
  }
  QStringList routeFiles() const { return {route, folder + "r.DZ1", folder + "r.DZ2"}; }
  QList<QByteArray> routeBytes() const {
    QList<QByteArray> bytes;
    for (const QString& file : routeFiles()) bytes << readBytes(file);
    return bytes;
  }
  // The program's start on the route, as the user, with a settings folder of the user's own.
  UserProcess::Step starting(const UserIds& ids) { return ProgramSteps::starting(route, &ids); }
};

} // namespace

// The owner's 上書き保存 of his own route, then a team member's, then the owner's again: each
// save leaves the route and its stroke files in the team's group with their modes (they become
// the saver's: only root may give a file away), and the next save of each works. Also in a
// folder whose new files take its own group.
TEST_F(SharedFolder, ASaveKeepsTheGroupAndModesSoTheTeamsNextSaveWorks) {
  const struct {
    const char* what;
    gid_t group;
    mode_t modes;
  } folders[] = {{"a folder of the team's", kTeam, 0775}, {"a folder whose new files take its group", kProject, 02775}};
  for (const auto& f : folders) {
    SCOPED_TRACE(f.what);
    teamFolder(f.group, f.modes, 0664);
    const struct {
      const char* who;
      UserIds ids;
    } saves[] = {{"owner", kOwner}, {"member", kMember}, {"owner again", kOwner}};
    for (const auto& s : saves) {
      SCOPED_TRACE(s.who);
      UserProcess user(s.ids, {starting(s.ids), saving(s.who)});
      EXPECT_EQ(user.next(), "");
      EXPECT_EQ(user.next(), "");
      EXPECT_EQ(routeName(route), s.who);
      for (const QString& file : routeFiles()) EXPECT_EQ(ownersOf(file), (Owners{s.ids.uid, kTeam, 0664})) << file.toStdString();
    }
  }
}

// A user outside the route's group, to whom its modes give writing: a save could not keep the
// group and replaces nothing; the box says why, and the route stays modified. The owner's next
// save works and keeps the group.
TEST_F(SharedFolder, ASaveThatCannotKeepTheGroupReplacesNothingAndSaysWhy) {
  teamFolder(kTeam, 0777, 0666);
  const QList<QByteArray> bytes = routeBytes();
  UserProcess outsider(kOutsider, {starting(kOutsider), saving("outsider", {MsgAnswer::Cancel})});
  EXPECT_EQ(outsider.next(), "");
  EXPECT_EQ(outsider.next(), ("ファイルに書き込めません。\n" + route + "\nファイルのグループ（" + groupName(kTeam) +
                              "）に属していないため、グループを保ったまま書き換えられません | <modified>")
                                 .toStdString());
  EXPECT_EQ(routeBytes(), bytes);
  for (const QString& file : routeFiles()) EXPECT_EQ(ownersOf(file), (Owners{kOwner.uid, kTeam, 0666})) << file.toStdString();
  EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));

  UserProcess owner(kOwner, {starting(kOwner), saving("owner")});
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(routeName(route), "owner");
  for (const QString& file : routeFiles()) EXPECT_EQ(ownersOf(file), (Owners{kOwner.uid, kTeam, 0666})) << file.toStdString();
}

// Two programs open one route, by two users of the team or by one user with two settings
// folders; the first saves an edit, then the second saves another. The second is asked before
// it replaces the route: いいえ (also to the exit's save and to 名前を付けて保存 onto the route's
// name) leaves every file as the first left it and the route modified; はい replaces them. Its
// own next save asks nothing, and the first program's next save asks in its turn.
TEST_F(SharedFolder, ASaveAsksBeforeReplacingARouteAnotherProgramSavedSinceItWasRead) {
  const struct {
    const char* what;
    UserIds second;
  } cases[] = {{"another user of the team", kMember}, {"the same user with another settings folder", kOwner}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    teamFolder(kTeam, 0775, 0664);
    const std::string changed = (route + " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                                         "上書きすると、他での変更は失われます。上書きしますか？").toStdString();
    UserProcess first(kOwner, {starting(kOwner), saving("一"), saving("一の二", {MsgAnswer::Yes})});
    UserProcess second(c.second, {starting(c.second), saving("二", {MsgAnswer::No}),
                                  exiting({MsgAnswer::Yes, MsgAnswer::No}), savingAs(route, {MsgAnswer::Yes, MsgAnswer::No}),
                                  saving("二", {MsgAnswer::Yes}), saving("二の二")});
    EXPECT_EQ(first.next(), "");
    EXPECT_EQ(second.next(), "");
    EXPECT_EQ(first.next(), "");
    const QList<QByteArray> saved = routeBytes();
    EXPECT_EQ(routeName(route), "一");

    EXPECT_EQ(second.next(), changed + " | <modified>");
    EXPECT_EQ(routeBytes(), saved);
    EXPECT_EQ(second.next(), (route + "は変更されています。保存しますか？ | ").toStdString() + changed + " | <modified>");
    EXPECT_EQ(routeBytes(), saved);
    EXPECT_EQ(second.next(), "r.MOK、r.DZ1、r.DZ2 は既に存在します。\n上書きしますか？ | " + changed + " | <modified>");
    EXPECT_EQ(routeBytes(), saved);
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));

    EXPECT_EQ(second.next(), changed);
    EXPECT_EQ(routeName(route), "二");
    EXPECT_EQ(second.next(), "");
    EXPECT_EQ(routeName(route), "二の二");
    EXPECT_EQ(first.next(), changed);
    EXPECT_EQ(routeName(route), "一の二");
  }
}
