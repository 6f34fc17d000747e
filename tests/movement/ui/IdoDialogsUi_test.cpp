// The operation dialogs' widgets: what they show from their form, what their boxes accept
// and what their buttons hand back.
#include "../IdoCmdFixture.h"

#include "movement/IdoSagyo.h"
#include "movement/IdoText.h"
#include "movement/ui/IdoDialogsUi.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Every test starts in movement mode on the cut and fill route, with plus stations in use and a
// haul limit of 100. The dialogs are never run modally: tests set their widgets and call the click
// handlers directly, then read the result and the operations in Ros().
class IdoDialogsUi : public IdoCmdFixture {
protected:
  void SetUp() override {
    IdoCmdFixture::SetUp();
    MoveRoute r = CutFillRoute();
    r.limit(100);
    r.ros.DSK_PRN.PLSOUT = 1;
    enter(r);
  }
};

} // namespace

TEST_F(IdoDialogsUi, TheMoveDialogStartsOnTheStationWithOkDisabled) {
  SagyoForm f = SagyoLoad(Ros(), Ido(), 2, 1);
  f.caption = kSagyoAdd;
  frmsagyo dlg(f);
  EXPECT_EQ(dlg.windowTitle(), "点間移動の追加");
  EXPECT_EQ(dlg.lbl_s->text(), "[2] NO.2");
  EXPECT_EQ(dlg.cmb1->count(), 4);
  // The list index is the station number less one. It starts on station 2 itself, which cannot be
  // its own partner, so OK stays disabled until another station is picked.
  EXPECT_EQ(dlg.cmb1->currentIndex(), 1);
  EXPECT_FALSE(dlg.cmd[0]->isEnabled());
  EXPECT_TRUE(dlg.opt1[1]->isChecked());
  EXPECT_EQ(dlg.lbl1[1]->text(), "移動先");
  EXPECT_EQ(dlg.lbl1[3]->text(), "↓");
  dlg.cmb1->setCurrentIndex(3);
  EXPECT_TRUE(dlg.cmd[0]->isEnabled());
  // Option 0 makes the partner the source, option 1 the destination. With index 3 chosen, the
  // accepted haul therefore runs from station 4 to station 2.
  dlg.opt1[0]->click();
  EXPECT_EQ(dlg.lbl1[1]->text(), "移動元");
  // A negative or non-numeric volume leaves the box at the key release.
  QTest::keyClicks(dlg.txt1, "-");
  EXPECT_EQ(dlg.txt1->text(), "");
  QTest::keyClicks(dlg.txt1, "1x");
  EXPECT_EQ(dlg.txt1->text(), "");
  QTest::keyClicks(dlg.txt1, "25");
  dlg.cmd_Click(0);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Hauls(Ros()), (std::vector<Haul>{{4, 2, 25}}));
}

TEST_F(IdoDialogsUi, ChangingAMoveGreysTheDirection) {
  Ido_SagyoAdd(Ros(), 2, ActReceive, 3, 0, 10);
  SagyoForm f = SagyoLoad(Ros(), Ido(), 2, 1);
  f.caption = kSagyoChg;
  // An existing move keeps its direction; only the partner and the volume remain open to change.
  f.dirEnabled = false;
  f.dir = 0;
  frmsagyo dlg(f);
  EXPECT_FALSE(dlg.fra->isEnabled());
  EXPECT_EQ(dlg.cmb1->currentIndex(), 2);
  EXPECT_EQ(dlg.txt1->text(), "10.0");
  // Button 1 cancels, so the haul from 3 to 2 must still hold its 10.
  dlg.cmd_Click(1);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(Hauls(Ros()), (std::vector<Haul>{{3, 2, 10}}));
}

TEST_F(IdoDialogsUi, TheNetFillDialogDropsTheMinusSignAndAdds) {
  frmJS1 dlg({kJS1Add, 2, 1, 0, "0"});
  EXPECT_TRUE(dlg.opt[0]->isChecked());
  dlg.txt->clear();
  QTest::keyClicks(dlg.txt, "-35.2");
  EXPECT_EQ(dlg.txt->text(), "35.2");
  // Option 1 turns the entry into waste; option 0, the default, adds net fill.
  dlg.opt[1]->setChecked(true);
  dlg.cmd_Click(0);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(count(2), 1);
  EXPECT_EQ(op(2, 1).ACT, ActWaste);
  EXPECT_EQ(op(2, 1).RYO, 35.2);
}

TEST_F(IdoDialogsUi, APastedMinusIsRefusedInBothVolumeBoxes) {
  SagyoForm f = SagyoLoad(Ros(), Ido(), 2, 1);
  f.caption = kSagyoAdd;
  frmsagyo move(f);
  frmJS1 fill({kJS1Add, 2, 1, 0, "0"});
  for (QLineEdit* box : {move.txt1, fill.txt}) {
    box->setText("5");
    box->selectAll();
    QApplication::clipboard()->setText("-5");
    box->paste();
    EXPECT_EQ(box->text(), "5");
    // The refused minus must also leave the cursor at the front, since the next paste turns 5 into
    // 125.
    box->setCursorPosition(0);
    box->insert("-"); // dropped or typed in front
    EXPECT_EQ(box->text(), "5");
    QApplication::clipboard()->setText("12");
    box->paste();
    EXPECT_EQ(box->text(), "125");
  }
  fill.cmd_Click(0);
  EXPECT_EQ(fill.result(), QDialog::Accepted);
  // Only the fill dialog was accepted, so the open move dialog must have added nothing.
  ASSERT_EQ(count(2), 1);
  EXPECT_EQ(op(2, 1).ACT, ActNetFill);
  EXPECT_EQ(op(2, 1).RYO, 125);
}

TEST_F(IdoDialogsUi, TheInitialiseChoiceHandsBackTheButtonsCaption) {
  dlgDelopt dlg;
  EXPECT_EQ(dlg.windowTitle(), "移動処理初期化");
  dlg.cmddelopt_Click(1);
  // The window title carries the answer: the click puts the button's caption there and hides the
  // dialog.
  EXPECT_EQ(dlg.windowTitle(), "固定は除く");
  EXPECT_FALSE(dlg.isVisible());
}
