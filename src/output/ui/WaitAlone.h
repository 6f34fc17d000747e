#pragma once
// The wait window alone takes the user's input while this lives, as a modal window would: what he
// types or clicks in the program's other windows is dropped. A modal window would also make Qt
// drop the window manager's close of another window (the main window's close box); here that
// close is noted instead, said through closed, and carried out once this goes.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

class WaitAlone final : public QObject {
public:
  WaitAlone(QWidget* wait, std::function<void()> closed);
  ~WaitAlone() override;
  WaitAlone(const WaitAlone&) = delete;
  WaitAlone& operator=(const WaitAlone&) = delete;

  // Whether another window was closed meanwhile.
  bool closeNoted() const { return noted_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* wait_;
  std::function<void()> closed_;
  bool noted_ = false;
  QPointer<QWindow> closing_;
};
