// Saves of a route on a data folder a team shares, through the program wired as main() wires
// it, each user's program in a process of that user's own: a save keeps the group, modes and
// access lists of the route and its stroke files, and stroke files it makes take the route
// file's, so the owner's and the team's next saves work; a save never replaces without a word a
// route that another program saved since it was read; and what a save killed midway left beside
// the route goes with the next save, never what another program still writes.
#include "SharedFolder.h"
#include "support/FatFolder.h"

#include <QProcess>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <poll.h>
#include <thread>
#include <grp.h>
#include <sys/mount.h>
#include <ostream>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <utility>
#include <vector>

namespace {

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

// A small disk mounted at path while the object lives, filled (as root) to its last block.
class FullDisk {
public:
  explicit FullDisk(const QString& path, uid_t uid) : path_(path) {
    const QByteArray options = "size=64k,mode=0700,uid=" + QByteArray::number(uid) + ",gid=" + QByteArray::number(uid);
    mounted_ = mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
    if (!mounted_) return;
    QFile fill(path + "/filler");
    if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (fill.write(block) == block.size()) {
    }
  }
  ~FullDisk() {
    if (mounted_) umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool mounted() const { return mounted_; }

private:
  QString path_;
  bool mounted_ = false;
};

// A file manager's comment on a file (the attribute user.xdg.comment).
constexpr char kComment[] = "user.xdg.comment";
void comment(const QString& path) {
  const std::string text = "確認済み";
  ASSERT_EQ(setxattr(QFile::encodeName(path).constData(), kComment, text.data(), text.size(), 0), 0) << path.toStdString();
}
// The comment of the file; empty without one.
std::string commentOf(const QString& path) {
  char value[256];
  const ssize_t size = getxattr(QFile::encodeName(path).constData(), kComment, value, sizeof value);
  return size > 0 ? std::string(value, std::size_t(size)) : std::string();
}

// The system refuses to set access lists and attributes on the files this process writes, with
// err, as a file system that takes none, or none this user may set.
UserProcess::Step refusingLists(int err) {
  return [err] { return RefuseCalls({SYS_fsetxattr}, err) ? std::string() : std::string("<no filter>"); };
}

// New files of the process take away the group's and others' writing, as a login's umask 022.
class Umask022 {
public:
  Umask022() : old_(umask(022)) {}
  ~Umask022() { umask(old_); }
  Umask022(const Umask022&) = delete;
  Umask022& operator=(const Umask022&) = delete;

private:
  mode_t old_;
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

// The route and its stroke files given to a colleague outside their group by access lists (the
// folder's group, which its new files take, and the folder given to him by its own list, as a
// file server shared with other systems grants access): a member's 上書き保存, then the
// colleague's, then the owner's each keep the lists, group, modes and a file manager's comment
// of all three files, and each works. Files without lists in a folder whose new files take a
// default list stay without.
TEST_F(SharedFolderWithLists, ASaveKeepsTheAccessListsSoThoseTheyGiveWritingSaveNext) {
  const struct {
    const char* what;
    QString files, folder, forNewFiles; // entries of the lists
    std::vector<std::pair<const char*, UserIds>> saves;
  } cases[] = {
      {"files with lists", "u:61006:rw,g:61005:r", "u:61006:rwx", "",
       {{"member", kMember}, {"colleague", kColleague}, {"owner", kOwner}}},
      {"files without, in a folder whose new files take a list", "", "", "u:61006:rw", {{"member", kMember}, {"owner", kOwner}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    teamFolder(kProject, 02775, 0664, kProject);
    addList(folder, c.folder);
    addList(folder, c.forNewFiles, true);
    addLists(c.files);
    for (const QString& file : routeFiles()) comment(file);
    const std::string lists = AccessList(route);
    for (const auto& [who, ids] : c.saves) {
      SCOPED_TRACE(who);
      UserProcess user(ids, {starting(ids), saving(who)});
      EXPECT_EQ(user.next(), "");
      EXPECT_EQ(user.next(), "");
      EXPECT_EQ(routeName(route), who);
      for (const QString& file : routeFiles()) {
        EXPECT_EQ(AccessList(file), lists) << file.toStdString();
        EXPECT_EQ(ownersOf(file), (Owners{ids.uid, kProject, 0664})) << file.toStdString();
        EXPECT_EQ(commentOf(file), "確認済み") << file.toStdString();
      }
    }
  }
}

// A member whose system refuses access lists and attributes on the files he writes (a file
// system that takes none, or lists this user may not set): 上書き保存 replaces nothing, and its
// box names the route file and why; the route stays modified and nothing is left beside the
// files. The next save, by the colleague the lists give writing or by the owner, works and keeps
// the lists and the comment.
TEST_F(SharedFolderWithLists, ASaveThatCannotKeepTheAccessListsReplacesNothingAndSaysWhy) {
  const struct {
    const char* what;
    QString lists;   // entries of the files' lists
    int err;
    QString why;
    UserIds next;    // who saves next
  } cases[] = {
      {"a file system that takes no lists", "u:61006:rw,g:61005:r", EOPNOTSUPP,
       "このフォルダではファイルにアクセス制御リスト（ACL）を付けられないため、アクセス制御リストを保ったまま書き換えられません",
       kColleague},
      {"lists this user may not set", "u:61006:rw,g:61005:r", EPERM,
       "ファイルにアクセス制御リスト（ACL）を付ける権限がないため、アクセス制御リストを保ったまま書き換えられません",
       kColleague},
      {"a file system that takes no attributes, files without lists", "", EOPNOTSUPP,
       "このフォルダではファイルに拡張属性（user.xdg.comment）を付けられないため、拡張属性を保ったまま書き換えられません",
       kOwner},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    teamFolder(kProject, 02775, 0664, kProject);
    addList(folder, "u:61006:rwx");
    addLists(c.lists);
    for (const QString& file : routeFiles()) comment(file);
    const QList<QByteArray> bytes = routeBytes();
    const std::string lists = AccessList(route);
    UserProcess member(kMember, {starting(kMember), refusingLists(c.err), saving("member", {MsgAnswer::Cancel})});
    EXPECT_EQ(member.next(), "");
    EXPECT_EQ(member.next(), "");
    EXPECT_EQ(member.next(), ("ファイルに書き込めません。\n" + route + "\n" + c.why + " | <modified>").toStdString());
    EXPECT_EQ(routeBytes(), bytes);
    for (const QString& file : routeFiles()) {
      EXPECT_EQ(AccessList(file), lists) << file.toStdString();
      EXPECT_EQ(ownersOf(file), (Owners{kOwner.uid, kProject, 0664})) << file.toStdString();
    }
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));

    UserProcess next(c.next, {starting(c.next), saving("next")});
    EXPECT_EQ(next.next(), "");
    EXPECT_EQ(next.next(), "");
    EXPECT_EQ(routeName(route), "next");
    for (const QString& file : routeFiles()) {
      EXPECT_EQ(AccessList(file), lists) << file.toStdString();
      EXPECT_EQ(commentOf(file), "確認済み") << file.toStdString();
    }
  }
}

// A route of mode 664 whose stroke files do not exist yet: a member's 上書き保存 with strokes
// kept (umask 022) makes them with the route file's group, modes and access list, so the owner's
// next save works. 名前を付けて保存 to a new name makes the route and its stroke files alike, as the
// folder makes new files: the member's umask, the folder's group rule and its default list.
TEST_F(SharedFolderWithLists, StrokeFilesASaveMakesTakeTheRouteFilesGroupModesAndList) {
  const struct {
    const char* what;
    gid_t folderGroup;
    mode_t folderMode;
    QString routeList, forNewFiles; // entries of the lists
    Owners newFile;                 // a file 名前を付けて保存 makes
    std::string newList;
  } cases[] = {
      {"a folder of the team's", kTeam, 0775, "", "", {kMember.uid, kMember.gid, 0644}, "user::rw-\ngroup::r--\nother::r--\n\n"},
      {"a folder whose new files take its group and a list", kProject, 02775, "u:61006:rw,g:61005:r", "u:61006:rw",
       {kMember.uid, kProject, 0664}, "user::rw-\nuser:61006:rw-\ngroup::rwx\nmask::rw-\nother::r--\n\n"},
  };
  const Umask022 umask022;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    teamFolder(c.folderGroup, c.folderMode, 0664);
    for (const char* name : {"r.DZ1", "r.DZ2"}) ASSERT_TRUE(QFile::remove(folder + name));
    addList(route, c.routeList);
    addList(folder, c.forNewFiles, true);
    const std::string lists = AccessList(route);
    UserProcess member(kMember, {starting(kMember), saving("member"), savingAs(folder + "t.MOK", {})});
    EXPECT_EQ(member.next(), "");
    EXPECT_EQ(member.next(), "");
    for (const QString& file : routeFiles()) {
      EXPECT_EQ(ownersOf(file), (Owners{kMember.uid, kTeam, 0664})) << file.toStdString();
      EXPECT_EQ(AccessList(file), lists) << file.toStdString();
    }
    EXPECT_EQ(member.next(), "");
    for (const char* name : {"t.MOK", "t.DZ1", "t.DZ2"}) {
      EXPECT_EQ(ownersOf(folder + name), c.newFile) << name;
      EXPECT_EQ(AccessList(folder + name), c.newList) << name;
    }

    UserProcess owner(kOwner, {starting(kOwner), saving("owner")});
    EXPECT_EQ(owner.next(), "");
    EXPECT_EQ(owner.next(), "");
    EXPECT_EQ(routeName(route), "owner");
  }
}

// A member's save stopped between its renames (at a stroke file's or at the route file's), as a
// program caught midway: its files not yet in place bear their hidden names, and its journal
// names them. The owner's save meanwhile waits for it, and after a while says another program
// saves the route: キャンセル leaves what the member's program still holds. Once that program is
// killed, the route is no longer held: the owner's next save removes what it left and leaves
// nothing else beside the route.
TEST_F(SharedFolder, WhatASaveKilledBetweenItsRenamesLeftGoesWithTheNextSave) {
  const struct {
    int rename; // of the save, stopped
    QStringList left;
  } cases[] = {{1, {".r.DZ1.", ".r.DZ2.", ".r.MOK.", ".r.MOK."}}, {2, {".r.DZ1.", ".r.MOK.", ".r.MOK."}}, {3, {".r.MOK.", ".r.MOK."}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rename);
    teamFolder(kTeam, 0775, 0664);
    // The owner's program reads the route before; an open now would wait for the member's save.
    UserProcess owner(kOwner, {starting(kOwner), saving("owner", {MsgAnswer::Cancel}), saving("owner again")});
    EXPECT_EQ(owner.next(), "");
    const UserProcess::Step memberStarts = starting(kMember);
    StoppedChild member([&] {
      if (!BecomeUser(kMember)) return;
      memberStarts();
      if (StopAtCall(kRenameCalls, c.rename, StoppedChild::Stop)) save("member");
    });
    ASSERT_TRUE(member.reached()) << "the save did not stop at its rename";
    const QStringList left = hidden();
    ASSERT_EQ(left.size(), c.left.size()) << left.join(' ').toStdString();
    for (qsizetype i = 0; i < left.size(); ++i) {
      const QString mark = left[i].endsWith(".qxmok-journal") ? ".qxmok-journal" : ".qxmok-save";
      EXPECT_TRUE(left[i].startsWith(c.left[i]) && left[i].size() == c.left[i].size() + 6 + mark.size())
          << left[i].toStdString();
    }

    const QList<QByteArray> held = routeBytes();
    EXPECT_EQ(owner.next(), (route + " は、他のプログラムが保存しています。\n"
                                     "その保存が終わるのを待っています。［再試行］でさらに待ち、［キャンセル］でこの保存をやめます。 | <modified>")
                                .toStdString());
    EXPECT_EQ(routeBytes(), held);
    EXPECT_EQ(hidden(), left) << "the member's program still writes them";
    member.kill();
    EXPECT_EQ(owner.next(), "");
    EXPECT_EQ(routeName(route), "owner again");
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
  }
}

// The route and its stroke files given to a colleague by their access lists alone, in a folder
// he may read but not write (as a file server shared with other systems grants access file by
// file): his 上書き保存 writes each file in place, which keeps its owner, group, modes, list and
// comment, and leaves nothing beside them; the owner's next save works. A stroke file that does
// not exist yet cannot be made there: the box says why, and no file is written.
TEST_F(SharedFolderWithLists, AColleagueTheListsLetWriteSavesInAFolderHeMayNotWrite) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  for (const QString& file : routeFiles()) comment(file);
  const std::string lists = AccessList(route);
  const auto keptAll = [&] {
    for (const QString& file : routeFiles()) {
      EXPECT_EQ(AccessList(file), lists) << file.toStdString();
      EXPECT_EQ(ownersOf(file), (Owners{kOwner.uid, kTeam, 0664})) << file.toStdString();
      EXPECT_EQ(commentOf(file), "確認済み") << file.toStdString();
    }
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
  };
  UserProcess colleague(kColleague, {starting(kColleague), saving("colleague")});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeName(route), "colleague");
  keptAll();

