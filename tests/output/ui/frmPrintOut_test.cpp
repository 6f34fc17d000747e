/*
 * Drives the print dialog end to end against a small made-up route, with recorders in place of the
 * sheets. SetUp fills the global route and program state and puts a recorder into the sheet
 * entries. A test opens the dialog through OpenPrintOut, sets its widgets directly and calls the
 * button handlers. What reached a sheet is then read from calls, what the user would have been
 * asked from dialogs, and what was stored from Ros() and PrintOut(). These globals outlive a test,
 * so the fixture resets them before it and restores the hooks after it.
 */
#include "output/ui/frmPrintOut.h"

#include "output/PrintRun.h"
#include "route/RosHooks.h"
#include "output/ui/frmNwPout.h"
#include "route/common/ScriptedDialogs.h"
#include "route/common/ui/SsGrid.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// One call of a sheet entry as the entry received it.
struct Call {
  QString sheet;
  Long first, last;
  QString file;
  // -1 is what the dialog passes when a run has no counts. The recorders write -2 for the entries
  // whose signature takes no counts, so the two cases stay apart in a failure message.
  Long count1, count2;
  // Not an argument of the entry: the recorder copies Prog().PrnDest at the moment of the call,
  // because a later run overwrites it.
  QString dest;
};

// Order matters among the members. The Restore objects come first, so they take the hooks before
// SetUp changes them and are destroyed last, after the dialog pointer, the main window and the
// dialog script.
class PrintOutDialog : public ::testing::Test {
protected:
  void SetUp() override {
    RosData& r = Ros();
    InitRosData(r);
    // The route tables are read from index 1, so they are sized one larger than their count and
    // slot 0 stays unused.
    r.SkmData.resize(2);
    r.SKMCNT = 1;
    r.SkmData[1] = SkmRec{QStringLiteral("NO."), 1, 3, 3};
    r.SOKCNT = 5;
    r.SokData.resize(6);
    // Station i gets the number i - 1: station 1 is NO. 0 and station 5 is NO. 4. A test must not
    // mix up the station number a sheet receives with the number shown in its name.
    for (int i = 1; i <= 5; ++i) r.SokData[i].NAME1 = QStringLiteral("NO."), r.SokData[i].NAME2 = QString::number(i - 1);
    const Integer kinds[] = {ShuCut, ShuFill, ShuSlope, ShuBase};
    const char16_t* names[] = {u"切土", u"盛土", u"法長", u"敷幅"};
    r.KOUCNT = 4;
    r.KouData.resize(5);
    for (int i = 1; i <= 4; ++i) r.KouData[i].KNAME = QString::fromUtf16(names[i - 1]), r.KouData[i].SHU = kinds[i - 1];
    // PJUN holds the row of an item in a sheet's list, per sheet. Here 切土 takes row 1, 盛土 row 2
    // and 法長 row 4. Row 3 is left open on purpose of the data: the list must show it as a blank
    // row. 敷幅 has no row and so is not listed.
    r.KouData[1].PJUN[2] = 1;
    r.KouData[2].PJUN[2] = 2;
    r.KouData[3].PJUN[2] = 4;
    // One item is enough to let a run of these sheets pass the check for an empty list. 土量集計表 gets
    // no item, which the test of the refused run depends on.
    r.KouData[1].PJUN[1] = 1;
    r.KouData[1].PJUN[4] = 1;
    r.KouData[1].PJUN[5] = 1;
    r.KouData[1].PJUN[8] = 1;
    r.KouData[1].IDOPJUN = 1;
    r.KUBCNT = 2;
    r.KubData.resize(3);
    r.KubData[1] = KubRec{QStringLiteral("土砂"), 0, QStringLiteral("0.9"), 0, 0};
    r.KubData[2] = KubRec{QStringLiteral("盛土"), 1, QString(), 0, 0};
    // Stored counts that differ from each other and from the values the tests type, so a test can
    // tell a stored count from a typed one: 3 and 40 for 土量計算表, 7 and 8 for 移動集計表.
    r.FILE_OUT[2][1] = 3;
    r.FILE_OUT[2][2] = 40;
    r.FILE_OUT[13][1] = 7;
    r.FILE_OUT[13][2] = 8;
    Prog().ModeCode = QStringLiteral("DOR");
    Prog().RosChanged = 0;
    Prog().EditSokNo = 2;
    Prog().Txtdir = makeTempDir();
    // Assigning fresh objects drops the remembered sheet name, the cancel flag and hooks that an
    // earlier test may have left in these globals.
    PrintOut() = PrintOutState{};
    RunHooks() = PrintRunHooks{};
    PrintOutHooks() = PrintOutUiHooks{};
    Sheets() = SheetEntries{};
    Hooks().EnableMainWindow = [this](bool on) { main.setEnabled(on); }; // as the main window fills it
    // Builds a recorder for one entry. The name is captured by value because the parameter is gone
    // once record returns. The call is stored before onCall runs, so a failed assertion in onCall
    // does not lose it.
    auto record = [this](const QString& name) {
      return [this, name](Long& first, Long& last, const QString& file, Long c1, Long c2) -> Integer {
        calls.push_back({name, first, last, file, c1, c2, Prog().PrnDest});
        if (onCall) onCall();
        return 0;
      };
    };
    // The entries share one signature, so a pointer to member picks the slot to fill. The first
    // element spells out std::pair to fix the element type of the list; the braces after it follow
    // that type.
    for (auto [entry, name] : {std::pair{&SheetEntries::Dat_PrintOut, "dat"}, {&SheetEntries::Dor_PrintOut, "dor"},
                               {&SheetEntries::Drs_PrintOut, "drs"}, {&SheetEntries::DosekiOutput, "doseki"},
                               {&SheetEntries::Jdor_PrintOut, "jdor"}, {&SheetEntries::IKei_Out, "ikei"},
                               {&SheetEntries::ISyu_Out, "isyu"}})
      Sheets().*entry = record(QString::fromLatin1(name));
    // This entry takes its range as float and has no counts, so it needs a recorder of its own. It
    // does not run onCall: a test that looks inside a run must choose another sheet.
    Sheets().Zlt_PrintOut = [this](float& first, float& last, const QString& file) -> Integer {
      calls.push_back({"zlt", Long(first), Long(last), file, -2, -2, Prog().PrnDest});
      return 0;
    };
    Sheets().IMcv_Out = [this](Long& first, Long& last, const QString& file) -> Integer {
      calls.push_back({"imcv", first, last, file, -2, -2, Prog().PrnDest});
      if (onCall) onCall();
      return 0;
    };
  }
  void TearDown() override {
    // The close comes before the hooks are cleared, so that the dialog can still hand the main
    // window back through EnableMainWindow. The pointer is null when the dialog was refused or has
    // been deleted.
    if (dialog) dialog->close();
    Sheets() = SheetEntries{};
    RunHooks() = PrintRunHooks{};
    Hooks() = RosHooks{};
  }

