#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "output/FakePrinters.h"
#include "output/PrintRun.h"
#include "output/ui/frmNwPout.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosHooks.h"
#include "route/common/Cp932.h"
#include "sheets/coordinates/JskSheet.h"
#include "sheets/coordinates/ZltJskEntry.h"
#include "sheets/coordinates/ZltJskStyle.h"
#include "sheets/coordinates/ZltSheet.h"
#include "support/AddressSpaceLimit.h"
#include "support/MemoryNotice.h"
#include "volume/DrsDatRoute.h"
#include "volume/VolDocFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

using namespace testroute;

namespace {

// A route whose item `k` is shown on area-grid row `row`, with strokes added point by point.
struct Figures {
  static Long item(RosData& r, Integer row, const QString& name) {
    const Long k = addItem(r, ShuCut, 0, 0, name);
    r.KouData[k].YJUN = row;
    return k;
  }
  static StrokeRec& stroke(RosData& r, Long st, Long k, Integer set = 1) {
    MenchoSide& m = side(r, st, k, set);
    if (m.STROKE.empty()) m.STROKE.resize(1);
    m.STROKE.emplace_back().PNT.resize(1);
    m.STROKECNT = Long(m.STROKE.size() - 1);
    return m.STROKE.back();
  }
  static void point(StrokeRec& s, const QString& x, const QString& y) {
    s.PNT.push_back({CoordOfText(x), CoordOfText(y)});
    s.PNTCNT = Long(s.PNT.size() - 1);
  }
};

class CoordinateSheets : public VolDocFixture {
protected:
  Long rows = 1;
  std::function<Long()> savedRows;

  void SetUp() override {
    VolDocFixture::SetUp();
    savedRows = DigiWin().MenchoRows;
    DigiWin().MenchoRows = [this] { return rows; };
    Ros() = make();
    Ros().IPMENCHO = 1;
    Ros().ZAKETA = 3;
    Ros().DANKETA = 2;
    Ros().JCZUSIKETA = 3;
    Ros().JUKEI = 1;
    Prog().MaxUpKeta = 6;
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
    addPrefix(Ros(), "NO.", 2);
  }
  void TearDown() override {
    DigiWin().MenchoRows = savedRows;
    VolDocFixture::TearDown();
  }
  // Station "NO." 5 at index 1; item 3 of the route on row 1.
  Long exampleItem() {
    addStation(Ros(), "NO.", "5", "20");
    Figures::item(Ros(), 0, "A");
    Figures::item(Ros(), 0, "B");
    return Figures::item(Ros(), 1, u"切土"_qs);
  }
  static QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? fromCp932(f.readAll()) : QString();
  }
  // The lines of a sheet's text as the sheet hands them out.
  static QStringList textLines(void (*sheet)(const RosData&, const std::vector<Long>&, const TxtLineSink&),
                               const std::vector<Long>& rows) {
    QStringList lines;
    sheet(Ros(), rows, [&](const QString& l) { lines << l; });
    return lines;
  }
  QString outFile() const { return QDir(Prog().Scrdir).filePath("out.txt"); }
  void zltStyle(const QStringList& extra = {}) {
    style("z.qxp", QStringList{"CALCNO=1", "ORGPAPERSIZE=9", "SCALE=0,0,60,20", "KONOLENGTH=4", "TENNOLENGTH=8",
                               "TENXLENGTH=16", "TENYLENGTH=16", "FONTNOMALSIZE=10"} +
                       extra);
    Ros().ZLT_PRN.PFILE = "z.qxp";
  }
  void jskStyle(const QStringList& extra = {}) {
    style("j.qxp", QStringList{"CALCNO=1", "ORGPAPERSIZE=9", "SCALE=0,0,80,20", "SOKMEILENGTH=12", "KOUNOLENGTH=5",
                               "KOUMEILENGTH=16", "MENLENGTH=12", "JUSINLLENGTH=12", "JUSINPLENGTH=12",
                               "FONTNOMALSIZE=9", "SOKMEI_MID=S", "KOUNO_MID=N", "KOUMEI_MID=K", "MENCHO_MID=M",
                               "JUSINP_MID=P", "JUSINL_MID=L", "KOUNO_ON=1"} +
                       extra);
    Ros().JSK_PRN.PFILE = "j.qxp";
  }
};

} // namespace