  UserProcess owner(kOwner, {starting(kOwner), saving("owner")});
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(routeName(route), "owner");
  EXPECT_EQ(AccessList(route), lists);

  ASSERT_TRUE(QFile::remove(folder + "r.DZ2"));
  const QList<QByteArray> bytes = routeBytes();
  UserProcess again(kColleague, {starting(kColleague), saving("again", {MsgAnswer::Cancel})});
  EXPECT_EQ(again.next(), "");
  EXPECT_EQ(again.next(),
            ("ファイルに書き込めません。\n" + folder + "r.DZ2\n保存先のフォルダに書き込む権限がありません | <modified>").toStdString());
  EXPECT_EQ(routeBytes(), bytes);
  EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.MOK"}));
}

// The same colleague's save on a disk with no room left for the longer route: the box says the
// disk is full and offers 再試行, which tries again, and キャンセル; every file is as it was with
// its list. Once room is made, his next save works, and so does the owner's.
TEST_F(SharedFolderWithLists, AColleaguesSaveInPlaceOnAFullDiskLeavesEveryFileAsItWas) {
  const QString top = makeTempDir();
  own(top, 0, 0, 0755);
  folder = top + "/team/";
  ASSERT_TRUE(QDir().mkdir(folder));
  if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no small disk can be mounted: " << strerror(errno);
  const struct Unmount {
    QString path;
    ~Unmount() { umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
  } unmount{folder};
  own(folder, kOwner.uid, kTeam, 0775);
  teamRoute(kTeam, 0664);
  addLists("u:61006:rw");
  const std::string lists = AccessList(route);
  const QString filler = folder + "filler";
  {
    QFile fill(filler);
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (fill.write(block) == block.size()) {
    }
  }
  const QList<QByteArray> bytes = routeBytes();
  const QString longName(3000, u'長'); // the route grows by pages
  UserProcess colleague(kColleague, {starting(kColleague), saving(longName, {MsgAnswer::Retry, MsgAnswer::Cancel}),
                                     saving(longName)});
  EXPECT_EQ(colleague.next(), "");
  const std::string full = ("ファイルに書き込めません。\n" + route + "\nディスクの空き容量が足りません").toStdString();
  EXPECT_EQ(colleague.next(), full + " | " + full + " | <modified>");
  EXPECT_EQ(routeBytes(), bytes);
  for (const QString& file : routeFiles()) EXPECT_EQ(AccessList(file), lists) << file.toStdString();

  ASSERT_TRUE(QFile::remove(filler));
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeName(route), longName);
  UserProcess owner(kOwner, {starting(kOwner), saving("owner")});
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(routeName(route), "owner");
  for (const QString& file : routeFiles()) EXPECT_EQ(AccessList(file), lists) << file.toStdString();
}

