// The movement windows in the running main window: the station, item and operation windows
// built by the mode switch, their refreshes, keys and lines, the display settings, the
// surplus window and the quick mass curve.
#include "shell/ui/mfmMain.h"

#include "../../shell/ShellFixture.h"
#include "../MoveRoute.h"
#include "../../entry/ui/DialogTest.h"
#include "entry/ui/frmKouSet.h"
#include "entry/CondHooks.h"
#include "movement/IdoCmd.h"
#include "movement/IdoInstall.h"
#include "movement/ui/IdoDialogsUi.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmMcv.h"
#include "movement/ui/frmScrSet.h"
#include "movement/ui/frmZF.h"
#include "movement/ui/frmkou.h"
#include "movement/ui/frmnaiyo.h"
#include "movement/ui/frmsok.h"
#include "movement/IdoSagyo.h"
#include "output/PrintRun.h"
#include "route/RosFileRead.h"
#include "route/common/Cp932.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/MenuHooks.h"
#include "shell/ui/IdoWiring.h"
#include "support/PointerProbe.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>

namespace {

// Runs the movement windows inside a real main window. Tests put a route into Ros(), switch the
// mode through the menu, then work the grids by setting the active cell and calling the key
// handler, because moving the cell alone is not relied on to refresh the other windows. The hooks
// and the movement state are shared by the whole program, so they are copied when the fixture is
// built and put back in TearDown.
class MoveWindows : public ShellFixture {
protected:
  // These initialisers run before SetUp, so they hold the hooks as they were before the main
  // window and its wiring replaced them.
  CondHooks cond = CondHook();
  PrintRunHooks run = RunHooks();
  MenuHooks menu = MenuHook();
  IdoWinHooks win = IdoWin();
  IdoMainHooks main = IdoMain();
  IdoState ido = Ido();
  Integer autoRecalc = AutoRecalc();
  std::unique_ptr<mfmMain> w;

  void SetUp() override {
    ShellFixture::SetUp();
    // -1 means shown. Every test begins with all optional columns visible, whatever an earlier one
    // left behind.
    Prog().ViewSokcol = Prog().ViewRcol = Prog().ViewKubCol = Prog().ViewJyuCol = -1;
    w = std::make_unique<mfmMain>(prog);
    ASSERT_TRUE(w->MDIForm_Load({true, ""}));
    // The hooks are installed after the main window has loaded, as the wiring needs the finished
    // window.
    Ido_InstallHooks();
    InstallIdoWiring(*w);
  }
  void TearDown() override {
    // The windows opened from the main window are closed while it still exists. The saved hooks go
    // back afterwards, so no later test can call one wired to a destroyed window.
    McvShow(false);
    ZFShow(false);
    IdoWindowsUnload();
    w.reset();
    CondHook() = cond;
    RunHooks() = run;
    MenuHook() = menu;
    IdoWin() = win;
    IdoMain() = main;
    Ido() = ido;
    AutoRecalc() = autoRecalc;
    ShellFixture::TearDown();
  }

  // Two cut classes and a fill class; items in movement orders 1, 2 and 4.
  static MoveRoute threeClasses() {
    // A station's volume is its area times half the distance on either side. Station 1 has only
    // the 20 m after it, so class A gives 10 × 10 = 100 and class B 2 × 10 = 20; station 2 has 10
    // m on both sides, so class C gives 5 × 20 = 100.
    MoveRoute r;
    r.ros.KEIHOU = 2;
    r.ros.DORKETA = 3;
    r.ros.JHANKETA = 2;
    r.ros.DSK_PRN.PLSOUT = 1;
    r.kub("A", 0);
    r.kub("B", 0, {}, 1);
    r.kub("C", 1);
    r.item(ShuCut, 1, 1);
    r.item(ShuCut, 2, 2);
    r.item(ShuFill, 3, 4);
    r.no(1, "0", {"10", "2", "0"});
    r.no(2, "20", {"0", "0", "5"});
    r.no(3, "20", {"0", "0", "0"});
    r.no(4, "20", {"0", "0", "10"});
    // A curve mark in place of a number: the radius column shows it as 0.00.
    r.ros.SokData[3].JUSIN_R = "単ｶｰﾌﾞ始";
    r.ros.SokData[4].JOGAI = 1;
    r.limit(100);
    return r;
  }
  void enter(const MoveRoute& r) {
    // The route must be in place before the switch, which fills the windows from it.
    Ros() = r.ros;
    w->mnuIdo_Click();
    ASSERT_EQ(Prog().ModeCode, "IDO");
  }
  // These three helpers need movement mode, since the windows behind them exist only there.
  SsGrid* sokGrid() { return SokLoaded()->ss; }
  SsGrid* kouGrid() { return KouLoaded()->ss; }
  SsGrid* naiGrid() { return NaiLoaded()->ss; }
  QStringList row(SsGrid* g, int r) {
    QStringList out;
    // Starts at column 0, so the first element is the row's heading and the others match the
    // grid's own column numbers.
    for (int c = 0; c <= g->MaxCols(); ++c) out << g->text(r, c);
    return out;
  }
};

} // namespace

