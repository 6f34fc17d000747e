#include "McvFixture.h"

#include "output/FakePrinters.h"
#include "sheets/masscurve/McvOutput.h"

#include <QFileInfo>
#include <deque>
#include <new>

namespace {

// The output run with a scripted plot settings dialog: each show confirms or cancels in turn
// and records what it was shown with.
class McvOutputTest : public McvFixture {
protected:
  std::deque<bool> confirms;
  int shows = 0, unloads = 0;
  QString pap;
  double maxAtShow = 0, minAtShow = 0;

  McvOutputTest() {
    for (int i = 1; i <= 4; ++i) no(i, i == 1 ? QString() : QStringLiteral("20"), 100.0 * i);
    Mcv().McvMax = 400;
    Mcv().McvMin = 100;
    Mcv().McvKyoriSum = 60;
    style();
    SetPlotHook().Show = [this](Long, Long, const QString& p) {
      ++shows;
      pap = p;
      maxAtShow = Mcv().McvMax;
      minAtShow = Mcv().McvMin;
      const bool ok = !confirms.empty() && confirms.front();
      if (!confirms.empty()) confirms.pop_front();
      McvScaleState& sc = McvScale();
      sc.McvDlgOK = ok ? -1 : 0;
      sc.McvXScale = 1000;
      sc.McvYScale = 10000;
      sc.McvPitch = 100;
      sc.McvScaleTop = 400;
      sc.McvScaleBottom = 0;
    };
    SetPlotHook().Unload = [this] { ++unloads; };
  }
  Integer run(Long last = 4) {
    Long first = 1;
    QString file = QStringLiteral("ignored.txt");
    return McvOutput(first, last, file);
  }
};

} // namespace

TEST_F(McvOutputTest, InstalledAsTheAccumulationSheetsCallOut) {
  const McvHooks saved = McvHook();
  Mcv_Install();
  ASSERT_TRUE(McvHook().McvOutput);
  confirms = {true, true, false};
  Long first = 1, last = 4;
  QString file;
  EXPECT_EQ(McvHook().McvOutput(first, last, file), 0);
  McvHook() = saved;
  // Two confirmed cycles to the preview: two previews, then the dialog once more.
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(previews, (std::vector<double>{1, 1}));
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(pap, u"MCV");
  // The range is widened to contain 0 before the dialog.
  EXPECT_EQ(minAtShow, 0);
  EXPECT_EQ(maxAtShow, 400);
  EXPECT_EQ(Prog().PrnSokSt, 1);
  EXPECT_EQ(Prog().PrnSokEd, 4);
}

TEST_F(McvOutputTest, StyleProblemsEndTheRunOrSkipTheCycle) {
  // Unreadable style: message, no dialog.
  ros.MCV_PRN.PFILE = QStringLiteral("none.qxp");
  run();
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル読み込み時に異常が発生しました"_qs});
  EXPECT_EQ(dialogs.messages[0].caption, u"印刷");

  // A plotter layout on the ordinary printer, warning cancelled: silently no dialog.
  dialogs.messages.clear();
  style({{"DEVICE", "PLT"}});
  dialogs.answers = {MsgAnswer::Cancel};
  run();
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(dialogs.messages.size(), 1u);

  // No CALCNO: said so, and the dialog comes again; a layout number outside 0..19 draws
  // nothing and is said alike.
  dialogs.messages.clear();
  const QString path = style({{"CALCNO", "<none>"}});
  confirms = {true, false};
  run();
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル "_qs + path + u" に誤りがあります"_qs});
  EXPECT_TRUE(previews.empty());
  dialogs.messages.clear();
  const QString other = style({{"CALCNO", "25"}});
  confirms = {true, false};
  run();
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル "_qs + other + u" に誤りがあります"_qs});
  dialogs.messages.clear();
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(shows, 4);

  // A plot frame with no room to draw in is refused before the dialog, naming the style.
  const QString flat = style({{"PWIDTH", "10"}});
  run();
  EXPECT_EQ(shows, 4);
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル "_qs + flat + u" に誤りがあります"_qs});
}