// The colleague's save in place killed while it writes each file in turn (a shorter file over a
// longer one, its old end still there), and his temporary folder emptied before his next start,
// as a restart after a power cut empties it: his next start on the route completes the save,
// says nothing, and leaves neither its copies nor the files' marks.
TEST_F(SharedFolderWithLists, AColleaguesSaveInPlaceKilledMidwayIsCompletedByHisNextOpen) {
  const struct {
    const char* file;
    int truncate; // the call that ends its write, stopped
  } cases[] = {{"r.DZ2", 1}, {"r.DZ1", 2}, {"r.MOK", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    teamFolder(kTeam, 0775, 0664);
    addLists("u:61006:rw");
    const std::string lists = AccessList(route);
    const QByteArray strokes = longerFiles();
    const OwnFolders mine = ownFolders(kColleague);
    const UserProcess::Step starts = starting(kColleague), folders = inFolders(mine);
    ASSERT_TRUE(killedSave(folders, starts, SYS_ftruncate, c.truncate)) << "the save did not stop at the file";
    const qsizetype mixed = readBytes(folder + c.file).size(); // the new bytes, then the old end
    ASSERT_TRUE(QDir(mine.temp).removeRecursively() && QDir().mkdir(mine.temp));
    own(mine.temp, kColleague.uid, kColleague.gid, 0700);

    UserProcess next(kColleague, {folders, starts});
    EXPECT_EQ(next.next(), "");
    EXPECT_EQ(next.next(), "");
    EXPECT_EQ(routeName(route), "colleague");
    EXPECT_LT(readBytes(folder + c.file).size(), mixed);
    for (const char* name : {"r.DZ1", "r.DZ2"}) EXPECT_EQ(readBytes(folder + name), strokes) << name;
    for (const QString& file : routeFiles()) {
      EXPECT_EQ(AccessList(file), lists) << file.toStdString();
      EXPECT_FALSE(marked(file)) << file.toStdString();
    }
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
    EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
  }
}

// The colleague's save in place killed after its stroke files, before the route file's first
// byte: the owner's open of the route, and the colleague's own once his copies are lost, say
// which file holds which save, and whose the save is; the route opens as the folder holds it,
// without the stroke files of the killed save. The opener's save asks before it writes over that
// save, then writes them all whole, without the mark, the stroke files kept first, and the next
// open says nothing. The colleague's next start leaves the files as that save wrote them, and
// tells him of his save, where his copies were not lost.
TEST_F(SharedFolderWithLists, AnOpenTellsOfAnotherUsersUnfinishedSaveInPlace) {
  const struct {
    const char* who;
    UserIds opener;
    bool copiesLost;
  } cases[] = {{"the owner", kOwner, false}, {"the colleague, his copies lost", kColleague, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    teamFolder(kTeam, 0775, 0664);
    addLists("u:61006:rw");
    longerFiles();
    for (const QString& left : QDir(bak).entryList(QStringList{"r_*"}, QDir::Files)) QFile::remove(bak + left);
    const QList<QByteArray> before = routeBytes();
    const OwnFolders mine = ownFolders(kColleague);
    const UserProcess::Step starts = starting(kColleague), folders = inFolders(mine);
    ASSERT_TRUE(killedSave(folders, starts, SYS_pwrite64, 3)) << "the save did not stop at the route file";
    const QList<QByteArray> mixed = routeBytes();
    ASSERT_EQ(mixed[0], before[0]);
    ASSERT_NE(mixed[1], before[1]);
    const QStringList saves = entries(mine.state + "/qxmok");
    ASSERT_EQ(saves.size(), 1);
    const QString copies = mine.state + "/qxmok/" + saves.front();
    if (c.copiesLost) {
      ASSERT_TRUE(QDir(copies).removeRecursively());
    }

    const QString lines = folder + "r.DZ2：この保存の内容\n" + folder + "r.DZ1：この保存の内容\n" + route + "：前の保存の内容\n";
    const QString told = c.copiesLost ? "前回の保存はファイルを書き換える途中で中断されたため、次のファイルは別々の保存の内容です。\n" + lines +
                                            "この保存の写し（" + copies + "）が見つからないため、保存を完了できません。"
                                      : colleagues() + " の保存がファイルを書き換える途中のため、次のファイルは別々の保存の内容です。\n" + lines +
                                            "この保存は " + colleagues() + " がこの路線を開くと完了します（写しは " + copies + " にあります）。";
    const std::string asked = c.copiesLost ? ("前回の保存が完了していません。\n" + lines + "ストロークファイル " + folder + "r.DZ2、" + folder +
                                              "r.DZ1 には、この保存のストロークがあります。\nこの保存の写し（" + copies +
                                              "）が見つからないため、保存を完了できません。\n上書きすると、この保存の内容は失われます。\n上書きしますか？")
                                                 .toStdString()
                                           : overColleagues(copies, {kNow, kNow, kOld});
    const UserProcess::Step opens = c.copiesLost ? starts : starting(c.opener);
    UserProcess opener(c.opener, {[&, opens] { return (c.copiesLost ? folders() : std::string()) + opens(); },
                                  saving("opener", {MsgAnswer::Yes})});
    EXPECT_EQ(opener.next(), (told + " | " + notRead({folder + "r.DZ1", folder + "r.DZ2"})).toStdString());
    EXPECT_EQ(opener.next(), asked + " | " + keptInBak("DZ1") + " | " + keptInBak("DZ2"));
    EXPECT_EQ(routeName(route), "opener");
    for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();

    const QList<QByteArray> saved = routeBytes();
    UserProcess member(kMember, {starting(kMember)});
    EXPECT_EQ(member.next(), "");
    UserProcess colleague(kColleague, {folders, starts});
    EXPECT_EQ(colleague.next(), "");
    EXPECT_EQ(colleague.next(), c.copiesLost ? "" : keptForColleague(copies));
    EXPECT_EQ(routeBytes(), saved);
    EXPECT_EQ(entries(mine.state + "/qxmok"), c.copiesLost ? QStringList() : QStringList{QFileInfo(keptFolder(copies)).fileName()});
  }
}

// The colleague's save in place held (a slow disk) after his stroke files, before the route
// file: the owner's save meanwhile waits for it, and after a while says another program saves
// the route; キャンセル leaves the files to the colleague's save and the owner's route modified.
// Once the colleague's save goes on it writes every file whole, told nothing. The owner's next
// save finds the route changed since he read it and asks; はい saves his. Killed while it holds
// the route, the colleague's program lets the route go with it: the owner's next save waits for
// nothing, and asks only before it writes over the save that was killed.
TEST_F(SharedFolderWithLists, AColleaguesSaveInPlaceHoldsTheRouteWhileTheOwnersSaveWaits) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  int paused[2];
  ASSERT_EQ(pipe(paused), 0);
  const auto holdsAtRoute = [w = paused[1]] {
    const bool set = PauseAtCall({SYS_pwrite64}, 3, [w] {
      const pid_t self = getpid();
      (void)!write(w, &self, sizeof self);
      raise(SIGSTOP);
    });
    return set ? std::string() : std::string("<no filter>");
  };
  const std::string changed = (route + " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                                       "上書きすると、他での変更は失われます。上書きしますか？").toStdString();
  const std::string waits = (route + " は、他のプログラムが保存しています。\n"
                                     "その保存が終わるのを待っています。［再試行］でさらに待ち、［キャンセル］でこの保存をやめます。").toStdString();
  const OwnFolders mine = ownFolders(kColleague);
  UserProcess owner(kOwner, {starting(kOwner), saving("owner", {MsgAnswer::Cancel}), saving("owner", {MsgAnswer::Yes}),
                             saving("owner again", {MsgAnswer::Yes})});
  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), holdsAtRoute, saving("colleague")});
  const QByteArray before = readBytes(route);
  close(paused[1]);
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  const std::optional<std::string> said = whileHeld(colleague, paused[0], [&] {
    EXPECT_EQ(owner.next(), waits + " | <modified>");
    EXPECT_EQ(readBytes(route), before);
  });
  ASSERT_TRUE(said) << "the save was not held at the route file";
  EXPECT_EQ(*said, "");
  EXPECT_EQ(routeName(route), "colleague");
  EXPECT_EQ(owner.next(), changed);
  EXPECT_EQ(routeName(route), "owner");
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());

  const UserProcess::Step starts = starting(kColleague), folders = inFolders(mine);
  ASSERT_TRUE(killedSave(folders, starts, SYS_pwrite64, 3)) << "the save did not stop at the route file";
  const QStringList saves = entries(mine.state + "/qxmok");
  ASSERT_EQ(saves.size(), 1);
  EXPECT_EQ(owner.next(), overColleagues(mine.state + "/qxmok/" + saves.front(), {kNow, kNow, kOld}));
  EXPECT_EQ(routeName(route), "owner again");
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
}

