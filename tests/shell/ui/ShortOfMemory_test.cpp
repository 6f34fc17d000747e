// 上書き保存 and 開く with little memory left, through the program wired as main() wires it: the save
// is told failed, or the backup's failure asked, and the program goes on with the route still
// modified; its next save works. The open is told failed, and the route the user had stays.
#include "BoxesThatLiftTheLimit.h"
#include "SharedFolder.h"
#include "WiredProgram.h"
#include "digitizer/monitor/StrokeFile.h"
#include "entry/SokFields.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/Files.h"
#include "route/common/Ini.h"
#include "support/AddressSpaceLimit.h"
#include "support/FileBytes.h"
#include "support/MemoryNotice.h"

#include <QRegularExpression>
#include <functional>
#include <iostream>
#include <malloc.h>

namespace {

class ShortOfMemory : public WiredProgram {};

// Runs the command with the address space limited to what the program holds and kb more (the
// heap's free memory taken first), each box lifting the limit before the script answers it,
// キャンセル unless told otherwise; the limit is lifted once the command returns.
template <typename Command>
void ShortOf(std::size_t kb, ScriptedDialogs& dialogs, Command command) {
  const BoxesThatLiftTheLimit boxes(dialogs);
  dialogs.defaultAnswer = MsgAnswer::Cancel;
  mallopt(M_ARENA_MAX, 1);
  TakeFreeHeap();
  const AddressSpaceLimit limit(kb << 10);
  command();
}

} // namespace

// The sample route (its backup on) with its name edited, saved with the address space limited to
// what the program holds and up to 16 MB more, in steps of 32 KB across what the save needs (the heap's free memory taken), each limit in a
// fresh copy of the program, the boxes answered キャンセル (いいえ): the program does not end; the
// save either went through, or said memory ran short and left the files as they were and the
// route modified (either way the user may be told then that memory is short and to save). With
// the limit lifted, the next save writes the edit.
TEST_F(ShortOfMemory, ASaveShortOfMemorySaysSoAndTheNextSaveWorks) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const QString route = sampleRoute("r.MOK");
  const QByteArray before = readBytes(route);
  const QString memory = "ファイルに書き込めません。\n" + route + "\nメモリが不足しています";
  const QString backup = "ﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟに失敗しました\n" + bak + "r.Mok\nメモリが不足しています\nﾊﾞｯｸｱｯﾌﾟを作らずに保存しますか？";
  start(route);
  ASSERT_NE(Ros().RosInf.BACKFILE, 0);
  std::vector<std::size_t> limits;
  for (std::size_t kb = 0; kb <= 640; kb += 32) limits.push_back(kb);
  for (const std::size_t kb : {1024, 2048, 4096, 8192, 16384}) limits.push_back(kb);
  for (const std::size_t kb : limits) {
    SCOPED_TRACE(std::to_string(kb) + " KB");
    writeBytes(route, before);
    for (const QString& file : {dat + "r.DZ1", dat + "r.DZ2", bak + "r.Mok"}) QFile::remove(file);
    dialogs.messages.clear();
    const std::string ended = InChild([&] {
      Ros().RosInf.ROSNAME = "edited";
      Prog().RosChanged = -1;
      ShortOf(kb, dialogs, [&] { w->mnuFile_Save->trigger(); });
      const QStringList told = WithoutMemoryNotice(messageTexts());
      const bool saved = told.isEmpty() && Prog().RosChanged == 0 && routeName(route) == "edited";
      const bool refused = (told == QStringList{memory} || told == QStringList{backup}) && Prog().RosChanged != 0 &&
                           readBytes(route) == before;
      if (!saved && !refused) {
        std::cerr << told.join(" | ").toStdString() << " <changed " << Prog().RosChanged << ">\n";
        return 1;
      }
      dialogs.messages.clear();
      w->mnuFile_Save->trigger();
      if (messageTexts().isEmpty() && Prog().RosChanged == 0 && routeName(route) == "edited") return 0;
      std::cerr << "next: " << messageTexts().join(" | ").toStdString() << '\n';
      return 2;
    });
    EXPECT_EQ(ended, "exit 0");
  }
