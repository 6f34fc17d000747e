/*
 * Shows a label over one button and turns a confirmed click into a flag; nothing here stops the
 * print or closes the window, which stays up until frmPrintOut::runSheet destroys it.
 */
#include "output/ui/frmNwPout.h"

#include "output/PrintRun.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/WinPlace.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmNwPout::frmNwPout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNwPout"));
  setWindowTitle(QStringLiteral("印刷"));
  setModal(false);
  lblNwPout = new QLabel(QStringLiteral("印刷中です"), this);
  lblNwPout->setObjectName(QStringLiteral("lblNwPout"));
  lblNwPout->setAlignment(Qt::AlignCenter);
  cmdExit = new QPushButton(QStringLiteral("中止"), this);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblNwPout);
  layout->addWidget(cmdExit, 0, Qt::AlignCenter);
  connect(cmdExit, &QPushButton::clicked, this, &frmNwPout::cmdExit_Click);
}

void frmNwPout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
}

void frmNwPout::cmdExit_Click() {
  if (MsgBox(QStringLiteral("印刷を中止します"), MsgIcon::Question, MsgButtons::OkCancel, windowTitle()) ==
      MsgAnswer::Ok) {
    // Once confirmed, the button goes dead, so no second click can reach the else branch and
    // withdraw the request.
    cmdExit->setEnabled(false);
    PrintOut().ExitPrintOut = -1;
  } else {
    // Same value runSheet sets before it creates this window: the run goes on.
    PrintOut().ExitPrintOut = 0;
  }
}