// The colleague's save in place takes nothing from his temporary folder: one he may not write, or
// on a full disk, saves. Where the folder that keeps the copies refuses them (he may not write it,
// its disk is full), or the files can bear no mark, the save is refused before any file is
// written: the box names the route file, the folder or the mark, and why; the route stays
// modified, and no copy or mark is left.
TEST_F(SharedFolderWithLists, AColleaguesSaveInPlaceRefusedNamesTheFolderOrMarkThatRefusedIt) {
  using Refuse = std::function<UserProcess::Step(const OwnFolders&, std::optional<FullDisk>&)>;
  const UserProcess::Step none = [] { return std::string(); };
  const QString copiesFolder = "書き換える前に写しを置くフォルダ %1/qxmok に写しを置けません：";
  const struct {
    const char* what;
    Refuse refuse; // sets the folders up: the step the colleague's program takes before it saves
    QString why;   // empty: saved
  } cases[] = {
      {"a temporary folder he may not write", [&](const OwnFolders& f, auto&) { own(f.temp, kColleague.uid, kColleague.gid, 0500); return none; }, ""},
      {"a temporary folder on a full disk", [&](const OwnFolders& f, auto& disk) { disk.emplace(f.temp, kColleague.uid); return none; }, ""},
      {"a state folder he may not write", [&](const OwnFolders& f, auto&) { own(f.state, kColleague.uid, kColleague.gid, 0500); return none; },
       copiesFolder + "書き込む権限がありません"},
      {"a state folder on a full disk", [&](const OwnFolders& f, auto& disk) { disk.emplace(f.state, kColleague.uid); return none; },
       copiesFolder + "ディスクの空き容量が足りません"},
      {"files that can bear no mark", [&](const OwnFolders&, auto&) { return refusingLists(EOPNOTSUPP); },
       "このフォルダではファイルに書き換え中の印（拡張属性）を付けられないため、ファイルをその場で書き換えられません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    teamFolder(kTeam, 0775, 0664);
    addLists("u:61006:rw");
    const QList<QByteArray> before = routeBytes();
    const OwnFolders mine = ownFolders(kColleague);
    std::optional<FullDisk> disk;
    const UserProcess::Step refusing = c.refuse(mine, disk);
    if (disk && !disk->mounted()) GTEST_SKIP() << "no small disk can be mounted: " << strerror(errno);
    UserProcess colleague(kColleague, {starting(kColleague), inFolders(mine), refusing, saving("colleague")});
    EXPECT_EQ(colleague.next(), "");
    EXPECT_EQ(colleague.next(), "");
    EXPECT_EQ(colleague.next(), "");
    if (c.why.isEmpty()) {
      EXPECT_EQ(colleague.next(), "");
      EXPECT_EQ(routeName(route), "colleague");
    } else {
      EXPECT_EQ(colleague.next(), ("ファイルに書き込めません。\n" + route + "\n" + QString(c.why).replace("%1", mine.state) + " | <modified>").toStdString());
      EXPECT_EQ(routeBytes(), before);
    }
    for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
    EXPECT_EQ(QDir(mine.state + "/qxmok").entryList(QStringList{"save-*"}, QDir::Dirs), QStringList());
  }
}

namespace {

struct HeldSave {
  const char* name;
  bool ownerHeld;  // the owner's save (its files renamed into place) is held, else the colleague's (in place)
  At at;
  int n;           // the nth such call of the save
  bool heldLater;  // the held save is the later of the two: it finds the route changed, and is asked
};

void PrintTo(const HeldSave& c, std::ostream* os) { *os << c.name; }

// The owner's save renames its files into place; the colleague, whom the files' access lists
// alone let write them, writes them in place. Each saves an edit of his own: the owner the route
// of three stations, the colleague four, so that each stroke file tells whose save it holds.
class TwoSavesOfOneRoute : public SharedFolderWithLists, public testing::WithParamInterface<HeldSave> {};

} // namespace

// The owner's and the colleague's 上書き保存 of one route at once, each held at each of its steps
// while the other saves, both ways round: the saves follow one another. The save that holds the
// route (from its look at changes made elsewhere to its last file in place) ends first, told
// nothing; the later finds the route changed since it was read and asks before it replaces it,
// and はい replaces all three files with its own. No file is left holding the other's save, no
// mark, hidden file or copy stays.
TEST_P(TwoSavesOfOneRoute, OneSaveFollowsTheOtherAndTheLaterIsAsked) {
  const HeldSave& c = GetParam();
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  const OwnFolders mine = ownFolders(kColleague);
  int paused[2];
  ASSERT_EQ(pipe(paused), 0);
  const UserProcess::Step hold = holdingAt(c.at, c.n, paused[1]);
  const UserProcess::Step none = [] { return std::string(); };
  UserProcess owner(kOwner, {starting(kOwner), c.ownerHeld ? hold : none, savingStations("owner", 3, {MsgAnswer::Yes})});
  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), c.ownerHeld ? none : hold,
                                     savingStations("colleague", 4, {MsgAnswer::Yes})});
  close(paused[1]);
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  UserProcess& held = c.ownerHeld ? owner : colleague;
  UserProcess& other = c.ownerHeld ? colleague : owner;

  // A save held before it holds the route lets the other end; one that holds it has the other
  // wait until it is let go.
  const auto [heldSaid, otherSaid] = heldAndOther(held, other, paused[0], c.heldLater);
  ASSERT_TRUE(heldSaid) << "the save was not held there";

  const std::string changed = (route + " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                                       "上書きすると、他での変更は失われます。上書きしますか？").toStdString();
  EXPECT_EQ(*heldSaid, c.heldLater ? changed : "");
  EXPECT_EQ(otherSaid, c.heldLater ? "" : changed);
  const bool ownerLater = c.heldLater == c.ownerHeld;
  EXPECT_EQ(routeName(route), ownerLater ? "owner" : "colleague");
  for (const char* name : {"r.DZ1", "r.DZ2"}) EXPECT_EQ(strokeStations(folder + name), ownerLater ? 3 : 4) << name;
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
  EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
  EXPECT_EQ(QDir(mine.state + "/qxmok").entryList(QStringList{"save-*"}, QDir::Dirs), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    HeldAtEachStep, TwoSavesOfOneRoute,
    testing::Values(HeldSave{"OwnerWritingApart", true, At::Lock, 1, true},
                    HeldSave{"OwnerTakingTheLock", true, At::Lock, 4, true},
                    HeldSave{"OwnerLookingAtChanges", true, At::OpenRoute, 2, false},
                    HeldSave{"OwnerRenamingTheFirstStrokeFile", true, At::Rename, 1, false},
                    HeldSave{"OwnerRenamingTheSecondStrokeFile", true, At::Rename, 2, false},
                    HeldSave{"OwnerRenamingTheRouteFile", true, At::Rename, 3, false},
                    HeldSave{"ColleagueWritingApart", false, At::WriteApart, 1, true},
                    HeldSave{"ColleagueTakingTheLock", false, At::Lock, 1, true},
                    HeldSave{"ColleagueLookingAtChanges", false, At::OpenRoute, 2, false},
                    HeldSave{"ColleagueCopying", false, At::Copies, 1, false},
                    HeldSave{"ColleagueMarkingTheFirstFile", false, At::Mark, 1, false},
                    HeldSave{"ColleagueMarkingTheRouteFile", false, At::Mark, 3, false},
                    HeldSave{"ColleagueWritingTheFirstStrokeFile", false, At::WriteInPlace, 1, false},
                    HeldSave{"ColleagueWritingTheRouteFile", false, At::WriteInPlace, 3, false},
                    HeldSave{"ColleagueEndingTheRouteFile", false, At::Truncate, 3, false}),
    [](const testing::TestParamInfo<HeldSave>& info) { return std::string(info.param.name); });

// The colleague's save in place killed as it writes the route file; at his next start the team's
// folder is out of his reach (a folder above it he may not enter, as a share not mounted yet) and
// he opens another route: his copies stay as they are. Once the folder is back, his next start on
// the route completes the save and says nothing; or, where the owner's save has replaced the files
// meanwhile (asked first), his next start on another route tells him his save was not completed,
// and keeps it where the box says. No mark is left, nor copies but those kept.
TEST_F(SharedFolderWithLists, CopiesOfASaveInPlaceStayWhileItsFilesAreOutOfReach) {
  const QString elsewhere = makeTempDir();
  own(elsewhere, kColleague.uid, kColleague.gid, 0755);
  const QString other = elsewhere + "/o.MOK";
  writeRoute(other, 1);
  for (const bool ownerSaves : {false, true}) {
    SCOPED_TRACE(ownerSaves ? "the owner saves once the folder is back" : "the folder back");
    teamFolder(kTeam, 0775, 0664);
    addLists("u:61006:rw");
    const QByteArray strokes = longerFiles();
    const OwnFolders mine = ownFolders(kColleague);
    const UserProcess::Step starts = starting(kColleague), folders = inFolders(mine);
    const QString copies = killedAtRouteFile(mine, starts);
    ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
    const QStringList kept = entries(copies);
    ASSERT_FALSE(kept.isEmpty());

    const QString top = QFileInfo(QDir::cleanPath(folder)).path();
    own(top, 0, 0, 0700);
    UserProcess away(kColleague, {folders, ProgramSteps::starting(other, &kColleague)});
    EXPECT_EQ(away.next(), "");
    EXPECT_EQ(away.next(), "");
    EXPECT_EQ(entries(copies), kept);

    own(top, 0, 0, 0755);
    if (ownerSaves) {
      UserProcess owner(kOwner, {starting(kOwner), saving("owner", {MsgAnswer::Yes})});
      EXPECT_NE(owner.next(), ""); // told of the colleague's unfinished save
      EXPECT_NE(owner.next(), ""); // asked before his save writes over it
      UserProcess next(kColleague, {folders, ProgramSteps::starting(other, &kColleague)});
      EXPECT_EQ(next.next(), "");
      EXPECT_EQ(next.next(), keptForColleague(copies));
      EXPECT_EQ(routeName(route), "owner");
    } else {
      UserProcess back(kColleague, {folders, starts});
      EXPECT_EQ(back.next(), "");
      EXPECT_EQ(back.next(), "");
      EXPECT_EQ(routeName(route), "colleague");
      for (const char* name : {"r.DZ1", "r.DZ2"}) EXPECT_EQ(readBytes(folder + name), strokes) << name;
    }
    for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
    EXPECT_EQ(entries(mine.state + "/qxmok"), ownerSaves ? QStringList{QFileInfo(keptFolder(copies)).fileName()} : QStringList());
  }
}

// The owner's route in a folder of the team's where users may not replace each other's files
// (sticky): a team member, whom the group lets write the files, saves it in place; the files stay
// the owner's with their group and modes, nothing is left beside them, and the owner's next save
// works.
TEST_F(SharedFolder, AMemberSavesTheOwnersRouteInAStickyFolderInPlace) {
  for (const mode_t mode : {01775, 03775}) {
    SCOPED_TRACE(mode);
    teamFolder(kTeam, mode, 0664);
    UserProcess member(kMember, {starting(kMember), saving("member")});
    EXPECT_EQ(member.next(), "");
    EXPECT_EQ(member.next(), "");
    EXPECT_EQ(routeName(route), "member");
    for (const QString& file : routeFiles()) {
      EXPECT_EQ(ownersOf(file), (Owners{kOwner.uid, kTeam, 0664})) << file.toStdString();
      EXPECT_FALSE(marked(file)) << file.toStdString();
    }
    EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));

    UserProcess owner(kOwner, {starting(kOwner), saving("owner")});
    EXPECT_EQ(owner.next(), "");
    EXPECT_EQ(owner.next(), "");
    EXPECT_EQ(routeName(route), "owner");
  }
}

