/*
 * Opens the calculation settings dialog and checks the table of haul methods, the options beside
 * it and what OK or Cancel leaves in Ros() and Prog(). The table is a chain of distance ranges,
 * each starting where the row above ends, so the last row needs a locked limit that no real
 * distance reaches. Adding or deleting a method moves that lock. OK checks the distances before it
 * stores, and a refusal leaves both the dialog open and the route as it was.
 */
#include "entry/ui/frmKeiJo.h"

#include "entry/CondFixture.h"
#include "route/common/ui/SsGrid.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

namespace {

class KeiJoDialog : public CondFixture {
protected:
  std::unique_ptr<frmKeiJo> open() {
    auto d = std::make_unique<frmKeiJo>();
    d->show();
    return d;
  }
};

} // namespace

TEST_F(KeiJoDialog, HaulMethodsOpenWithTheLastLimitLocked) {
  auto d = open();
  SsGrid* ss = d->ss;
  ASSERT_EQ(ss->MaxRows(), 2);
  EXPECT_EQ(ss->text(1, 1), "60");
  EXPECT_EQ(ss->text(2, 1), "99999999");
  EXPECT_TRUE(ss->Lock(2, 1));
  EXPECT_FALSE(ss->Lock(2, 2));
  EXPECT_EQ(ss->BackColor(2, 1), QColor(192, 192, 192));
  // Each row heading shows the limit above it as an exclusive lower bound, and the column holds
  // the inclusive upper one: 60 belongs to method 1, and anything above it to method 2.
  EXPECT_EQ(ss->text(1, 0), "1 :(0 <)");
  EXPECT_EQ(ss->text(2, 0), "2 :(60 <)");
  EXPECT_EQ(ss->text(0, 1), "距離（<=）");
  EXPECT_EQ(d->SSTab2->currentIndex(), 0);
  EXPECT_TRUE(d->cmdOkCancel[0]->isDefault());
}

TEST_F(KeiJoDialog, AddedMethodNeedsTheFormerLastDistanceInMovementMode) {
  Prog().ModeCode = "IDO";
  auto d = open();
  d->cmd_j[0]->click();
  SsGrid* ss = d->ss;
  EXPECT_EQ(ss->MaxRows(), 3);
  // The former last row loses its limit and its lock, because it now needs a real distance; the
  // new row takes over the closing value.
  EXPECT_EQ(ss->text(2, 1), "");
  EXPECT_FALSE(ss->Lock(2, 1));
  EXPECT_EQ(ss->BackColor(2, 1), QColor(255, 255, 255));
  EXPECT_EQ(ss->text(3, 1), "99999999");
  EXPECT_TRUE(ss->Lock(3, 1));
  EXPECT_EQ(ss->ActiveRow(), 3);
  d->cmdOkCancel[0]->click();
  EXPECT_TRUE(d->isVisible());
  // The refusal also brings the tab with the table to the front, so the user sees the cell that is
  // meant.
  EXPECT_EQ(d->SSTab2->currentIndex(), 2);
  EXPECT_EQ(messages(), QStringList{"距離の値が入力されていません"});
  EXPECT_EQ(Ros().IDO_PTNCNT, 2);
  ss->setText(2, 1, "100");
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Ros().IDO_PTNCNT, 3);
  // A float has 24 bits for its digits, so 99999999 can't be held exactly and becomes 100000000.
  EXPECT_EQ(Ros().IdoPtn[3].IDO_KYORI, 100000000.0f);
}

TEST_F(KeiJoDialog, EqualLimitsPutTheCursorOnTheDistance) {
  Prog().ModeCode = "IDO";
  auto d = open();
  d->cmd_j[0]->click();
  // The row above also ends at 60; a limit has to be greater than the one before it, so an equal
  // one is refused too.
  d->ss->setText(2, 1, "60");
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(messages(), QStringList{"距離の値は上の距離より大きい値を指定して下さい"});
  EXPECT_EQ(d->ss->ActiveRow(), 2);
  EXPECT_EQ(d->ss->ActiveCol(), 1);
}

TEST_F(KeiJoDialog, DeleteRelocksTheLastDistanceWithSevenNines) {
  auto d = open();
  d->ss->setActiveCell(1, 2);
  dialogs.answers = {MsgAnswer::Cancel};
  d->cmd_j[1]->click();
  EXPECT_EQ(dialogs.messages[0].text, "移動方法 「ブルドーザ」を削除します");
  // The method stays after Cancel, but its closing limit is rewritten with seven nines instead of
  // eight. That number is below 2^24, so the float stored by OK holds it exactly.
  EXPECT_EQ(d->ss->text(2, 1), "9999999");
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Ros().IdoPtn[2].IDO_KYORI, 9999999.0f);
}