  // Returns null when the dialog refuses to open. A test that opens a second dialog closes the
  // first one itself, since the fixture keeps just the latest pointer.
  frmPrintOut* open() {
    dialog = OpenPrintOut(&main);
    return dialog;
  }
  // Selects by the full name, which runs the same selection handling as a click. The sheet must
  // belong to the mode the dialog was opened in: first() on an empty result is undefined.
  void choose(const QString& sheet) {
    dialog->lstPrintout->setCurrentItem(dialog->lstPrintout->findItems(sheet, Qt::MatchExactly).first());
  }

  // Every hook a test installs, the route's included, is put back when it ends.
  Restore<RosHooks> rosHooks_{Hooks()};
  Restore<PrintRunHooks> runHooks_{RunHooks()};
  Restore<PrintOutUiHooks> uiHooks_{PrintOutHooks()};
  Restore<SheetEntries> sheets_{Sheets()};
  QWidget main;
  // Turns null by itself when the dialog is deleted, so a test may look at it after closing.
  QPointer<frmPrintOut> dialog;
  ScriptedDialogs dialogs;
  // Must follow dialogs, which it is built from. A test may assign a fresh ScriptedDialogs to that
  // member halfway through; the scope keeps using the same object.
  ScriptedDialogsScope scope{dialogs};
  std::vector<Call> calls;
  // Runs inside a sheet entry, while the run is still in progress. This is the place to look at
  // state that exists only during a run, such as the progress window or the disabled dialog.
  std::function<void()> onCall;
};

} // namespace

