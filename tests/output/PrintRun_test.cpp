/*
 * Checks the steps of an output run: which sheets a mode offers, how counts, items and stations
 * are read and stored, and how the chosen sheet's entry is called. Routes are built in memory with
 * only the fields a test needs. The calling tests put their own functions into the shared table of
 * sheet entries and reset it afterwards, since those functions refer to local variables. The last
 * test makes an entry throw to see that a broken run leaves nothing behind for the next one.
 */
#include "output/PrintRun.h"

#include "output/DxfWriter.h"
#include "output/PrevHost.h"
#include "output/PrnLayer.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <new>

namespace {

// A route with the given item kinds, every item at no position of any sheet.
RosData routeWithItems(std::initializer_list<Integer> kinds, Long stations = 0) {
  RosData r;
  InitRosData(r);
  // Items and stations count from 1, so element 0 is unused and the arrays are one longer than the
  // count.
  r.KouData.resize(kinds.size() + 1);
  r.KOUCNT = Long(kinds.size());
  Long i = 1;
  for (Integer shu : kinds) r.KouData[i++].SHU = shu;
  r.SOKCNT = stations;
  r.SokData.resize(stations + 1);
  return r;
}

} // namespace

TEST(PrintRun, OffersTheSheetsOfEachMode) {
  EXPECT_EQ(SheetList("DOR").size(), 8);
  EXPECT_EQ(SheetList("DOR")[4], QStringLiteral("ﾏｽｶｰﾌﾞ"));
  EXPECT_EQ(SheetList("IDO"), (QStringList{QStringLiteral("移動計算表"), QStringLiteral("移動集計表"),
                                           QStringLiteral("移動ﾏｽｶｰﾌﾞ")}));
  EXPECT_FALSE(SheetHasItems(6));
  EXPECT_FALSE(SheetHasItems(7));
  EXPECT_TRUE(SheetHasItems(8));
  for (Integer s : {1, 2, 6, 7, 8, 12, 13, 14}) EXPECT_FALSE(AsksCentroid(s));
  for (Integer s : {3, 4, 5}) EXPECT_TRUE(AsksCentroid(s));
}

