// A save over the files of another user's save in place not completed, through the program wired
// as main() wires it, each user's program in a process of his own. The colleague, whom the files'
// access lists alone let write them, inserts a station before NO.0 (so that his strokes lie one
// station on) and saves in place; his program is killed before or midway through each file's
// write. The owner's or a member's open reads no stroke file that holds another save than the
// route file, and says so; his save asks before it writes over the colleague's save: いいえ writes
// nothing, はい writes his route whole with the strokes it holds, the stroke files it did not read
// kept in the backup folder. The colleague's next open tells him, once, that his save was not
// completed, and where it is kept.
#include "ColleaguesSave.h"

#include <tuple>

namespace {

class UnfinishedSaveWrittenOver : public ColleaguesUnfinishedSave, public testing::WithParamInterface<std::tuple<KilledAt, bool>> {};

} // namespace

// The colleague's save killed at each step; then the owner's (or a member's) 開く, his saves
// answered いいえ, and 上書き保存 answered はい; then the colleague's start on the route, twice.
TEST_P(UnfinishedSaveWrittenOver, TheSaveAsksAndTheColleagueIsToldWhereHisSaveIsKept) {
  const auto& [killed, member] = GetParam();
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const QString original = routeName(route);
  const QString other = otherRoute();
  const OwnFolders mine = ownFolders(kColleague);
  const QString copies = killedInsert(mine, killed.call, killed.n);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  const QList<QByteArray> left = routeBytes();

  // The stroke files that hold another save than the route file, as the open reads them (r.DZ1 first).
  const auto& held = killed.held;
  const bool whole = held[0] == held[1] && held[1] == held[2] && held[0] != kPart;
  QStringList apart;
  for (const int i : {1, 0})
    if (held[i] != held[2] || held[i] == kPart) apart << folder + (i == 0 ? "r.DZ2" : "r.DZ1");
  QStringList opened;
  if (!whole) {
    QStringList lines;
    const QString files[3] = {folder + "r.DZ2", folder + "r.DZ1", route};
    for (int i = 0; i < 3; ++i) lines << files[i] + "：" + QString::fromUtf8(held[i]);
    opened << colleagues() + " の保存がファイルを書き換える途中のため、次のファイルは別々の保存の内容です。\n" + lines.join('\n') + "\nこの保存は " +
                  colleagues() + " がこの路線を開くと完了します（写しは " + copies + " にあります）。";
  }
  if (!apart.isEmpty()) opened << notRead(apart);

  const UserIds& ids = member ? kMember : kOwner;
  UserProcess opener(ids, {ProgramSteps::starting(other, &ids), opening(), saving("opener", {MsgAnswer::No}),
                           exiting({MsgAnswer::Yes, MsgAnswer::No}), savingAs(route, {MsgAnswer::Yes, MsgAnswer::No}),
                           saving("opener", {MsgAnswer::Yes})});
  EXPECT_EQ(opener.next(), "");
  // A route file written midway reads as the colleague's route, which its old end does not change.
  const std::string read = held[2] == kPart ? "read colleague/4/0"
                                            : "read " + original.toStdString() + "/3/" + std::to_string(2 - apart.size());
  EXPECT_EQ(opener.next(), (opened.isEmpty() ? "" : opened.join(" | ").toStdString() + " | ") + read);
  // いいえ, to 上書き保存, the exit's save and 名前を付けて保存 onto the route alike, writes nothing.
  const std::string asked = overColleagues(copies, held);
  EXPECT_EQ(opener.next(), asked + " | <modified>");
  EXPECT_EQ(opener.next(), (route + "は変更されています。保存しますか？ | ").toStdString() + asked + " | <modified>");
  EXPECT_EQ(opener.next(), "r.MOK、r.DZ1、r.DZ2 は既に存在します。\n上書きしますか？ | " + asked + " | <modified>");
  EXPECT_EQ(routeBytes(), left);
  std::string saved = asked;
  for (const char* set : {"DZ1", "DZ2"})
    if (apart.contains(folder + "r." + set)) saved += " | " + keptInBak(set);
  EXPECT_EQ(opener.next(), saved);
  EXPECT_EQ(routeName(route), "opener");
  // Only the strokes his route holds, at its own stations.
  EXPECT_EQ(strokedStations(folder + "r.DZ1"), apart.contains(folder + "r.DZ1") ? std::vector<int>{} : std::vector<int>{2});
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
  EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
  const QList<QByteArray> written = routeBytes();

  // The colleague is told once; his save stays where he is told, the route opening from there, and
  // beside it what the files held before it: the owner's strokes, which no file of the team's holds
  // where the colleague's save had written the stroke files.
  const QString kept = keptFolder(copies);
  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), keptForColleague(copies));
  EXPECT_EQ(routeBytes(), written);
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList{QFileInfo(kept).fileName()});
  EXPECT_EQ(entries(kept), QStringList({"before", "r.DZ1", "r.DZ2", "r.MOK"}));
  EXPECT_EQ(routeName(kept + "/r.MOK"), "colleague");
  EXPECT_EQ(strokedStations(kept + "/r.DZ1"), std::vector<int>{3});
  EXPECT_EQ(entries(kept + "/before"), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
  EXPECT_EQ(routeName(kept + "/before/r.MOK"), original);
  EXPECT_EQ(strokedStations(kept + "/before/r.DZ1"), std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(
    KilledAtEachStep, UnfinishedSaveWrittenOver,
    testing::Combine(testing::Values(KilledAt{"BeforeDZ2", SYS_pwrite64, 1, {kOld, kOld, kOld}},
                                     KilledAt{"MidwayThroughDZ2", SYS_ftruncate, 1, {kPart, kOld, kOld}},
                                     KilledAt{"BeforeDZ1", SYS_pwrite64, 2, {kNow, kOld, kOld}},
                                     KilledAt{"MidwayThroughDZ1", SYS_ftruncate, 2, {kNow, kPart, kOld}},
                                     KilledAt{"BeforeTheRouteFile", SYS_pwrite64, 3, {kNow, kNow, kOld}},
                                     KilledAt{"MidwayThroughTheRouteFile", SYS_ftruncate, 3, {kNow, kNow, kPart}}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<KilledAt, bool>>& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "MemberSaves" : "OwnerSaves");
    });

// The colleague's save killed before the route file; the owner, who opened the route after it,
// leaves the question of his save open while the colleague's start completes the colleague's save
// (no box holds the route). Once he answers はい, his save looks again: the colleague's save is no
// longer unfinished, so he is asked only about what changed, the route file the completion wrote,
// and はい writes his route. The colleague, whose save was completed before the owner's wrote
// over it, is told nothing.
TEST_F(ColleaguesUnfinishedSave, AQuestionLeftOpenWhileTheColleagueCompletesHisSaveIsFollowedOnlyByWhatChanged) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const QString other = otherRoute();
  const OwnFolders mine = ownFolders(kColleague);
  const QString copies = killedInsert(mine, SYS_pwrite64, 3);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  int paused[2];
  ASSERT_EQ(pipe(paused), 0);
  UserProcess owner(kOwner, {ProgramSteps::starting(other, &kOwner), opening(), leavingOpen("の保存が完了していません", paused[1]),
                             saving("owner", {MsgAnswer::Yes, MsgAnswer::Yes})});
  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), starting(kColleague)});
  close(paused[1]);
  EXPECT_EQ(owner.next(), "");
  EXPECT_NE(owner.next(), ""); // told of the colleague's save, his stroke files not read
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(colleague.next(), "");
  std::string completed;
  const std::optional<std::string> asked = whileHeld(owner, paused[0], [&] {
    completed = colleague.next();
    EXPECT_EQ(routeName(route), "colleague");
  });
  ASSERT_TRUE(asked) << "the question was not shown";
  EXPECT_EQ(completed, "");
  EXPECT_EQ(*asked, overColleagues(copies, {kNow, kNow, kOld}) + " | " + route.toStdString() +
                        " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                        "上書きすると、他での変更は失われます。上書きしますか？ | " +
                        keptInBak("DZ1") + " | " + keptInBak("DZ2"));
  EXPECT_EQ(routeName(route), "owner");
  EXPECT_EQ(strokedStations(bak + "r_1.DZ1.bak"), std::vector<int>{3}); // the colleague's, completed
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
}