TEST_F(PrintOutDialog, OpensOnlyForARouteWithStations) {
  // With no station the dialog must not appear, and the main window must stay usable, since no
  // dialog is left that would enable it again.
  Ros().SOKCNT = 0;
  EXPECT_EQ(open(), nullptr);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("測点を１点以上入力して下さい"));
  EXPECT_TRUE(main.isEnabled());

  Ros().SOKCNT = 5;
  ASSERT_NE(open(), nullptr);
  EXPECT_FALSE(main.isEnabled());
  EXPECT_EQ(dialog->lstPrintout->count(), 8);
  EXPECT_EQ(dialog->lstPrintout->currentItem()->text(), QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印刷 [ﾃﾞｰﾀﾘｽﾄ]"));
  EXPECT_EQ(dialog->cmbPout[0]->count(), 5);
  EXPECT_EQ(dialog->cmbPout[0]->itemText(1), QStringLiteral("NO.  1"));
  // No SelectedStations hook is set here, so the range falls back to the whole route: index 0 to
  // index 4 of five stations.
  EXPECT_EQ(dialog->cmbPout[0]->currentIndex(), 0);
  EXPECT_EQ(dialog->cmbPout[1]->currentIndex(), 4);
  EXPECT_EQ(dialog->txtdkset[0]->text(), QStringLiteral("0"));
  EXPECT_TRUE(dialog->cmdOkCancel[0]->isVisible());
  EXPECT_FALSE(dialog->cmdOkCancel[3]->isVisible());

  // A copy of the whole route, to show that leaving with button 1 writes nothing back.
  const RosData before = Ros();
  dialog->cmdOkCancel_Click(1);
  QApplication::processEvents();
  // Either outcome is fine after closing: deleted already, or still alive but hidden.
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  EXPECT_TRUE(main.isEnabled());
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_EQ(Ros().KouData[1].PJUN, before.KouData[1].PJUN);
}

TEST_F(PrintOutDialog, PreselectsTheRememberedSheetAndTheSelectedStations) {
  PrintOut().PrnSheetName = QStringLiteral("土量計算表");
  // Station numbers start at 1 and combo rows at 0, so stations 2 to 3 must preselect rows 1 and
  // 2.
  RunHooks().SelectedStations = [] { return std::optional<std::pair<Long, Long>>{{2, 3}}; };
  open();
  EXPECT_EQ(dialog->lstPrintout->currentRow(), 1);
  EXPECT_EQ(dialog->cmbPout[0]->currentIndex(), 1);
  EXPECT_EQ(dialog->cmbPout[1]->currentIndex(), 2);
  EXPECT_EQ(dialog->txtCnt[0]->text(), QStringLiteral("3"));
  EXPECT_EQ(dialog->txtCnt[1]->text(), QStringLiteral("40"));
  // Four rows for three items: the highest place is 4, and the open place 3 stays visible as an
  // empty row.
  ASSERT_EQ(dialog->ssud->MaxRows(), 4);
  EXPECT_EQ(dialog->ssud->text(3, 1), QString());
  EXPECT_EQ(dialog->ssud->text(4, 1), QStringLiteral("法長"));
  // The source list greys an item that the sheet already lists. 法長 is listed and grey; 敷幅 is not
  // and stays black.
  EXPECT_EQ(dialog->ssorg->ForeColor(3, 1), QColor(192, 192, 192));
  EXPECT_EQ(dialog->ssorg->ForeColor(4, 1), QColor(Qt::black));
  EXPECT_EQ(dialog->sskub->comboCurSel(2, 2), 0);
  dialog->close();

  PrintOut().PrnSheetName = QStringLiteral("移動計算表"); // a sheet of the other mode
  open();
  EXPECT_EQ(dialog->lstPrintout->currentRow(), 0);
}