// The owner's route in a sticky folder of the team's whose access list lets a colleague make files
// there, the route's own list letting him write it, and no stroke file yet: his save cannot make
// the stroke files in the route's group, as he is not in it, and the box says so; no file is
// written. Once the stroke files stand there, writable by him, his save keeps them (his route did
// not read them) and writes all three in place.
TEST_F(SharedFolderWithLists, AStrokeFileThatCannotTakeTheRoutesGroupIsNamedWithWhy) {
  teamFolder(kTeam, 01775, 0664);
  addList(folder, "u:61006:rwx");
  addLists("u:61006:rw");
  for (const char* name : {"r.DZ1", "r.DZ2"}) ASSERT_TRUE(QFile::remove(folder + name));
  const QByteArray before = readBytes(route);
  UserProcess colleague(kColleague, {starting(kColleague), saving("colleague", {MsgAnswer::Cancel}), saving("again")});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), ("ファイルに書き込めません。\n" + folder + "r.DZ1\n" + route + " のグループ（" + groupName(kTeam) +
                               "）に属していないため、そのグループのファイルを作れません | <modified>").toStdString());
  EXPECT_EQ(readBytes(route), before);
  EXPECT_EQ(files(folder), QStringList({"r.MOK"}));

  for (const char* name : {"r.DZ1", "r.DZ2"}) writeBytes(folder + name, "S1\r\nS2\r\nS3\r\n");
  addLists("u:61006:rw");
  for (const QString& file : routeFiles()) own(file, kOwner.uid, kTeam, 0664);
  // Files his route did not read are kept first.
  QStringList kept;
  for (const char* name : {"DZ1", "DZ2"})
    kept << "座標データファイル " + folder + "r." + name + " のストロークは読み込まれていないため、元のファイルを " + bak + "r_1." + name +
                ".bak に残しました";
  EXPECT_EQ(colleague.next(), kept.join(" | ").toStdString());
  EXPECT_EQ(routeName(route), "again");
}