TEST_F(CoordinateSheets, StyleReaderTakesPaddedKeysAndKeepsWhatALineCannotSet) {
  ZltJskStyle st;
  const struct {
    QString line;
    Integer tenPerPage;
  } cases[] = {
      {"TENPERPAGE          =45", 45},
      {"tenperpage          =12.5", 12},
      {"TENPERPAGE          =13.5", 14},
      {"TENPERPAGE          =99999", 14}, // beyond the field: unchanged
      {"TENPERPAGE=7", 14},                 // the key is not in columns 1-20
      {"TENPERPAGE          =abc", 0},
  };
  const QString path = QDir(Prog().Scrdir).filePath("s.qxp");
  for (const auto& c : cases) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(toCp932(c.line + "\r\nSOKMEI_MID          =測点  \r\n"));
    f.close();
    ASSERT_TRUE(ZltJsk_ReadPara(path, st));
    EXPECT_EQ(st.TENPERPAGE, c.tenPerPage) << c.line.toStdString();
    EXPECT_EQ(st.SOKMEI_MID, u"測点  "_qs);
  }
  EXPECT_FALSE(ZltJsk_ReadPara(path + "-missing", st));
}

TEST_F(CoordinateSheets, CoordinateListTextHasABlockPerStrokeWithPoints) {
  const Long k = exampleItem();
  StrokeRec& s1 = Figures::stroke(Ros(), 1, k);
  Figures::point(s1, "12.3456", "-3.2");
  Figures::point(s1, "5.0005", "7.000");
  Figures::stroke(Ros(), 1, k); // no points: no block
  Figures::point(Figures::stroke(Ros(), 1, k), "0.25", "abc"); // a coordinate that is no number is left out
  Figures::point(Figures::stroke(Ros(), 1, k, 2), "9", "9");    // the other value set is not listed
  const QStringList expected{u"\"NO. 5\""_qs, u"3,\"切土\""_qs, "\"No.\",\"X\",\"Y\"", "1,12.346,-3.2", "2,5.001,7",
                             u"\"NO. 5\""_qs, u"3,\"切土\""_qs, "\"No.\",\"X\",\"Y\"", "1,0.25"};
  EXPECT_EQ(textLines(Zlt_TxtLines, {-1, k}), expected);

  Prog().StrDquo = 1;
  Prog().Datakugiri = 2;
  EXPECT_EQ(textLines(Zlt_TxtLines, {-1, k})[2], "No.XY");
  Prog().Datakugiri = 1;
  EXPECT_EQ(textLines(Zlt_TxtLines, {-1, k})[3], "1\t12.346\t-3.2");

  Ros().IPMENCHO = 2;
  EXPECT_EQ(textLines(Zlt_TxtLines, {-1, k}).size(), 4u);
  EXPECT_TRUE(textLines(Zlt_TxtLines, {-1, -1}).isEmpty()); // a row without an item lists nothing
}

TEST_F(CoordinateSheets, CoordinateListTextFollowsTheAreaGridRowsAndCoversEveryStation) {
  addStations(Ros(), 3);
  const Long a = Figures::item(Ros(), 1, "A"), b = Figures::item(Ros(), 3, "B"), c = Figures::item(Ros(), 4, "C");
  for (Long st = 1; st <= 3; ++st)
    for (Long k : {a, b, c}) Figures::point(Figures::stroke(Ros(), st, k), "1", "2");
  rows = 3;
  Ros().ZLT_PRN.PFILE.clear(); // text output needs no style
  Prog().PrnDest = "FILE";
  Zlt_PrintOut(2, 2, outFile());
  const QStringList lines = readFile(outFile()).split("\r\n");
  EXPECT_EQ(lines.size(), 3 * 2 * 4 + 1); // items of orders 1 and 3 at all three stations
  EXPECT_EQ(lines[0], "\"NO. 0\"");
  EXPECT_EQ(lines[5], QString::number(b) + ",\"B\"");
  EXPECT_FALSE(readFile(outFile()).contains("\"C\""));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(u"テキスト出力が正常に行われました"_qs));
}

