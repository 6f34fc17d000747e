/*
 * Drives the centroid input window and its curve-parameter window through their grids and buttons,
 * with scripted dialogs and replaced hooks. The fixture puts a three-station route into the global
 * Ros(); a test opens the window on it, imitates the user by setting cell text and emitting the
 * grid's signals, then checks cells and route. Radii and centroids reach Ros() through the
 * window's OK, whereas the parameter window writes its CL_ fields there on its own OK, so Cancel
 * has to put those back from a copy made on opening.
 */
#include "sheets/centroid/ui/frmJusinSet.h"

#include "../JdorRoute.h"
#include "entry/ui/DialogTest.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "route/common/ui/SsGrid.h"
#include "sheets/centroid/ui/frmJusinSet2.h"
#include "hooks/MenuHooks.h"
#include "support/TestEnv.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kStart = QStringLiteral("単ｶｰﾌﾞ始");

class CentroidWindow : public ::testing::Test {
protected:
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  RosHooks savedHooks = Hooks();
  PrintOutUiHooks savedUi = PrintOutHooks();
  JusinInputBoxFn savedBox = JusinInputBox();
  QStringList quickMenu; // SetQuickMenuActive calls
  JdorRoute r;
  Long a = 0, b = 0;

  void SetUp() override {
    Prog().IniFile = testWinDir() + QStringLiteral("/QXWINMOK.INI");
    Prog().RosChanged = 0;
    PrintOutHooks().QuickMenuShown = [] { return true; };
    PrintOutHooks().SetQuickMenuActive = [this](bool on) { quickMenu << (on ? "on" : "off"); };
    r.ros.JHANKETA = 2;
    // Items shown in rows 1 and 3 of the area window, none in row 2; a third not shown.
    a = r.item(QStringLiteral("A"), ShuCut, 1);
    // This item sits between the two shown ones, so columns and item numbers do not coincide: B is
    // the second item column but item 3.
    r.item(QStringLiteral("X"), ShuCut, 0);
    b = r.item(QStringLiteral("B"), ShuFill, 2);
    r.ros.KouData[size_t(a)].YJUN = 1;
    r.ros.KouData[size_t(b)].YJUN = 3;
    r.no(0, "0", "150");
    r.no(1, "20", kStart);
    r.no(2, "20", "abc");
    r.value(1, b, 2, "1", "2.5");
    Ros() = r.ros;
  }
  void TearDown() override {
    Hooks() = savedHooks;
    PrintOutHooks() = savedUi;
    JusinInputBox() = savedBox;
  }
  std::unique_ptr<frmJusinSet> open() {
    auto w = std::make_unique<frmJusinSet>();
    w->show();
    return w;
  }
  // A user's edit of a cell, ended by the key (13 Enter).
  static void edit(frmJusinSet& w, int row, int col, const QString& text, int key = 0) {
    w.ss->setText(row, col, text);
    emit w.ss->editMode(col, row, 0, true, key);
  }
};

TEST_F(CentroidWindow, LoadingShowsRadiiAndTheDisplayedSet) {
  Ros().IPMENCHO = 2;
  auto w = open();
  SsGrid* ss = w->ss;
  EXPECT_EQ(w->windowTitle(), u"重心位置（変更後）"_qs);
  ASSERT_EQ(ss->MaxCols(), 6); // name, R, A and B of both sets
  EXPECT_EQ(ss->text(0, 4), "B");
  EXPECT_EQ(ss->text(1, 2), "150.00");
  EXPECT_EQ(ss->text(2, 2), kStart);
  EXPECT_EQ(ss->text(3, 2), "");
  EXPECT_EQ(ss->text(1, 6), "2.500");
  // Columns 3 and 4 belong to value set 1, columns 5 and 6 to set 2; IPMENCHO 2 opens with set 2
  // shown.
  EXPECT_TRUE(ss->ColHidden(3));
  EXPECT_FALSE(ss->ColHidden(6));
  EXPECT_EQ(quickMenu, QStringList{"off"});
  w->optMensel[0]->click();
  EXPECT_FALSE(ss->ColHidden(3));
  EXPECT_TRUE(ss->ColHidden(5));
  w->reject();
  EXPECT_EQ(quickMenu, (QStringList{"off", "on"}));
}