// The colleague's save in place killed as it writes the route file, and the team's folder then
// copied with the files' attributes (the save's marks with them): the colleague's open of the
// copy, as the owner's, says what each file holds, and that the save is not completed there: his
// copies are of the other files, which his open of the route completes.
// His next start on the route itself completes the save.
TEST_F(SharedFolderWithLists, AnOpenOfACopiedHalfSavedFolderSaysWhatEachFileHolds) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  longerFiles();
  const OwnFolders mine = ownFolders(kColleague);
  const UserProcess::Step starts = starting(kColleague), folders = inFolders(mine);
  const QString copies = killedAtRouteFile(mine, starts);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  const QString copy = makeTempDir() + "/copy/";
  ASSERT_EQ(QProcess::execute("cp", {"-a", folder, copy}), 0);
  own(QFileInfo(QDir::cleanPath(copy)).path(), 0, 0, 0755);
  const QString copied = copy + "r.MOK";
  ASSERT_TRUE(marked(copied));

  const QString lines = copy + "r.DZ2：この保存の内容\n" + copy + "r.DZ1：この保存の内容\n" + copied + "：途中まで書き換えられています\n";
  const QString whose = "61006（" + QSysInfo::machineHostName() + "）";
  const UserProcess::Step none = [] { return std::string(); };
  const struct {
    const char* who;
    UserIds opener;
    UserProcess::Step folders;
    QString told;
  } cases[] = {{"the owner", kOwner, none,
                whose + " の保存が " + route + " を書き換える途中で写されたファイルのため、次のファイルは別々の保存の内容です。\n" +
                    lines + "この保存はこれらのファイルでは完了しません（" + route + " の保存は " + whose +
                    " がその路線を開くと完了します）。"},
               {"the colleague", kColleague, folders,
                "前回の保存はファイルを書き換える途中で中断されたため、次のファイルは別々の保存の内容です。\n" + lines + "この保存の写し（" +
                    copies + "）は " + route + " を書き換えた保存のものであるため、保存を完了できません。"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    UserProcess opener(c.opener, {c.folders, ProgramSteps::starting(copied, &c.opener)});
    EXPECT_EQ(opener.next(), "");
    EXPECT_EQ(QString::fromStdString(opener.next()).split(" | ").front().toStdString(), c.told.toStdString());
  }

  UserProcess colleague(kColleague, {folders, starts});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeName(route), "colleague");
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
}