TEST(PrintRun, ReadsAndChecksTheCounts) {
  // Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. Blanks around a number are
  // accepted, but trailing letters or a value too large for the type give no count.
  struct Case { const char* text; std::optional<Long> value; } cases[] = {
      {"12", 12}, {" 7 ", 7}, {"2.5", 2}, {"3.5", 4}, {"-1", -1},
      {"", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt}, {"1e20", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CountValue(QString::fromLatin1(c.text)), c.value) << c.text;

  EXPECT_FALSE(CountFitsItems(1, "0", 5));
  EXPECT_TRUE(CountFitsItems(1, "5", 5));
  EXPECT_FALSE(CountFitsItems(2, "6", 5));
  EXPECT_FALSE(CountFitsItems(2, "x", 5));
  // The value of the text, not its rounded whole number.
  EXPECT_TRUE(CountFitsItems(2, "3abc", 5));
  // A count fits when its value is above 0 and not above the number of items, before rounding: 0.4
  // passes, while 5.4 fails with 5 items although it would round to 5.
  EXPECT_TRUE(CountFitsItems(2, "0.4", 5));
  EXPECT_FALSE(CountFitsItems(2, "5.4", 5));
  EXPECT_FALSE(CountFitsItems(1, "-0.4", 5));
  EXPECT_TRUE(CountFitsItems(4, "0", 5)); // only the data list and the volume sheet are checked

  RosData r = routeWithItems({});
  r.FILE_OUT[3][1] = 40;
  r.FILE_OUT[3][2] = 9;
  // 50.5 is stored as 50, and a text that is no number leaves the stored 9 alone.
  StoreCounts(r, 3, "50.5", "x");
  EXPECT_EQ(r.FILE_OUT[3][1], 50);
  EXPECT_EQ(r.FILE_OUT[3][2], 9);
  // Sheet 6 keeps no counts, so the call changes nothing.
  StoreCounts(r, 6, "1", "1");
  EXPECT_EQ(r.FILE_OUT[6][1], 0);
}

TEST(PrintRun, ListsAndStoresTheItemsOfASheet) {
  RosData r = routeWithItems({ShuCut, ShuFill, ShuSlope, ShuCut});
  r.KouData[1].PJUN[2] = 1;
  r.KouData[2].PJUN[2] = 2;
  r.KouData[3].PJUN[2] = 4;
  // PJUN holds an item's place on the sheet, and the list is its inverse. Place 3 is taken by no
  // item and shows as 0; item 4 has no place and is left out.
  EXPECT_EQ(SheetItems(r, 2), (std::vector<Long>{1, 2, 0, 3}));
  EXPECT_TRUE(SheetItems(r, 5).empty());

  SavePno(r, 2, SheetItems(r, 2));
  EXPECT_EQ(SheetItems(r, 2), (std::vector<Long>{1, 2, 0, 3}));
  // Item 3 is listed twice and keeps its first place, 1. Item 1 gets 3 because the gap before it
  // counts as a place.
  SavePno(r, 2, {3, 0, 1, 3});
  EXPECT_EQ(r.KouData[3].PJUN[2], 1);
  EXPECT_EQ(r.KouData[1].PJUN[2], 3);
  EXPECT_EQ(r.KouData[2].PJUN[2], 0); // removed from the list
  // An empty list is not stored, so the earlier places remain.
  SavePno(r, 2, {});
  EXPECT_EQ(r.KouData[3].PJUN[2], 1);

  SavePno(r, 13, {4, 1});
  EXPECT_EQ(r.KouData[4].IDOPJUN, 1);
  EXPECT_EQ(r.KouData[1].IDOPJUN, 2);
  // Sheets 12 and 13 share one order, IDOPJUN, so what was saved for 13 is read back for 12.
  EXPECT_EQ(SheetItems(r, 12), (std::vector<Long>{4, 1}));

  // Item 3 is the slope: these sheets refuse it, while sheet 2 takes it. Item 5 below does not
  // exist.
  for (Integer s : {4, 5, 12, 13, 14}) EXPECT_FALSE(ItemFitsSheet(r, s, 3));
  EXPECT_TRUE(ItemFitsSheet(r, 2, 3));
  EXPECT_TRUE(ItemFitsSheet(r, 4, 1));
  EXPECT_FALSE(ItemFitsSheet(r, 2, 5));
}

TEST(PrintRun, ListsAndPreselectsStations) {
  RosData r = routeWithItems({}, 10);
  const std::vector<Long> usable{1, 4, 10};
  const std::vector<Long> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(ListedStations(r, "DOR", usable), all);
  EXPECT_EQ(ListedStations(r, "IDO", usable), all); // PLSOUT 1
  r.DSK_PRN.PLSOUT = 0;
  // Only the IDO mode with PLSOUT 0 narrows the list to the usable stations; DOR lists them all
  // either way.
  EXPECT_EQ(ListedStations(r, "IDO", usable), usable);
  EXPECT_EQ(ListedStations(r, "DOR", usable), all);

  using Block = std::optional<std::pair<Long, Long>>;
  // The block is given in station numbers, the result in list positions from 0: stations 3 to 7
  // become 2 to 6.
  EXPECT_EQ(PreselectStations("DOR", all, std::nullopt), std::make_pair(0, 9));
  EXPECT_EQ(PreselectStations("DOR", all, Block{{3, 7}}), std::make_pair(2, 6));
  EXPECT_EQ(PreselectStations("DOR", all, Block{{8, 15}}), std::make_pair(7, 9));
  EXPECT_EQ(PreselectStations("IDO", usable, std::nullopt), std::make_pair(0, 2));
  // An end of the block that is not listed falls back to that end of the list. Station 2 is
  // missing, so the selection starts at 0, and station 4 is at position 1.
  EXPECT_EQ(PreselectStations("IDO", usable, Block{{2, 4}}), std::make_pair(0, 1));
  EXPECT_EQ(PreselectStations("IDO", usable, Block{{2, 5}}), std::make_pair(0, 2)); // not listed
  EXPECT_EQ(PreselectStations("IDO", {}, std::nullopt), std::make_pair(0, 0));
}

TEST(PrintRun, CallsTheEntryOfTheSheet) {
  QStringList calls;
  // Records the arguments together with the destination and sheet kind in force at the moment of
  // the call.
  auto entry = [&](const char* name) {
    return [&calls, name](Long& first, Long& last, const QString& file, Long c1, Long c2) -> Integer {
      calls << QStringLiteral("%1 %2-%3 %4 %5 %6 %7 %8")
                   .arg(name).arg(first).arg(last).arg(file).arg(c1).arg(c2)
                   .arg(Prog().PrnDest).arg(PrintOut().SheetKind);
      return 0;
    };
  };
  Sheets() = SheetEntries{};
  Sheets().Dor_PrintOut = entry("dor");
  Sheets().DosekiOutput = entry("doseki");
  Sheets().Jsk_PrintOut = [&](float& first, float& last, const QString& file) -> Integer {
    calls << QStringLiteral("jsk %1-%2 %3").arg(double(first)).arg(double(last)).arg(file);
    return 0;
  };
  Sheets().IMcv_Out = [&](Long& first, Long& last, const QString&) -> Integer {
    calls << QStringLiteral("imcv %1-%2 %3").arg(first).arg(last).arg(Prog().PrnDest);
    return 0;
  };
  Prog().PrnDest = "FILE";
  CallSheet(QStringLiteral("土量計算表"), 2, 5, "a.txt", 4, 40);
  CallSheet(QStringLiteral("土積計算表"), 1, 3, "b.txt", 6, 0);
  CallSheet(QStringLiteral("重心計算表"), 1, 2, "c.txt", -1, -1);
  CallSheet(QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"), 1, 2, "", -1, -1); // still a hook: nothing happens
  CallSheet(QStringLiteral("ﾏｽｶｰﾌﾞ"), 1, 3, "", -1, -1);
  // The call before switched the destination to DXF by itself. Setting it back shows that the next
  // sheet makes the switch too.
  Prog().PrnDest = "FILE";
  CallSheet(QStringLiteral("移動ﾏｽｶｰﾌﾞ"), 1, 9, "", -1, -1);
  // One entry serves two sheets and tells them apart by SheetKind, 4 or 5.
  EXPECT_EQ(calls, (QStringList{"dor 2-5 a.txt 4 40 FILE 0", "doseki 1-3 b.txt 6 0 FILE 4",
                                "jsk 1-2 c.txt", "doseki 1-3  -1 -1 DXF 5", "imcv 1-9 DXF"}));
  Sheets() = SheetEntries{};
}

// A sheet that runs out of memory after it began its output, on the preview's control or in a
// DXF page, with a heading turned and underlined (or its DXF texts rotated): the run says so
// and gives all of it up, so that nothing of it is shown and the file that stood at the DXF
// target stays; the next run draws its first text plain, as any run does.
TEST(PrintRun, ASheetThatRunsOutOfMemoryLeavesNothingBegun) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  Prn() = PrnState{};
  SetScaleUnit();
  PrevVp().Preview = true;
  const QString dir = makeTempDir(), target = QDir(dir).filePath("sheet.dxf");
  bool runsOut = true;
  Sheets() = SheetEntries{};
  Sheets().Dat_PrintOut = [&](Long&, Long&, const QString&, Long, Long) -> Integer {
    const bool dxf = Prog().PrnDest == u"DXF";
    PrintControl& vp = PrnTarget();
    if (dxf)
      DxfOpen(target, 1);
    else
      vp.Action(PrintControl::ActStartDoc);
    PrnText(10, 10, QStringLiteral("row"));
    // These extra DXF values, like the angle and underline below, apply to the texts that follow
    // until cleared. The throw skips the clearing further down, so the run itself has to undo
    // them.
    Prn().DxfTextExtraCode = dxf ? QStringLiteral(" 50") : QString();
    Prn().DxfTextExtraValue = dxf ? QStringLiteral("90.0") : QString();
    vp.TextAngle = dxf ? 0 : 900;
    vp.FontUnderline = !dxf;
    PrnText(10, 20, QStringLiteral("heading"));
    // The work file exists by now, so giving up the run must also remove it.
    if (!dxf) vp.SaveDoc(PrevWorkFile()); // as if the run had come as far as the preview
    if (runsOut) throw std::bad_alloc();
    Prn().DxfTextExtraCode.clear();
    Prn().DxfTextExtraValue.clear();
    vp.TextAngle = 0;
    vp.FontUnderline = false;
    if (dxf)
      DxfClose();
    else
      vp.Action(PrintControl::ActEndDoc);
    return 0;
  };
  const MsgRequest told{Prog().AppTitle, QStringLiteral("メモリが不足しているため出力できません"), MsgIcon::Exclamation};
  for (const char* dest : {"DSP", "DXF"}) {
    SCOPED_TRACE(dest);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old\r\n");
    old.close();
    // Assigned in place, as the scope goes on recording into this same object.
    dialogs = ScriptedDialogs{};
    runsOut = true;
    Prog().PrnDest = QString::fromLatin1(dest);
    EXPECT_NO_THROW(CallSheet(QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"), 1, 1, {}, -1, -1));
    EXPECT_EQ(dialogs.messages, std::vector<MsgRequest>{told});
    EXPECT_EQ(PrevVp().Doc().PageCount(), 0);
    EXPECT_FALSE(QFile::exists(PrevWorkFile()));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old\r\n");
    kept.close();
    // The old file must be the only one left, so an unfinished DXF output may not leave a second
    // file beside it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"sheet.dxf"});

    runsOut = false;
    CallSheet(QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"), 1, 1, {}, -1, -1);
    // The count is still 1 from the failed run, so the good run showed no message.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    if (Prog().PrnDest == u"DXF") {
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      const QList<QByteArray> lines = kept.readAll().split('\n');
      const qsizetype row = lines.indexOf("row\r");
      ASSERT_GT(row, 0);
      // The line after a text is the next group code. A leftover rotation would put 50 there
      // instead of the 0 that begins the next entity.
      EXPECT_EQ(lines.value(row + 1), "  0\r"); // no rotation after it
    } else {
      const std::vector<PrintedText> texts = PageTexts(PrevVp().Doc(), 1);
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(texts[0].Text, "row");
      EXPECT_EQ(texts[0].Angle, 0);
      EXPECT_FALSE(texts[0].Font.Underline);
    }
  }
  // The preview is shared, so its document is dropped before the test ends.
  PrevVp().KillDoc();
  Sheets() = SheetEntries{};
}