// The owner reads the route, then the colleague's save is killed midway through the route file:
// the owner's save asks once, its question naming what the route file now holds, and not again
// about the route file changed since he read it.
TEST_F(ColleaguesUnfinishedSave, OneQuestionCoversTheRouteFileTheUnfinishedSaveWroteMidway) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const OwnFolders mine = ownFolders(kColleague);
  UserProcess owner(kOwner, {starting(kOwner), saving("owner", {MsgAnswer::Yes})});
  EXPECT_EQ(owner.next(), "");
  const QString copies = killedInsert(mine, SYS_ftruncate, 3);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  EXPECT_EQ(owner.next(), overColleagues(copies, {kNow, kNow, kPart}));
  EXPECT_EQ(routeName(route), "owner");
  EXPECT_EQ(strokedStations(folder + "r.DZ1"), std::vector<int>{2});
}

// The colleague's second program read the route before his first was killed saving it: its save
// writes over his own save not completed without a question, and that save's copies go; his next
// start is told nothing, and no copy or mark is left.
TEST_F(ColleaguesUnfinishedSave, HisOwnLaterSaveEndsHisSaveNotCompleted) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const OwnFolders mine = ownFolders(kColleague);
  UserProcess second(kColleague, {inFolders(mine), starting(kColleague), saving("again"), starting(kColleague)});
  EXPECT_EQ(second.next(), "");
  EXPECT_EQ(second.next(), "");
  const QString copies = killedInsert(mine, SYS_pwrite64, 3);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  EXPECT_EQ(second.next(), "");
  EXPECT_EQ(routeName(route), "again");
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
  EXPECT_EQ(second.next(), "");
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
}

