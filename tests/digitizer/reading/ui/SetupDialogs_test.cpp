// The scale, tilt and centre dialogs.
#include "../ReadingFixture.h"
#include "Modal.h"

#include "digitizer/reading/ui/frmCenter.h"
#include "digitizer/reading/ui/frmKmSet.h"
#include "digitizer/reading/ui/frmSkset.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture for three dialogs that work on global state: the route in Ros(), the program options in
// Prog() and the digitizer in Digi(). The tests set that state, open or load a dialog, and then
// check what it wrote back.
class SetupDialogs : public ReadingTest {
protected:
  void SetUp() override {
    ReadingTest::SetUp();
    start(2, {ShuCut});
    // The two scales differ so that a test can tell an untouched X scale from an untouched Y scale
    // after a refusal or a cancel.
    Ros().XSCALE = 100;
    Ros().YSCALE = 200;
    Hooks().Beep = [this] { ++beeps; };
  }
  // Stands in for one message from the digitizer. Word and raw coordinates must be in Digi()
  // before Digi_DataIn runs, because it takes no arguments. The dialog that should receive the
  // point has to be open at that moment.
  static void record(const QString& word, double x = 0, double y = 0) {
    Digi().DigiCmdWord = word;
    Digi().DigiRawX = x;
    Digi().DigiRawY = y;
    Digi_DataIn();
  }
  int beeps = 0;
};

// Option 1 shows 1000 in both fields and locks them. Option 0 opens only the first field and
// copies what is typed there into the second, so both scales are stored as 250.
TEST_F(SetupDialogs, ScaleDialogFollowsTheTiltOption) {
  Prog().DigiKmode = 1;
  frmSkset d;
  d.Form_Load();
  EXPECT_TRUE(d.optKata[1]->isChecked());
  EXPECT_EQ(d.txtSk[0]->text(), "1000");
  EXPECT_EQ(d.txtSk[1]->text(), "1000");
  EXPECT_FALSE(d.txtSk[0]->isEnabled() || d.txtSk[1]->isEnabled());

  d.optKata[0]->click();
  EXPECT_TRUE(d.txtSk[0]->isEnabled());
  EXPECT_FALSE(d.txtSk[1]->isEnabled());
  d.txtSk[0]->setText("250");
  EXPECT_EQ(d.txtSk[1]->text(), "250");
  d.OK_Click(0);
  EXPECT_EQ(d.Label1->text(), "OK");
  EXPECT_EQ(Ros().XSCALE, 250);
  EXPECT_EQ(Ros().YSCALE, 250);
  EXPECT_EQ(Prog().DigiKmode, 0);
  // The digitizer factor for a scale of 250 is 250 / 1000 = 0.25.
  EXPECT_EQ(Digi().DigiScaleX, 0.25);
  EXPECT_EQ(Digi().DigiScaleY, 0.25);
}

TEST_F(SetupDialogs, ScaleDialogRefusesScalesOutsideItsRange) {
  for (const char* text : {"0", "10000", "abc", "", "-5"}) {
    SCOPED_TRACE(text);
    // Emptied on each pass so that the size check below counts this text's message alone. The
    // beeps are not reset and add up to five, one per refused text.
    dialogs.messages.clear();
    Prog().DigiKmode = 2;
    frmSkset d;
    d.Form_Load();
    d.txtSk[1]->setText(text);
    d.OK_Click(0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "縮尺値は１～９９９９の範囲で設定して下さい");
    EXPECT_EQ(dialogs.messages[0].caption, "縮尺・傾き設定");
    // The label still has its initial text, so the refused OK has set no result and the stored
    // scales stay at 100 and 200.
    EXPECT_EQ(d.Label1->text(), "Label1");
    EXPECT_EQ(Ros().XSCALE, 100);
    EXPECT_EQ(Ros().YSCALE, 200);
  }
  EXPECT_EQ(beeps, 5);
  frmSkset d;
  d.Form_Load();
  d.txtSk[0]->setText("0.5");
  d.txtSk[1]->setText("9999");
  d.OK_Click(0);
  EXPECT_EQ(d.Label1->text(), "OK");
  EXPECT_EQ(Ros().XSCALE, 0.5);
  EXPECT_EQ(Ros().YSCALE, 9999);
}

