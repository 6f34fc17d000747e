// The window manager's close of the main window (its close box) while the program waits for the
// print system's answer, in the program wired as main() wires it: the print server stalls while
// the start asks about the printer's papers, or while 印刷 asks about the printers.
#include "QueuePrint.h"
#include "route/common/Ini.h"
#include "support/WindowSystem.h"

#include <QElapsedTimer>
#include <QWindow>

namespace {

class CloseDuringTheWait : public QueuePrint {
protected:
  CloseDuringTheWait() { startNow = false; }

  // The window manager closes the main window once ms have passed: before the wait window shows,
  // when the close waits with the user's input, or after it showed.
  void closeAfter(int ms) {
    QTimer::singleShot(ms, [this] {
      ASSERT_TRUE(w && w->windowHandle()) << "no window to close";
      CloseAsTheWindowManager(w->windowHandle());
    });
  }
  // The program ended as a close ends it: its windows gone, its settings written.
  void expectEnded() {
    QCoreApplication::processEvents(); // the close given back once the question was given up
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(GetIni(ini(), "MainWin", "Width", "").toInt() > 0) << "no settings written";
  }
  static QString ini() { return testWinDir() + "/QXWINMOK.INI"; }
};

} // namespace

// The start asks the print system about the printer's papers while the server stalls; the main
// window is closed half a second into the wait or later. The start gives the question up at once
// and the program ends, writing its settings, as every other close ends it.
TEST_F(CloseDuringTheWait, TheStartGivesItsQuestionUpAndTheProgramEnds) {
  for (const int ms : {100, 800}) {
    SCOPED_TRACE(QString("closed %1 ms into the wait").arg(ms).toStdString());
    QFile::remove(ini());
    server->stall();
    const ResumeLater resume(*server, std::chrono::seconds(10)); // else the start waits on
    closeAfter(ms);
    QElapsedTimer took;
    took.start();
    start(dat + "r.MOK");
    EXPECT_LT(took.elapsed(), 8000) << "the start waited for the server";
    expectEnded();
    server->resume();
  }
}

// 印刷 asks the print system about its printers while the server stalls; the main window is closed
// once the wait window shows. The print is given up, nothing is sent, and the program ends, asking
// about the route's changes as a close asks.
TEST_F(CloseDuringTheWait, APrintGivesItsQuestionUpAndTheProgramEnds) {
  start(dat + "r.MOK");
  Prog().RosChanged = -1;
  dialogs.defaultAnswer = MsgAnswer::No;
  frmPrintOut* d = PrintCommandOn(*w, sheet);
  ASSERT_TRUE(d);
  server->stall();
  const ResumeLater resume(*server, std::chrono::seconds(3));
  closeAfter(800);
  d->cmdOkCancel_Click(0);
  expectEnded();
  const QStringList asked = messageTexts();
  ASSERT_EQ(asked.size(), 1) << asked.join('|').toStdString();
  EXPECT_TRUE(asked[0].endsWith("は変更されています。保存しますか？")) << asked[0].toStdString();
  server->resume();
  EXPECT_TRUE(server->jobsEnded());
  EXPECT_TRUE(server->jobFiles().isEmpty()) << server->jobFiles().join(' ').toStdString();
}
