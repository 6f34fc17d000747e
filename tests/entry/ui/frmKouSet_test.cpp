/*
 * Drives the item dialog through its own widgets and checks the grid, the route and the recorded
 * message boxes. A test shapes Ros() before open(), since the grid is expected to show the route
 * as it stood at opening. Edits reach the route through cmdOkCancel[0]; cmdOkCancel[1] drops them.
 * Questions take their answers from dialogs.answers or dialogs.defaultAnswer, which must be set
 * before the click that asks, and are kept in dialogs.messages.
 */
#include "entry/ui/frmKouSet.h"

#include "entry/CondFixture.h"
#include "entry/ui/DialogTest.h"
#include "entry/ui/frmKjset.h"
#include "route/common/Ini.h"
#include "route/common/ui/SsGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStyle>
#include <QPushButton>
#include <memory>

namespace {

class KouSetDialog : public CondFixture {
protected:
  // Uses show(), not exec(), so the test keeps control while the dialog is open. Pointers such as
  // d->ss end with the returned owner.
  std::unique_ptr<frmKouSet> open() {
    auto d = std::make_unique<frmKouSet>();
    d->show();
    return d;
  }
  // A user's edit of a cell.
};

} // namespace

TEST_F(KouSetDialog, OpensOnTheRouteItems) {
  CondRoute(Ros(), 2, 2, 1);
  // KUBUN counts from 0 while the class list counts from 1: 1 picks the second class, shown as K2.
  Ros().KouData[2].KUBUN = 1;
  Ros().KouData[2].SHU = ShuSlope;
  Ros().DANKKOU = 0;
  auto d = open();
  SsGrid* ss = d->ss;
  EXPECT_EQ(ss->MaxRows(), 2);
  // Each heading stands over its own column.
  const std::pair<int, QString> heads[] = {{KouColName1, "項目名１"}, {KouColName2, "項目名２"}, {KouColShu, "種別"},
                                           {KouColKub, "区分"},       {KouColKeta, "桁数"}};
  for (const auto& [col, head] : heads)
    EXPECT_EQ(ss->model()->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString(), head);
  EXPECT_EQ(ss->text(2, KouColName1), "B");
  EXPECT_EQ(ss->text(2, KouColShu), "法長");
  EXPECT_EQ(ss->text(2, KouColKub), "K2");
  EXPECT_EQ(ss->text(1, KouColYjun), "1");
  for (int c : {1, 7, 8, 12, 17}) EXPECT_TRUE(ss->ColHidden(c)) << c;
  EXPECT_DOUBLE_EQ(ss->ColWidth(KouColName1), 18.25);
  EXPECT_TRUE(ss->Lock(1, KouColKeta));
  EXPECT_EQ(ss->BackColor(1, KouColKeta), QColor(192, 192, 192));
  // DANKKOU = 0 opened the digits column locked and grey; ticking the box must free it at once,
  // without reopening.
  d->chkDanKkou->setChecked(true);
  EXPECT_FALSE(ss->Lock(2, KouColKeta));
  EXPECT_EQ(ss->BackColor(2, KouColKeta), QColor(255, 255, 255));
  EXPECT_EQ(d->sskub->text(2, 1), "K2");
  EXPECT_TRUE(d->sskub->Lock(1, 1));
  EXPECT_TRUE(d->cmdAddDel[1]->isEnabled());
  // Row 1's class is highlighted; entering row 2 highlights the second class.
  EXPECT_EQ(d->sskub->BackColor(1, 1), QColor(128, 255, 128));
  bool cancel = false;
  // Column comes before row, old cell before new: column 2 of row 1 is left for column 2 of row 2.
  d->ss_LeaveCell(2, 1, 2, 2, cancel);
  EXPECT_EQ(d->sskub->BackColor(1, 1), QColor(255, 255, 255));
  EXPECT_EQ(d->sskub->BackColor(2, 2), QColor(128, 255, 128));
  EXPECT_EQ(d->sskub->ActiveRow(), 2);
}

