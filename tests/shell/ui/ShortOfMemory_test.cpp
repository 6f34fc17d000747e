// 上書き保存 with little memory left, through the program wired as main() wires it: the save is told
// failed, or the backup's failure asked, and the program goes on with the route still modified;
// its next save works.
#include "BoxesThatLiftTheLimit.h"
#include "WiredProgram.h"
#include "support/AddressSpaceLimit.h"
#include "support/FileBytes.h"

#include <iostream>
#include <malloc.h>

namespace {

class ShortOfMemory : public WiredProgram {};

} // namespace

// The sample route (its backup on) with its name edited, saved with the address space limited to
// what the program holds and up to 16 MB more, in steps of 32 KB across what the save needs (the heap's free memory taken), each limit in a
// fresh copy of the program, the boxes answered キャンセル (いいえ): the program does not end; the
// save either went through, or said memory ran short and left the files as they were and the
// route modified. With the limit lifted, the next save writes the edit.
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
      const BoxesThatLiftTheLimit boxes(dialogs);
      dialogs.defaultAnswer = MsgAnswer::Cancel;
      Ros().RosInf.ROSNAME = "edited";
      Prog().RosChanged = -1;
      mallopt(M_ARENA_MAX, 1);
      TakeFreeHeap();
      {
        AddressSpaceLimit limit(kb << 10);
        w->mnuFile_Save->trigger();
      }
      boxes.lift();
      const QStringList told = messageTexts();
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
