// An open and a save of one route by two users at once, each program in a process of that
// user's own, through the program wired as main() wires it: the open that completes a save killed
// midway (written in place, or renamed with its journal) and the save follow one another, each
// held at each of its steps while the other runs, both ways round. What the open reads is one
// save's, the files end holding one save whole, and a save that comes after a completion is asked
// before it replaces the route.
#include "SharedFolder.h"


namespace {

// What a killed save left beside the route before the open: nothing, the colleague's save in
// place killed before it wrote the route file (the stroke files hold its bytes, every file its
// mark, his copies in his state folder), or a member's save killed between its renames (the
// second stroke file renamed, its journal and the rest under hidden names).
enum class Left { Nothing, InPlace, Journal };

struct HeldStep {
  const char* name;
  Left left;
  bool ownerSaves; // the owner saves (renaming his files into place), else the colleague (in place)
  bool openHeld;   // the open is held, else the save
  At at;
  int n;           // the nth such call of the held step
  bool openFirst;  // the open holds the route first: the save waits for it
};

void PrintTo(const HeldStep& c, std::ostream* os) { *os << c.name; }

// Stations of the route as it stands, of the save killed midway, and of the save that runs beside
// the open: a stroke file of a later save than the route file read with it names stations past the
// route's, so the open holds no stroke file whole.
constexpr Long kOriginal = 3, kKilled = 4, kSaved = 5;

class OpenWhileSaving : public SharedFolderWithLists, public testing::WithParamInterface<HeldStep> {
protected:
  // The save of the user killed at the nth of the calls, its route of kKilled stations.
  void killed(const UserIds& ids, const UserProcess::Step& folders, std::initializer_list<long> calls, int n) {
    const UserProcess::Step starts = starting(ids);
    StoppedChild saver([&] {
      if (!BecomeUser(ids)) return;
      folders();
      starts();
      addStations(Ros(), kKilled);
      strokeAtLastStation(Ros());
      if (StopAtCall(calls, n, StoppedChild::Stop)) save("killed");
    });
    ASSERT_TRUE(saver.reached()) << "the save was not killed midway";
  }
};

} // namespace

