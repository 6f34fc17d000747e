// The monitor window: its effect on the main window, its rectangle, caption, pointer text,
// keys and the figure it shows.
#include "../../DigiFixture.h"

#include "digitizer/monitor/ui/MonPicture.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "route/common/Ini.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

namespace {

// Checks the monitor window through a fixture that replaces the main window's hooks with
// recorders. Menu, station row, port and key callbacks append to calls and status texts to status,
// so a test can compare both the content and the order of what the window triggers. The first
// MonitorWin() in a test creates the window, the Place hook puts it into area, and TearDown
// unloads it again.
class MonitorWindow : public DigiTest {
protected:
  void SetUp() override {
    DigiTest::SetUp();
    // Closing the window stores its rectangle in this file, so one left by another test would
    // replace the default size that the loading test expects.
    QFile::remove(testWinDir() + "/QxWinMok");
    Ros() = route(2, {1, 3});
    auto note = [this](const QString& name) { return [this, name] { calls << name; }; };
    DigiMainHooks& d = DigiMain();
    d.DigiMenuEnabled = [this](bool on) { calls << QStringLiteral("digi menu %1").arg(on); };
    d.SokuLineCommands = [this](bool on) { calls << QStringLiteral("insert/delete %1").arg(on); };
    d.MonitorCheck = [this](bool on) { calls << QStringLiteral("check %1").arg(on); };
    d.DigiKeyHide = note("legend hidden");
    // Read through this at call time, so a test can still change activeRow after SetUp and before
    // the window is created.
    MenuHook().SokActiveRow = [this] { return activeRow; };
    MenuHook().SokActivateRow = [this](Long r) { calls << QStringLiteral("station row %1").arg(r); };
    DigiPort().DigiBtnHelp = note("legend");
    DigiPort().DigiClose = note("port closed");
    Shell().SaveSok = note("SaveSok");
    Hooks().ShowState = [this](const QString& t) { status << t; };
    EntryHook().MonKeyUp = [this](int key, int shift) { calls << QStringLiteral("key %1 %2").arg(key).arg(shift); };
    // The main window's child area.
    area.resize(800, 600);
    area.show();
    EntryHook().Place = [this](QWidget* w) { area.addSubWindow(w); };
  }
  void TearDown() override {
    // The window has to go while the fixture's members still exist, because its hooks capture this
    // and append to calls.
    UnloadMonitor();
    QApplication::processEvents();
    DigiTest::TearDown();
  }
  QMdiArea area;
  QStringList calls, status;
  Long activeRow = 1;
};

} // namespace

TEST_F(MonitorWindow, LoadingAndClosingSwitchTheMainWindowsCommands) {
  activeRow = 3; // the empty row after the last station
  frmMonitor& w = MonitorWin();
  // The route has two stations, so row 3 is out of range and the load first moves the station grid
  // to row 1, before it switches the commands.
  EXPECT_EQ(calls, QStringList({"station row 1", "insert/delete 0", "check 1", "digi menu 1", "legend"}));
  EXPECT_EQ(w.windowTitle(), "読み取りﾓﾆﾀｰ");
  EXPECT_EQ(Digi().MonPic, w.picMon);
  // At 15 twips a pixel, 4400 / 15 = 293.3 is cut to 293. The width stored at close comes from
  // whole pixels, hence 293 x 15 = 4395 below.
  EXPECT_EQ(w.frame()->geometry(), QRect(0, 0, 293, 293)); // 4400 twips
  Ros().XSCALE = 200;
  Ros().YSCALE = 100;
  w.ShowState();
  EXPECT_EQ(w.windowTitle(), "座標モニター (X:1/200 Y:1/100)");

  calls.clear();
  w.frame()->close(); // the close box
  QApplication::processEvents();
  // SaveSok has to run before the port is closed. The switches then go back to the opposite of
  // their state at load.
  EXPECT_EQ(calls, QStringList({"SaveSok", "port closed", "insert/delete 1", "check 0", "digi menu 0",
                                "legend hidden"}));
  EXPECT_EQ(MonitorLoaded(), nullptr);
  EXPECT_EQ(Digi().MonPic, nullptr);
  EXPECT_EQ(GetIni("QxWinMok", "MonitWin", "Width", ""), "4395"); // 293 pixels
  EXPECT_EQ(GetIni("QxWinMok", "MonitWin", "Top", ""), "0");
}

