/*
 * Opens the input settings dialog on a small route, works its controls and checks what OK writes
 * back. The dialog takes its state from Ros() when it is opened, so each test changes the route
 * before open() and looks for results only after clicking cmdOkCancel[0]. Messages, and the
 * answers to them, go through the scripted dialogs of the base fixture.
 */
#include "entry/ui/frmIpset.h"

#include "entry/CondFixture.h"
#include "route/common/ui/SsGrid.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {

class IpsetDialog : public CondFixture {
protected:
  void SetUp() override {
    CondFixture::SetUp();
    // Entry 0 is a filler because prefixes count from 1; SKMCNT must therefore be one less than
    // the size of the list. The second prefix has key 13 and two digits.
    Ros().SkmData = {SkmRec{}, {"NO.", 1, 0, 0}, {"BC.", 0, 13, 2}};
    Ros().SKMCNT = 2;
  }
  std::unique_ptr<frmIpset> open() {
    auto d = std::make_unique<frmIpset>();
    d->show();
    return d;
  }
  // Sends a real press and release, since setChecked and toggle change the box without any mouse
  // event and the dialog treats the two differently. As in Qt's own events, the release reports no
  // button as still held.
  static void click(QCheckBox* box) {
    const QPointF p(4, 4);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, p, box->mapToGlobal(p), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &e);
    }
  }
};

} // namespace

TEST_F(IpsetDialog, DistanceFieldsExcludeEachOtherOnAMouseClickOnly) {
  Ros().IPSOK_Ta = 1;
  Ros().IPSOK_tu = 0;
  auto d = open();
  // The label tells which distance is calculated from the other, so it has to turn round whenever
  // the checked field changes.
  EXPECT_EQ(d->chkEtc[0]->text(), "自動で単距離の値から追加距離を計算");
  click(d->chkInp[2]);
  EXPECT_TRUE(d->chkInp[2]->isChecked());
  EXPECT_FALSE(d->chkInp[1]->isChecked());
  EXPECT_EQ(d->chkEtc[0]->text(), "自動で追加距離の値から単距離を計算");
  click(d->chkInp[1]);
  EXPECT_TRUE(d->chkInp[1]->isChecked());
  EXPECT_FALSE(d->chkInp[2]->isChecked());
  EXPECT_EQ(d->chkEtc[0]->text(), "自動で単距離の値から追加距離を計算");
  d->chkInp[2]->toggle(); // from the keyboard: both stay
  EXPECT_TRUE(d->chkInp[1]->isChecked());
}

TEST_F(IpsetDialog, NoStakeSpacingIsShownWithTheDistanceDecimals) {
  Ros().SOKKETA = 3;
  auto d = open();
  d->txtKuikyo->setText("20");
  // setText doesn't emit editingFinished, and it is this signal that makes the dialog format the
  // number: 20 with three decimals becomes 20.000.
  emit d->txtKuikyo->editingFinished();
  EXPECT_EQ(d->txtKuikyo->text(), "20.000");
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Ros().AUTOKUIKYO, "20.000");
  EXPECT_EQ(Prog().RosChanged, -1);
}

TEST_F(IpsetDialog, NoStakeNamesOffAndOnRestoreTheStoredOptions) {
  Ros().AUTOINC = 1;
  Ros().AUTOKUIKYO = "25";
  Ros().SOKKETA = 1;
  auto d = open();
  d->txtKuikyo->setText("30");
  d->chkEtc[1]->setChecked(false);
  EXPECT_FALSE(d->chkEtc[2]->isChecked());
  EXPECT_FALSE(d->chkEtc[2]->isEnabled());
  EXPECT_FALSE(d->txtKuikyo->isEnabled());
  EXPECT_FALSE(d->cmbAutoSkm->isEnabled());
  d->chkEtc[1]->setChecked(true);
  EXPECT_TRUE(d->chkEtc[2]->isChecked());
  EXPECT_TRUE(d->txtKuikyo->isEnabled());
  // The typed 30 is lost: turning the option back on reads the spacing from the route again, and
  // 25 with one decimal is shown as 25.0.
  EXPECT_EQ(d->txtKuikyo->text(), "25.0");
}

