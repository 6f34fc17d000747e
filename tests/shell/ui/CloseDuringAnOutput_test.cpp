// A close that reaches the output dialog while one of its outputs runs, in the program wired as
// main() wires it: the window system's close (the × of a title bar, which the window manager
// offers on a disabled window too) of the output dialog or of the main window, arriving while
// the sheet gives the event loop its turn.
#include "PrintCommand.h"
#include "WiredProgram.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

class CloseDuringAnOutput : public WiredProgram {
protected:
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
  }

  // ﾃｷｽﾄ出力 of the dialog's sheet into file. With closing, that window is closed by the window
  // system at the first turn of the event loop the output gives; true when that close came while
  // the output ran.
  bool textOut(const QPointer<frmPrintOut>& d, const QString& file, QWidget* closing = nullptr) {
    dialogs.paths = {file};
    bool came = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
      if (!closing || came || !d || d->isEnabled()) return;
      came = true;
      closing->windowHandle()->close();
    });
    during.start(0);
    // A sheet gives the event loop a turn at most every few hundredths of a second: the output
    // starts once that time has passed since the last turn, so that its first turn comes while
    // it runs.
    QTest::qWait(60);
    d->cmdOkCancel[3]->click();
    return came;
  }
};

} // namespace

// The close is refused while the output runs: the output is written whole, the dialog stays
// open and is enabled again. Closed in the dialog itself, it stays open for the next output
// and closes as ever with ｷｬﾝｾﾙ; closed in the main window, the program's end goes on, the
// output dialog left to the end of its output.
TEST_F(CloseDuringAnOutput, TheOutputEndsWholeWithItsDialogOpen) {
  const struct {
    const char* closed;
    bool mainWindow;
  } cases[] = {{"the output dialog", false}, {"the main window", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closed);
    dialogs = ScriptedDialogs{};
    for (const char* name : {"whole.txt", "closed.txt", "next.txt"}) QFile::remove(dat + name);
    start(stationsRoute(1000));
    QPointer<frmPrintOut> d = PrintCommandOn(*w, "ﾃﾞｰﾀﾘｽﾄ");
    ASSERT_TRUE(d);
    d->SSTab1->setCurrentIndex(3);
    textOut(d, dat + "whole.txt");
    ASSERT_FALSE(contents(dat + "whole.txt").isEmpty());
    dialogs.defaultAnswer = MsgAnswer::No; // the main window's end leaves the route as it is on disk
    const QByteArray route = contents(dat + "r.MOK");
    QFile::remove(testWinDir() + "/QXWINMOK.INI");

    ASSERT_TRUE(textOut(d, dat + "closed.txt", c.mainWindow ? static_cast<QWidget*>(w.get()) : d.data()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(contents(dat + "closed.txt"), contents(dat + "whole.txt"));
    if (c.mainWindow) {
      EXPECT_FALSE(w->isVisible());
      EXPECT_TRUE(QFile::exists(testWinDir() + "/QXWINMOK.INI")); // the end stored the settings
      EXPECT_EQ(contents(dat + "r.MOK"), route);
    } else {
      EXPECT_FALSE(w->isEnabled());
      textOut(d, dat + "next.txt");
      EXPECT_EQ(contents(dat + "next.txt"), contents(dat + "whole.txt"));
      d->cmdOkCancel[1]->click();
      QCoreApplication::processEvents();
      EXPECT_FALSE(d);
      EXPECT_TRUE(w->isEnabled());
    }
  }
}