TEST_F(PrintOutDialog, EachSheetSetsItsAppearance) {
  open();
  choose(QStringLiteral("座標ﾘｽﾄ"));
  EXPECT_TRUE(dialog->fraPout->isHidden());
  EXPECT_FALSE(dialog->SSTab1->isTabEnabled(1));
  EXPECT_FALSE(dialog->SSTab1->isTabEnabled(2));
  EXPECT_TRUE(dialog->chkJusin_Type->isHidden());

  choose(QStringLiteral("ﾏｽｶｰﾌﾞ"));
  // Button 3 serves both file outputs. The mass curve writes DXF, so the caption changes with the
  // sheet, and the text settings on tab 3 have nothing to apply to and are hidden.
  EXPECT_EQ(dialog->cmdOkCancel[3]->text(), QStringLiteral("DXF出力"));
  EXPECT_TRUE(dialog->lblMessage->text().startsWith(QStringLiteral("ＤＸＦ出力の書式")));
  EXPECT_FALSE(dialog->cmdUpDown[0]->isEnabled());
  EXPECT_FALSE(dialog->cmdAddDel[2]->isEnabled());
  EXPECT_FALSE(dialog->FraDsk->isHidden());
  EXPECT_TRUE(dialog->SSTab1->isTabEnabled(2));
  dialog->SSTab1->setCurrentIndex(3);
  EXPECT_TRUE(dialog->fraPrFnTx->isHidden());
  EXPECT_TRUE(dialog->cmdOkCancel[3]->isVisible());
  EXPECT_FALSE(dialog->cmdOkCancel[0]->isVisible());

  choose(QStringLiteral("土量計算表"));
  EXPECT_FALSE(dialog->fraPout->isHidden());
  EXPECT_EQ(dialog->Label1[0]->text(), QStringLiteral("１行の項目数"));
  EXPECT_TRUE(dialog->cmdAddDel[2]->isEnabled());
  // Tab 3 is already current from the mass curve, and setting the current index again emits no
  // signal. Going through tab 0 makes the tab handler run for the new sheet.
  dialog->SSTab1->setCurrentIndex(0);
  dialog->SSTab1->setCurrentIndex(3);
  EXPECT_FALSE(dialog->fraPrFnTx->isHidden());
  // The printer and text settings share one frame. The tab decides its title and which of the
  // PrFnTx controls show: 2 and 3 on the text tab, while 2 is hidden again on tab 0.
  EXPECT_EQ(dialog->fraPrFnTx->title(), QStringLiteral("ﾃｷｽﾄ出力の設定"));
  EXPECT_TRUE(dialog->PrFnTx[0]->isHidden());
  EXPECT_EQ(dialog->PrFnTx[2]->text(), QStringLiteral("(カンマ)"));
  EXPECT_EQ(dialog->PrFnTx[3]->text(), QStringLiteral("囲む"));
  dialog->SSTab1->setCurrentIndex(0);
  EXPECT_EQ(dialog->fraPrFnTx->title(), QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
  EXPECT_TRUE(dialog->PrFnTx[2]->isHidden());
}

// Choosing a sheet or a tab shows or hides panels (初期値, the station range, the centroid box,
// the printer or text settings, the DXF note) without moving the sheet list or resizing the
// dialog: the next click lands on the sheet under the pointer, also after a visit to another
// tab (土積計算表, the text tab and back grew the dialog and moved the list down).
TEST_F(PrintOutDialog, TheSheetListStaysWhereItIsWhateverSheetOrTabIsChosen) {
  // Guards against an empty success: if no sheet ever showed the initial-value panel, the loop
  // would prove nothing about the layout with it.
  bool initialShown = false;
  for (const char* mode : {"DOR", "IDO"}) {
    SCOPED_TRACE(mode);
    Prog().ModeCode = QString::fromLatin1(mode);
    open();
    QListWidget* list = dialog->lstPrintout;
    QTabWidget* tabs = dialog->SSTab1;
    // Pending layout work is done first, as geometry read right after a change may be stale. The
    // list is measured in screen coordinates, so a move of the dialog counts as well as a move
    // inside it.
    const auto place = [&] {
      QCoreApplication::processEvents();
      return std::pair{dialog->geometry(), QRect(list->mapToGlobal(QPoint(0, 0)), list->size())};
    };
    const auto text = [](const QRect& r) {
      return QString::asprintf("%d,%d %dx%d", r.x(), r.y(), r.width(), r.height()).toStdString();
    };
    list->setCurrentRow(0);
    // The baseline is taken once per mode and kept for all rows. Comparing with the previous step
    // instead would let small shifts add up unseen.
    const auto [box0, at0] = place();
    for (int row = 0; row < list->count(); ++row) {
      SCOPED_TRACE(list->item(row)->text().toStdString());
      list->setCurrentRow(row);
      initialShown |= !dialog->FraDsk->isHidden();
      // Each tab the sheet offers, then the sheet list's tab again.
      for (int tab : {3, 2, 1, 0}) {
        // A disabled tab cannot be reached by a user, so it is passed over. Tab 0 comes last
        // because the list sits there and its place can be compared only when it is back in view.
        if (!tabs->isTabEnabled(tab)) continue;
        tabs->setCurrentIndex(tab);
        const auto [box, at] = place();
        EXPECT_EQ(text(box), text(box0)) << "dialog on tab " << tab;
        if (tab == 0) {
          EXPECT_EQ(text(at), text(at0)) << "sheet list";
        }
      }
    }
    dialog->close();
  }
  EXPECT_TRUE(initialShown);
}

// The lists are traced by row. Removing row 1 from 切土, 盛土, blank, 法長 leaves 盛土, blank, 法長; adding
// 切土 puts it at row 4, and the blank row from button 2 follows at row 5.
TEST_F(PrintOutDialog, EditsTheItemsOfTheSheet) {
  PrintOut().PrnSheetName = QStringLiteral("土量計算表");
  open();
  SsGrid* ud = dialog->ssud;
  ud->setActiveCell(1, 1);
  dialog->cmdAddDel_Click(1); // remove 切土
  EXPECT_EQ(ud->MaxRows(), 3);
  EXPECT_EQ(dialog->ssorg->ForeColor(1, 1), QColor(Qt::black));
  dialog->ssorg->setActiveCell(3, 1);
  dialog->cmdAddDel_Click(0); // 法長 is already listed: nothing happens
  EXPECT_EQ(ud->MaxRows(), 3);
  dialog->ssorg->setActiveCell(1, 1);
  dialog->cmdAddDel_Click(0);
  EXPECT_EQ(ud->MaxRows(), 4);
  EXPECT_EQ(ud->text(4, 1), QStringLiteral("切土"));
  // After an item is added, the source list moves on to the next row, so repeated clicks add items
  // one after another.
  EXPECT_EQ(dialog->ssorg->ActiveRow(), 2);
  dialog->cmdAddDel_Click(2);
  EXPECT_EQ(ud->MaxRows(), 5);
  ud->setActiveCell(4, 1);
  dialog->cmdUpDown_Click(0);
  EXPECT_EQ(ud->text(3, 1), QStringLiteral("切土"));
  EXPECT_EQ(ud->ActiveRow(), 3);
  // Down and up again must cancel out, leaving 盛土, blank, 切土, 法長, blank for the save below.
  dialog->cmdUpDown_Click(1);
  dialog->cmdUpDown_Click(0);
  // The row number is what gets stored, and blank rows count. 盛土 gets 1, 切土 3 and 法長 4; row 2
  // stays open, so the gap survives saving.
  dialog->savePno(2);
  EXPECT_EQ(Ros().KouData[2].PJUN[2], 1);
  EXPECT_EQ(Ros().KouData[1].PJUN[2], 3);
  EXPECT_EQ(Ros().KouData[3].PJUN[2], 4);

  choose(QStringLiteral("土積計算表")); // slope lengths do not fit the earth accumulation table
  dialog->ssorg->setActiveCell(3, 1);
  dialog->cmdAddDel_Click(0);
  EXPECT_EQ(ud->MaxRows(), 1);
  ud->setActiveCell(1, 1);
  dialog->cmdAddDel_Click(1);
  dialog->cmdAddDel_Click(1); // removing from an empty list leaves it empty
  EXPECT_EQ(ud->MaxRows(), 0);
}

TEST_F(PrintOutDialog, RefusesARunWithoutItemsButKeepsTheClasses) {
  open();
  choose(QStringLiteral("土量集計表"));
  // Class choices count from 0, so 1 selects KubData[2]. It is made before the refused run to show
  // that the classes are stored ahead of the check for items.
  dialog->sskub->setComboCurSel(1, 2, 1);
  dialog->cmdOkCancel_Click(2);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("少なくとも1つ以上出力項目を選択して下さい。"));
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("印刷"));
  // The refusal leads the user to the item tab, where the missing choice can be made.
  EXPECT_EQ(dialog->SSTab1->currentIndex(), 1);
  EXPECT_EQ(Ros().KouData[1].KUBUN, 1);
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(PrintOut().PrnSheetName, QStringLiteral("土量集計表"));

  dialog->cmdAddDel_Click(2); // a list of blank rows passes the check
  dialog->cmdOkCancel_Click(2);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PrintOutDialog, TwoClassesOfOneNameKeepTheItemOnItsOwn) {
  // Both classes are now called 土砂 and differ in their factor alone, so the name no longer
  // identifies one.
  Ros().KubData[2] = KubRec{QStringLiteral("土砂"), 0, QStringLiteral("1.2"), 0, 0};
  Ros().KouData[1].KUBUN = 1;
  open();
  EXPECT_EQ(dialog->sskub->comboCurSel(1, 2), 1);
  // Two runs, because the class is written back on each. If it were found by name, the first match
  // would turn the stored 1 into 0.
  for (int run = 0; run < 2; ++run) dialog->cmdOkCancel_Click(2);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Ros().KouData[1].KUBUN, 1);
}