TEST_F(CoordinateSheets, CentroidSheetTextHasAValueAndCentroidPerItemSide) {
  const Long k = exampleItem();
  setValue(Ros(), 1, k, 1, "12.3456");
  Figures::point(Figures::stroke(Ros(), 1, k), "1", "1");
  Figures::stroke(Ros(), 1, k); // one line per item side, whatever its strokes
  Ros().SokData[1].MENCHO[k].SIDE[1].STROKE[1].JUSIN = {"1.5", "-3.2106"};
  EXPECT_EQ(textLines(Jsk_TxtLines, {-1, k}),
            (QStringList{u"\"測点名\",\"項目No.\",\"項目名\",\"面積\",\"重心（横）\""_qs,
                         u"\"NO. 5\", 3,切土,12.35,    -3.211"_qs}));
  Ros().JUKEI = 2;
  EXPECT_EQ(textLines(Jsk_TxtLines, {-1, k})[1], u"\"NO. 5\", 3,切土,12.35,    -3.211,     1.500"_qs);

  // The value of the set MENBA names when the shown one holds no number; the item's decimals
  // with DANKKOU not 0; a centroid never computed reads 0.
  setValue(Ros(), 1, k, 1, "");
  setValue(Ros(), 1, k, 2, "7.46");
  Ros().MENBA = 1;
  Ros().DANKKOU = 1;
  Ros().KouData[k].KETA = 1;
  Ros().SokData[1].MENCHO[k].SIDE[1].STROKE[1].JUSIN = {};
  Prog().StrDquo = 1;
  EXPECT_EQ(textLines(Jsk_TxtLines, {-1, k})[1], u"NO. 5, 3,切土,7.5,     0.000,     0.000"_qs);
  Ros().IPMENCHO = 2; // no strokes in the second value set
  EXPECT_EQ(textLines(Jsk_TxtLines, {-1, k}).size(), 1u);
}

TEST_F(CoordinateSheets, PrintedCoordinateListPlacesColumnsAndBreaksPagesOnlyWhenALineNeedsIt) {
  const Long k = exampleItem();
  StrokeRec& s = Figures::stroke(Ros(), 1, k);
  for (int p = 0; p < 7; ++p) Figures::point(s, "12.3456", "-3.21"); // 3 + 7 = 10 lines
  zltStyle({"TENPERPAGE=10"});
  QStringList states;
  const auto saved = Hooks().ShowState;
  Hooks().ShowState = [&](const QString& t) { states << t; };
  Zlt_PrintOut(1, 1, {});
  Hooks().ShowState = saved;
  ASSERT_EQ(shownPages, 1); // a page filled exactly is not followed by an empty one
  EXPECT_EQ(find(1, "NO.5")[0].y, 1);
  EXPECT_EQ(find(1, "3")[0].y, 2);
  EXPECT_EQ(find(1, u"切土"_qs)[0].x, 4);
  EXPECT_EQ(find(1, "No.")[0].y, 3);
  EXPECT_EQ(find(1, "0001")[0].y, 4);
  EXPECT_EQ(find(1, "0007")[0].y, 10);
  EXPECT_EQ(find(1, "12.346").size(), 7u);
  EXPECT_FALSE(states.contains("002Page"));

  Figures::point(Figures::stroke(Ros(), 1, k), "1", "2"); // 4 lines more
  states.clear();
  Hooks().ShowState = [&](const QString& t) { states << t; };
  Zlt_PrintOut(1, 1, {});
  Hooks().ShowState = saved;
  ASSERT_EQ(shownPages, 2);
  EXPECT_EQ(find(2, "NO.5")[0].y, 1);
  EXPECT_EQ(find(2, "0001")[0].y, 4);
  EXPECT_TRUE(states.contains("002Page"));
  EXPECT_EQ(states.back(), QString());
}

