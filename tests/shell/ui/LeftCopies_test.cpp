// What becomes of the copies the colleague's save in place left in his state folder, through the
// program wired as main() wires it, each user's program in a process of his own: a name of his
// save on the route file (user.qxmok.ended, which anyone who may write the file can set) is
// believed only where it can be true, and his copies are never removed for a name alone, nor for
// a record that is missing or not as his save wrote it: his save is completed where the files show
// it, else kept or left as it is, and he is told.
#include "ColleaguesSave.h"
#include "support/AddressSpaceLimit.h"

#include <QProcess>
#include <tuple>

namespace {

const KilledAt kAtItsThirdMark{"AtItsThirdMark", SYS_fsetxattr, 3, {kOld, kOld, kOld}, {false, true, true}};
const KilledAt kBeforeDZ1{"BeforeDZ1", SYS_pwrite64, 2, {kNow, kOld, kOld}};
const KilledAt kMidwayThroughTheRouteFile{"MidwayThroughTheRouteFile", SYS_ftruncate, 3, {kNow, kNow, kPart}};

class LeftCopies : public ColleaguesUnfinishedSave {
protected:
  // The team's route of three stations with a stroke, which the colleague and the outsider may
  // write by the files' access lists alone; the colleague's save of it killed as given: the
  // folder of its copies.
  QString killedOver(const KilledAt& killed) {
    teamFolder(kTeam, 0775, 0664);
    addLists("u:61006:rw,u:61003:rw");
    strokedRoute();
    return killedInsert(mine, killed.call, killed.n);
  }
  // The route file names the save whose copies are in the folder as one whose files another save
  // wrote over whole, as that save sets it.
  void nameOnTheRouteFile(const QString& copies) const {
    const QByteArray named = QSysInfo::machineHostName().toUtf8() + '\0' + QFile::encodeName(copies);
    ASSERT_EQ(setxattr(QFile::encodeName(route).constData(), "user.qxmok.ended", named.constData(), std::size_t(named.size()), 0), 0);
  }
  static bool named(const QString& path) { return getxattr(QFile::encodeName(path).constData(), "user.qxmok.ended", nullptr, 0) >= 0; }
  // The colleague's next start, twice: he is told once that his save, whose copies were in the
  // folder, is kept, and where; it is kept there with his route, and no file of the team's bears
  // its mark or a name of it.
  void toldOnceAndKept(const QString& copies) {
    UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), starting(kColleague)});
    EXPECT_EQ(colleague.next(), "");
    EXPECT_EQ(colleague.next(), keptForColleague(copies));
    EXPECT_EQ(colleague.next(), "");
    EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList{QFileInfo(keptFolder(copies)).fileName()});
    EXPECT_EQ(routeName(keptFolder(copies) + "/r.MOK"), "colleague");
    for (const QString& file : routeFiles()) {
      EXPECT_FALSE(marked(file)) << file.toStdString();
      EXPECT_FALSE(named(file)) << file.toStdString();
    }
  }

  OwnFolders mine;
  void SetUp() override {
    ColleaguesUnfinishedSave::SetUp();
    if (!IsSkipped()) mine = ownFolders(kColleague);
  }
};

class NameOfHisSaveWrittenOver : public LeftCopies, public testing::WithParamInterface<std::tuple<KilledAt, By>> {};

} // namespace

// The colleague's save killed before it was whole; the route file then names it as complete. The
// owner's (a member's, another's in place) 上書き保存 asks as it would without the name, and はい
// writes his route with no name of that save: the colleague is told at his next start, as the
// question said, and his save is kept for him.
TEST_P(NameOfHisSaveWrittenOver, HisUserIsToldAsTheQuestionSaid) {
  const auto& [killed, by] = GetParam();
  const QString copies = killedOver(killed);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  nameOnTheRouteFile(copies);

  const UserIds& ids = Saver(by);
  UserProcess opener(ids, {inFolders(ownFolders(kOutsider)), starting(ids), saving("opener", {MsgAnswer::Yes})});
  EXPECT_EQ(opener.next(), "");
  opener.next(); // what the files hold, where they hold parts of his save
  // His route written, the stroke files his start did not read (they hold another save than the
  // route file) kept first.
  std::string saved = overColleagues(copies, killed.held, killed.marked);
  for (const auto& [set, i] : {std::pair{"DZ1", 1}, std::pair{"DZ2", 0}})
    if (killed.held[i] != killed.held[2] || killed.held[i] == kPart) saved += " | " + keptInBak(set);
  EXPECT_EQ(opener.next(), saved);
  EXPECT_EQ(routeName(route), "opener");
  EXPECT_FALSE(named(route));
  toldOnceAndKept(copies);
}