namespace {

// Where the colleague's save is killed at the edges of its marks: before each is set, once its
// files are written whole (before it records so), and before each is taken off. What the files
// then hold (his save whole, or what they held before it) and which of r.DZ2, r.DZ1 and r.MOK bear
// its mark.
struct AtItsMarks {
  const char* name;
  std::function<bool()> stops;
  bool written;
  std::array<bool, 3> marked;
};

// Who, and his answer where he is asked; where he is not (nothing he finds marked), No: he does not
// save.
struct OverItsMarks {
  AtItsMarks at;
  By by;
  MsgAnswer answer;
};

void PrintTo(const OverItsMarks& o, std::ostream* os) { *os << o.at.name; }

std::vector<OverItsMarks> overItsMarks() {
  const auto atCall = [](long call, int n) { return [call, n] { return StopAtCall({call}, n, StoppedChild::Stop); }; };
  const AtItsMarks at[] = {
      {"BeforeItsFirstMark", atCall(SYS_fsetxattr, 1), false, {false, false, false}},
      {"BeforeItsSecondMark", atCall(SYS_fsetxattr, 2), false, {false, false, true}},
      {"BeforeItsThirdMark", atCall(SYS_fsetxattr, 3), false, {false, true, true}},
      {"OnceItsFilesAreWritten", [] { return BeforeOpening("/whole", StoppedChild::Stop); }, true, {true, true, true}},
      {"BeforeItsFirstMarkGoes", atCall(SYS_fremovexattr, 1), true, {true, true, true}},
      {"BeforeItsSecondMarkGoes", atCall(SYS_fremovexattr, 2), true, {false, true, true}},
      {"BeforeItsThirdMarkGoes", atCall(SYS_fremovexattr, 3), true, {false, false, true}},
      {"OnceItsMarksAreGone", [] { return StopAtCall({SYS_unlink, SYS_unlinkat}, 1, StoppedChild::Stop); }, true, {false, false, false}},
  };
  std::vector<OverItsMarks> cases;
  for (const AtItsMarks& a : at)
    for (const By by : {By::Owner, By::Member, By::AnotherInPlace})
      for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No})
        if (answer == MsgAnswer::Yes || !a.written) cases.push_back({a, by, answer});
  return cases;
}

class UnfinishedSaveAtItsMarks : public ColleaguesUnfinishedSave, public testing::WithParamInterface<OverItsMarks> {};

} // namespace