namespace {

// What became of the team's folder holding a half-saved route: moved, copied and the folder copied
// from removed, or moved with the save made on another computer.
enum class Then { Moved, Copied, MovedFromAnotherComputer };

class HalfSavedFolder : public SharedFolderWithLists, public testing::WithParamInterface<Then> {};

} // namespace

// The colleague's save in place killed as it writes the route file, and the team's folder then
// moved (as mv does), or copied with the files' attributes and the folder copied from removed:
// the owner's and a member's open of the route at its new name say what is true. Moved, the
// files are the very files the save marked (the same inodes), and the colleague's open of the
// route at its new name completes the save; copied, the save is not completed in the copy, and
// the files it was copied from are not found. Saved on another computer, the save is completed
// by his open of the route he saved under the name he saved it, wherever it is now.
TEST_P(HalfSavedFolder, AnOpenOfItMovedOrCopiedElsewhereSaysWhatIsTrue) {
  const Then then = GetParam();
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  const QByteArray strokes = longerFiles();
  const OwnFolders mine = ownFolders(kColleague);
  const UserProcess::Step folders = inFolders(mine);
  const char* host = then == Then::MovedFromAnotherComputer ? "elsewhere" : nullptr;
  const QString copies = killedAtRouteFile(mine, starting(kColleague), host);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  const QString from = route;
  const QString to = QFileInfo(QDir::cleanPath(folder)).path() + "/moved/";
  if (then == Then::Copied) {
    ASSERT_EQ(QProcess::execute("cp", {"-a", folder, to}), 0);
    ASSERT_TRUE(QDir(folder).removeRecursively());
  } else {
    ASSERT_EQ(rename(QFile::encodeName(QDir::cleanPath(folder)).constData(), QFile::encodeName(QDir::cleanPath(to)).constData()), 0);
  }
  folder = to;
  route = to + "r.MOK";

  const QString whose = host ? "61006（elsewhere）" : colleagues();
  const QString lines = folder + "r.DZ2：この保存の内容\n" + folder + "r.DZ1：この保存の内容\n" + route + "：途中まで書き換えられています\n";
  const QString halfway = whose + " の保存がファイルを書き換える途中のため、次のファイルは別々の保存の内容です。\n" + lines;
  const QString told = then == Then::Moved ? halfway + "この保存は " + whose + " がこの路線を開くと完了します（写しは " + copies + " にあります）。"
                       : then == Then::Copied
                           ? whose + " の保存が " + from + " を書き換える途中で写されたファイルのため、次のファイルは別々の保存の内容です。\n" + lines +
                                 "この保存はこれらのファイルでは完了しません（" + from + " は見つかりません）。"
                           : halfway + "この保存は " + whose + " が " + from + " として保存した路線を開くと完了します（写しは " + copies + " にあります）。";
  for (const UserIds& ids : {kOwner, kMember}) {
    UserProcess opener(ids, {starting(ids)});
    EXPECT_EQ(QString::fromStdString(opener.next()).split(" | ").front().toStdString(), told.toStdString());
  }
  if (host) return; // his copies are on his computer

  UserProcess colleague(kColleague, {folders, starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  if (then == Then::Moved) {
    EXPECT_EQ(colleague.next(), "");
    EXPECT_EQ(routeName(route), "colleague");
    for (const char* name : {"r.DZ1", "r.DZ2"}) EXPECT_EQ(readBytes(folder + name), strokes) << name;
    for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
    EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
  } else {
    EXPECT_EQ(QString::fromStdString(colleague.next()).split(" | ").front().toStdString(),
              ("前回の保存はファイルを書き換える途中で中断されたため、次のファイルは別々の保存の内容です。\n" + lines + "この保存の写し（" + copies +
               "）は " + from + " を書き換えた保存のものであるため、保存を完了できません。").toStdString());
    EXPECT_TRUE(QFileInfo(copies).isDir());
  }
}

INSTANTIATE_TEST_SUITE_P(MovedOrCopied, HalfSavedFolder, testing::Values(Then::Moved, Then::Copied, Then::MovedFromAnotherComputer),
                         [](const testing::TestParamInfo<Then>& info) {
                           return info.param == Then::Moved ? "Moved" : info.param == Then::Copied ? "CopiedThenRemoved" : "SavedOnAnotherComputerThenMoved";
                         });

// The colleague's save in place killed as it writes the route file, its marks as the program
// before wrote them (no device nor inode): his next start on the route completes it still.
TEST_F(SharedFolderWithLists, ASaveInPlaceMarkedByTheProgramBeforeIsStillCompleted) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  const QByteArray strokes = longerFiles();
  const OwnFolders mine = ownFolders(kColleague);
  const QString copies = killedAtRouteFile(mine, starting(kColleague));
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  for (const QString& file : routeFiles()) {
    const QByteArray name = QFile::encodeName(file);
    char value[8192];
    const ssize_t size = getxattr(name.constData(), "user.qxmok.save", value, sizeof value);
    ASSERT_GT(size, 0) << file.toStdString();
    QList<QByteArray> fields = QByteArray(value, size).split('\0');
    ASSERT_EQ(fields.size(), 11) << file.toStdString();
    fields = fields.mid(0, 9);
    fields[0] = "qxmok-save-mark 2";
    const QByteArray before = fields.join('\0');
    ASSERT_EQ(setxattr(name.constData(), "user.qxmok.save", before.constData(), std::size_t(before.size()), 0), 0);
  }
  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeName(route), "colleague");
  for (const char* name : {"r.DZ1", "r.DZ2"}) EXPECT_EQ(readBytes(folder + name), strokes) << name;
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
}

