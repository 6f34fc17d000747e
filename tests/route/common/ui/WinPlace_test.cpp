#include "route/common/ui/WinPlace.h"
#include "support/WindowSystem.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <gtest/gtest.h>

namespace {
QRect screenRect() { return QGuiApplication::primaryScreen()->geometry(); }
} // namespace

TEST(WinPlace, CenterOnScreenNeverLeavesTheTopLeftCorner) {
  const QRect s = screenRect();
  QWidget small, large;
  small.resize(200, 100);
  large.resize(s.width() + 100, s.height() + 50);
  CenterOnScreen(&small);
  CenterOnScreen(&large);
  EXPECT_EQ(small.pos(), QPoint(s.left() + (s.width() - 200) / 2, s.top() + (s.height() - 100) / 2));
  EXPECT_EQ(large.pos(), s.topLeft());
}

TEST(WinPlace, CenterOnOwnerKeepsTheWindowOnTheScreen) {
  const QRect s = screenRect();
  struct Case { QRect owner; QSize size; QPoint pos; } cases[] = {
      {{100, 50, 400, 300}, {200, 100}, {200, 150}},
      {{s.width() - 100, s.height() - 100, 400, 300}, {200, 100}, {s.width() - 200, s.height() - 100}},
      {{-300, -300, 200, 200}, {100, 100}, {0, 0}},
      {{0, 0, 200, 200}, {100, s.height() + 40}, {50, -40}}, // taller than the screen
  };
  for (const Case& c : cases) {
    QWidget owner, window;
    owner.setGeometry(c.owner);
    window.resize(c.size);
    CenterOnOwner(&window, &owner);
    EXPECT_EQ(window.pos(), c.pos + s.topLeft()) << c.owner.x() << "," << c.owner.y();
  }
  QWidget alone;
  alone.resize(200, 100);
  CenterOnOwner(&alone, nullptr);
  EXPECT_EQ(alone.pos(), QPoint(s.left() + (s.width() - 200) / 2, s.top() + (s.height() - 100) / 2));
}

// A dialog centred before it is shown has no size yet: it is centred by the size its layout
// gives it as it shows, unless it was moved in between.
TEST(WinPlace, AWindowCentredBeforeItShowsIsCentredByItsRealSize) {
  const QRect s = screenRect();
  const auto dialog = [] {
    auto* d = new QDialog;
    auto* layout = new QVBoxLayout(d);
    auto* body = new QWidget;
    body->setMinimumSize(300, 200);
    layout->addWidget(body);
    return std::unique_ptr<QDialog>(d);
  };
  const auto centre = [](const QWidget& w) { return w.frameGeometry().center(); };
  const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };

  auto centred = dialog();
  CenterOnScreen(centred.get());
  centred->show();
  EXPECT_PRED2(near, centre(*centred), s.center());

  QWidget owner;
  owner.setGeometry(s.left() + 40, s.top() + 30, 500, 400);
  auto over = dialog();
  CenterOnOwner(over.get(), &owner);
  over->show();
  EXPECT_PRED2(near, centre(*over), owner.frameGeometry().center());

  auto moved = dialog();
  CenterOnScreen(moved.get());
  moved->move(s.left() + 10, s.top() + 20);
  moved->show();
  EXPECT_EQ(moved->pos(), QPoint(s.left() + 10, s.top() + 20));
}

TEST(WinPlace, TopmostKeepsTheWindowWhereItIs) {
  QWidget window;
  window.setGeometry(120, 80, 300, 200);
  window.show();
  const QRect placed = window.frameGeometry();
  SetTopmost(&window);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(window.frameGeometry(), placed);

  SetNotTopmost(&window);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(window.frameGeometry(), placed);
}

TEST(WinPlace, TopmostShowsAHiddenWindow) {
  QWidget fresh, hidden;
  SetTopmost(&fresh);
  EXPECT_TRUE(fresh.isVisible());
  EXPECT_TRUE(fresh.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(fresh.testAttribute(Qt::WA_ShowWithoutActivating));

  hidden.show();
  hidden.hide();
  SetNotTopmost(&hidden);
  EXPECT_TRUE(hidden.isVisible());
}

TEST(WinPlace, ADialogBelongsToTheActiveWindowUnlessThatTakesNoInput) {
  QWidget main;
  QWidget tool(&main, Qt::Tool);
  main.show();
  tool.show();
  main.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &main);
  EXPECT_EQ(DialogOwner(), &main);
  // A tool window (the quick menu) hands its dialogs to the window it belongs to.
  tool.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &tool);
  EXPECT_EQ(DialogOwner(), &main);
  // A disabled window would disable its dialogs with it.
  main.setEnabled(false);
  EXPECT_EQ(DialogOwner(), nullptr);
}

// A window modal where the keys are (the print's progress window, shown again to send the job)
// decides each time it shows, not once as it is made: where the user went to another program
// meanwhile, it is not modal (a modal window is activated as it shows); where he is in the program,
// it is modal. That it then shows without the keys is seen under X (scripts/wmkeys.sh): the
// offscreen platform gives the keys to every window it shows.
TEST(WinPlace, AWindowModalWhereTheKeysAreDecidesEachTimeItShows) {
  WatchKeys();
  QWidget main;
  main.show();
  KeysBackTo(main.windowHandle());
  QDialog progress(&main);
  ModalWhereKeysInProgram(&progress);
  EXPECT_TRUE(progress.isModal());
  for (const bool away : {true, false, true}) {
    SCOPED_TRACE(away ? "the user in another program" : "the user in the program");
    if (away)
      KeysToAnotherProgram();
    else
      KeysBackTo(main.windowHandle());
    progress.show();
    EXPECT_EQ(QGuiApplication::modalWindow() == progress.windowHandle(), !away);
    progress.hide();
    // The keys go back to the main window, as a window manager gives them.
    QApplication::processEvents();
    KeysBackTo(main.windowHandle());
  }
}