TEST_F(KeiJoDialog, DeletingTheOnlyMethodLeavesANamelessOne) {
  Ros().IDO_PTNCNT = 1;
  Ros().IdoPtn.resize(2);
  auto d = open();
  d->ss->setActiveCell(1, 2);
  dialogs.answers = {MsgAnswer::Ok};
  d->cmd_j[1]->click();
  // The only row is emptied rather than removed, and OK stores it as one method without a name.
  EXPECT_EQ(d->ss->MaxRows(), 1);
  EXPECT_EQ(d->ss->text(1, 1), "9999999");
  EXPECT_EQ(d->ss->text(1, 2), "");
  d->cmdOkCancel[0]->click();
  ASSERT_EQ(Ros().IDO_PTNCNT, 1);
  EXPECT_EQ(Ros().IdoPtn[1], (IdoPtnRec{"", 9999999}));
}

TEST_F(KeiJoDialog, NoMethodsOpenOneEditableRowAndStayNone) {
  Ros().IDO_PTNCNT = 0;
  auto d = open();
  EXPECT_EQ(d->ss->MaxRows(), 1);
  // The row is there only to be typed into. Left untouched it isn't counted as a method, so the
  // route still has none after OK.
  EXPECT_FALSE(d->ss->Lock(1, 1));
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Ros().IDO_PTNCNT, 0);
}

TEST_F(KeiJoDialog, MethodLabelCentroidFrameAndCoordinateDigits) {
  Ros().JUDOR_PRN.JUSIN_TYPE = 1;
  Ros().ZAKETA = 3;
  auto d = open();
  // The centroid option is already on in the route. Its notice belongs to a change made by the
  // user, as further down, and must not appear while the dialog fills its controls.
  EXPECT_TRUE(dialogs.messages.empty()); // no notice while loading
  EXPECT_FALSE(d->fraketa->isHidden());
  EXPECT_EQ(d->lblketa[2]->text(), "断面の平均");
  d->cmbKeihou->setCurrentIndex(1);
  EXPECT_EQ(d->lblketa[2]->text(), "距離の平均");
  d->chkJusin_Type->setChecked(false);
  EXPECT_TRUE(d->fraketa->isHidden());
  d->chkJusin_Type->setChecked(true);
  EXPECT_EQ(messages(), QStringList{"座標読み取り装置で重心位置を入力する時は\n「路線条件」「入力の設定」で重心計算の設定をして下さい"});
  dialogs.answers = {MsgAnswer::Cancel};
  d->cmbketa[4]->setCurrentIndex(1);
  // Cancel puts the former choice back: the list index is the number of digits, so it returns to
  // the 3 of ZAKETA.
  EXPECT_EQ(d->cmbketa[4]->currentIndex(), 3);
  d->cmbketa[0]->setCurrentIndex(2);
  EXPECT_EQ(d->lblkyomirror->text(), "2");
  d->cmdOkCancel[0]->click();
  // The methods count from 1 in the route and from 0 in the list, so index 1 is stored as 2.
  EXPECT_EQ(Ros().KEIHOU, 2);
  EXPECT_EQ(Ros().SOKKETA, 2);
  EXPECT_EQ(Ros().ZAKETA, 3);
}

TEST_F(KeiJoDialog, HiddenOptionIsRevealedByCtrlAltRightClickAndAlwaysStored) {
  Prog().HCalc2 = 1;
  auto d = open();
  EXPECT_TRUE(d->chkHCalc2->isHidden());
  // Sends a press with chosen modifiers straight to the label. The combination has to match
  // exactly: with Shift added, or with the left button, the option stays hidden.
  auto press = [&](Qt::MouseButton b, Qt::KeyboardModifiers m) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), d->lblKeiho->mapToGlobal(QPointF(2, 2)), b, b, m);
    QCoreApplication::sendEvent(d->lblKeiho, &e);
  };
  press(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  press(Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(d->chkHCalc2->isHidden());
  press(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(d->chkHCalc2->isHidden());
  d->chkHCalc2->setChecked(false);
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Prog().HCalc2, 0);
}

TEST_F(KeiJoDialog, CancelStoresNothing) {
  CondMovementData(Ros());
  // A copy of the whole route is compared afterwards, so a change to a field no other test looks
  // at is noticed as well.
  const RosData before = Ros();
  auto d = open();
  d->cmbKeihou->setCurrentIndex(1);
  d->cmdOkCancel[1]->click();
  EXPECT_EQ(Ros(), before);
  EXPECT_TRUE(dialogs.messages.empty());
}