TEST_F(MoveWindows, TheModeSwitchBuildsTheStationAndItemWindows) {
  enter(threeClasses());
  SsGrid* ss = sokGrid();
  // Four leading columns, one for each of the three classes, then surplus, shortage and the
  // running total, which stays hidden here.
  ASSERT_EQ(ss->MaxCols(), 10);
  EXPECT_EQ(row(ss, 0), (QStringList{"    ", "測点１", "測点２", "単距離", "R", "A", "(B)", "C", "残土量", "不足土量", "累加土量"}));
  EXPECT_EQ(SokLoaded()->zanCol(), 8);
  EXPECT_EQ(SokLoaded()->fusCol(), 9);
  EXPECT_TRUE(ss->ColHidden(10));
  EXPECT_EQ(ss->text(1, 1), "NO.");
  // The class in brackets stays out of the balance: cuts of 100 and 20 leave a surplus of 100, not
  // 120.
  EXPECT_EQ(row(ss, 1), (QStringList{"1", "NO.", "1", "0.00", "", "100.000", "20.000", "0.000", "100.000", "0.000", ""}));
  EXPECT_EQ(row(ss, 2), (QStringList{"2", "NO.", "2", "20.00", "", "0.000", "0.000", "100.000", "0.000", "100.000", ""}));
  EXPECT_EQ(ss->text(3, 4), "0.00");
  // Station 4 has JOGAI set, which puts its number in brackets.
  EXPECT_EQ(ss->text(4, 0), "(4)");
  EXPECT_EQ(ss->text(3, 0), "3");
  // The grid has one row more than there are stations, and that row is hidden.
  EXPECT_TRUE(ss->RowHidden(5));
  EXPECT_EQ(ss->BackColor(1, 1), QColor(192, 192, 192));

  SsGrid* kou = kouGrid();
  // Rows follow the movement order, not the item count: orders 1, 2 and 4 need four rows, and row
  // 3 stays blank.
  EXPECT_EQ(kou->MaxRows(), 4);
  EXPECT_EQ(kou->text(3, 0), "");
  EXPECT_EQ(kou->text(4, 0), "K3");
  EXPECT_EQ(KouLoaded()->windowTitle(), "移動項目 [1/4]");
  EXPECT_EQ(NaiLoaded()->windowTitle(), "移動内容 [1/4]");
  // A station without operations still gets one empty row.
  EXPECT_EQ(naiGrid()->MaxRows(), 1);
  EXPECT_EQ(row(naiGrid(), 1), (QStringList{"", "", "", ""}));
  // Qt reports a child as not visible while its top-level window is hidden, so that case is
  // accepted too.
  EXPECT_TRUE(ss->isVisible() || !ss->window()->isVisible());
}

