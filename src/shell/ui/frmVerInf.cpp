/*
 * Shows the about box and turns clicks on its icon, made with a modifier key, into opening a file
 * or folder. The icon is a plain label with no click signal, so eventFilter catches the press and
 * hands its button and modifiers to imgIcon_MouseDown.
 */
#include "shell/ui/frmVerInf.h"

#include "route/RosData.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace {

QFrame* line(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

} // namespace

frmVerInf::frmVerInf(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  // The owner's icon comes first, the application's when there is no owner, and a standard one
  // when the choice is null, so that the label below has a picture.
  QIcon icon = owner ? owner->windowIcon() : QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  setWindowIcon(icon);

  imgIcon = new QLabel(this);
  imgIcon->setPixmap(icon.pixmap(32, 32));
  imgIcon->installEventFilter(this);
  const char* texts[] = {"QX-MOK", "Version  ", "", "for Linux", "土量計算システム"};
  for (int i = 0; i < 5; ++i) lblVerinf[std::size_t(i)] = new QLabel(QString::fromUtf8(texts[i]), this);
  QFont big = lblVerinf[0]->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  lblVerinf[0]->setFont(big);
  cmdOk = new QPushButton(QStringLiteral("OK"), this);
  cmdOk->setDefault(true);
  connect(cmdOk, &QPushButton::clicked, this, &frmVerInf::cmdOk_Click);

  auto* grid = new QGridLayout(this);
  grid->addWidget(imgIcon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(lblVerinf[0], 0, 1);
  grid->addWidget(lblVerinf[4], 1, 1);
  grid->addWidget(line(this), 2, 0, 1, 2);
  grid->addWidget(lblVerinf[1], 3, 1);
  grid->addWidget(lblVerinf[3], 4, 1);
  grid->addWidget(line(this), 5, 0, 1, 2);
  grid->addWidget(cmdOk, 6, 1, Qt::AlignRight);
  // This label is in no layout; left visible, it would sit in the dialog's top left corner.
  lblVerinf[2]->hide();

  // Form_Load: the version, then the place over the main window.
  lblVerinf[1]->setText(lblVerinf[1]->text() + QStringLiteral("2.08c"));
  // Sized after the version text is complete, and centred after that, since the place depends on
  // the final size.
  adjustSize();
  CenterOnOwner(this, owner);
}

void frmVerInf::cmdOk_Click() { accept(); }

void frmVerInf::imgIcon_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  if (button != Qt::LeftButton) return;
  // Failures are passed over: the box stays open either way.
  shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  // The mask above drops other modifiers, such as the keypad's, and the comparison asks for
  // exactly one key: Alt and Shift together open nothing.
  if (shift == Qt::AltModifier)
    OpenWithDesktop(Prog().IniFile);
  else if (shift == Qt::ShiftModifier)
    OpenWithDesktop(AddBackslash(Prog().Datdir));
}

bool frmVerInf::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgIcon && event->type() == QEvent::MouseButtonPress) {
    const auto* e = static_cast<QMouseEvent*>(event);
    imgIcon_MouseDown(e->button(), e->modifiers());
  }
  return QDialog::eventFilter(watched, event);
}