// The colleague's save killed at an edge of its marks; then the owner's (or another's) 開く and
// 上書き保存, then the colleague's start on the route, twice. Files that hold his save whole hold a
// complete save: nobody is asked, nothing is kept, his start says nothing and the edit made on it
// stays. Files his save had not begun to write are asked about where they bear its mark, and what
// the question says happens: いいえ (or no save made), and his start completes his save; はい (or a
// save with no question, no mark to find), and his start tells him once that it was not completed
// and where it is kept.
TEST_P(UnfinishedSaveAtItsMarks, WhatIsAskedAndToldIsTrue) {
  const OverItsMarks& o = GetParam();
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw,u:61003:rw");
  strokedRoute();
  const QString original = routeName(route);
  const QString other = otherRoute();
  const OwnFolders mine = ownFolders(kColleague), his = ownFolders(kOutsider);
  const QString copies = killedInsert(mine, o.at.stops);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(marked(QStringList{folder + "r.DZ2", folder + "r.DZ1", route}[i]), o.at.marked[i]) << i;
  const QList<QByteArray> left = routeBytes();

  const UserIds& ids = Saver(o.by);
  const bool asked = !o.at.written && o.at.marked[2];
  const bool no = o.answer == MsgAnswer::No; // his save is not written
  std::vector<UserProcess::Step> steps{inFolders(his), ProgramSteps::starting(other, &ids), opening()};
  if (asked || !no) steps.push_back(saving("opener", {o.answer}));
  UserProcess opener(ids, steps);
  EXPECT_EQ(opener.next(), "");
  EXPECT_EQ(opener.next(), "");
  EXPECT_EQ(opener.next(), o.at.written ? "read colleague/4/2" : "read " + original.toStdString() + "/3/2");
  if (asked || !no)
    EXPECT_EQ(opener.next(), asked ? overColleagues(copies, {kOld, kOld, kOld}, o.at.marked) + (no ? " | <modified>" : "") : "");
  if (no) EXPECT_EQ(routeBytes(), left);
  else EXPECT_EQ(routeName(route), "opener");
  const QList<QByteArray> saved = routeBytes();

  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  const bool kept = !o.at.written && !no;
  EXPECT_EQ(colleague.next(), kept ? keptForColleague(copies) : "");
  EXPECT_EQ(colleague.next(), "");
  if (no) {
    // His save, completed.
    EXPECT_EQ(routeName(route), "colleague");
    EXPECT_EQ(strokedStations(folder + "r.DZ1"), std::vector<int>{3});
  } else {
    EXPECT_EQ(routeBytes(), saved);
  }
  for (const QString& file : routeFiles()) {
    EXPECT_FALSE(marked(file)) << file.toStdString();
    EXPECT_LT(getxattr(QFile::encodeName(file).constData(), "user.qxmok.ended", nullptr, 0), 0) << file.toStdString();
  }
  EXPECT_EQ(entries(mine.state + "/qxmok"), kept ? QStringList{QFileInfo(keptFolder(copies)).fileName()} : QStringList());
  if (kept) EXPECT_EQ(routeName(keptFolder(copies) + "/r.MOK"), "colleague");
}

INSTANTIATE_TEST_SUITE_P(KilledAtEachEdge, UnfinishedSaveAtItsMarks, testing::ValuesIn(overItsMarks()),
                         [](const testing::TestParamInfo<OverItsMarks>& info) {
                           const OverItsMarks& o = info.param;
                           return std::string(o.at.name) +
                                  (o.by == By::Owner ? "OwnerSaves" : o.by == By::Member ? "MemberSaves" : "AnotherSavesInPlace") +
                                  (o.answer == MsgAnswer::No ? "No" : "");
                         });

namespace {

// What claims the colleague's save ended though every file still bears its mark: its name on the
// route file (user.qxmok.ended, as a save that wrote over its files whole sets it; here set by one
// who may write the file), or a record of its end in the folder of its copies.
enum class Claim { NamedOnTheRouteFile, RecordedWhole, RecordedUndone };

// The claim, and where his save was killed (the nth such call of it).
struct ClaimedEnd {
  const char* name;
  Claim claim;
  long call;
  int n;
};

void PrintTo(const ClaimedEnd& c, std::ostream* os) { *os << c.name; }

class ClaimedEndOfHisSave : public ColleaguesUnfinishedSave, public testing::WithParamInterface<ClaimedEnd> {};

} // namespace