TEST_F(MoveWindows, ALengthItemIsRefusedAndTheItemsDialogOpensAtTheOutputOrder) {
  MoveRoute r = threeClasses();
  r.item(ShuSlope, 0, 3);
  r.item(ShuBase, 0, 5);
  Hooks().Beep = [this] { calls << "beep"; };
  QStringList seen;
  // The probe has to exist before the mode switch, because the items dialog opens and closes
  // inside enter(). Other dialogs are passed over.
  ModalProbe probe([&](QDialog* d) {
    if (d->objectName() != u"frmKouSet") return;
    seen << QStringLiteral("items, flag %1, %2 message(s) before").arg(frmKouSet::OutSetFlg).arg(dialogs.messages.size());
  });
  enter(r);
  // The flag is set only while the dialog is open, and the message count shows that the refusal is
  // told first.
  EXPECT_EQ(seen, QStringList{"items, flag -1, 1 message(s) before"});
  EXPECT_EQ(frmKouSet::OutSetFlg, 0);
  EXPECT_EQ(calls.count("beep"), 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const MsgRequest& box = dialogs.messages[0];
  EXPECT_EQ(box.text, "移動計算では法長・敷幅の項目は使用できません\n項目の出力順を再度設定して下さい");
  EXPECT_EQ(box.icon, MsgIcon::Exclamation);
  EXPECT_EQ(box.caption, "移動計算");
  // The length items get no rows: order 3 stays empty and order 5 adds none.
  EXPECT_EQ(kouGrid()->MaxRows(), 4);
  EXPECT_EQ(kouGrid()->text(3, 0), "");
}

TEST_F(MoveWindows, OperationsShowInTheListAndInMagentaUntilDeleted) {
  MoveRoute r = threeClasses();
  r.ros.SokData[3].NAME2 = "12";
  Ido_SagyoAdd(r.ros, 2, ActReceive, 3, 0, 40);
  Ido_SagyoAdd(r.ros, 2, ActNetFill, 0, 0, 5.5);
  // An operation added by hand starts out fixed. Releasing the second one leaves the mark ＊ on the
  // first row only.
  Ido_SagyoKotei(r.ros, 2, 2, 0);
  enter(r);
  SsGrid* ss = sokGrid();
  ss->setActiveCell(2, 1);
  SokLoaded()->ss_KeyUp(16, 1); // any key, the cursor unmoved
  EXPECT_EQ(NaiLoaded()->windowTitle(), "移動内容 [2/4]");
  ASSERT_EQ(naiGrid()->MaxRows(), 2);
  EXPECT_EQ(row(naiGrid(), 1), (QStringList{"", "＊", "[3] NO.12 →", "40.000"}));
  EXPECT_EQ(row(naiGrid(), 2), (QStringList{"", "", "＞(+)", "5.500"}));
  // Station 3 has no volume of its own, so sending 40 away leaves it 40 short.
  EXPECT_EQ(row(SokWin().ss, 3).mid(8, 2), (QStringList{"0.000", "40.000"})); // the sending station
  EXPECT_EQ(ss->ForeColor(2, 8), QColor(255, 0, 255));
  EXPECT_EQ(ss->ForeColor(1, 8), QColor(0, 0, 0));

  // The Delete key deletes the selected operation after asking; the last leaves one row.
  dialogs.defaultAnswer = MsgAnswer::Ok;
  // Both rounds delete row 1, since the second operation moves up once the first is gone.
  for (int n = 0; n < 2; ++n) {
    naiGrid()->setActiveCell(1, 2);
    NaiLoaded()->ss_KeyUp(46, 0);
  }
  EXPECT_EQ(Ros().SokData[2].ACTCNT, 0);
  // Deleting the receiving end must take the sending end at station 3 with it.
  EXPECT_EQ(Ros().SokData[3].ACTCNT, 0);
  EXPECT_EQ(naiGrid()->MaxRows(), 1);
  EXPECT_EQ(row(naiGrid(), 1), (QStringList{"", "", "", ""}));
  EXPECT_EQ(ss->ForeColor(2, 8), QColor(0, 0, 0));
  EXPECT_EQ(Prog().RosChanged, -1);
}

TEST_F(MoveWindows, TheActiveClassColumnHighlightsItsItems) {
  MoveRoute r = threeClasses();
  r.ros.ZAKETA = 2;
  // Strokes count from 1, so two elements are needed to hold the first.
  r.ros.SokData[1].MENCHO[1].SIDE[1].STROKE.resize(2);
  r.ros.SokData[1].MENCHO[1].SIDE[1].STROKE[1].JUSIN.Y = "1.234";
  enter(r);
  SsGrid* ss = sokGrid();
  ss->setActiveCell(1, 6); // class B
  SokLoaded()->ss_KeyUp(13, 0);
  const QColor grey(192, 192, 192), white(255, 255, 255);
  EXPECT_EQ(kouGrid()->BackColor(2, 1), white);
  EXPECT_EQ(kouGrid()->BackColor(1, 1), grey);
  // The value is rounded to the two places of ZAKETA and then shown with three: 1.234 becomes 1.23
  // and reads 1.230.
  EXPECT_EQ(kouGrid()->text(1, 2), "1.230");
  EXPECT_EQ(kouGrid()->text(2, 2), "0.000");
  EXPECT_EQ(kouGrid()->text(1, 1), "100.000");
  // Surplus belongs to no class, so the highlight must go out again.
  ss->setActiveCell(1, 8); // surplus
  SokLoaded()->ss_KeyUp(13, 0);
  EXPECT_EQ(kouGrid()->BackColor(2, 1), grey);
}

TEST_F(MoveWindows, APlaceholderClassKeepsABlankHiddenColumn) {
  MoveRoute r;
  r.ros.KEIHOU = 2;
  r.ros.KIRIHOSE = 0;
  r.ros.DSK_PRN.PLSOUT = 1;
  r.kub("C", 1);
  r.item(ShuFill, 1, 1);
  r.no(1, "0", {"0"});
  r.no(2, "20", {"5"});
  enter(r);
  SsGrid* ss = sokGrid();
  // The only class is a fill, yet a blank cut column is kept in front of it. That makes 4 + 2 + 3
  // columns and puts class C at 6.
  ASSERT_EQ(ss->MaxCols(), 9);
  EXPECT_EQ(ss->text(0, 5), "");
  EXPECT_TRUE(ss->ColHidden(5));
  EXPECT_EQ(ss->text(0, 6), "C");
  EXPECT_EQ(ss->text(0, SokLoaded()->zanCol()), "残土量");
  EXPECT_EQ(ss->text(0, SokLoaded()->fusCol()), "不足土量");
  // The last station has only the 10 m before it: 5 × 10 = 50.
  EXPECT_EQ(ss->text(2, 6), "50.0");
}

TEST_F(MoveWindows, TheDisplaySettingsShowAndHideColumns) {
  enter(threeClasses());
  {
    frmScrSet dlg;
    EXPECT_TRUE(dlg.chkSok[2]->isChecked());
    dlg.chkSok[2]->setChecked(false);
    dlg.chkKou->setChecked(false);
    // Button 1 cancels, so the unticked boxes must change neither the settings nor the grid.
    dlg.cmdOkcansel_Click(1);
  }
  EXPECT_EQ(Prog().ViewKubCol, -1);
  EXPECT_FALSE(sokGrid()->ColHidden(5));
  {
    // A new dialog is needed because the first one still held the cancelled ticks.
    frmScrSet dlg;
    dlg.chkSok[2]->setChecked(false);
    dlg.chkKou->setChecked(false);
    dlg.cmdOkcansel_Click(0);
  }
  EXPECT_EQ(Prog().ViewKubCol, 0);
  EXPECT_EQ(Prog().ViewJyuCol, 0);
  // One box covers all class columns together, while distance, radius, surplus and shortage keep
  // their own state.
  for (int c : {5, 6, 7}) EXPECT_TRUE(sokGrid()->ColHidden(c)) << c;
  for (int c : {3, 4, 8, 9}) EXPECT_FALSE(sokGrid()->ColHidden(c)) << c;
  EXPECT_TRUE(kouGrid()->ColHidden(2));
}

TEST_F(MoveWindows, TheDisplaySettingsTellTheirUseOnTheStatusLine) {
  enter(threeClasses());
  frmScrSet dlg;
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), dlg.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // sendEvent delivers at once, so the status line can be read straight after it.
  QCoreApplication::sendEvent(&dlg, &move);
  EXPECT_EQ(w->sbStatusBar->text(), "測点・土量ウィンドウの項目の表示・非表示を選択します");
}