namespace {

// Which route the colleague opens: the old place of his half-saved folder, its new place, or
// another route.
enum class Opens { OldPlace, NewPlace, AnotherRoute };
using OpenOrder = std::array<Opens, 3>;

class HalfSavedFolderMovedAndRestored : public SharedFolderWithLists, public testing::WithParamInterface<OpenOrder> {};

} // namespace

// The colleague's save in place killed as it writes the route file; the team's folder then moved
// (mv f g) and the route's files from before his save put back at f, as a backup is. Whatever he
// opens first, the files at f are not those his save wrote on: they are left as they are and his
// copies stay, and his open of the route at g completes his save there.
TEST_P(HalfSavedFolderMovedAndRestored, HisSaveCompletesWhereItsFilesWentWhateverHeOpensFirst) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  const QByteArray strokes = longerFiles();
  const QList<QByteArray> before = routeBytes();
  const OwnFolders mine = ownFolders(kColleague);
  const QString copies = killedAtRouteFile(mine, starting(kColleague));
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  const QString from = folder, to = QFileInfo(QDir::cleanPath(folder)).path() + "/moved/";
  ASSERT_EQ(rename(QFile::encodeName(QDir::cleanPath(from)).constData(), QFile::encodeName(QDir::cleanPath(to)).constData()), 0);
  ASSERT_TRUE(QDir().mkdir(from));
  own(from, kOwner.uid, kTeam, 0775);
  for (qsizetype i = 0; i < before.size(); ++i) {
    writeBytes(routeFiles()[i], before[i]);
    own(routeFiles()[i], kOwner.uid, kTeam, 0664);
  }
  addLists("u:61006:rw");

  const QString places[] = {from + "r.MOK", to + "r.MOK", otherRoute()};
  std::vector<UserProcess::Step> steps{inFolders(mine)};
  for (const Opens o : GetParam()) steps.push_back(ProgramSteps::starting(places[int(o)], &kColleague));
  UserProcess colleague(kColleague, steps);
  EXPECT_EQ(colleague.next(), "");
  for (const Opens o : GetParam()) EXPECT_EQ(colleague.next(), "") << places[int(o)].toStdString();
  EXPECT_EQ(routeBytes(), before);
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
  folder = to;
  route = to + "r.MOK";
  EXPECT_EQ(routeName(route), "colleague");
  for (const char* name : {"r.DZ1", "r.DZ2"}) EXPECT_EQ(readBytes(folder + name), strokes) << name;
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(InEachOrder, HalfSavedFolderMovedAndRestored,
                         testing::Values(OpenOrder{Opens::OldPlace, Opens::NewPlace, Opens::AnotherRoute},
                                         OpenOrder{Opens::OldPlace, Opens::AnotherRoute, Opens::NewPlace},
                                         OpenOrder{Opens::NewPlace, Opens::OldPlace, Opens::AnotherRoute},
                                         OpenOrder{Opens::NewPlace, Opens::AnotherRoute, Opens::OldPlace},
                                         OpenOrder{Opens::AnotherRoute, Opens::OldPlace, Opens::NewPlace},
                                         OpenOrder{Opens::AnotherRoute, Opens::NewPlace, Opens::OldPlace}),
                         [](const testing::TestParamInfo<OpenOrder>& info) {
                           std::string name;
                           for (const Opens o : info.param)
                             name += o == Opens::OldPlace ? "Old" : o == Opens::NewPlace ? "New" : "Other";
                           return name;
                         });

// The colleague's save in place killed as it writes the route file, and r.DZ2 then changed in
// place by hand (its mark kept): his start does not complete the save, and says of each file what
// it holds.
TEST_F(SharedFolderWithLists, AFileChangedAfterASaveInPlaceWasKilledIsToldAsEachFileHolds) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  longerFiles();
  const OwnFolders mine = ownFolders(kColleague);
  const UserProcess::Step starts = starting(kColleague);
  const QString copies = killedAtRouteFile(mine, starts);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  writeBytes(folder + "r.DZ2", "S1\r\n");
  ASSERT_TRUE(marked(folder + "r.DZ2"));
  const QList<QByteArray> left = routeBytes();

  QStringList lines;
  const char* held[] = {"途中まで書き換えられています", "この保存の内容", "途中まで書き換えられています"};
  for (int i = 0; i < 3; ++i)
    lines << QStringList{folder + "r.DZ2", folder + "r.DZ1", route}[i] + "：" + held[i] + "（前の保存の内容は " + copies + "/" +
                 QString::number(i) + ".old、この保存の内容は " + copies + "/" + QString::number(i) + ".new にあります）";
  UserProcess colleague(kColleague, {inFolders(mine), starts});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(QString::fromStdString(colleague.next()).split(" | ").front(),
            "前回の保存はファイルを書き換える途中で中断され、その後ファイルが他で書き換えられたため、保存を完了できません。\n" + lines.join('\n'));
  EXPECT_EQ(routeBytes(), left);
  EXPECT_TRUE(QFileInfo(copies).isDir());
}

// A team's FAT stick, mounted as a desktop mounts it for its owner: every file shows as his and the
// team's, and the group may write. A member's 上書き保存 of the route there saves it: the file written
// has no access list to take off, which such a mount refuses anyone but the files' owner.
TEST_F(SharedFolder, AMembersSaveOnATeamsFatStickSaves) {
  FatFolder fat(16384, QString("allow_other,uid=%1,gid=%2,umask=0002").arg(kOwner.uid).arg(kTeam));
  if (fat.path.isEmpty()) GTEST_SKIP() << fat.why.toStdString();
  own(QFileInfo(QDir::cleanPath(fat.path)).path(), 0, 0, 0755);
  folder = fat.path;
  route = folder + "r.MOK";
  writeRoute(route, 0);
  UserProcess member(kMember, {starting(kMember), saving("member")});
  EXPECT_EQ(member.next(), "");
  EXPECT_EQ(member.next(), "");
  EXPECT_EQ(routeName(route), "member");
}