INSTANTIATE_TEST_SUITE_P(OnTheRouteFile, NameOfHisSaveWrittenOver,
                         testing::Combine(testing::Values(kAtItsThirdMark, kBeforeDZ1, kMidwayThroughTheRouteFile),
                                          testing::Values(By::Owner, By::Member, By::AnotherInPlace)),
                         [](const testing::TestParamInfo<std::tuple<KilledAt, By>>& info) {
                           const By by = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) +
                                  (by == By::Owner ? "OwnerSaves" : by == By::Member ? "MemberSaves" : "AnotherSavesInPlace");
                         });

namespace {

class HalfSavedFolderPutBack : public LeftCopies, public testing::WithParamInterface<std::tuple<KilledAt, bool>> {
protected:
  // Each of the route's files put back as rsync -aX puts it: a new file at its name (another
  // inode) with its owner, modes, access list and attributes, his save's mark among them.
  void putBack() {
    for (const QString& file : routeFiles()) {
      const QString copy = folder + ".put-back";
      ASSERT_EQ(QProcess::execute("cp", {"-a", file, copy}), 0);
      ASSERT_EQ(rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
    }
  }
};

} // namespace

// The colleague's save killed midway through the route file, or at its third mark; the team's
// folder then put back as rsync -aX puts it (the files bearing his save's mark, at other inodes),
// the route file naming his save or not. No other save wrote over files that bear its mark: his
// next start completes his save in them, as it would in the files it wrote on, and says nothing;
// no mark, name or copy of it is left.
TEST_P(HalfSavedFolderPutBack, HisStartCompletesHisSaveInThem) {
  const auto& [killed, withName] = GetParam();
  const QString copies = killedOver(killed);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  // What his save was to write: r.MOK, r.DZ1, r.DZ2 (his copies name them in the order written).
  const QList<QByteArray> saved{readBytes(copies + "/2.new"), readBytes(copies + "/1.new"), readBytes(copies + "/0.new")};
  if (withName) nameOnTheRouteFile(copies);
  putBack();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(marked(QStringList{folder + "r.DZ2", folder + "r.DZ1", route}[i]), killed.marked[i]) << i;

  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeBytes(), saved);
  for (const QString& file : routeFiles()) {
    EXPECT_FALSE(marked(file)) << file.toStdString();
    EXPECT_FALSE(named(file)) << file.toStdString();
  }
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(AsRsyncPutsIt, HalfSavedFolderPutBack,
                         testing::Combine(testing::Values(kAtItsThirdMark, kMidwayThroughTheRouteFile), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<KilledAt, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Named" : "");
                         });

// The colleague's save written over by the owner's, kept for him in the folder of its copies (no
// folder could be renamed in his state folder); then the record that it is kept there is removed.
// His next starts leave it as it is, his route in it, and say so each time.
TEST_F(LeftCopies, AKeptSaveWhoseRecordIsRemovedStays) {
  const QString copies = killedOver(kMidwayThroughTheRouteFile);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  UserProcess owner(kOwner, {starting(kOwner), saving("owner", {MsgAnswer::Yes})});
  EXPECT_NE(owner.next(), "");
  EXPECT_NE(owner.next(), "");
  const QString state = mine.state + "/qxmok";
  own(state, kColleague.uid, kColleague.gid, 0500);
  UserProcess kept(kColleague, {inFolders(mine), starting(kColleague)});
  EXPECT_EQ(kept.next(), "");
  EXPECT_NE(kept.next(), "");
  own(state, kColleague.uid, kColleague.gid, 0700);
  ASSERT_TRUE(QFile::remove(copies + "/kept"));
  const QStringList left = entries(copies);

  const std::string told = ("保存の記録 " + copies + "/note がないため、そのままにしました。").toStdString();
  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), told);
  EXPECT_EQ(colleague.next(), told);
  EXPECT_EQ(entries(copies), left);
  EXPECT_EQ(routeName(copies + "/r.MOK"), "colleague");
}