// "curve" typed where a file of the drawing exists: the question names it (curve.DXF, or a
// later page's file when the curve takes several pages); No asks for a name again, and a
// cancel there leaves the file as it was.
TEST_F(McvOutputTest, DxfSaveAsksBeforeReplacingAnyPageFile) {
  struct Case {
    const char* existing;
    bool pages; // a style short enough for the curve to take several pages
  } cases[] = {{"curve.DXF", false}, {"curve_2.dxf", true}};
  for (int i = 5; i <= 7; ++i) no(i, QStringLiteral("20"), 100.0 * i);
  Prog().PrnDest = QStringLiteral("DXF");
  for (const Case& c : cases) {
    if (c.pages) style({{"PHEIGHT", "95"}});
    Prog().Dxfdir = makeTempDir() + QStringLiteral("/");
    const QString file = Prog().Dxfdir + QString::fromLatin1(c.existing);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
      SCOPED_TRACE(c.existing);
      dialogs = ScriptedDialogs{};
      dialogs.paths = {Prog().Dxfdir + QStringLiteral("curve"), std::nullopt};
      dialogs.answers = {answer, MsgAnswer::Ok};
      confirms = {true, false};
      run(7);
      EXPECT_EQ(dialogs.fileRequests.size(), answer == MsgAnswer::No ? 2u : 1u);
      ASSERT_FALSE(dialogs.messages.empty());
      EXPECT_EQ(dialogs.messages[0].text, QString::fromLatin1(c.existing) + u" は既に存在します。\n上書きしますか？"_qs);
      EXPECT_EQ(QFileInfo(file).size() == 3, answer == MsgAnswer::No);
    }
  }
}

TEST_F(McvOutputTest, DxfSaveDialogAndTheAllNegativeRange) {
  Mcv().McvMax = -50;
  Mcv().McvMin = -300;
  Prog().PrnDest = QStringLiteral("DXF");
  Prog().Dxfdir = makeTempDir();
  const QString file = Prog().Dxfdir + QStringLiteral("/curve.dxf");
  dialogs.paths = {std::nullopt, file};
  confirms = {true, true, false};
  run();
  EXPECT_EQ(shows, 3); // cancelling the save dialog returns to the settings dialog
  EXPECT_EQ(maxAtShow, 0);
  EXPECT_EQ(minAtShow, -300);
  ASSERT_EQ(dialogs.fileRequests.size(), 2u);
  const FileRequest& req = dialogs.fileRequests[0];
  EXPECT_EQ(req.kind, FileRequest::Save);
  EXPECT_EQ(req.title, u"名前を付けて保存");
  EXPECT_EQ(req.filter, u"DXFﾌｧｲﾙ(*.Dxf)|*.DXF");
  EXPECT_EQ(req.initDir, Prog().Dxfdir);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(messageTexts(), QStringList{u"ＤＸＦ出力が正常に行われました\nファイル名は "_qs + file + u" です"_qs});
}

// A cycle that runs out of memory while it prints on the plotter: the failure passes on to the
// output run with the drawing given up, the printer given back to the preview's control and the
// dialog ended, so that the next run prints where the user chose and loads the dialog afresh.
TEST_F(McvOutputTest, ACycleThatRunsOutOfMemoryGivesThePrinterBackAndEndsTheDialog) {
  struct Plotter : FakePrinters {
    QString MakeAndModel(const QString&) const override { return {}; }
    PrintResult Print(const PageDoc&, int, int, const QString&) override { throw std::bad_alloc(); }
  } printers;
  printers.names = {"Office", "HP DesignJet"};
  printers.defaultName = "Office";
  Prog().PrnDest = QStringLiteral("PRN");
  Prog().UsePlotter = -1;
  Prog().PlotterName = QStringLiteral("HP DesignJet");
  dialogs.defaultAnswer = MsgAnswer::Ok;
  confirms = {true, true};
  EXPECT_THROW(run(), std::bad_alloc);
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(PrevVp().Doc().PageCount(), 0); // given up, its memory back, before the printers are looked up
  EXPECT_EQ(PrevVp().Device(), u"Office");
}
