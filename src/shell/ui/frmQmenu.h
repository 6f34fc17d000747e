#pragma once
// The quick menu: a small window of large buttons that stays above the other windows and
// runs the main commands of the main window with one click.
#include "shell/Qmenu.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QPushButton;
class mfmMain;

class frmQmenu : public QWidget {
  Q_OBJECT
public:
  // Loads the window at its stored place and makes it topmost (which shows it).
  explicit frmQmenu(mfmMain* main);

  // The buttons by index; 3 and 7 are not used (nullptr).
  std::array<QPushButton*, kQmenuButtons> Command1{};

  void Command1_Click(int index);
  // The hint of the button's present caption into the main window's status line.
  void Command1_MouseMove(int index);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QPointer<mfmMain> main_;
};

// The one quick menu; nullptr while it is not loaded.
frmQmenu* Qmenu();
// Shows the quick menu (loading it when needed) or hides it.
void QmenuShow(mfmMain* main, bool visible);
// Enabled and topmost, or disabled and out of the topmost band, while a dialog that the
// quick menu must not reach is open; nothing while it is not loaded.
void QmenuSetActive(bool active);