TEST_F(PrintOutDialog, ItemNamesShowWhole) {
  Ros().KouData[1].KNAME = QStringLiteral("切土法面保護工");
  open();
  // A fixed size and the item tab in front give the grids a real layout; before that their column
  // widths would say little.
  dialog->resize(900, 600);
  dialog->SSTab1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  for (SsGrid* g : {dialog->ssorg, dialog->ssud, dialog->sskub}) {
    // columnWidth counts columns from 0 while the grid's cell calls count from 1, so column 0 here
    // is the name column the tests read as column 1.
    const int need = g->fontMetrics().horizontalAdvance(Ros().KouData[1].KNAME);
    EXPECT_GE(g->columnWidth(0), need) << g->objectName().toStdString();
  }
  EXPECT_GT(dialog->ssorg->columnWidth(0), dialog->ssorg->viewport()->width() / 2);
}

TEST_F(PrintOutDialog, AsksBeforeTheCentroidSwitchApplies) {
  open();
  choose(QStringLiteral("土積計算表"));
  dialog->chkJusin_Type->setChecked(true);
  // Covers the first question alone. The second run asks again, finds no scripted answer left and
  // goes ahead, which is why two messages are expected further down.
  dialogs.answers = {MsgAnswer::Cancel};
  dialog->cmdOkCancel_Click(0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("重心位置を考慮して出力します"));
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::OkCancel);
  EXPECT_TRUE(calls.empty());
  // Cancelling must leave the stored switch as it was, although the box on the dialog stays
  // checked for the next try.
  EXPECT_EQ(Ros().JUDOR_PRN.JUSIN_TYPE, 0);

  // The leading number of the text counts: 120.5m3 is taken as 120.5, and text without a number as
  // 0.
  dialog->txtdkset[0]->setText("120.5m3");
  dialog->txtdkset[1]->setText("x");
  dialog->cmdOkCancel_Click(2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sheet, QStringLiteral("doseki"));
  EXPECT_EQ(PrintOut().SheetKind, 4);
  EXPECT_EQ(PrintOut().McvRuiInit, 120.5);
  EXPECT_EQ(PrintOut().TuikyoInit, 0.0);
  EXPECT_EQ(Ros().JUDOR_PRN.JUSIN_TYPE, 1);

  choose(QStringLiteral("土量計算表")); // no question for the volume calculation sheet
  dialog->cmdOkCancel_Click(2);
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PrintOutDialog, TextOutputChecksTheCountAndAsksForTheFile) {
  int commits = 0;
  QStringList states;
  // Adds up the station numbers rather than counting calls. EditSokNo is 2, so a total of 2 after
  // three clicks fits one commit, in the run that went through; a commit on each click would give
  // 6.
  RunHooks().MenChoSv = [&](Long sok) { commits += int(sok); };
  Hooks().ShowState = [&](const QString& s) { states << s; };
  PrintOut().PrnSheetName = QStringLiteral("土量計算表");
  open();
  // One more than the limit of 4. The run must stop before a file name is asked for and show the
  // tab with the count box.
  dialog->txtCnt[0]->setText("5");
  dialog->cmdOkCancel_Click(3);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("「１行の項目数」を 4 以下に設定してください"));
  EXPECT_EQ(dialogs.messages[0].caption, Prog().AppTitle);
  EXPECT_EQ(dialog->SSTab1->currentIndex(), 3);
  EXPECT_EQ(Prog().RosChanged, -1); // the items were stored before the check

  dialog->txtCnt[0]->setText("2");
  dialog->txtCnt[1]->setText("abc");
  // No path means the file dialog was cancelled. The typed count 2 must then not reach FILE_OUT,
  // which still holds 3.
  dialogs.paths = {std::nullopt};
  dialog->cmdOkCancel_Click(3);
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("名前を付けて保存"));
  EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("ﾃｷｽﾄ(*.Txt)|*.TXT|CSV(*.Csv)|*.CSV"));
  EXPECT_EQ(dialogs.fileRequests[0].initDir, Prog().Txtdir);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Ros().FILE_OUT[2][1], 3);

  // Row 1 is station 2, so the sheet must get 2 to 5.
  dialog->cmbPout[0]->setCurrentIndex(1);
  dialogs.paths = {Prog().Txtdir + "/out.txt"};
  dialog->cmdOkCancel_Click(3);
  ASSERT_EQ(calls.size(), 1u);
  const Call& c = calls[0];
  EXPECT_EQ(c.sheet, QStringLiteral("dor"));
  EXPECT_EQ(c.first, 2);
  EXPECT_EQ(c.last, 5);
  EXPECT_EQ(c.file, Prog().Txtdir + "/out.txt");
  EXPECT_EQ(c.count1, 2);
  EXPECT_EQ(c.count2, 40); // not a number: the stored count travels
  EXPECT_EQ(c.dest, QStringLiteral("FILE"));
  EXPECT_EQ(Ros().FILE_OUT[2][1], 2);
  EXPECT_EQ(Ros().FILE_OUT[2][2], 40);
  EXPECT_EQ(dialog->lblOuttxt->text(), Prog().Txtdir + "/out.txt");
  EXPECT_EQ(commits, 2);
  // The run gives the status line back, whether or not the sheet produced anything.
  EXPECT_EQ(states, (QStringList{QStringLiteral("出力中です。しばらくお待ち下さい"), QString()}));
  // The dialog is usable again after the run, but it is still open, so the main window stays
  // disabled.
  EXPECT_TRUE(dialog->isEnabled());
  EXPECT_FALSE(main.isEnabled());
}