// An option of 7 is shown as 2, but the stored value changes only on OK: cancelling leaves 7 in
// place, while OK on an untouched dialog stores 2.
TEST_F(SetupDialogs, ScaleDialogTakesAnUnknownTiltOptionAsTwoAndCancelChangesNothing) {
  Prog().DigiKmode = 7;
  frmSkset d;
  d.Form_Load();
  EXPECT_TRUE(d.optKata[2]->isChecked());
  EXPECT_EQ(d.txtSk[0]->text(), "100");
  EXPECT_EQ(d.txtSk[1]->text(), "200");
  d.txtSk[0]->setText("300");
  d.reject();
  EXPECT_EQ(d.Label1->text(), "CANCEL");
  EXPECT_EQ(Ros().XSCALE, 100);
  EXPECT_EQ(Prog().DigiKmode, 7);
  frmSkset e;
  e.Form_Load();
  e.OK_Click(0);
  EXPECT_EQ(Prog().DigiKmode, 2);
}

TEST_F(SetupDialogs, ScaleDialogClearsAnOpenMonitor) {
  // The dialog learns through this hook whether the monitor is open. With true, OK must clear the
  // picture and set its scale, which pic.ops records as text.
  Hooks().MonitorMenuChecked = [] { return true; };
  frmSkset d;
  d.Form_Load();
  d.OK_Click(0);
  EXPECT_TRUE(pic.ops.contains("cls"));
  EXPECT_TRUE(pic.ops.contains("scale -999999 999999 999999 -999999"));
}

TEST_F(SetupDialogs, TiltDialogCompletesAtOnceWithoutTheTwoPointOption) {
  for (Integer kmode : {0, 1}) {
    Prog().DigiKmode = kmode;
    // Leftovers of an earlier tilt, which must be replaced by no rotation (cosine 1, sine 0) and a
    // zero origin. No ModalActor is set up here, so ShowKmSet has to return without user action.
    Digi().DigiOrgX = 5;
    Digi().DigiSin = 0.6;
    Digi().DigiCos = 0.8;
    EXPECT_EQ(ShowKmSet(), "OK");
    EXPECT_EQ(Digi().DigiCos, 1);
    EXPECT_EQ(Digi().DigiSin, 0);
    EXPECT_EQ(Digi().DigiOrgX, 0);
    EXPECT_EQ(Digi().DigiMode, 0);
    EXPECT_EQ(Digi().DigiPortOK, -1);
  }
}

TEST_F(SetupDialogs, TiltDialogTakesTheTwoPointsOfAHorizontalLine) {
  Prog().DigiKmode = 2;
  bool cancelEnabled = false, rightMarker = false;
  // The actor must exist before ShowKmSet, which does not return until the dialog closes. It plays
  // the user, and the flags it sets are checked afterwards.
  ModalActor actor([&](QDialog* d) {
    auto* km = qobject_cast<frmKmSet*>(d);
    ASSERT_TRUE(km);
    EXPECT_EQ(Digi().DigiMode, 1);
    EXPECT_EQ(Digi().DigiDispText, "LEFT POINT      ");
    EXPECT_TRUE(!km->Shape1[0]->isHidden());
    record("datain", 0, 0);
    rightMarker = !km->Shape1[1]->isHidden() && km->Shape1[0]->isHidden();
    cancelEnabled = km->cmdOKCancel[1]->isEnabled();
    // The second point finishes the dialog with no click on a button. The line runs 10 along raw X
    // and 0 along raw Y, which gives sine 1 and cosine 0.
    record("datain", 10, 0);
  });
  EXPECT_EQ(ShowKmSet(), "OK");
  EXPECT_TRUE(rightMarker);
  EXPECT_TRUE(cancelEnabled);
  EXPECT_DOUBLE_EQ(Digi().DigiSin, 1);
  EXPECT_DOUBLE_EQ(Digi().DigiCos, 0);
  EXPECT_EQ(Digi().DigiMode, 0);
}