TEST_F(CoordinateSheets, PrintedCentroidSheetHasColumnsByStyleAndACaptionOnEveryPageWithRows) {
  const Long k = exampleItem();
  setValue(Ros(), 1, k, 1, "12.3456");
  Figures::point(Figures::stroke(Ros(), 1, k), "1", "1");
  Ros().SokData[1].MENCHO[k].SIDE[1].STROKE[1].JUSIN = {"1.5", "-3.2106"};
  Ros().JUKEI = 2;
  jskStyle({"DANPERPAGE=1"});
  Jsk_PrintOut(1, 1, {});
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, "NO.5")[0].y, 1);
  EXPECT_EQ(find(1, "3")[0].x, 12);
  EXPECT_EQ(find(1, u"切土"_qs)[0].x, 17);
  EXPECT_EQ(find(1, "S").size(), 1u);
  EXPECT_EQ(find(1, "L").size(), 1u);
  EXPECT_EQ(find(1, "    -3.211").size(), 1u);
  EXPECT_EQ(find(1, "     1.500").size(), 1u);
  EXPECT_GT(renderPage1("centroid-sheet"), 0);

  // Without the item-number column and the elevation, four rows on pages of three.
  jskStyle({"DANPERPAGE=3", "KOUNO_ON=0"});
  Ros().JUKEI = 1;
  addStations(Ros(), 3);
  for (Long st = 2; st <= 4; ++st) Figures::point(Figures::stroke(Ros(), st, k), "1", "1");
  Jsk_PrintOut(1, 1, {});
  ASSERT_EQ(shownPages, 2);
  EXPECT_EQ(find(1, u"切土"_qs)[0].x, 12);
  EXPECT_TRUE(find(1, "N").empty());
  EXPECT_TRUE(find(1, "L").empty());
  EXPECT_EQ(find(1, "S").size(), 1u);
  EXPECT_EQ(find(2, "S").size(), 1u);
  EXPECT_EQ(find(2, "NO.3").size(), 1u); // the station at index 4
}

TEST_F(CoordinateSheets, NothingToListGivesOneEmptyPage) {
  exampleItem();
  jskStyle();
  Jsk_PrintOut(1, 1, {});
  ASSERT_EQ(shownPages, 1);
  EXPECT_TRUE(texts(1).empty());

  rows = 0; // no items in the area grid: one message, an empty list
  zltStyle();
  Zlt_PrintOut(1, 1, {});
  EXPECT_EQ(shownPages, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(u"使用項目が設定されていません"_qs));
}

TEST_F(CoordinateSheets, EntriesRefuseMissingOrUnusableStylesAndOtherLayouts) {
  exampleItem();
  const struct {
    const char* what;
    std::function<void()> set;
    QString message;
  } cases[] = {
      {"no style", [] { Ros().ZLT_PRN.PFILE.clear(); }, u"様式"_qs},
      {"missing file", [] { Ros().ZLT_PRN.PFILE = "gone.qxp"; }, u"パラメータファイル読み込み時に異常が発生しました"_qs},
      {"no SCALE", [this] { style("n.qxp", {"CALCNO=1", "TENPERPAGE=10"}); Ros().ZLT_PRN.PFILE = "n.qxp"; },
       u"n.qxp に誤りがあります"_qs},
      {"CALCNO 2", [this] { style("c.qxp", {"CALCNO=2", "SCALE=0,0,60,20"}); Ros().ZLT_PRN.PFILE = "c.qxp"; },
       u"c.qxp に誤りがあります"_qs},
      {"no CALCNO", [this] { style("g.qxp", {"garbage"}); Ros().ZLT_PRN.PFILE = "g.qxp"; }, u"g.qxp に誤りがあります"_qs},
  };
  for (const auto& c : cases) {
    dialogs.messages.clear();
    ZltJskStyleValues() = {};
    c.set();
    Zlt_PrintOut(1, 1, {});
    SCOPED_TRACE(c.what);
    expectNothing(c.message);
  }
}

TEST_F(CoordinateSheets, TextOutputGivenUpLeavesNoFile) {
  const Long k = exampleItem();
  Figures::point(Figures::stroke(Ros(), 1, k), "1", "1");
  const QString file = QDir(Prog().Scrdir).filePath("missing/out.txt");
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_EQ(Jsk_TxtOut({}, 1, 1, file), 0);
  EXPECT_FALSE(QFile::exists(file));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(Prog().PrnDest, "DSP");
}