// The colleague's save killed before it wrote a byte, or midway through the route file; then its
// end is claimed. While the route file bears his save's mark no other save wrote over it, and
// what the files hold is not what the claim says: his next start completes his save as it would
// without the claim (each file holds whole what his save was to write), says nothing, and leaves
// no mark, no name of his save on the route file and no copy.
TEST_P(ClaimedEndOfHisSave, HisStartTrustsTheFilesAndCompletesHisSave) {
  const ClaimedEnd& c = GetParam();
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const OwnFolders mine = ownFolders(kColleague);
  const QString copies = killedInsert(mine, c.call, c.n);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  for (const QString& file : routeFiles()) ASSERT_TRUE(marked(file)) << file.toStdString();
  // What his save was to write: r.MOK, r.DZ1, r.DZ2 (his copies name them in the order written).
  const QList<QByteArray> saved{readBytes(copies + "/2.new"), readBytes(copies + "/1.new"), readBytes(copies + "/0.new")};
  switch (c.claim) {
  case Claim::NamedOnTheRouteFile: {
    const QByteArray named = QSysInfo::machineHostName().toUtf8() + '\0' + QFile::encodeName(copies);
    ASSERT_EQ(setxattr(QFile::encodeName(route).constData(), "user.qxmok.ended", named.constData(), std::size_t(named.size()), 0), 0);
    break;
  }
  case Claim::RecordedWhole:
  case Claim::RecordedUndone: {
    const QString record = copies + (c.claim == Claim::RecordedWhole ? "/whole" : "/undone");
    writeBytes(record, "");
    own(record, kColleague.uid, kColleague.gid, 0600);
    break;
  }
  }

  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague)});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeName(route), "colleague");
  EXPECT_EQ(routeBytes(), saved);
  for (const QString& file : routeFiles()) {
    EXPECT_FALSE(marked(file)) << file.toStdString();
    EXPECT_LT(getxattr(QFile::encodeName(file).constData(), "user.qxmok.ended", nullptr, 0), 0) << file.toStdString();
  }
  EXPECT_EQ(entries(mine.state + "/qxmok"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(WhileTheRouteFileBearsItsMark, ClaimedEndOfHisSave,
                         testing::Values(ClaimedEnd{"NamedBeforeItWroteAByte", Claim::NamedOnTheRouteFile, SYS_pwrite64, 1},
                                         ClaimedEnd{"NamedMidwayThroughTheRouteFile", Claim::NamedOnTheRouteFile, SYS_ftruncate, 3},
                                         ClaimedEnd{"RecordedWholeBeforeItWroteAByte", Claim::RecordedWhole, SYS_pwrite64, 1},
                                         ClaimedEnd{"RecordedWholeMidwayThroughTheRouteFile", Claim::RecordedWhole, SYS_ftruncate, 3},
                                         ClaimedEnd{"RecordedUndoneMidwayThroughTheRouteFile", Claim::RecordedUndone, SYS_ftruncate, 3}),
                         [](const testing::TestParamInfo<ClaimedEnd>& info) { return std::string(info.param.name); });

namespace {

// What stands in the folder of the colleague's save's copies at one of its records (its note, or
// copy 0 of what r.DZ2 held or was to hold): a FIFO, a link to a copy of what stood there, or a
// file of the size given (sparse), far past what the save wrote; the note not in the form a save
// writes it (three bytes appended, its last field cut, the header of a later version, naming no
// file, a hash left out), or none.
// olderNote: the note as the program before wrote it, naming no copy's size.
struct UnreadableRecord {
  const char* name;
  const char* entry;
  enum What { Fifo, Link, Sized, Appended, LastFieldCut, LaterVersion, NamingNoFile, AHashLeftOut, Removed } what;
  qint64 size = 0;
  bool olderNote = false;
};

void PrintTo(const UnreadableRecord& u, std::ostream* os) { *os << u.name; }

class UnreadableRecordOfHisSave : public ColleaguesUnfinishedSave, public testing::WithParamInterface<UnreadableRecord> {};

} // namespace

// The colleague's save killed before it wrote a byte (each file bearing its mark); then one of its
// records cannot be read as one, or its note is gone. His next start does not wait on it: it names
// it, says that it cannot be read as his save's record (or is missing) and was left as it is, and
// leaves the folder and the route's files as they are. His save of the route then does not wait on it either: it asks before
// it writes over his save, which it cannot complete, and leaves the folder as it is.
TEST_P(UnreadableRecordOfHisSave, NothingWaitsOnItAndItIsLeftAsItIs) {
  const UnreadableRecord& u = GetParam();
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const OwnFolders mine = ownFolders(kColleague);
  const QString copies = killedInsert(mine, SYS_pwrite64, 1);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  if (u.olderNote) asOlderNote(copies);
  const QString entry = copies + '/' + u.entry;
  const QByteArray name = QFile::encodeName(entry);
  switch (u.what) {
  case UnreadableRecord::Fifo: ASSERT_TRUE(QFile::remove(entry) && mkfifo(name.constData(), 0600) == 0); break;
  case UnreadableRecord::Link: {
    const QString elsewhere = mine.temp + '/' + u.entry;
    ASSERT_TRUE(QFile::rename(entry, elsewhere));
    ASSERT_EQ(symlink(QFile::encodeName(elsewhere).constData(), name.constData()), 0);
    break;
  }
  case UnreadableRecord::Sized: ASSERT_EQ(truncate(name.constData(), u.size), 0); break;
  case UnreadableRecord::Appended: writeBytes(entry, readBytes(entry) + "abc"); break;
  case UnreadableRecord::LastFieldCut: {
    QList<QByteArray> parts = readBytes(entry).split('\0');
    parts.remove(parts.size() - 2);
    writeBytes(entry, parts.join('\0'));
    break;
  }
  case UnreadableRecord::LaterVersion: writeBytes(entry, readBytes(entry).replace("qxmok-in-place 4", "qxmok-in-place 5")); break;
  case UnreadableRecord::NamingNoFile: writeBytes(entry, readBytes(entry).split('\0').mid(0, 3).join('\0') + '\0'); break;
  case UnreadableRecord::AHashLeftOut: {
    QList<QByteArray> parts = readBytes(entry).split('\0');
    parts[4].clear(); // what the first file held
    writeBytes(entry, parts.join('\0'));
    break;
  }
  case UnreadableRecord::Removed: ASSERT_TRUE(QFile::remove(entry)); break;
  }
  const bool missing = u.what == UnreadableRecord::Removed, rewritten = u.what > UnreadableRecord::Sized && !missing;
  if (!missing) {
    ASSERT_EQ(lchown(name.constData(), kColleague.uid, kColleague.gid), 0);
  }
  const QByteArray damaged = rewritten ? readBytes(entry) : QByteArray();
  const QStringList left = entries(copies);
  const QList<QByteArray> before = routeBytes();
  const auto because = [&](const char* then) {
    return ((missing ? "保存の記録 " + entry + " がないため、" : entry + " は保存の記録として読み込めないため、") + then).toStdString();
  };

  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), saving("again", {MsgAnswer::Yes})});
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), because("そのままにしました。"));
  EXPECT_EQ(routeBytes(), before);
  for (const QString& file : routeFiles()) EXPECT_TRUE(marked(file)) << file.toStdString();
  EXPECT_EQ(entries(copies), left);

  const QString held = QString::fromUtf8(kOld);
  EXPECT_EQ(colleague.next(), ("前回の保存が完了していません。\n" + folder + "r.DZ2：" + held + "\n" + folder + "r.DZ1：" + held + "\n" + route + "：" +
                               held + "\n").toStdString() +
                                  because("保存を完了できません。\n上書きすると、この保存は完了しません。\n上書きしますか？"));
  EXPECT_EQ(routeName(route), "again");
  EXPECT_EQ(entries(copies), left);
  struct stat st {};
  ASSERT_EQ(lstat(name.constData(), &st), missing ? -1 : 0);
  switch (u.what) {
  case UnreadableRecord::Fifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
  case UnreadableRecord::Link: EXPECT_TRUE(S_ISLNK(st.st_mode)); break;
  case UnreadableRecord::Sized: EXPECT_EQ(st.st_size, u.size); break;
  case UnreadableRecord::Removed: break;
  default: EXPECT_EQ(readBytes(entry), damaged); break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    InTheFolderOfItsCopies, UnreadableRecordOfHisSave,
    testing::Values(UnreadableRecord{"NoteAFifo", "note", UnreadableRecord::Fifo},
                    UnreadableRecord{"NoteALink", "note", UnreadableRecord::Link},
                    UnreadableRecord{"NoteOf64MB", "note", UnreadableRecord::Sized, qint64(64) << 20},
                    UnreadableRecord{"NoteOf3GB", "note", UnreadableRecord::Sized, qint64(3) << 30},
                    UnreadableRecord{"CopyOfWhatItHeldAFifo", "0.old", UnreadableRecord::Fifo},
                    UnreadableRecord{"CopyOfWhatItWasToHoldAFifo", "0.new", UnreadableRecord::Fifo},
                    UnreadableRecord{"CopyOf3GB", "0.new", UnreadableRecord::Sized, qint64(3) << 30},
                    UnreadableRecord{"CopyOf3GBNamedByAnOlderNote", "0.new", UnreadableRecord::Sized, qint64(3) << 30, true},
                    UnreadableRecord{"NoteWithThreeBytesAppended", "note", UnreadableRecord::Appended},
                    UnreadableRecord{"NoteWithItsLastFieldCut", "note", UnreadableRecord::LastFieldCut},
                    UnreadableRecord{"NoteOfALaterVersion", "note", UnreadableRecord::LaterVersion},
                    UnreadableRecord{"NoteNamingNoFile", "note", UnreadableRecord::NamingNoFile},
                    UnreadableRecord{"NoteWithAHashLeftOut", "note", UnreadableRecord::AHashLeftOut},
                    UnreadableRecord{"NoteRemoved", "note", UnreadableRecord::Removed}),
    [](const testing::TestParamInfo<UnreadableRecord>& info) { return std::string(info.param.name); });