// "z" typed where "z.TXT" exists: asked about z.TXT; No asks for a name again, Yes writes it.
TEST_F(PrintOutDialog, TextSaveAsksBeforeReplacingTheFileOfTheTypedName) {
  open();
  choose(QStringLiteral("座標ﾘｽﾄ"));
  dialog->cmbPout[1]->setCurrentIndex(2);
  const QString file = Prog().Txtdir + "/z.TXT";
  // Creates the file on disk, because the question about overwriting depends on it existing.
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  // Two entries for one click: No rejects the first name and brings the file dialog back, where
  // the second entry cancels.
  dialogs.paths = {Prog().Txtdir + "/z", std::nullopt};
  dialogs.answers = {MsgAnswer::No};
  dialog->cmdOkCancel_Click(3);
  EXPECT_EQ(dialogs.fileRequests.size(), 2u);
  EXPECT_TRUE(calls.empty());

  // Starts a new script so that the counts below cover the second click alone.
  dialogs = ScriptedDialogs{};
  dialogs.paths = {Prog().Txtdir + "/z"};
  dialogs.answers = {MsgAnswer::Yes};
  dialog->cmdOkCancel_Click(3);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("z.TXT は既に存在します。\n上書きしますか？"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, file);
}

TEST_F(PrintOutDialog, CoordinateListStoresNothingAndGetsNoCounts) {
  open();
  choose(QStringLiteral("座標ﾘｽﾄ"));
  dialog->cmbPout[1]->setCurrentIndex(2);
  // Kept for comparison: this sheet has no counts, so a text run of it must leave the stored ones
  // alone and not mark the route as changed.
  const auto fileOut = Ros().FILE_OUT;
  dialogs.paths = {Prog().Txtdir + "/z.txt"};
  dialog->cmdOkCancel_Click(3);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sheet, QStringLiteral("zlt"));
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[0].last, 3);
  EXPECT_EQ(calls[0].file, Prog().Txtdir + "/z.txt");
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_TRUE(Ros().FILE_OUT == fileOut);
}

