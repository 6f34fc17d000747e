#pragma once
// The title window shown while the program starts: after two seconds it starts the main
// window, hands it the focus and closes itself.
#include "shell/CommandLine.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class mfmMain;

class frmTitle : public QWidget {
  Q_OBJECT
public:
  frmTitle(mfmMain* main, const StartArgs& args);
  ~frmTitle() override;

  QLabel* Label1;
  QLabel* Label4;
  std::array<QLabel*, 2> Label2;
  QLabel* ImgTitle;

  // The hand-over to the main window; ends the program when another instance runs.
  void Form_Activate();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void dropHooks();

  QPointer<mfmMain> main_;
  StartArgs args_;
  bool activated_ = false;
};