TEST_F(KouSetDialog, AddThenCancelLeavesTheRoute) {
  CondRoute(Ros(), 2, 1, 2);
  const RosData before = Ros();
  auto d = open();
  d->cmdAddDel[0]->click();
  EXPECT_EQ(d->ss->MaxRows(), 3);
  d->cmdOkCancel[1]->click();
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(KouSetDialog, DeleteAddAndOkMoveTheValues) {
  CondRoute(Ros(), 3, 1, 2);
  auto d = open();
  d->ss->setActiveCell(2, KouColName1);
  // No answer is queued for this first delete, so the question ends declined and the three rows
  // stay; the second click gets Ok.
  d->cmdAddDel[1]->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const MsgRequest& q = dialogs.messages[0];
  EXPECT_EQ(q.text, KouDelMsg(2, "B"));
  EXPECT_EQ(q.caption, "項目");
  EXPECT_EQ(q.buttons, MsgButtons::OkCancel);
  EXPECT_EQ(q.defaultButton, 2); // declined by default
  EXPECT_EQ(d->ss->MaxRows(), 3);
  dialogs.answers = {MsgAnswer::Ok};
  d->cmdAddDel[1]->click();
  d->cmdAddDel[0]->click();
  TypeCell(d->ss, 3, KouColName1, "D");
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Ros().KOUCNT, 3);
  EXPECT_EQ(Ros().KouData[3].KNAME, "D");
  // With row 2 deleted, station 2's value of item 3 moves to slot 2. The row added afterwards gets
  // an empty record in slot 3, not a leftover of the old item 3.
  EXPECT_EQ(Ros().SokData[2].MENCHO[2], CondCell(2, 3));
  EXPECT_EQ(Ros().SokData[2].MENCHO[3], MenchoRec{});
  EXPECT_EQ(Prog().RosChanged, -1);
}

TEST_F(KouSetDialog, BlankNameIsAskedByRowNumber) {
  CondRoute(Ros(), 3, 0, 1);
  // A name of one blank counts as no name, so the question names the row number instead.
  Ros().KouData[3].KNAME = " ";
  auto d = open();
  d->ss->setActiveCell(3, KouColName2);
  d->cmdAddDel[1]->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith("項目No.3を削除します\n\n"));
}

TEST_F(KouSetDialog, DeletingEveryRowDisablesDeleteAndOrder) {
  CondRoute(Ros(), 2, 0, 2);
  auto d = open();
  dialogs.defaultAnswer = MsgAnswer::Ok;
  for (int i = 0; i < 2; ++i) {
    // Row 1 is deleted twice, because the row below moves up into its place.
    d->ss->setActiveCell(1, KouColName1);
    d->cmdAddDel[1]->click();
  }
  EXPECT_EQ(d->ss->MaxRows(), 0);
  EXPECT_FALSE(d->cmdAddDel[1]->isEnabled());
  EXPECT_FALSE(d->cmdKjset->isEnabled());
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Ros().KOUCNT, 0);
  // Items count from 1, so slot 0 is still there when no item is left.
  EXPECT_EQ(Ros().SokData[1].MENCHO.size(), 1u);
}

TEST_F(KouSetDialog, ASecondOkAfterARefusalDoesNotMoveTheValuesAgain) {
  CondRoute(Ros(), 3, 1, 1);
  Prog().ModeCode = "IDO";
  kubListSet = false;
  auto d = open();
  d->ss->setActiveCell(1, KouColName1);
  dialogs.answers = {MsgAnswer::Ok};
  d->cmdAddDel[1]->click();
  // This OK is refused after the deletion has already reached the route: item 1 is now B with the
  // old second value. If the next OK moved the values again, slot 1 would end as CondCell(1, 3)
  // instead of CondCell(1, 2).
  d->cmdOkCancel[0]->click();
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(d->isEnabled());
  EXPECT_EQ(Ros().KouData[1].KNAME, "B");
  EXPECT_EQ(Ros().SokData[1].MENCHO[1], CondCell(1, 2));
  kubListSet = true;
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Ros().KOUCNT, 2);
  EXPECT_EQ(Ros().SokData[1].MENCHO[1], CondCell(1, 2));
  EXPECT_EQ(Ros().SokData[1].MENCHO[2], CondCell(1, 3));
  EXPECT_TRUE(messages().contains("作業内容を手動（固定）で設定された物を含め初期化します。"));
}