TEST_F(PrintOutDialog, PreviewPassesNoFileAndNoCountsAndAHookedSheetEndsCleanly) {
  open();
  dialog->cmdOkCancel_Click(2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, QString());
  EXPECT_EQ(calls[0].count1, -1);
  EXPECT_EQ(calls[0].count2, -1);
  EXPECT_EQ(calls[0].dest, QStringLiteral("DSP"));

  // With empty entries a run has nothing to call. It must still end normally, with the dialog
  // shown and enabled again, and with the destination already set to PRN.
  Sheets() = SheetEntries{}; // no sheet has landed yet
  dialog->cmdOkCancel_Click(0);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isEnabled());
  EXPECT_EQ(Prog().PrnDest, QStringLiteral("PRN"));
}

TEST_F(PrintOutDialog, PrintingShowsTheProgressWindowWhoseButtonCancels) {
  open();
  frmNwPout* progress = nullptr;
  // The progress window exists only while the sheet runs, so the check happens from inside the
  // entry. An ASSERT here leaves the lambda and not the test, so the checks after the run still
  // take place.
  onCall = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<frmNwPout*>(w); p && p->isVisible()) progress = p;
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("印刷"));
    EXPECT_EQ(progress->lblNwPout->text(), QStringLiteral("印刷中です"));
    EXPECT_EQ(PrintOut().ExitPrintOut, 0);
    // Answers for two clicks on the cancel button. The first click is taken back: the flag stays 0
    // and the button usable. The second sets the flag to -1 and disables the button, so it cannot
    // be pressed twice.
    dialogs.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
    progress->cmdExit_Click();
    EXPECT_EQ(PrintOut().ExitPrintOut, 0);
    EXPECT_TRUE(progress->cmdExit->isEnabled());
    progress->cmdExit_Click();
    EXPECT_EQ(PrintOut().ExitPrintOut, -1);
    EXPECT_FALSE(progress->cmdExit->isEnabled());
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("印刷を中止します"));
    EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Question);
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("印刷"));
  };
  dialog->cmdOkCancel_Click(0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(dialog->isVisible());
  // The window must be gone from the application, not merely hidden.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmNwPout*>(w), nullptr);

  // The next run starts with the flag cleared; preview shows no progress window.
  progress = nullptr;
  onCall = [&] {
    EXPECT_EQ(PrintOut().ExitPrintOut, 0);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmNwPout*>(w), nullptr);
  };
  dialog->cmdOkCancel_Click(2);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PrintOutDialog, OpensTheFolderOnlyAfterAFileWasWritten) {
  const QString dir = makeTempDir();
  // A path left by an earlier run. A run that writes nothing must not take it for its own result
  // and open that folder.
  PrintOut().Explor_Folder = dir + "/earlier.txt";
  open();
  dialog->chkOpenfile->setChecked(true);
  choose(QStringLiteral("ﾏｽｶｰﾌﾞ"));
  dialog->cmdOkCancel_Click(3); // the curve's own file dialog was cancelled: nothing written
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].dest, QStringLiteral("DXF"));
  EXPECT_EQ(PrintOut().SheetKind, 5);
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_EQ(PrintOut().Explor_Folder, dir + "/earlier.txt");
  EXPECT_EQ(calls[0].count1, -1); // the mass curve gets no counts

  // Stands in for a curve that wrote its file: the sheet itself reports the path. The folder
  // opened is that path without the file name, slash included.
  onCall = [&] { PrintOut().Explor_Folder = dir + "/curve.DXF"; };
  dialog->cmdOkCancel_Click(3);
  EXPECT_EQ(dialogs.opened, std::vector<QString>{dir + "/"});
}