TEST_F(CentroidWindow, EditedCellsAreFormattedOrCleared) {
  auto w = open();
  struct Case {
    int col;
    const char* typed;
    QString shown;
  };
  // Numbers are rounded to the decimals of their column, 12.3456 to 12.35. The marks are accepted
  // in item columns as well as under R, but just as whole words: 単ｶｰﾌﾞ without its last character
  // is cleared like xyz.
  for (const Case& c : {Case{2, "12.3456", "12.35"}, Case{3, "1.5", "1.500"}, Case{2, "xyz", ""},
                        Case{2, "ｸﾛｿｲﾄﾞ終", u"ｸﾛｿｲﾄﾞ終"_qs}, Case{3, "ｸﾛｿｲﾄﾞ終", u"ｸﾛｿｲﾄﾞ終"_qs},
                        Case{4, "単ｶｰﾌﾞ始", u"単ｶｰﾌﾞ始"_qs}, Case{4, "単ｶｰﾌﾞ", ""}}) {
    edit(*w, 1, c.col, QString::fromUtf8(c.typed));
    EXPECT_EQ(w->ss->text(1, c.col), c.shown) << c.typed;
  }
}

TEST_F(CentroidWindow, EnterMovesThroughTheVisibleColumns) {
  auto w = open();
  // With set 1 shown the path is 2, 3, 4 and then column 2 of the next row; the hidden columns 5
  // and 6 are skipped.
  edit(*w, 1, 2, "100", 13);
  EXPECT_EQ(w->ss->ActiveCol(), 3);
  edit(*w, 1, 3, "1", 13);
  EXPECT_EQ(w->ss->ActiveCol(), 4);
  edit(*w, 1, 4, "1", 13); // the last visible item column
  EXPECT_EQ(w->ss->ActiveRow(), 2);
  EXPECT_EQ(w->ss->ActiveCol(), 2);
  w->optMensel[1]->click();
  edit(*w, 3, 2, "100", 13);
  EXPECT_EQ(w->ss->ActiveCol(), 5); // the first column of the set shown
  edit(*w, 3, 6, "1", 13);
  EXPECT_EQ(w->ss->ActiveRow(), 3); // the last row stays
}

TEST_F(CentroidWindow, OkStoresEachColumnIntoTheItemItWasLoadedFrom) {
  auto w = open();
  edit(*w, 2, 4, "3");  // B, value set 1, on a side never digitized
  edit(*w, 3, 6, "-1"); // B, value set 2
  edit(*w, 3, 2, "200");
  w->cmdOkCancel[0]->click();
  EXPECT_EQ(w->result(), QDialog::Accepted);
  const RosData& ros = Ros();
  // The stroke list grows to hold stroke 1 for the centroid, while STROKECNT stays 0, so the side
  // still counts as having no strokes.
  EXPECT_EQ(ros.SokData[2].MENCHO[size_t(b)].SIDE[1].STROKE[1].JUSIN.Y, "3.000");
  EXPECT_EQ(ros.SokData[2].MENCHO[size_t(b)].SIDE[1].STROKECNT, 0);
  EXPECT_EQ(ros.SokData[3].MENCHO[size_t(b)].SIDE[2].STROKE[1].JUSIN.Y, "-1.000");
  EXPECT_EQ(ros.SokData[1].MENCHO[size_t(b)].SIDE[2].STROKE[1].JUSIN.Y, "2.500");
  EXPECT_TRUE(ros.SokData[2].MENCHO[2].SIDE[1].STROKE.empty()); // the item not shown
  EXPECT_EQ(ros.SokData[3].JUSIN_R, "200.00");
  EXPECT_EQ(ros.SokData[2].JUSIN_R, kStart);
  EXPECT_EQ(ros.IdoDataBroken, -1);
  EXPECT_EQ(Prog().RosChanged, -1);
}