#endif
}

namespace {

// The team's route of 60 stations, a stroke at each, saved and opened with little memory left by
// its owner and by a colleague whom the access lists let write its files.
class ShortOfMemoryInTeamFolder : public SharedFolderWithLists {
protected:
  void SetUp() override {
    SharedFolderWithLists::SetUp();
    if (IsSkipped()) return;
    teamFolder(kTeam, 0775, 0664);
    RosData ros;
    ASSERT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, 60);
    for (Long s = 1; s <= ros.SOKCNT; ++s) strokeAt(ros, s);
    ros.XYLOG = 1;
    ros.RosInf.BACKFILE = 0;
    ASSERT_TRUE(WriteRosFile(ros, route));
    for (int set : {1, 2}) ASSERT_TRUE(SaveZahyo(ros, StrokeFile(route, set), Integer(set)));
    addLists("u:61006:rw");
  }
  // The area of station 30's first item (value set 2) as the route file holds it, read apart from
  // the program's windows.
  QString areaInFile() const {
    const Emptied<RosHooks> apart(Hooks());
    RosData ros;
    return ReadRosFile(ros, route, {}, false) ? ros.SokData[30].MENCHO[1].SIDE[2].VALUE.toString() : "<unreadable>";
  }
  // Whether the folder holds the route's three files whole, unmarked, nothing beside them: the
  // stroke files as before, the route file as before or with the edit.
  bool whole(const QList<QByteArray>& before, bool edited) const {
    for (const QString& file : routeFiles())
      if (marked(file)) return false;
    if (files(folder) != QStringList({"r.DZ1", "r.DZ2", "r.MOK"})) return false;
    return edited ? routeBytes().mid(1) == before.mid(1) && areaInFile() == "12.5" : routeBytes() == before;
  }
  // In a fresh copy of the user's program: an area changed, then 上書き保存 with the address space
  // limited to what the program holds and kb more (the heap's free memory taken), the boxes
  // answered キャンセル. "saved" when the save went through whole; "refused" when it said memory
  // ran short, left the files as they were and the route modified, and its next save, the limit
  // lifted, wrote the edit; else how the copy ended.
  UserProcess::Step savingShortOf(std::size_t kb, const QList<QByteArray>& before) {
    return [this, kb, before] {
      const std::string ended = InChild([&] {
        Ros().SokData[30].MENCHO[1].SIDE[2].VALUE = "12.5";
        Prog().RosChanged = -1;
        ShortOf(kb, dialogs, [&] { w->mnuFile_Save->trigger(); });
        const QStringList told = WithoutMemoryNotice(messageTexts());
        if (told.isEmpty() && Prog().RosChanged == 0 && whole(before, true)) return 0;
        const QString memory = "ファイルに書き込めません。\n" + route + "\nメモリが不足しています";
        if (told != QStringList{memory} || Prog().RosChanged == 0 || !whole(before, false)) {
          std::cerr << told.join(" | ").toStdString() << " <changed " << Prog().RosChanged << ">\n";
          return 2;
        }
        dialogs.messages.clear();
        w->mnuFile_Save->trigger();
        if (messageTexts().isEmpty() && Prog().RosChanged == 0 && whole(before, true)) return 1;
        std::cerr << "next: " << messageTexts().join(" | ").toStdString() << '\n';
        return 3;
      });
      return ended == "exit 0" ? "saved" : ended == "exit 1" ? "refused" : ended;
    };
  }
};

} // namespace

