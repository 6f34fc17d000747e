// The keys while a command that ends by itself runs, in the program wired as main() wires it:
// another program holds the route, so that 上書き保存 and 開く wait for it, and the user goes to
// another program's window meanwhile, or stays.
#include "WiredProgram.h"
#include "support/WindowSystem.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class KeysElsewhere : public WiredProgram {};

// Another program that holds the route (its lock) until released.
class RouteHeld {
public:
  explicit RouteHeld(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~RouteHeld() { release(); }
  RouteHeld(const RouteHeld&) = delete;
  RouteHeld& operator=(const RouteHeld&) = delete;
  bool held() const { return held_; }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_;
  bool held_ = false;
};

} // namespace

// The keys are in a cell of the area window; 上書き保存 (Ctrl+S) or 開く of the route waits while
// another program holds it. Where the user went to another program's window meanwhile, the
// command ends and leaves the keys there: none of the program's windows is activated, and once he
// comes back to the main window, what he types goes into the cell he left. Where he stayed, it
// goes there at once.
TEST_F(KeysElsewhere, ACommandThatEndsWhileTheUserIsInAnotherProgramLeavesTheKeysThere) {
  const QString route = sampleRoute("r.MOK");
  const struct {
    const char* command;
    std::function<void()> run;
  } commands[] = {
      {"上書き保存", [] {
         Prog().RosChanged = -1;
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
         EXPECT_EQ(Prog().RosChanged, 0) << "not saved";
       }},
      {"開く", [this] {
         dialogs.paths.push_back(dat + "r.MOK");
         w->entry("mnuFile_Open")->trigger();
         EXPECT_EQ(Prog().RosFileName, dat + "r.MOK");
       }},
  };
  for (const auto& c : commands) {
    for (const bool away : {true, false}) {
      SCOPED_TRACE(std::string(c.command) + (away ? ", the user in another program" : ", the user stays"));
      frmMencho* m = startInTheAreaWindow(route);
      ASSERT_TRUE(m);
      RouteHeld other(route);
      ASSERT_TRUE(other.held());
      // The command waits for the route; the user goes elsewhere (or not), then the other
      // program lets the route go.
      QTimer::singleShot(200, [away] {
        if (away) KeysToAnotherProgram();
      });
      QTimer::singleShot(400, [&other] { other.release(); });
      c.run();
      QCoreApplication::processEvents(); // what the windows do before the user's next key
      ASSERT_TRUE(w->isEnabled());
      if (away) {
        EXPECT_EQ(QGuiApplication::focusWindow(), nullptr)
            << "the program took the keys: " << QGuiApplication::focusWindow()->title().toStdString();
        KeysBackTo(w->windowHandle());
      }
      m = MenchoLoaded();
      ASSERT_EQ(QApplication::focusWidget(), m->ss);
      for (const QChar ch : QStringLiteral("2.25")) QTest::keyClicks(QApplication::focusWidget(), ch);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(m->ss->text(1, 1).toDouble(), 2.25) << m->ss->text(1, 1).toStdString();
    }
  }
}