TEST_P(OpenWhileSaving, TheOpenAndTheSaveFollowOneAnother) {
  const HeldStep& c = GetParam();
  teamFolder(kTeam, 0775, 0664);
  addLists("u:61006:rw");
  const QString original = routeName(route);
  const QString other = otherRoute();
  const OwnFolders mine = ownFolders(kColleague);
  const UserProcess::Step none = [] { return std::string(); };
  const UserProcess::Step colleagueFolders = inFolders(mine);
  int paused[2];
  ASSERT_EQ(pipe(paused), 0);
  const UserProcess::Step hold = holdingAt(c.at, c.n, paused[1]);

  // The saver's program reads the route before a save is killed midway; the opener's starts on
  // another route after it.
  const bool ownerSaves = c.ownerSaves || c.left != Left::Nothing;
  const QString saverName = ownerSaves ? "owner" : "colleague";
  std::vector<UserProcess::Step> saverSteps =
      ownerSaves ? std::vector<UserProcess::Step>{starting(kOwner)} : std::vector<UserProcess::Step>{colleagueFolders, starting(kColleague)};
  const std::size_t starts = saverSteps.size();
  saverSteps.push_back(c.openHeld ? none : hold);
  saverSteps.push_back(savingStations(saverName, kSaved, {MsgAnswer::Yes, MsgAnswer::Yes}));
  UserProcess saver(ownerSaves ? kOwner : kColleague, saverSteps);
  for (std::size_t i = 0; i < starts; ++i) EXPECT_EQ(saver.next(), "");
  if (c.left == Left::InPlace) killed(kColleague, colleagueFolders, {SYS_pwrite64}, 3);
  if (c.left == Left::Journal) killed(kMember, none, kRenameCalls, 2);
  if (HasFatalFailure()) return;
  const QString copies = mine.state + "/qxmok/" + entries(mine.state + "/qxmok").join(' '); // of the save in place killed
  EXPECT_EQ(saver.next(), "");
  const UserIds& openerIds = c.left == Left::Journal ? kMember : ownerSaves ? kColleague : kOwner;
  UserProcess opener(openerIds, {&openerIds == &kColleague ? colleagueFolders : none, ProgramSteps::starting(other, &openerIds),
                                 c.openHeld ? hold : none, opening()});
  close(paused[1]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(opener.next(), "");
  UserProcess& held = c.openHeld ? opener : saver;
  UserProcess& running = c.openHeld ? saver : opener;

  // A step held before it holds the route lets the other end; one that holds it has the other
  // wait until it is let go.
  const auto [heldSaid, runningSaid] = heldAndOther(held, running, paused[0], c.openHeld != c.openFirst);
  ASSERT_TRUE(heldSaid) << "the step was not held there";

  const std::string& openSaid = c.openHeld ? *heldSaid : runningSaid;
  const std::string& saveSaid = c.openHeld ? runningSaid : *heldSaid;
  const std::string changed = (route + " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                                       "上書きすると、他での変更は失われます。上書きしますか？").toStdString();
  // An open before the save reads the route as the folder held it, a killed save completed; the
  // save after a completion finds the route changed, and is asked. A save before the completion of
  // a save in place is asked before it writes over it, and the colleague's open then tells him.
  const std::string read = c.openFirst ? c.left == Left::Nothing ? "read " + original.toStdString() + "/" + std::to_string(kOriginal) + "/2"
                                                                 : "read killed/" + std::to_string(kKilled) + "/2"
                                       : "read " + saverName.toStdString() + "/" + std::to_string(kSaved) + "/2";
  const bool writtenOver = !c.openFirst && c.left == Left::InPlace;
  // A save held before its question lets the route go to ask it: the open waiting for the route may
  // take it then, complete the colleague's save and read it, and the save, looking again, is asked
  // about the route changed since.
  // Which came first shows in the colleague's state folder: a save written over is kept there for
  // him, one his open completed leaves nothing.
  const std::string completed = "read killed/" + std::to_string(kKilled) + "/2";
  const bool openedWhileAsked =
      writtenOver && !c.openHeld && QDir(mine.state + "/qxmok").entryList(QStringList{"unfinished-*"}, QDir::Dirs).isEmpty();
  const std::string asked = overColleagues(copies, {kNow, kNow, kOld});
  EXPECT_EQ(openSaid, openedWhileAsked ? completed : writtenOver ? keptForColleague(copies) + " | " + read : read);
  EXPECT_EQ(saveSaid, openedWhileAsked                               ? asked + " | " + changed
                      : c.openFirst && c.left != Left::Nothing ? changed
                      : writtenOver                            ? asked
                                                               : "");
  EXPECT_EQ(routeName(route), saverName);
  for (const char* name : {"r.DZ1", "r.DZ2"}) EXPECT_EQ(strokeStations(folder + name), kSaved) << name;
  for (const QString& file : routeFiles()) EXPECT_FALSE(marked(file)) << file.toStdString();
  EXPECT_EQ(files(folder), QStringList({"r.DZ1", "r.DZ2", "r.MOK"}));
  EXPECT_EQ(QDir(mine.state + "/qxmok").entryList(QStringList{"save-*"}, QDir::Dirs), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    HeldAtEachStep, OpenWhileSaving,
    testing::Values(
        // An open while the owner's save renames, and while the colleague's writes in place.
        HeldStep{"OpenTakingTheLockWhileTheOwnerSaves", Left::Nothing, true, true, At::Lock, 1, false},
        HeldStep{"OpenReadingWhileTheOwnerSaves", Left::Nothing, true, true, At::OpenStrokes, 1, true},
        HeldStep{"OwnerTakingTheLock", Left::Nothing, true, false, At::Lock, 4, true},
        HeldStep{"OwnerLookingAtChanges", Left::Nothing, true, false, At::OpenRoute, 2, false},
        HeldStep{"OwnerRenamingTheFirstStrokeFile", Left::Nothing, true, false, At::Rename, 1, false},
        HeldStep{"OwnerRenamingTheSecondStrokeFile", Left::Nothing, true, false, At::Rename, 2, false},
        HeldStep{"OwnerRenamingTheRouteFile", Left::Nothing, true, false, At::Rename, 3, false},
        HeldStep{"OpenTakingTheLockWhileTheColleagueSaves", Left::Nothing, false, true, At::Lock, 1, false},
        HeldStep{"OpenReadingWhileTheColleagueSaves", Left::Nothing, false, true, At::OpenStrokes, 1, true},
        HeldStep{"ColleagueTakingTheLock", Left::Nothing, false, false, At::Lock, 1, true},
        HeldStep{"ColleagueCopying", Left::Nothing, false, false, At::Copies, 1, false},
        HeldStep{"ColleagueMarkingTheRouteFile", Left::Nothing, false, false, At::Mark, 1, false},
        HeldStep{"ColleagueWritingTheFirstStrokeFile", Left::Nothing, false, false, At::WriteInPlace, 1, false},
        HeldStep{"ColleagueWritingTheRouteFile", Left::Nothing, false, false, At::WriteInPlace, 3, false},
        // The colleague's open completing his save in place while the owner saves.
        HeldStep{"CompletionInPlaceTakingTheLock", Left::InPlace, true, true, At::Lock, 1, false},
        HeldStep{"CompletionInPlaceWritingTheRouteFile", Left::InPlace, true, true, At::WriteInPlace, 1, true},
        HeldStep{"CompletionInPlaceUnmarking", Left::InPlace, true, true, At::Unmark, 1, true},
        HeldStep{"CompletionInPlaceReading", Left::InPlace, true, true, At::OpenStrokes, 3, true},
        HeldStep{"OwnerTakingTheLockWhileACompletionInPlace", Left::InPlace, true, false, At::Lock, 4, true},
        HeldStep{"OwnerLookingAtChangesWhileACompletionInPlace", Left::InPlace, true, false, At::OpenRoute, 2, false},
        HeldStep{"OwnerRenamingTheRouteFileWhileACompletionInPlace", Left::InPlace, true, false, At::Rename, 3, false},
        // A member's open completing his save from its journal while the owner saves.
        HeldStep{"CompletionFromTheJournalTakingTheLock", Left::Journal, true, true, At::Lock, 1, false},
        HeldStep{"CompletionFromTheJournalRenamingTheStrokeFile", Left::Journal, true, true, At::Rename, 1, true},
        HeldStep{"CompletionFromTheJournalRenamingTheRouteFile", Left::Journal, true, true, At::Rename, 2, true},
        HeldStep{"CompletionFromTheJournalReading", Left::Journal, true, true, At::OpenStrokes, 1, true},
        HeldStep{"OwnerTakingTheLockWhileACompletionFromTheJournal", Left::Journal, true, false, At::Lock, 4, true},
        HeldStep{"OwnerLookingAtChangesWhileACompletionFromTheJournal", Left::Journal, true, false, At::OpenRoute, 2, false},
        HeldStep{"OwnerRenamingTheFirstStrokeFileWhileACompletionFromTheJournal", Left::Journal, true, false, At::Rename, 1, false},
        HeldStep{"OwnerRenamingTheRouteFileWhileACompletionFromTheJournal", Left::Journal, true, false, At::Rename, 3, false}),
    [](const testing::TestParamInfo<HeldStep>& info) { return std::string(info.param.name); });

namespace {

class AnOpenThatWaits : public SharedFolder {};

} // namespace

// A member's 開く while the owner's save holds the route past five seconds (held at its first
// rename, as a slow file server holds it): the box says another program saves the route. キャンセル
// gives the open up, and the route that was open stays; 再試行 waits on, and once the save has
// ended the open reads the route as it left it.
TEST_F(AnOpenThatWaits, AnOpenWaitsForTheSaveThatHoldsTheRouteAndSaysSo) {
  teamFolder(kTeam, 0775, 0664);
  const QString other = otherRoute();
  int paused[2];
  ASSERT_EQ(pipe(paused), 0);
  UserProcess owner(kOwner, {starting(kOwner), holdingAt(At::Rename, 1, paused[1]), savingStations("owner", kSaved, {})});
  UserProcess member(kMember, {ProgramSteps::starting(other, &kMember), opening({MsgAnswer::Cancel}), opening({MsgAnswer::Retry})});
  close(paused[1]);
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(owner.next(), "");
  EXPECT_EQ(member.next(), "");
  const std::string waits = (route + " は、他のプログラムが保存しています。\n"
                                     "その保存が終わるのを待っています。［再試行］でさらに待ち、［キャンセル］でこの路線を開くのをやめます。")
                                .toStdString();
  const std::string before = "read " + routeName(other).toStdString() + "/3/0";
  std::string gaveUp, waited;
  std::thread retries;
  const std::optional<std::string> saved = whileHeld(owner, paused[0], [&] {
    gaveUp = member.next();
    retries = std::thread([&] { waited = member.next(); });
    std::this_thread::sleep_for(std::chrono::seconds(6)); // past the first box, answered 再試行
  });
  retries.join();
  ASSERT_TRUE(saved) << "the save was not held";
  EXPECT_EQ(*saved, "");
  EXPECT_EQ(gaveUp, waits + " | " + before);
  EXPECT_EQ(waited, waits + " | read owner/" + std::to_string(kSaved) + "/2");
}