TEST_F(MoveWindows, NamesStayInViewClassColumnsFitAndVolumesAlignRight) {
  MoveRoute r = threeClasses();
  r.ros.SokData[2].IDOFUNO = -1;
  Ido_SagyoAdd(r.ros, 2, ActNetFill, 0, 0, 5.5);
  enter(r);
  SsGrid* ss = sokGrid();
  // The two name columns are frozen, with their grey and the boundary line.
  ASSERT_EQ(ss->ColsFrozen(), 2);
  QTableView* names = ss->frozenView();
  ASSERT_TRUE(names);
  // The view counts columns from 0 and the grid from 1, so view columns 0 and 1 are the two name
  // columns.
  for (int c = 0; c < ss->MaxCols(); ++c) EXPECT_EQ(names->isColumnHidden(c), c >= 2) << c;
  EXPECT_TRUE(names->isRowHidden(4)); // the row after the last station
  // The window is made too narrow for its columns, otherwise the scroll bar would have no range to
  // move through.
  SokLoaded()->resize(150, 200);
  QCoreApplication::processEvents();
  ss->horizontalScrollBar()->setValue(ss->horizontalScrollBar()->maximum());
  EXPECT_GT(ss->horizontalScrollBar()->value(), 0);
  // With the grid scrolled fully to the right, the top left corner must still show the first name
  // column.
  EXPECT_EQ(ss->indexAt(QPoint(2, 2)).column(), 0);
  EXPECT_EQ(ss->cells()->line(2, 1, SsEdge::Bottom), QColor(255, 0, 0));

  // Each class column fits its heading and its volumes, plus 2.
  for (int c = 5; c <= 7; ++c) {
    // The small allowance absorbs floating-point error in the width.
    EXPECT_GE(ss->ColWidth(c), ss->MaxTextColWidth(c) + 2 - 1e-9) << c;
    EXPECT_GT(ss->ColWidth(c), 6) << c; // "100.000", "20.000"
  }

  // The operation list shows its volumes right-aligned.
  ss->setActiveCell(2, 1);
  SokLoaded()->ss_KeyUp(13, 0);
  const SsModel* list = naiGrid()->cells();
  EXPECT_EQ(naiGrid()->text(1, 3), "5.500");
  // Model indexes are one lower than grid numbers: (0, 2) is the volume in row 1, column 3, and
  // (0, 1) the description beside it, which has no alignment of its own.
  EXPECT_TRUE(list->data(list->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_FALSE(list->data(list->index(0, 1), Qt::TextAlignmentRole).isValid());
}

TEST_F(MoveWindows, UnusableStationsAreHiddenAndPagingPassesOverThem) {
  MoveRoute r = CutFillRoute();
  // With PLSOUT at 0 plus stations are not used, which hides station 5 between stations 4 and 6.
  r.ros.DSK_PRN.PLSOUT = 0;
  r.station("+", "5", "10", {"3", "0"});
  r.no(5, "10", {"0", "0"});
  r.ros.SokData[4].IDOFUNO = -1;
  enter(r);
  SsGrid* ss = sokGrid();
  EXPECT_TRUE(ss->RowHidden(5));
  EXPECT_FALSE(ss->RowHidden(4));
  // The boundary after station 4 lies on the top of the next shown row.
  EXPECT_EQ(ss->cells()->line(6, 1, SsEdge::Top), QColor(255, 0, 0));
  EXPECT_EQ(ss->cells()->line(6, ss->MaxCols(), SsEdge::Top), QColor(255, 0, 0));
  // The line starts at the first name column and leaves the row heading alone.
  EXPECT_FALSE(ss->cells()->line(6, 0, SsEdge::Top).isValid());
  ss->setActiveCell(4, 1);
  // 34 pages forward and 33 back. From station 4 forward lands on 6, a second press stays there
  // because it is the last, and back returns to 4.
  NaiLoaded()->ss_KeyUp(34, 0);
  EXPECT_EQ(ss->ActiveRow(), 6);
  EXPECT_EQ(NaiLoaded()->windowTitle(), "移動内容 [6/6]");
  NaiLoaded()->ss_KeyUp(34, 0); // the last station
  EXPECT_EQ(ss->ActiveRow(), 6);
  NaiLoaded()->ss_KeyUp(33, 0);
  EXPECT_EQ(ss->ActiveRow(), 4);

  // Clearing the boundaries in movement mode removes the lines.
  CallHook(Hooks().Idofuno_Reset);
  EXPECT_EQ(Ros().SokData[4].IDOFUNO, 0);
  EXPECT_FALSE(ss->cells()->line(6, 1, SsEdge::Top).isValid());
}

TEST_F(MoveWindows, TheBoundaryDialogDrawsItsLines) {
  MoveRoute r = threeClasses();
  enter(r);
  sokGrid()->setActiveCell(4, 1);
  frmHuno dlg(HunoLoad(Ros(), Ido(), 4));
  EXPECT_EQ(dlg.cmb1->currentIndex(), 3);
  // Adding the station only fills the dialog's list; the route gets its boundary when the dialog
  // is confirmed below.
  dlg.cmd2_Click(0);
  EXPECT_EQ(dlg.ss->MaxRows(), 1);
  EXPECT_EQ(dlg.ss->text(1, 1), "[4] NO.4");
  dlg.cmd1_Click(0);
  EXPECT_EQ(Ros().SokData[4].IDOFUNO, -1);
  // No row is shown after station 4, so the line lies on its own bottom edge.
  EXPECT_EQ(sokGrid()->cells()->line(4, 10, SsEdge::Bottom), QColor(255, 0, 0));
  EXPECT_EQ(Prog().RosChanged, -1);
}

TEST_F(MoveWindows, TheSurplusWindowShowsTheCurrentStation) {
  enter(threeClasses());
  w->mnuView_ZanFuso_Click();
  ASSERT_TRUE(ZFLoaded());
  // Label 0 is the surplus and label 1 the shortage. Moving from station 1 to station 2 swaps the
  // 100 from one to the other.
  EXPECT_EQ(ZFLoaded()->lbl1[0]->text(), "100.000");
  EXPECT_EQ(ZFLoaded()->lbl1[3]->text(), "0.000");
  sokGrid()->setActiveCell(2, 1);
  SokLoaded()->ss_KeyUp(40, 0);
  EXPECT_EQ(ZFLoaded()->lbl1[1]->text(), "100.000");
  EXPECT_EQ(ZFLoaded()->lbl1[0]->text(), "0.000");
  // The same menu entry opens and closes the window.
  w->mnuView_ZanFuso_Click();
  EXPECT_FALSE(ZFLoaded());
}

TEST_F(MoveWindows, TheQuickCurveDrawsTheCurrentRouteAfterTheModeSwitch) {
  enter(threeClasses());
  w->mnuView_QMv_Click();
  ASSERT_TRUE(McvLoaded());
  // Counts the pixels that are not black. It asks for the window on each call, because the window
  // is destroyed and built again during this test.
  auto lit = [] {
    const QImage& img = McvLoaded()->image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != qRgb(0, 0, 0);
    return n;
  };
  EXPECT_GT(lit(), 0);
  McvLoaded()->Pic_MouseDown(2);
  EXPECT_TRUE(McvLoaded()->optFront[1]->isChecked());

  // Volume mode closes it; movement mode with a flat route reopens it drawing that route.
  w->mnuDor_Click();
  // The window goes but the menu entry stays ticked, and that tick brings the curve back on the
  // next switch to movement mode.
  EXPECT_FALSE(McvLoaded());
  EXPECT_TRUE(w->mnuView_QMv->isChecked());
  MoveRoute flat = threeClasses();
  for (Long i = 1; i <= 4; ++i)
    for (Long k = 1; k <= 3; ++k) flat.ros.SokData[size_t(i)].MENCHO[size_t(k)].SIDE[1].VALUE = flat.ros.SokData[size_t(i)].MENCHO[size_t(k)].SIDE[2].VALUE = "0";
  enter(flat);
  ASSERT_TRUE(McvLoaded());
  // A flat route leaves the picture black, which proves that the reopened window draws the new
  // route and not the earlier one.
  EXPECT_EQ(lit(), 0);
  w->mnuView_QMv_Click();
  EXPECT_FALSE(McvLoaded());
}

TEST_F(MoveWindows, SumsThatOverflowShowAsOverflowAndTheQuickCurveDrawsNone) {
  // Station 2's cut areas of 1e308 on either side of 20 m make volumes past the range.
  MoveRoute r = threeClasses();
  // 1e308 × 20 is 2e309, beyond the largest double of about 1.8e308, so the volume becomes
  // infinite before it reaches any window.
  r.ros.SokData[2].MENCHO[1].SIDE[1].VALUE = r.ros.SokData[2].MENCHO[1].SIDE[2].VALUE = "1e308";
  r.ros.SokData[3].MENCHO[1].SIDE[1].VALUE = r.ros.SokData[3].MENCHO[1].SIDE[2].VALUE = "1e308";
  enter(r);
  w->mnuView_ZanFuso_Click();
  w->mnuView_QMv_Click();
  ASSERT_TRUE(ZFLoaded() && McvLoaded());
  QStringList shown;
  for (Long s = 1; s <= 4; ++s) {
    // Each station is made current in turn so that the item and surplus windows also show its
    // values. Item row 3 is left out as it has no item.
    sokGrid()->setActiveCell(int(s), 5);
    SokLoaded()->ss_KeyUp(13, 0);
    shown << row(sokGrid(), int(s)) << row(kouGrid(), 1) << row(kouGrid(), 2) << row(kouGrid(), 4);
    for (QLabel* l : ZFLoaded()->lbl1) shown << l->text();
  }
  for (const QString& text : shown) {
    EXPECT_FALSE(text.contains("inf", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains("nan", Qt::CaseInsensitive)) << text.toStdString();
  }
  EXPECT_TRUE(shown.contains("オーバーフロー"));
  // The quick curve draws no curve, only its note in white (grey where smoothed).
  for (int front : {0, 1}) {
    McvLoaded()->mv_draw(front);
    const QImage& img = McvLoaded()->image();
    int note = 0, coloured = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        // Equal red, green and blue means white or grey, which is the note; any other colour would
        // belong to a curve.
        if (p == qRgb(0, 0, 0)) continue;
        (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) ? note : coloured) += 1;
      }
    EXPECT_GT(note, 0) << front;
    EXPECT_EQ(coloured, 0) << front;
  }
}

TEST_F(MoveWindows, MenuCommandsReachTheWindowsAndDialogs) {
  enter(threeClasses());
  std::optional<SagyoForm> shown;
  // Takes the form instead of opening the dialog, which would wait for a user. TearDown restores
  // the hook.
  IdoWin().ShowSagyo = [&shown](SagyoForm& f) { shown = f; };
  sokGrid()->setActiveCell(1, 8);
  // Drags the surplus cell of station 1 onto station 2. The form should then propose station 2 as
  // the partner and the full surplus of 100 as the volume.
  SokLoaded()->ss_DragDropBlock(8, 1, 8, 2);
  ASSERT_TRUE(shown);
  EXPECT_EQ(SagyoPartner(*shown), 2);
  EXPECT_EQ(shown->volume, "100");
  // The recalculation from the menu entry fills the station window.
  w->run(CmdCall{Cmd::Recalc});
  // Station 1 has 100 too much and station 2 is 100 short, so the recalculation uses up the whole
  // surplus and the new move turns the cell magenta.
  EXPECT_EQ(sokGrid()->text(1, 8), "0.000");
  EXPECT_EQ(sokGrid()->ForeColor(1, 8), QColor(255, 0, 255));
  w->run(CmdCall{Cmd::AutoRecalc});
  EXPECT_TRUE(w->mnuCalc_autoRecalc->isChecked());
  EXPECT_EQ(AutoRecalc(), -1);
}

TEST_F(MoveWindows, TheSampleRouteRunsThroughEveryMovementCommand) {
  RosData sample;
  InitRosData(sample);
  ASSERT_TRUE(ReadRosFile(sample, QStringLiteral(QXMOK_SOURCE_DIR "/samples/sample.MOK")));
  Ros() = sample;
  w->mnuIdo_Click();
  ASSERT_EQ(Prog().ModeCode, "IDO");
  w->mnuView_QMv_Click();
  w->mnuView_ZanFuso_Click();
  dialogs.defaultAnswer = MsgAnswer::Ok;
  // The dialogs are replaced by ready answers so that no command stops to wait. The text is the
  // caption that the initialise dialog would hand back.
  IdoWin().ShowDelopt = [] { return QStringLiteral("全ての移動"); };
  IdoWin().ShowSagyo = [](SagyoForm&) {};
  IdoWin().ShowJS1 = [](JS1Form&) {};
  IdoWin().ShowHuno = [] {};
  // Automatic recalculation is listed twice: the second run switches off what the first switched
  // on, as checked below.
  for (Cmd c : {Cmd::Recalc, Cmd::MoveLock, Cmd::MoveAddMove, Cmd::MoveAdddoryo, Cmd::MoveChange, Cmd::MoveDelete,
                Cmd::MoveNomove, Cmd::MoveCollect, Cmd::CalcInit, Cmd::AutoRecalc, Cmd::AutoRecalc})
    w->run(CmdCall{c});
  const Long n = Ros().SOKCNT;
  EXPECT_EQ(sokGrid()->MaxRows(), n + 1);
  EXPECT_EQ(sokGrid()->text(0, SokLoaded()->zanCol()), "残土量");
  EXPECT_FALSE(w->mnuCalc_autoRecalc->isChecked());
  w->mnuDor_Click();
  EXPECT_FALSE(SokLoaded());
  EXPECT_FALSE(ZFLoaded());
  EXPECT_FALSE(McvLoaded());
}

TEST_F(MoveWindows, TheItemsDialogOfTheLengthItemRefusalWaitsWithTheNormalPointer) {
  MoveRoute r = threeClasses();
  r.item(ShuSlope, 0, 5);
  // Starts without any pointer left from earlier work, so an override seen below can only come
  // from this mode switch.
  clearPointer();
  PointerProbe probe; // closes the items dialog and the output-order dialog it goes on to
  enter(r);
  ASSERT_FALSE(probe.seen.empty());
  // An empty record means that no override pointer was active while the dialog waited.
  for (const auto& during : probe.seen) EXPECT_TRUE(during.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the mode switch has ended its hourglass
  QStringList told;
  for (const MsgRequest& m : dialogs.messages) told << m.text;
  EXPECT_TRUE(told.contains("移動計算では法長・敷幅の項目は使用できません\n項目の出力順を再度設定して下さい"));
}

// A route file whose station 3 holds the receiving end of a fixed haul from station 1, its
// count or its volume line changed: opening says which stations' lines disagree with their
// count, makes no empty operation and reads no value past the count, and the fixed haul keeps
// its volume (the one its other end holds when its own volume line is missing) through a
// recalculation and a save.
TEST_F(MoveWindows, MovementLinesThatDisagreeWithTheirCountOpenWithAWordAndKeepTheFixedHaul) {
  const QString cut = " の移動計算の作業データは途中で切れています。次の測点はファイルにある作業だけを読み込みました。";
  const QString more =
      " の移動計算の作業データは作業数より多くあります。次の測点は作業数までの作業だけを読み込みました。";
  const struct {
    const char* count;  // station 3's element of ACTCNT
    const char* volume; // station 3's volume line (none when empty)
    QString said;       // the warning after the file's name (none when empty)
    Long held;          // the operations station 3 keeps
  } cases[] = {
      {"3", "", cut, 1},
      {"1", "RYO=3,138.375,5,6,7", more, 1},
      {"", "RYO=3,138.375,", more, 0},
      {"1", "RYO=3,138.375, ,,", "", 1}, // blank elements past the count hold nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.count) + " " + c.volume);
    MoveRoute r = CutFillRoute();
    r.limit(100);
    Ido_SagyoAdd(r.ros, 1, ActSend, 3, 0, 138.375, {});
    // Marks the route as holding movement data, so that the operation lines are in the file.
    r.ros.IdoDataFlag = -1;
    const QString path = dat + "moves.MOK";
    ASSERT_TRUE(WriteRosFile(r.ros, path));
    QStringList lines = fromCp932(contents(path)).split("\r\n");
    // The edits below look these exact lines up, so the test stops here if the file is laid out
    // differently. The elements are stations 1 to 4, with a blank for a station without
    // operations.
    ASSERT_TRUE(lines.contains("ACTCNT=1,,1,,"));
    ASSERT_TRUE(lines.contains("RYO=3,138.375,"));
    lines.replace(lines.indexOf("ACTCNT=1,,1,,"), QStringLiteral("ACTCNT=1,,%1,,").arg(c.count));
    if (*c.volume) lines.replace(lines.indexOf("RYO=3,138.375,"), c.volume);
    else lines.removeAll("RYO=3,138.375,");
    // Opened without text translation, so the line ends joined above reach the disk unchanged.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(toCp932(lines.join("\r\n")));
    file.close();

    // The previous round leaves the route marked as changed and its messages recorded; both are
    // reset so that the counts below cover this opening alone.
    Prog().RosChanged = 0;
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes}; // the file holds movement data
    dialogs.paths = {path};
    w->mnuFile_Open->trigger();
    ASSERT_EQ(Prog().RosFileName, path);
    if (c.said.isEmpty()) {
      // The first message is the question about movement data, so a warning would be the second.
      EXPECT_EQ(dialogs.messages.size(), 1u);
    } else {
      ASSERT_EQ(dialogs.messages.size(), 2u);
      EXPECT_EQ(dialogs.messages[1].text, "ファイル " + path + c.said + "\n　測点 NO.3 (3)");
    }
    ASSERT_EQ(Ros().SokData[3].ACTCNT, c.held);
    // Element 0 is unused, hence one more than the operations held.
    ASSERT_LE(Ros().SokData[3].ACTION.size(), size_t(c.held) + 1);
    // An empty count keeps no operation, so there is no fixed haul to follow further.
    if (c.held == 0) continue;
    const ActRec& held = Ros().SokData[3].ACTION[1];
    // In the first case the volume line is missing, so 138.375 can only have come from the sending
    // end at station 1.
    EXPECT_EQ(std::tuple(held.MAN, held.ACT, held.SOK, held.RYO), std::tuple(-1, ActReceive, 1, 138.375));

    w->mnuIdo_Click();
    ASSERT_EQ(Prog().ModeCode, "IDO");
    w->run(CmdCall{Cmd::Recalc});
    // Set by hand so that the save has a changed route to write, whatever the recalculation did.
    Prog().RosChanged = -1;
    w->mnuFile_Save->trigger();
    // The fixed haul stays first at station 3, the recalculation's moves after it.
    const QString saved = fromCp932(contents(path));
    // The leading line end ties the match to the start of a line. The first number is the station
    // and the -1 after it marks the first operation as fixed.
    EXPECT_TRUE(saved.contains("\r\nMAN=3,-1,")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\nRYO=3,138.375,")) << saved.toStdString();
    // Goes back to volume mode so that the next case opens its file and enters movement mode
    // afresh.
    w->mnuDor_Click();
  }
}