TEST_F(SetupDialogs, TiltDialogCancelledAfterTooClosePointsPutsTheOriginBack) {
  Prog().DigiKmode = 2;
  Digi().DigiOrgX = 7;
  Digi().DigiOrgY = 8;
  ModalActor actor([&](QDialog* d) {
    auto* km = qobject_cast<frmKmSet*>(d);
    record("datain", 0, 0);
    // Five raw units are refused with a message where ten were accepted above. The dialog stays
    // open and goes back to the left marker, so the pair is read again from its first point.
    record("datain", 0, 5);
    EXPECT_TRUE(km->cmdOKCancel[1]->isEnabled());
    EXPECT_TRUE(!km->Shape1[0]->isHidden());
    km->cmdOKCancel[1]->click();
  });
  EXPECT_EQ(ShowKmSet(), "CANCEL");
  EXPECT_EQ(dialogs.messages.size(), 1u);
  // The origin set before the dialog opened must survive, although points were read in between.
  EXPECT_EQ(Digi().DigiOrgX, 7);
  EXPECT_EQ(Digi().DigiOrgY, 8);
  EXPECT_EQ(Digi().DigiMode, 0);
}

TEST_F(SetupDialogs, TiltDialogWithoutAPortWaitsForCancel) {
  Prog().DigiKmode = 2;
  // The port fails to open, so the dialog never writes its prompt and the display text stays
  // "before". It still has to be closed by hand, even though no point can arrive.
  DigiPort().DigiOpen = [] { Digi().DigiPortOK = 0; };
  Digi().DigiDispText = "before";
  ModalActor actor([&](QDialog* d) { d->reject(); });
  EXPECT_EQ(ShowKmSet(), "CANCEL");
  EXPECT_EQ(Digi().DigiDispText, "before");
}

TEST_F(SetupDialogs, CentreDialogTakesThePointAndTheElevation) {
  DigiStateRec& digi = Digi();
  digi.CenterH = 3;
  digi.DigiOrgX = 1;
  digi.DigiOrgY = 2;
  digi.DigiScaleX = 0.1;
  digi.DigiScaleY = 0.2;
  {
    ModalActor actor([&](QDialog* d) {
      auto* c = qobject_cast<frmCenter*>(d);
      ASSERT_TRUE(c);
      EXPECT_EQ(c->txtCenter->text(), "3.000");
      EXPECT_EQ(c->Label2[1]->text(), "センターの点を読みとって下さい");
      EXPECT_FALSE(c->cmdOkCancel[0]->isVisibleTo(c));
      EXPECT_EQ(Digi().DigiDispText, "CENTER          ");
      EXPECT_EQ(Digi().DigiMode, 2);
      c->txtCenter->setText("12.5m");
      // Origin and scale are applied per axis: (11 - 1) * 0.1 = 1 and (22 - 2) * 0.2 = 4. The
      // elevation is read from the text at the same time, and the "m" after 12.5 is ignored.
      record("datain", 11, 22);
    });
    ShowCenter();
  }
  EXPECT_EQ(digi.CenterH, 12.5);
  EXPECT_DOUBLE_EQ(digi.CenterX, 1);
  EXPECT_DOUBLE_EQ(digi.CenterY, 4);
  EXPECT_EQ(digi.DigiMode, 0);

  // The first actor has gone out of scope, so only this one handles the second dialog. Its typed
  // 99 must be dropped on cancel, leaving the elevation and centre from the first run.
  ModalActor cancel([&](QDialog* d) {
    qobject_cast<frmCenter*>(d)->txtCenter->setText("99");
    d->reject();
  });
  ShowCenter();
  EXPECT_EQ(digi.CenterH, 12.5);
  EXPECT_DOUBLE_EQ(digi.CenterX, 1);
}

} // namespace
