/*
 * Runs one small modal dialog for both inserting and deleting stations. The constructor builds
 * widgets that are mostly without wording, and ShowSokId words and fills them for its mode on each
 * call, then blocks until the dialog closes. The button handler leaves the outcome in ok_, which
 * ShowSokId turns into its result. linecnt() and selopt() read the widgets directly, so the caller
 * asks them while the dialog object still exists.
 */
#include "entry/ui/frmSokID.h"

#include "entry/TypedNumber.h"
#include "route/RosValue.h"
#include "route/common/ui/WinPlace.h"
#include "route/common/ui/TextGuard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmSokID::frmSokID(QWidget* owner)
    : QDialog(owner), frasokID(new QGroupBox(this)), lblsokidmode(new QLabel(QStringLiteral("測点を追加する(&L)"), this)),
      txtSokId(new QLineEdit(this)) {
  auto* options = new QVBoxLayout(frasokID);
  for (int i = 0; i < 2; ++i) {
    optsokIDmode[i] = new QRadioButton(frasokID);
    options->addWidget(optsokIDmode[i]);
  }
  // The buddy lets Alt+L, the mnemonic in the label, move the focus to the count field.
  lblsokidmode->setBuddy(txtSokId);
  auto* count = new QHBoxLayout;
  count->addWidget(lblsokidmode);
  count->addWidget(txtSokId);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const char16_t* captions[] = {u"OK", u"ｷｬﾝｾﾙ"};
  for (int i = 0; i < 2; ++i) {
    cmdOkCancel[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
    buttons->addWidget(cmdOkCancel[i]);
    connect(cmdOkCancel[i], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  cmdOkCancel[0]->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frasokID);
  layout->addLayout(count);
  layout->addLayout(buttons);
  GuardTextIn(this);
}

bool frmSokID::ShowSokId(Integer mode, Integer fstopt, Long fstlinecnt) {
  const bool insert = mode == 1;
  setWindowTitle(insert ? QStringLiteral("測点の挿入") : QStringLiteral("測点の削除"));
  frasokID->setTitle(insert ? QStringLiteral("挿入位置") : QStringLiteral("削除の方法"));
  optsokIDmode[0]->setText(insert ? QStringLiteral("選択された測点の上に(&U)") : QStringLiteral("測点の行を削除する(&D)"));
  optsokIDmode[1]->setText(insert ? QStringLiteral("選択された測点の下に(&D)") : QStringLiteral("測点の行を空白にする(&C)"));
  lblsokidmode->setText(insert ? QStringLiteral("測点を追加する(&L)") : QStringLiteral("測点を削除する(&L)"));
  // Any fstopt but 2 selects the first variant, so one button is checked and selopt() has an
  // answer.
  optsokIDmode[fstopt == 2 ? 1 : 0]->setChecked(true);
  txtSokId->setText(QString::number(fstlinecnt));
  // Closing with Escape does not pass through cmdOkCancel_Click, so the result must start as
  // cancelled.
  ok_ = 0;
  adjustSize();
  CenterOnOwner(this, parentWidget() ? parentWidget()->window() : nullptr);
  exec();
  return ok_ == -1;
}

Long frmSokID::linecnt() const { return ToWhole<Long>(TypedNumber(txtSokId->text()).value_or(0)); }

Integer frmSokID::selopt() const { return optsokIDmode[0]->isChecked() ? 1 : 2; }

void frmSokID::cmdOkCancel_Click(int index) {
  if (index == 0) {
    // Only the form is tested: 0 passes here, and askLines ends the command for counts below 1.
    if (txtSokId->text().isEmpty() || !TypedNumber(txtSokId->text())) {
      txtSokId->setFocus();
      return;
    }
    ok_ = -1;
    accept();
    return;
  }
  ok_ = 0;
  reject();
}