TEST_F(CoordinateSheets, InstalledStylesDrawBothSheets) {
  const Long k = exampleItem();
  Figures::point(Figures::stroke(Ros(), 1, k), "12.3456", "-3.21");
  for (const char* name : {"zlt01.qxp", "jsk01.qxp"}) installStyle(name);
  Ros().ZLT_PRN.PFILE = "zlt01.qxp";
  Ros().JSK_PRN.PFILE = "jsk01.qxp";
  ZltJsk_Install();
  PrintOut().ExitPrintOut = 0;
  float first = 1, last = 1;
  Sheets().Zlt_PrintOut(first, last, {});
  EXPECT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, "12.346").size(), 1u);
  EXPECT_GT(renderPage1("coordinate-list"), 0);
  shownPages = -1;
  Sheets().Jsk_PrintOut(first, last, {});
  EXPECT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, u"重心（横）"_qs).size(), 1u);
  Sheets().Zlt_PrintOut = {};
  Sheets().Jsk_PrintOut = {};
  EXPECT_TRUE(dialogs.messages.empty());
}

namespace {

// The memory an output may take beyond what the process holds in the runs under a limit.
constexpr std::size_t kOutputMemory = std::size_t(4) << 20;

} // namespace

// 200 stations of 2000 items of long names on the area grid, each item side with a stroke of
// four points: some 75 MB of coordinate list and 35 MB of centroid sheet. Written by the output
// run with the entries the program installs, each text takes less memory than an eighth of
// itself: its lines are written as they are made.
TEST_F(CoordinateSheets, TextOutputsTakeMemoryThatDoesNotGrowWithTheText) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  constexpr Long stations = 200, items = 2000, points = 4;
  addStations(Ros(), stations);
  for (Long k = 1; k <= items; ++k) Figures::item(Ros(), Integer(k), QString::number(k).rightJustified(60, u'K'));
  for (Long st = 1; st <= stations; ++st)
    for (Long k = 1; k <= items; ++k) {
      StrokeRec& s = Figures::stroke(Ros(), st, k);
      for (Long p = 1; p <= points; ++p) Figures::point(s, "-12345.678", "23456.789");
    }
  rows = items;
  Prog().PrnDest = QStringLiteral("FILE");
  const Restore<SheetEntries> sheets{Sheets()};
  ZltJsk_Install();
  const struct {
    QString sheet;
    qsizetype lines; // CR LF ended
  } cases[] = {
      {u"座標ﾘｽﾄ"_qs, stations * items * (3 + points)},
      {u"重心計算表"_qs, 1 + stations * items},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet.toStdString());
    const QString file = QDir(Prog().Scrdir).filePath("big.txt");
    QFile::remove(file);
    EXPECT_EQ(InChild([&] {
                {
                  AddressSpaceLimit limit(kOutputMemory);
                  CallSheet(c.sheet, 1, stations, file, -1, -1);
                }
                return messageTexts().size() == 1 && messageTexts()[0].contains(u"テキスト出力が正常に行われました"_qs) ? 0 : 1;
              }),
              "exit 0");
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)); // (and the next case is tried when not)
    EXPECT_GT(f.size(), qint64(8 * kOutputMemory));
    qsizetype lines = 0;
    while (!f.atEnd()) lines += f.read(1 << 20).count('\n');
    EXPECT_EQ(lines, c.lines);
  }
#endif
}

// One line of the text is larger than the memory left (a station name of 8 million
// characters): the output stops with a message, the file that stood at the target stays as it
// was, no other file is left, and the route is unchanged. The next output, with memory, works.
TEST_F(CoordinateSheets, ATextOutputThatRunsOutOfMemorySaysSoAndChangesNoFile) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const Long k = exampleItem();
  Figures::point(Figures::stroke(Ros(), 1, k), "1", "2");
  Ros().SokData[1].NAME2 = QString(8 << 20, u'A');
  Prog().PrnDest = QStringLiteral("FILE");
  Prog().RosChanged = 0;
  const Restore<SheetEntries> sheets{Sheets()};
  ZltJsk_Install();
  const QString dir = makeTempDir(), file = QDir(dir).filePath("out.txt");
  const struct {
    QString sheet;
    QString firstLine;
  } cases[] = {
      {u"座標ﾘｽﾄ"_qs, "\"NO.AAA"},
      {u"重心計算表"_qs, u"\"測点名\""_qs},
  };
  const RosData before = Ros();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet.toStdString());
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old\r\n");
    old.close();
    dialogs = ScriptedDialogs{};
    EXPECT_EQ(InChild([&] {
                {
                  AddressSpaceLimit limit(kOutputMemory);
                  CallSheet(c.sheet, 1, 1, file, -1, -1);
                }
                const MsgRequest told{Prog().AppTitle, u"メモリが不足しているため出力できません"_qs, MsgIcon::Exclamation};
                // Then, once the output is done, that memory is short and to save.
                if (!dialogs.messages.empty() && dialogs.messages.back().text == MemoryNotice()) dialogs.messages.pop_back();
                if (dialogs.messages != std::vector<MsgRequest>{told}) return 1;
                if (readFile(file) != "old\r\n" || QDir(dir).entryList(QDir::Files) != QStringList{"out.txt"}) return 2;
                if (!(Ros() == before) || Prog().RosChanged != 0) return 3;
                CallSheet(c.sheet, 1, 1, file, -1, -1);
                return dialogs.messages.size() == 2 && dialogs.messages[1].text.contains(u"テキスト出力が正常に行われました"_qs)
                           ? 0 : 4;
              }),
              "exit 0");
    EXPECT_TRUE(readFile(file).startsWith(c.firstLine));
    EXPECT_GT(QFileInfo(file).size(), 8 << 20);
  }