TEST_F(KouSetDialog, NamesWithACommaAreRefusedWhereTyped) {
  CondRoute(Ros(), 1, 0, 1);
  auto d = open();
  d->ss->setActiveCell(1, KouColName2);
  d->ss->setEditMode(true);
  TypeCell(d->ss, 1, KouColName2, "x,y");
  d->ss->setEditMode(false);
  EXPECT_EQ(d->ss->text(1, KouColName2), "");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "項目");
  TypeCell(d->ss, 1, KouColName1, "A1");
  EXPECT_EQ(d->ss->text(1, KouColName1), "A1");
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(KouSetDialog, OutputOrderOpensAtOnceWhenAsked) {
  CondRoute(Ros(), 2, 0, 1);
  QString title;
  ModalProbe probe([&](QDialog* d) { title = d->objectName(); });
  frmKouSet::OutSetFlg = -1;
  auto d = open();
  // The order dialog may come up only once events run, so they are pumped until the probe has seen
  // it, for at most 50 rounds of about 10 ms.
  for (int i = 0; i < 50 && probe.count == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // The flag is static and would otherwise make dialogs of later tests open the order dialog too.
  frmKouSet::OutSetFlg = 0;
  EXPECT_EQ(title, "frmKjset");
}

TEST_F(KouSetDialog, ARequestWhileOpenOpensNothingAndTheRectangleIsKept) {
  CondRoute(Ros(), 1, 0, 1);
  int nested = 0;
  ModalProbe probe([&](QDialog* d) {
    // Called while the first dialog is still modal. A second dialog would raise probe.count to 2,
    // and a blocked call would never reach ++nested.
    ShowKouSet(nullptr); // returns at once
    ++nested;
    d->move(30, 45);
  });
  ShowKouSet(nullptr);
  EXPECT_EQ(probe.count, 1);
  EXPECT_EQ(nested, 1);
  // Positions are stored as pixels times 15: 30 gives 450 and 45 gives 675.
  EXPECT_EQ(GetIni(Prog().IniFile, "KousetWin", "Left", ""), "450");
  EXPECT_EQ(GetIni(Prog().IniFile, "KousetWin", "Top", ""), "675");
}

// Without a stored rectangle the dialog takes the main window's, also when it opens from
// the route-conditions launcher.
TEST_F(KouSetDialog, ByDefaultItTakesTheMainWindowsRectangle) {
  CondRoute(Ros(), 1, 0, 1);
  QWidget main;
  main.setGeometry(60, 40, 700, 640);
  QDialog launcher(&main);
  launcher.setGeometry(300, 200, 240, 180);
  // The launcher has a rectangle of its own, which must be passed over in favour of that of its
  // parent window.
  for (QWidget* owner : {&main, static_cast<QWidget*>(&launcher)}) {
    frmKouSet d(owner);
    EXPECT_EQ(QRect(d.pos(), d.size()), QRect(main.pos(), main.size())) << owner->metaObject()->className();
  }
}

TEST_F(KouSetDialog, ClassNamesShowWholeWhereTheListHasRoom) {
  CondRoute(Ros(), 2, 2, 1);
  Ros().KubData[1].DKNAME = QStringLiteral("切土（軟岩）");
  Ros().KubData[2].DKNAME = QStringLiteral("盛土路体");
  auto d = open();
  d->resize(900, 500);
  QCoreApplication::processEvents();
  SsGrid* g = d->sskub;
  // Qt's common style keeps the focus frame margin plus one pixel free on both sides of a cell's
  // text; a column narrower than text plus margin would cut the name short.
  const int margin = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
  for (int r = 1; r <= 2; ++r) {
    const QString name = g->text(r, 1);
    EXPECT_GE(g->columnWidth(0), g->fontMetrics().horizontalAdvance(name) + margin) << name.toStdString();
  }
  // The columns fill the list; the names take what is spare.
  EXPECT_GE(g->columnWidth(0) + g->columnWidth(1), g->viewport()->width() - 1);
}