TEST_F(IpsetDialog, OpeningWithNoStakeNamesButNoPrefixesTellsSo) {
  Ros().SKMCNT = 0;
  // Only the filler entry is left, while AUTOSKM still points to prefix 1.
  Ros().SkmData.resize(1);
  Ros().AUTOSKM = 1;
  auto d = open();
  EXPECT_EQ(messages(), QStringList{"測点名が設定されていません"});
  d->cmdOkCancel[0]->click();
  // OK is refused and the dialog stays open, with a message different from the one shown on
  // opening.
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(messages().last(), "自動測点名が設定されていません");
}

TEST_F(IpsetDialog, PrefixRows) {
  auto d = open();
  SsGrid* ss = d->ss;
  ASSERT_EQ(ss->MaxRows(), 2);
  EXPECT_EQ(ss->text(2, SkmColFunc), "--"); // key 13 on a twelve-key keyboard
  EXPECT_EQ(ss->text(2, SkmColKeta), "2");
  EXPECT_EQ(ss->value(2, SkmColFit), "0");
  d->cmdAddDel[0]->click();
  EXPECT_EQ(ss->value(3, SkmColFit), "1");
  EXPECT_EQ(ss->text(3, SkmColFunc), "--");
  EXPECT_EQ(ss->text(3, SkmColKeta), "-");
  // A renamed prefix reaches the name list when it gets the focus; the curve lists keep theirs.
  ss->setText(1, SkmColName, "No.");
  QFocusEvent in(QEvent::FocusIn);
  // The list is refilled on the focus event, which is sent directly so that the test doesn't
  // depend on the window being active. The count of 3 includes the added row, though it has no
  // name yet.
  QCoreApplication::sendEvent(d->cmbAutoSkm, &in);
  EXPECT_EQ(d->cmbAutoSkm->itemText(0), "No.");
  EXPECT_EQ(d->cmbAutoSkm->count(), 3);
  EXPECT_EQ(d->cmbAutoSkm->currentIndex(), 0);
  EXPECT_EQ(d->CmbBSE[0]->itemText(0), "NO.");
  d->cmdOkCancel[0]->click();
  ASSERT_EQ(Ros().SKMCNT, 3);
  EXPECT_EQ(Ros().SkmData[1].SNAME, "No.");
  // A key that the grid shows as "--" is stored as 0, so the 13 the route came with is gone after
  // OK. The added row likewise stores 0 for both its key and its digits.
  EXPECT_EQ(Ros().SkmData[2], (SkmRec{"BC.", 0, 0, 2}));
  EXPECT_EQ(Ros().SkmData[3], (SkmRec{"", 1, 0, 0}));
}

TEST_F(IpsetDialog, DeletingTheOnlyPrefixLeavesAnEmptyRow) {
  Ros().SKMCNT = 1;
  Ros().SkmData.resize(2);
  auto d = open();
  d->ss->setActiveCell(1, 1);
  dialogs.answers = {MsgAnswer::Ok};
  d->cmdAddDel[1]->click();
  EXPECT_EQ(dialogs.messages[0].text, "測点名'NO.'を削除します");
  EXPECT_EQ(dialogs.messages[0].caption, "値の入力");
  // The grid keeps at least one row: deleting the last prefix empties it instead of removing it.
  EXPECT_EQ(d->ss->MaxRows(), 1);
  // With automatic stake names off, OK accepts the nameless row and stores it as one prefix with
  // an empty name.
  d->chkEtc[1]->setChecked(false);
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Ros().SKMCNT, 1);
  EXPECT_EQ(Ros().SkmData[1].SNAME, "");
}

TEST_F(IpsetDialog, ValueSetAndDigitizerOptions) {
  Ros().IPMENCHO = 0;
  Ros().DIGIUSE = 0;
  auto d = open();
  EXPECT_TRUE(d->optInp[0]->isChecked());
  // isHidden looks at the frame's own flag, so the check holds even if a parent of the frame isn't
  // on screen.
  EXPECT_TRUE(d->fraDigi->isHidden());
  d->chkUseDigi->setChecked(true);
  EXPECT_FALSE(d->fraDigi->isHidden());
  d->cmbJukei->setCurrentIndex(2);
  d->cmdOkCancel[0]->click();
  // The stored 0 opened with the first button checked, and OK writes that choice as 1.
  EXPECT_EQ(Ros().IPMENCHO, 1);
  EXPECT_EQ(Ros().DIGIUSE, 1);
  EXPECT_EQ(Ros().JUKEI, 2);
}