#endif
}

// A coordinate list whose document does not fit in the memory left, previewed or printed
// from the output dialog with the entries the program installs: the run stops with a message,
// nothing is shown or printed, the partial document and its work file are dropped, the
// progress window is gone, the route and the dialog are as before the run; the next run, with
// memory, shows or prints the whole list.
TEST_F(CoordinateSheets, AnOutputWhoseDocumentRunsOutOfMemorySaysSoAndTheNextOneWorks) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  constexpr Long stations = 100, items = 20, points = 100, perPage = 16; // rows that fit the page
  addStations(Ros(), stations);
  for (Long k = 1; k <= items; ++k) Figures::item(Ros(), Integer(k), QString::number(k));
  for (Long st = 1; st <= stations; ++st)
    for (Long k = 1; k <= items; ++k) {
      StrokeRec& s = Figures::stroke(Ros(), st, k);
      for (Long p = 1; p <= points; ++p) Figures::point(s, "-12345.678", "23456.789");
    }
  rows = items;
  zltStyle({"TENPERPAGE=" + QString::number(perPage)});
  Prog().RosChanged = 0;
  const Restore<SheetEntries> sheets{Sheets()};
  ZltJsk_Install();
  FakePrinters printers;
  printers.names = {"Office"};
  printers.defaultName = "Office";
  const int pages = int((stations * items * (3 + points) + perPage - 1) / perPage);
  const RosData before = Ros();
  const struct {
    const char* what;
    int button; // of the output dialog: 0 OK (the printer), 2 the preview
  } cases[] = {{"preview", 2}, {"printer", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(PrevWorkFile());
    EXPECT_EQ(InChild([&] {
                frmPrintOut* dialog = OpenPrintOut(nullptr);
                dialog->lstPrintout->setCurrentRow(int(SheetList(u"DOR"_qs).indexOf(u"座標ﾘｽﾄ"_qs)));
                {
                  AddressSpaceLimit limit(std::size_t(32) << 20);
                  dialog->cmdOkCancel[c.button]->click();
                }
                const MsgRequest told{Prog().AppTitle, u"メモリが不足しているため出力できません"_qs, MsgIcon::Exclamation};
                // Then, once the output is done, that memory is short and to save.
                if (!dialogs.messages.empty() && dialogs.messages.back().text == MemoryNotice()) dialogs.messages.pop_back();
                if (dialogs.messages != std::vector<MsgRequest>{told}) return 1;
                if (shownPages != -1 || !printers.jobs.empty() || PrevVp().Doc().PageCount() != 0 || saved()) return 2;
                if (!(Ros() == before) || Prog().RosChanged != 0) return 3;
                const QWidgetList windows = QApplication::topLevelWidgets();
                if (std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<frmNwPout*>(w); }))
                  return 4;
                if (!dialog->isVisible() || !dialog->isEnabled() || QApplication::overrideCursor()) return 5;
                dialog->cmdOkCancel[c.button]->click();
                if (dialogs.messages.size() != 1) return 6;
                if (c.button == 2) return shownPages == pages && saved() ? 0 : 7;
                return printers.jobs.size() == 1 && printers.jobs[0].pages == pages ? 0 : 8;
              }),
              "exit 0");
  }
#endif
}