TEST_F(MonitorWindow, TheStoredRectangleIsKeptInBounds) {
  PutIni("QxWinMok", "MonitWin", "Top", "-300");
  PutIni("QxWinMok", "MonitWin", "Left", "150");
  PutIni("QxWinMok", "MonitWin", "Height", "600");
  PutIni("QxWinMok", "MonitWin", "Width", "900");
  frmMonitor& w = MonitorWin();
  w.showWindow();
  QApplication::processEvents();
  const TwipsRect r = w.winRect();
  // A negative top is raised to 0, while the left edge, already in bounds, is kept.
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Left, 150);
  // 1000 twips are not a whole number of pixels, so a lower bound is checked instead of an exact
  // height.
  EXPECT_GE(r.Height, 1000); // raised at the first resize
  // 900 twips are exactly 60 pixels, so the width survives the conversion to pixels and back.
  EXPECT_EQ(r.Width, 900);   // a small width stays
}

TEST_F(MonitorWindow, ThePointerAndTheKeys) {
  frmMonitor& w = MonitorWin();
  w.showWindow();
  QApplication::processEvents();
  MonPicture* pic = w.picMon;
  pic->SetScale(0, 100, 50, 0); // Y 0..50 across, X 100..0 down
  const QPointF centre(pic->width() / 2.0, pic->height() / 2.0);
  QMouseEvent right(QEvent::MouseButtonPress, centre, pic->mapToGlobal(centre), Qt::RightButton, Qt::RightButton, {});
  QApplication::sendEvent(pic, &right);
  const QPointF user = pic->toUser(centre);
  // The survey's X runs along the picture's vertical axis, so the status swaps the pair: at the
  // centre user is about (25, 50) and the text about x:50 y:25.
  EXPECT_EQ(status.last(), QStringLiteral("x:%1 y:%2").arg(float(user.y())).arg(float(user.x())));
  EXPECT_NEAR(user.x(), 25, 0.5);
  EXPECT_NEAR(user.y(), 50, 1);
  QMouseEvent move(QEvent::MouseMove, centre, pic->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(pic, &move);
  EXPECT_EQ(status.last(), "図形読み取り中です");
  status.clear();
  // No button changed but the left one is held, which makes this a drag. Neither it nor the left
  // press may write a status text.
  QMouseEvent drag(QEvent::MouseMove, centre, pic->mapToGlobal(centre), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(pic, &drag);
  QMouseEvent left(QEvent::MouseButtonPress, centre, pic->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(pic, &left);
  EXPECT_TRUE(status.isEmpty());

  calls.clear();
  QTest::keyRelease(pic, Qt::Key_F4, Qt::ShiftModifier);
  // The hook gets the Windows virtual key code, 115 for F4, and 1 for Shift, not Qt's own values.
  EXPECT_EQ(calls.first(), "key 115 1");
}

TEST_F(MonitorWindow, ShowsTheStrokesOfTheCurrentStationAndItem) {
  setStrokes(Ros(), 2, 1, 1, {{{"0", "0"}, {"0", "10"}, {"10", "10"}, {"10", "0"}}});
  identityMap(2);
  Digi().DigiSokNo = 2;
  Digi().DigiKouRow = 1;
  frmMonitor& w = MonitorWin();
  w.showWindow();
  QApplication::processEvents();
  const QImage image = w.picMon->image();
  // White pixels are counted over the whole image, since the outline's place depends on the window
  // size.
  int white = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) white += image.pixel(x, y) == 0xffffffff;
  // The square's outline, closed, spans the picture less the margins.
  EXPECT_GT(white, image.width());
  EXPECT_EQ(image.pixel(0, 0), 0xff000000u);
  // Another station without strokes leaves the picture black.
  Digi().DigiSokNo = 1;
  w.Form_Resize();
  EXPECT_EQ(w.picMon->image().pixel(image.width() / 2, image.height() / 2), 0xff000000u);
}
