// Questions to the print system, each on a thread of its own: they are asked one at a time, and
// a question kept waiting for its turn holds the window no more than one kept waiting by the
// server. A copy of the program made by fork while a question is asked asks its own at once. A
// question that runs out of memory is told so at once.
#include "output/ui/PrintSystemAsk.h"

#include "support/AddressSpaceLimit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <gtest/gtest.h>

namespace {

// What the questions of a test share with them: how many are being asked now and at most, and a
// gate that keeps the first one asked, as a stalled server would, until it is let go.
struct Questions {
  std::atomic<int> now{0}, most{0};
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;

  void asked(bool held) {
    most = std::max(most.load(), ++now);
    if (held) {
      std::unique_lock lock(mutex);
      opened.wait(lock, [this] { return open; });
    } else {
      QThread::msleep(50); // long enough for another to begin meanwhile
    }
    --now;
  }
  void letGo() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  // Waits, answering, until the count of questions being asked is n; false after 10 s.
  bool reach(int n) const {
    QElapsedTimer waited;
    waited.start();
    while (now != n && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return now == n;
  }
};

// The wait window, while it shows.
QProgressDialog* waitShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* wait = qobject_cast<QProgressDialog*>(top);
        wait && wait->isVisible() && wait->labelText().contains("応答を待っています"))
      return wait;
  return nullptr;
}

} // namespace

// A question in the background held by the server: a question asked meanwhile waits for its turn
// with the wait window, whose ｷｬﾝｾﾙ ends the wait at once. Once the first is let go, the questions
// that follow are answered, and no two were ever asked at once.
TEST(PrintSystemAsk, QuestionsAreAskedOneAtATime) {
  const auto questions = std::make_shared<Questions>();
  QObject context;
  bool first = false;
  AskPrintSystemLater(&context, [questions] { questions->asked(true); }, [&first] { first = true; });
  ASSERT_TRUE(questions->reach(1));

  QElapsedTimer sinceCancel;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (QProgressDialog* wait = waitShown(); wait && !sinceCancel.isValid()) {
      sinceCancel.start();
      wait->cancel();
    }
  });
  cancel.start(20);
  EXPECT_EQ(AskPrintSystem([questions] {
              questions->asked(false);
              return PrintSystemAnswer::Answered;
            }),
            PrintSystemAnswer::Cancelled);
  cancel.stop();
  ASSERT_TRUE(sinceCancel.isValid());
  EXPECT_LT(sinceCancel.elapsed(), 1000);

  questions->letGo();
  for (int i = 0; i < 3; ++i) {
    AskPrintSystemLater(&context, [questions] { questions->asked(false); }, [] {});
    EXPECT_EQ(AskPrintSystem([questions] {
                questions->asked(false);
                return PrintSystemAnswer::Answered;
              }),
              PrintSystemAnswer::Answered);
  }
  EXPECT_TRUE(questions->reach(0));
  QElapsedTimer waited;
  waited.start();
  while (!first && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(first);
  EXPECT_EQ(questions->most, 1);
}

// A copy of the program made by fork while a question is being asked (the question's thread is
// not copied) asks its own questions at once.
TEST(PrintSystemAsk, ACopyMadeByForkWhileAQuestionIsAskedAsksAtOnce) {
  const auto questions = std::make_shared<Questions>();
  QObject context;
  AskPrintSystemLater(&context, [questions] { questions->asked(true); }, [] {});
  ASSERT_TRUE(questions->reach(1));
  const std::string ended = InChild([] {
    QElapsedTimer took;
    took.start();
    const PrintSystemAnswer asked = AskPrintSystem([] { return PrintSystemAnswer::Answered; });
    return asked == PrintSystemAnswer::Answered && took.elapsed() < 10000 ? 0 : 1;
  });
  questions->letGo();
  EXPECT_EQ(ended, "exit 0");
  EXPECT_TRUE(questions->reach(0));
}

// A question whose thread runs out of memory (std::bad_alloc) is told at once as memory that ran
// short, not as a print system that does not answer once the time limit passed; the next question
// is answered.
TEST(PrintSystemAsk, AQuestionShortOfMemoryIsToldSoAtOnce) {
  QElapsedTimer took;
  took.start();
  EXPECT_EQ(AskPrintSystem([]() -> PrintSystemAnswer { throw std::bad_alloc(); }), PrintSystemAnswer::OutOfMemory);
  EXPECT_LT(took.elapsed(), 5000);
  EXPECT_EQ(AskPrintSystem([] { return PrintSystemAnswer::Answered; }), PrintSystemAnswer::Answered);
}