TEST_F(PrintOutDialog, MovementModeListsTheUsableStationsFromTheFirst) {
  Prog().ModeCode = QStringLiteral("IDO");
  Ros().DSK_PRN.PLSOUT = 0;
  // The combo rows no longer match the station numbers: rows 0, 1 and 2 stand for stations 1, 3
  // and 5.
  RunHooks().NoKuiList = [] { return std::vector<Long>{1, 3, 5}; };
  RunHooks().SelectedStations = [] { return std::optional<std::pair<Long, Long>>{{2, 3}}; };
  open();
  EXPECT_EQ(dialog->lstPrintout->count(), 3);
  EXPECT_EQ(dialog->cmbPout[0]->count(), 3);
  // Station 3 of the selection sits in row 1. The selected start 2 is not used, since a movement
  // sheet runs from the first station and its start box is locked.
  EXPECT_EQ(dialog->cmbPout[1]->currentIndex(), 1);
  EXPECT_FALSE(dialog->cmbPout[0]->isEnabled());
  EXPECT_FALSE(dialog->SSTab1->isTabEnabled(1));
  EXPECT_FALSE(dialog->chkJusin_Type->isEnabled());
  // Row 2 must be translated through the list to station 5; row plus one would give 3.
  dialog->cmbPout[1]->setCurrentIndex(2);
  dialog->cmdOkCancel_Click(2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sheet, QStringLiteral("ikei"));
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[0].last, 5);

  choose(QStringLiteral("移動集計表")); // both count boxes hidden: the stored counts travel
  EXPECT_TRUE(dialog->txtCnt[0]->isHidden());
  dialogs.paths = {Prog().Txtdir + "/s.txt"};
  dialog->cmdOkCancel_Click(3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].count1, 7);
  EXPECT_EQ(calls[1].count2, 8);

  choose(QStringLiteral("移動ﾏｽｶｰﾌﾞ"));
  dialog->cmdOkCancel_Click(3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].sheet, QStringLiteral("imcv"));
  EXPECT_EQ(calls[2].dest, QStringLiteral("DXF"));
}

TEST_F(PrintOutDialog, NeverPassesStationZeroNorAClassTheListDoesNotOffer) {
  Prog().ModeCode = QStringLiteral("IDO");
  Ros().DSK_PRN.PLSOUT = 0;
  RunHooks().NoKuiList = [] { return std::vector<Long>{}; }; // no usable station
  open();
  EXPECT_EQ(dialog->cmbPout[0]->count(), 0);
  // An empty combo has no current row, so there is no station to pass. The run ends before it
  // reaches the sheet.
  dialog->cmdOkCancel_Click(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(dialog->isEnabled());
  dialog->close();

  Prog().ModeCode = QStringLiteral("DOR");
  Ros().KUBCNT = 0;
  Ros().KubData.resize(1);
  // Refers to a class that is not there, as just slot 0 is left in the table. The grid shows no
  // choice, and the run must keep the stored 1 instead of writing the -1 of the empty choice.
  Ros().KouData[2].KUBUN = 1;
  open();
  EXPECT_EQ(dialog->sskub->comboCurSel(2, 2), -1);
  dialog->cmdOkCancel_Click(2);
  EXPECT_EQ(Ros().KouData[2].KUBUN, 1);
}

TEST_F(PrintOutDialog, ARunKeepsTheDialogOutOfTheTopmostBandWhenItIsActivated) {
  open();
  main.show();
  // Each flag starts opposite to the value expected for it, so the test fails if onCall never
  // runs.
  bool active = false, enabled = true, topmost = true;
  onCall = [&] {
    // A window manager hands the activation back to the dialog when a box of the sheet closes.
    main.activateWindow();
    QApplication::processEvents();
    dialog->activateWindow();
    QApplication::processEvents();
    // Read during the run and checked afterwards, since the topmost flag comes back once the run
    // ends.
    active = dialog->isActiveWindow();
    enabled = dialog->isEnabled();
    topmost = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  dialog->cmdOkCancel_Click(2);
  EXPECT_TRUE(active);
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(topmost);
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