namespace {

// What stands in the colleague's state folder where his save written over is to be kept: at its
// name, a file, a link or a folder with contents; a file at it and at each numbered name up to
// -100; or nothing, but no rename can be made there (the folder that keeps his saves' copies may
// not be written for a while).
enum class Taken { ByAFile, ByALink, ByAFolderWithContents, UpToTheHundredth, NoRenameAtAll };

class KeptNameTaken : public ColleaguesUnfinishedSave, public testing::WithParamInterface<Taken> {};

} // namespace

// The colleague's save killed midway through the route file, then written over by the owner's;
// the name under which his save is to be kept is taken in his state folder, or no rename can be
// made there. His next start keeps it under a free name (numbered, past the numbers six letters
// more), or where no rename can be made, in the folder of its copies, and tells him where, once;
// what stood at the names stays as it was. Neither his next start nor his next save of the route
// takes it, and the route kept there opens.
TEST_P(KeptNameTaken, HisSaveIsKeptWhereHeIsToldAndStays) {
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  strokedRoute();
  const OwnFolders mine = ownFolders(kColleague);
  const QString copies = killedInsert(mine, SYS_ftruncate, 3);
  ASSERT_TRUE(QFileInfo(copies).isDir()) << copies.toStdString();
  UserProcess owner(kOwner, {starting(kOwner), saving("owner", {MsgAnswer::Yes})});
  EXPECT_NE(owner.next(), ""); // told of the colleague's save midway
  EXPECT_NE(owner.next(), ""); // asked
  ASSERT_EQ(routeName(route), "owner");

  const QString state = mine.state + "/qxmok", taken = keptFolder(copies);
  const QByteArray name = QFile::encodeName(taken);
  QStringList names{taken}; // those taken
  switch (GetParam()) {
  case Taken::ByAFile: writeBytes(taken, "mine"); break;
  case Taken::ByALink: ASSERT_EQ(symlink(QFile::encodeName(mine.temp).constData(), name.constData()), 0); break;
  case Taken::ByAFolderWithContents:
    ASSERT_TRUE(QDir().mkdir(taken));
    writeBytes(taken + "/r.MOK", "mine");
    break;
  case Taken::UpToTheHundredth:
    for (int n = 1; n <= 100; ++n) {
      if (n > 1) names << taken + '-' + QString::number(n);
      writeBytes(names.back(), "mine");
      own(names.back(), kColleague.uid, kColleague.gid, 0600);
    }
    break;
  case Taken::NoRenameAtAll:
    names.clear();
    own(state, kColleague.uid, kColleague.gid, 0500);
    break;
  }
  if (!names.isEmpty()) {
    ASSERT_EQ(lchown(name.constData(), kColleague.uid, kColleague.gid), 0);
  }
  const QStringList before = entries(state);

  UserProcess colleague(kColleague, {inFolders(mine), starting(kColleague), starting(kColleague), saving("again")});
  EXPECT_EQ(colleague.next(), "");
  const std::string told = colleague.next();
  QString kept = taken + "-2";
  if (GetParam() == Taken::UpToTheHundredth) {
    // The one name the start added: past the numbers, six letters more.
    QStringList added = entries(state);
    for (const QString& entry : before) added.removeAll(entry);
    ASSERT_EQ(added.size(), 1) << added.join(' ').toStdString();
    kept = state + '/' + added.front();
    EXPECT_TRUE(kept.startsWith(taken + '-') && kept.size() == taken.size() + 7) << kept.toStdString();
  }
  if (GetParam() == Taken::NoRenameAtAll) {
    kept = copies;
    EXPECT_EQ(told, "前回の保存は完了していません：" + route.toStdString() +
                        "\nこの保存がファイルを書き換え終わる前に、他の保存がファイルを書き換えました。この保存の内容を " + taken.toStdString() +
                        " に移せないため（保存先のフォルダに書き込む権限がありません）、写しのフォルダ " + copies.toStdString() + " に残しました（" +
                        copies.toStdString() + "/r.MOK を開くと読み込めます。前の保存の内容は " + copies.toStdString() +
                        "/before にあります）。このフォルダは削除されないため、不要になったら削除して下さい。");
    own(state, kColleague.uid, kColleague.gid, 0700);
  } else {
    EXPECT_EQ(told, keptForColleague(copies, kept));
  }
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(colleague.next(), "");
  EXPECT_EQ(routeName(route), "again");
  QStringList left = names;
  left << kept;
  for (QString& entry : left) entry = QFileInfo(entry).fileName();
  left.sort();
  EXPECT_EQ(entries(state), left);
  for (const char* file : {"r.DZ1", "r.DZ2", "r.MOK"}) EXPECT_TRUE(QFileInfo::exists(kept + '/' + file)) << file;
  UserProcess reopens(kColleague, {inFolders(mine), starting(kColleague), openingAt(kept + "/r.MOK")});
  EXPECT_EQ(reopens.next(), "");
  EXPECT_EQ(reopens.next(), "");
  EXPECT_EQ(reopens.next(), "read colleague/4/2");
  switch (GetParam()) {
  case Taken::ByAFile: EXPECT_EQ(readBytes(taken), "mine"); break;
  case Taken::ByALink: EXPECT_EQ(QFileInfo(taken).symLinkTarget(), mine.temp); break;
  case Taken::ByAFolderWithContents: EXPECT_EQ(readBytes(taken + "/r.MOK"), "mine"); break;
  case Taken::UpToTheHundredth:
    for (const QString& entry : names) EXPECT_EQ(readBytes(entry), "mine") << entry.toStdString();
    break;
  case Taken::NoRenameAtAll: break;
  }
}

INSTANTIATE_TEST_SUITE_P(ByWhat, KeptNameTaken,
                         testing::Values(Taken::ByAFile, Taken::ByALink, Taken::ByAFolderWithContents, Taken::UpToTheHundredth,
                                         Taken::NoRenameAtAll),
                         [](const testing::TestParamInfo<Taken>& info) {
                           switch (info.param) {
                           case Taken::ByAFile: return "ByAFile";
                           case Taken::ByALink: return "ByALink";
                           case Taken::ByAFolderWithContents: return "ByAFolderWithContents";
                           case Taken::UpToTheHundredth: return "UpToTheHundredth";
                           case Taken::NoRenameAtAll: return "NoRenameAtAll";
                           }
                           return "";
                         });
