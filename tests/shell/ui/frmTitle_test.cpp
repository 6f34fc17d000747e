/*
 * Shows the title window in front of a main window and pumps events until the title closes itself.
 * The main window must then be visible, enabled and titled as a new route, with the SokFocus hook
 * called.
 */
#include "shell/ui/frmTitle.h"

#include "../ShellFixture.h"
#include "shell/ui/mfmMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>

class TitleWindow : public ShellFixture {};

TEST_F(TitleWindow, HandsOverToTheMainWindowAfterItsWait) {
  QFile::remove(testWinDir() + "/QXWINMOK.INI");
  bool focused = false;
  Shell().SokFocus = [&focused] { focused = true; };
  mfmMain main(prog);
  frmTitle title(&main, {false, ""});
  EXPECT_EQ(title.Label2[0]->text(), "Version 2.08c");
  EXPECT_EQ(title.width(), 5000 / 15);
  title.show(); // its activation runs the hand-over
  // Bounds the wait at ten seconds, so a hand-over that never comes fails the checks below instead
  // of hanging.
  QDeadlineTimer deadline(10000);
  while (title.isVisible() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(main.isEnabled());
  EXPECT_FALSE(title.isVisible());
  EXPECT_TRUE(focused);
  EXPECT_EQ(main.windowTitle(), "QX-MOK 土量計算システム [ 新規 ]");
  EXPECT_FALSE(Hooks().UnloadTitle); // a later load no longer reaches the closed title
}