// The colleague's save killed before it wrote a byte, its note as the program before wrote it (no
// copy's size), and the copy of what r.DZ2 was to hold grown to 900 MB. His next start, with room
// for 256 MB more, says the copies are damaged and completes nothing: the copy is not taken into
// memory before its bytes are seen to be his save's.
TEST_F(LeftCopies, AnOlderNotesCopyIsNotTakenWholeBeforeItIsSeenToBeTheSaves) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const QString copies = killedOver({"BeforeItWroteAByte", SYS_pwrite64, 1, {kOld, kOld, kOld}});
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  asOlderNote(copies);
  ASSERT_EQ(truncate(QFile::encodeName(copies + "/0.new").constData(), qint64(900) << 20), 0);
  const QList<QByteArray> before = routeBytes();

  const UserProcess::Step starts = starting(kColleague);
  UserProcess colleague(kColleague, {inFolders(mine), [&] {
                                       const AddressSpaceLimit limit(std::size_t(256) << 20);
                                       return starts();
                                     }});
  EXPECT_EQ(colleague.next(), "");
  QString lines;
  const QString files[3] = {folder + "r.DZ2", folder + "r.DZ1", route};
  for (int i = 0; i < 3; ++i)
    lines += '\n' + files[i] + "：前の保存の内容（前の保存の内容は " + copies + '/' + QString::number(i) + ".old、この保存の内容は " + copies + '/' +
             QString::number(i) + ".new にあります）";
  EXPECT_EQ(colleague.next(), ("前回の保存はファイルを書き換える途中で中断されました。その写しが損なわれているため、保存を完了できません。" + lines).toStdString());
  EXPECT_EQ(routeBytes(), before);
  EXPECT_TRUE(QFileInfo(copies).isDir());
#endif
}

namespace {

// Whose run is killed as the folder of the colleague's save's copies goes, once his save ended: his
// save's own, or his next start's, which ends the save his killed program had written whole.
enum class EndedBy { HisSave, HisStart };

class FolderGoing : public LeftCopies, public testing::WithParamInterface<EndedBy> {};

} // namespace

// The colleague's save in place killed as the folder of its copies goes, the save ended: his next
// start says nothing, and nothing is left of the save in his state folder.
TEST_P(FolderGoing, AKillLeavesNothingToTell) {
  const auto atTheFolder = [] { return StopAtCall({SYS_unlinkat}, 1, StoppedChild::Stop); };
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const QString copies =
      killedInsert(mine, GetParam() == EndedBy::HisSave ? std::function<bool()>(atTheFolder) : [] { return BeforeOpening("/whole", StoppedChild::Stop); });
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  if (GetParam() == EndedBy::HisStart) {
    // The killed program's run folder, which a start sweeps first, gone as a restart empties it.
    for (const QString& run : entries(mine.temp)) ASSERT_TRUE(QDir(mine.temp + '/' + run).removeRecursively());
    const UserProcess::Step starts = starting(kColleague), folders = inFolders(mine);
    StoppedChild start([&] {
      if (!BecomeUser(kColleague)) return;
      folders();
      if (atTheFolder()) starts();
    });
    ASSERT_TRUE(start.reached()) << "the start did not stop at the folder";
  }
  ASSERT_TRUE(entries(copies).contains("whole")) << entries(copies).join(' ').toStdString();

  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeName(route), "colleague");
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(OnceHisSaveEnded, FolderGoing, testing::Values(EndedBy::HisSave, EndedBy::HisStart),
                         [](const testing::TestParamInfo<EndedBy>& info) { return info.param == EndedBy::HisSave ? "HisSave" : "HisStart"; });