TEST_F(CentroidWindow, OkRefusesZeroRadiiAndMarksWithoutAnyRadius) {
  auto w = open();
  edit(*w, 3, 2, "0");
  w->cmdOkCancel[0]->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"半径に０は設定できません"_qs);
  EXPECT_EQ(w->ss->ActiveRow(), 3);
  EXPECT_EQ(w->ss->ActiveCol(), 2);
  EXPECT_TRUE(w->isVisible());
  edit(*w, 3, 2, "");
  // Row 2 holds a mark and row 3 is now blank, so emptying row 1 leaves the mark without a numeric
  // radius to refer to.
  edit(*w, 1, 2, "");
  w->cmdOkCancel[0]->click();
  EXPECT_EQ(dialogs.messages[1].text, u"[単ｶｰﾌﾞ始]または[ｸﾛｿｲﾄﾞ終]を指定した場合はＲの値が必要です"_qs);
  EXPECT_EQ(Ros().SokData[1].JUSIN_R, "150");
  // Declining the movement-data question stores nothing either.
  edit(*w, 1, 2, "90");
  Ros().IdoDataFlag = -1;
  dialogs.answers = {MsgAnswer::No};
  w->cmdOkCancel[0]->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Ros().SokData[1].JUSIN_R, "150");
}

TEST_F(CentroidWindow, CancelRestoresTheCurveParametersAndStoresNothing) {
  auto w = open();
  // Set after open(), since the window takes its copy of the parameters on opening. The 90 typed
  // below needs no undoing, because it has reached only the grid.
  Ros().SokData[1].CL_R = "300"; // as the parameter window's OK would
  Ros().SokData[1].CL_CTYPE = 2;
  edit(*w, 1, 2, "90");
  w->cmdOkCancel[1]->click();
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(Ros().SokData[1].CL_R, "");
  EXPECT_EQ(Ros().SokData[1].CL_CTYPE, 0);
  EXPECT_EQ(Ros().SokData[1].JUSIN_R, "150");
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(CentroidWindow, BulkInputOverWholeRowsFillsEveryColumn) {
  auto w = open();
  SsGrid* ss = w->ss;
  // The model counts rows and columns from 0, the grid's text() from 1, so this selects grid rows
  // 1 and 2, name column included.
  ss->selectionModel()->select(QItemSelection(ss->cells()->index(0, 0), ss->cells()->index(1, ss->MaxCols() - 1)),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QStringList asked;
  JusinInputBox() = [&](const QString& prompt, const QString& title) {
    asked << prompt << title;
    return std::optional<QString>(QStringLiteral("5"));
  };
  w->mnupopIkkatu_Click();
  EXPECT_EQ(asked, (QStringList{u"値を入力して下さい"_qs, u"一括入力"_qs}));
  EXPECT_EQ(ss->text(2, 2), "5.00");
  EXPECT_EQ(ss->text(2, 6), "5.000"); // a hidden column of the other set
  EXPECT_EQ(ss->text(3, 2), "");
  EXPECT_EQ(ss->text(1, 1), "NO.0");
  // Select adds to an existing selection, so the deletion below works on row 1 alone only if the
  // bulk input has cleared its block.
  EXPECT_FALSE(ss->IsBlockSelected());
  ss->selectionModel()->select(QItemSelection(ss->cells()->index(0, 0), ss->cells()->index(0, ss->MaxCols() - 1)),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
  w->mnupopDeltext_Click();
  EXPECT_EQ(ss->text(1, 2), "");
  EXPECT_EQ(ss->text(1, 6), "");
  EXPECT_EQ(ss->text(1, 1), "NO.0");
}

TEST_F(CentroidWindow, TheParameterWindowComputesAndHandsOverTheRadii) {
  auto w = open();
  edit(*w, 1, 2, "99");
  emit w->ss->change(2, 1);
  EXPECT_TRUE(w->chgR_manual);
  // Stations 2 and 3 form an arc of R 120 turning right from station 1.
  Ros().SokData[1].CL_MH = "-1";
  Ros().SokData[2].CL_CTYPE = 2;
  Ros().SokData[2].CL_R = "120";
  Ros().SokData[2].CL_STN = "3";
  Ros().SokData[2].CL_MH = "-1";
  // Built after the parameters are set, because it loads them, and declared after w, so that it is
  // destroyed first.
  frmJusinSet2 p(w.get());
  p.show();
  EXPECT_TRUE(dialogs.messages.empty()); // parameters exist: no automatic ends
  // The end list opens with a blank entry followed by the stations after the row, so the index is
  // end less row: 3 - 2 = 1.
  EXPECT_EQ(p.ss->comboCurSel(2, 4), 1);
  // The arc's first station shows the start mark and the next one the radius, with the minus that
  // comes from CL_MH -1.
  EXPECT_EQ(p.ss->text(2, 9), u"単ｶｰﾌﾞ始"_qs);
  EXPECT_EQ(p.ss->text(3, 9), "-120.00");
  EXPECT_TRUE(p.ss->Lock(2, 6)); // A1 of an arc row
  // The arc row becomes KA.→KE.: its R goes, A1 opens, every row is recomputed.
  p.ss->setComboCurSel(2, 3, 1);
  emit p.ss->change(3, 2);
  EXPECT_EQ(p.ss->text(2, 7), "");
  EXPECT_FALSE(p.ss->Lock(2, 6));
  EXPECT_EQ(p.ss->text(3, 9), "");
  p.ss->setComboCurSel(2, 3, 2);
  emit p.ss->change(3, 2);
  p.ss->setText(2, 7, "120");
  emit p.ss->change(7, 2);
  p.cmdOkCancel[0]->click();
  // The computed radii replace the whole column: the 99 typed in row 1 goes blank, and the flag
  // for hand-typed radii is dropped.
  EXPECT_EQ(w->ss->text(3, 2), "-120.00");
  EXPECT_EQ(w->ss->text(1, 2), "");
  EXPECT_FALSE(w->chgR_manual);
  EXPECT_EQ(Ros().SokData[2].CL_R, "120");
  EXPECT_EQ(Ros().SokData[2].CL_STN, "3");
  EXPECT_EQ(Ros().SokData[1].CL_MH, "-1"); // kept by a row without a shape
  // The centroid window's Cancel puts the parameters back.
  w->cmdOkCancel[1]->click();
  // These fields were blank when w opened, before the test filled them, so blank is what comes
  // back.
  EXPECT_EQ(Ros().SokData[2].CL_R, "");
  EXPECT_EQ(Ros().SokData[1].CL_MH, "");
}

TEST_F(CentroidWindow, WithoutParametersTheEndsAreDetectedFromTheNames) {
  Ros().SokData[1].NAME1 = "KA.";
  Ros().SokData[1].NAME2 = "1";
  Ros().SokData[3].NAME1 = "KE.";
  Ros().SokData[3].NAME2 = "1";
  auto w = open();
  frmJusinSet2 p(w.get());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"パラメータ値が入力されていません\nクロソイドの終点を自動判定します"_qs);
  // KA. 1 and KE. 1 match by prefix and number, so station 3 becomes the end for station 1, entry
  // 3 - 1 = 2 of its list.
  EXPECT_EQ(p.ss->comboCurSel(1, 4), 2);
  EXPECT_TRUE(p.ss->Lock(1, 4)); // shown locked until a shape is chosen
  EXPECT_EQ(p.ss->text(1, 9), "");
  p.cmdOkCancel[0]->click();
  // The detected end is stored although no shape was chosen, and the blank result replaces the
  // 150.00 shown before.
  EXPECT_EQ(Ros().SokData[1].CL_STN, "3");
  EXPECT_EQ(w->ss->text(1, 2), "");
}

TEST_F(CentroidWindow, TheMenuHookOpensTheWindow) {
  const MenuHooks saved = MenuHook();
  JusinSet_Install();
  ASSERT_TRUE(MenuHook().ShowJusinSet);
  int shown = 0;
  {
    // The cast yields null for another dialog class, so shown counts just this window.
    ModalProbe probe([&](QDialog* d) { shown += qobject_cast<frmJusinSet*>(d) != nullptr; });
    MenuHook().ShowJusinSet();
  }
  MenuHook() = saved;
  EXPECT_EQ(shown, 1);
}

} // namespace