// The route with its stroke files, the main window, the station and area windows shown as the
// program shows them, one area changed and saved with the address space limited to what the
// program holds and more in steps of 64 KB, from none until the save goes through, each limit in a
// fresh copy of the user's program: by the owner, whose save renames its files into place, and by
// the colleague, whose save writes them in place. The program does not end (nothing the save lets
// run while it writes repaints a window short of memory): each save either went through whole, or
// said memory ran short and left the files whole and the route modified (either way the user may
// be told then that memory is short and to save), and its next save with the limit lifted wrote
// the edit.
TEST_F(ShortOfMemoryInTeamFolder, ASaveWithStrokesAndItsWindowsShownSaysSoAndTheNextSaveWorks) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  constexpr std::size_t kStep = 64, kMost = 4096;
  const QList<QByteArray> before = routeBytes();
  const auto putBack = [&] {
    for (int i = 0; i < 3; ++i) writeBytes(routeFiles()[i], before[i]);
  };
  const OwnFolders mine = ownFolders(kColleague);
  for (const auto& [who, ids] : {std::pair{"the owner", kOwner}, std::pair{"the colleague", kColleague}}) {
    SCOPED_TRACE(who);
    putBack();
    std::vector<UserProcess::Step> steps{inFolders(mine), starting(ids)};
    for (std::size_t kb = 0; kb <= kMost; kb += kStep) steps.push_back(savingShortOf(kb, before));
    UserProcess user(ids, steps);
    EXPECT_EQ(user.next(), "");
    ASSERT_EQ(user.next(), "");
    bool saved = false;
    for (std::size_t kb = 0; kb <= kMost && !saved; kb += kStep) {
      SCOPED_TRACE(std::to_string(kb) + " KB");
      putBack();
      const std::string said = user.next();
      EXPECT_TRUE(said == "saved" || said == "refused") << said;
      saved = said == "saved";
    }
    EXPECT_TRUE(saved) << "no limit let the save through";
  }
#endif
}

// 開く of the route from another, the windows shown as the program shows them, with the address
// space limited as above, from none to 448 KB more: the program does not end (nothing the open lets
// run while it reads under the route's lock repaints a window short of memory); it reads the route,
// or says memory ran short and keeps the route the user had (and either way may tell that memory
// is short and to save).
TEST_F(ShortOfMemoryInTeamFolder, AnOpenWithItsWindowsShownReadsTheRouteOrSaysMemoryRanShort) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const QString other = otherRoute();
  start(other);
  const QString memory = "メモリが不足しているため " + route + " を読み込めません";
  for (std::size_t kb = 0; kb <= 448; kb += 64) {
    SCOPED_TRACE(std::to_string(kb) + " KB");
    dialogs.messages.clear();
    const std::string ended = InChild([&] {
      dialogs.paths = {route};
      ShortOf(kb, dialogs, [&] { w->mnuFile_Open->trigger(); });
      const QStringList told = WithoutMemoryNotice(messageTexts());
      const bool read = told.isEmpty() && Prog().RosFileName == route && Ros().SOKCNT == 60;
      const bool kept = told == QStringList{memory} && Prog().RosFileName == other && Ros().SOKCNT == 3;
      if (read || kept) return 0;
      std::cerr << told.join(" | ").toStdString() << " <" << Prog().RosFileName.toStdString() << ">\n";
      return 1;
    });
    EXPECT_EQ(ended, "exit 0");
  }
#endif
}

// 開く of a route of 3,000 stations over one of 1,000, the windows shown, with the address space
// limited to what the program holds and 5 MB more: the room the open takes, which it is given
// whole. It opens the route: memory is found short only where an allocation is refused, never by
// a guess at what the windows will take (one of 2 MB and 1 KB a station refused it here).
TEST_F(ShortOfMemory, AnOpenIsRefusedOnlyWhereMemoryRunsShort) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const QString big = dat + "big.MOK";
  ASSERT_TRUE(QFile::rename(sampleStations(3000), big));
  start(sampleStations(1000));
  EXPECT_EQ(InChild([&] {
              dialogs.paths = {big};
              ShortOf(5120, dialogs, [&] { w->mnuFile_Open->trigger(); });
              if (messageTexts().isEmpty() && Prog().RosFileName == big && Ros().SOKCNT == 3000) return 0;
              std::cerr << messageTexts().join(" | ").toStdString() << '\n';
              return 1;
            }),
            "exit 0");
#endif
}
