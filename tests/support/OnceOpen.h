#pragma once
// A modal window acted on once it is open. A timer posted before the command that opens it would
// fire in any wait before the window shows (the print system asked on a thread, waited for in an
// event loop of its own, late on a busy machine): the action is lost and the window waits forever.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// act() on the first window W that is the active modal widget while open() runs, in a step of its
// own; a failure when none opened.
template <typename W>
void OnceOpen(const std::function<void(W*)>& act, const std::function<void()>& open) {
  bool seen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!window || seen) return;
    seen = true;
    QTimer::singleShot(0, window, [&act, window] { act(window); });
  });
  watch.start(20);
  open();
  EXPECT_TRUE(seen) << W::staticMetaObject.className() << " did not open";
}
