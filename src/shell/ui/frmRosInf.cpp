/*
 * Builds the route information dialog, fills it from the current route's record and writes the
 * fields back on OK. InfOpen creates the dialog, calls fill and runs it modally. Edits live in the
 * widgets alone until cmdOkCancel_Click accepts them, so cancelling or a refused remark leaves the
 * record as it was. The event filter moves the default button as the focus enters and leaves the
 * remarks.
 */
#include "shell/ui/frmRosInf.h"

#include "route/RosData.h"
#include "route/RosFileRead.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/ui/WinPlace.h"
#include "shell/RosInfo.h"
#include "route/common/ui/TextGuard.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The three labels of a date with their units "年", "月", "日".
QHBoxLayout* dateRow(QWidget* parent, QLabel** labels) {
  // The caller must give room for three pointers: the constructor passes dates and dates + 3, so
  // that one array of six takes both rows. The row has no parent here; addLayout in the
  // constructor takes it over.
  auto* row = new QHBoxLayout;
  const char* units[] = {"年", "月", "日"};
  for (int i = 0; i < 3; ++i) {
    labels[i] = new QLabel(parent);
    labels[i]->setFrameShape(QFrame::Panel);
    labels[i]->setFrameShadow(QFrame::Sunken);
    labels[i]->setMinimumWidth(i == 0 ? 48 : 28);
    labels[i]->setAlignment(Qt::AlignCenter);
    row->addWidget(labels[i]);
    row->addWidget(new QLabel(QString::fromUtf8(units[i]), parent)); // lblDateC
  }
  row->addStretch();
  return row;
}

void showDate(QLabel* const* labels, const QString& yyyymmdd) {
  const std::array<QString, 3> parts = SplitDate(yyyymmdd);
  for (int i = 0; i < 3; ++i) labels[i]->setText(parts[std::size_t(i)]);
}

} // namespace

frmRosInf::frmRosInf(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("路線ﾌｧｲﾙの情報"));
  stbRosInf = new QTabWidget(this);

  auto* info = new QWidget;
  auto* form = new QGridLayout(info);
  const char* names[] = {"路線名", "会社名", "作成者"};
  for (int i = 0; i < 3; ++i) {
    txtRosInf[std::size_t(i)] = new QLineEdit(info);
    form->addWidget(new QLabel(QString::fromUtf8(names[i]), info), i, 0); // lblRosInf
    form->addWidget(txtRosInf[std::size_t(i)], i, 1);
  }
  txtRosInfMemo = new QPlainTextEdit(info);
  // Lets eventFilter see the focus come and go, which decides whether Enter presses OK.
  txtRosInfMemo->installEventFilter(this);
  form->addWidget(new QLabel(QStringLiteral("備考"), info), 3, 0, Qt::AlignTop);
  form->addWidget(txtRosInfMemo, 3, 1);
  QLabel* dates[6];
  form->addWidget(new QLabel(QStringLiteral("作成日"), info), 4, 0);
  form->addLayout(dateRow(info, dates), 4, 1);
  form->addWidget(new QLabel(QStringLiteral("更新日"), info), 5, 0);
  form->addLayout(dateRow(info, dates + 3), 5, 1);
  for (int i = 0; i < 6; ++i) lblDate[std::size_t(i)] = dates[i];
  stbRosInf->addTab(info, QStringLiteral("路線情報"));

  auto* file = new QWidget;
  auto* fileForm = new QGridLayout(file);
  lblFileName = new QLabel(file);
  lblFileName->setFrameShape(QFrame::Panel);
  lblFileName->setFrameShadow(QFrame::Sunken);
  fileForm->addWidget(new QLabel(QStringLiteral("ﾌｧｲﾙ名"), file), 0, 0);
  fileForm->addWidget(lblFileName, 0, 1);
  chkBackFile = new QCheckBox(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ作成"), file);
  fileForm->addWidget(chkBackFile, 1, 0, 1, 2);
  fileForm->setRowStretch(2, 1);
  stbRosInf->addTab(file, QStringLiteral("ﾌｧｲﾙ情報"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const char* captions[] = {"OK", "ｷｬﾝｾﾙ"};
  for (int i = 0; i < 2; ++i) {
    cmdOkCancel[std::size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and would then take Enter
    // whenever they have the focus. The default is set by hand instead, in fill and in
    // eventFilter.
    cmdOkCancel[std::size_t(i)]->setAutoDefault(false);
    connect(cmdOkCancel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
    buttons->addWidget(cmdOkCancel[std::size_t(i)]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(stbRosInf);
  layout->addLayout(buttons);
  GuardTextIn(this);
}

void frmRosInf::InfOpen(QWidget* owner, const QString& file) {
  frmRosInf dialog(owner);
  dialog.fill(file);
  dialog.adjustSize();
  CenterOnOwner(&dialog, owner);
  dialog.exec();
}

void frmRosInf::fill(const QString& file) {
  stbRosInf->setCurrentIndex(0);
  const RosInfRec& inf = Ros().RosInf;
  txtRosInf[0]->setText(inf.ROSNAME);
  txtRosInf[1]->setText(inf.COMPANY);
  txtRosInf[2]->setText(inf.MAKER);
  QString memo = inf.MEMO;
  // The record keeps its lines ended by CR LF, the editor by LF. The replacement changes the
  // string in place, so it works on a copy; cmdOkCancel_Click turns the ends back.
  txtRosInfMemo->setPlainText(memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  showDate(lblDate.data(), inf.ORGDATE);
  // For a route with no file yet, the modification date and the file name stay blank as
  // constructed.
  if (!file.isEmpty()) {
    const bool ros = IsRosFile(file);
    // For a file that is not a route file the first tab is closed and the second one shown, with
    // the backup box greyed.
    stbRosInf->setTabEnabled(0, ros);
    chkBackFile->setEnabled(ros);
    stbRosInf->setCurrentIndex(ros ? 0 : 1);
    const QFileInfo info(file);
    // A file that no longer exists passes an empty date on, not the time of an invalid one.
    showDate(lblDate.data() + 3, info.exists() ? info.lastModified().toString(QStringLiteral("yyyyMMdd")) : QString());
    chkBackFile->setChecked(inf.BACKFILE != 0);
    lblFileName->setText(GetFileName(file));
  }
  cmdOkCancel[0]->setDefault(true);
}

void frmRosInf::cmdOkCancel_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  // A remarks line that the route file would read back as a section or a key is refused.
  const QString memo = txtRosInfMemo->toPlainText();
  if (const int bad = BadMemoLine(memo); bad >= 0) {
    MsgBox(QStringList{QStringLiteral("備考の%1行目は路線ファイルに保存できません。").arg(bad + 1),
                       QStringLiteral("「=」を含む行と、「[」で始まり「]」で終わる行は入力できません。")},
           MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
    // The remarks are on the first tab; the user may have pressed OK from the second, where the
    // marked line could not be seen.
    stbRosInf->setCurrentIndex(0);
    // The cursor starts at the beginning of the refused line; moving it to the end with the anchor
    // kept selects the whole line, so typing replaces it.
    QTextCursor cursor(txtRosInfMemo->document()->findBlockByNumber(bad));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    txtRosInfMemo->setTextCursor(cursor);
    txtRosInfMemo->setFocus();
    return;
  }
  RosInfRec& inf = Ros().RosInf;
  inf.ROSNAME = txtRosInf[0]->text();
  inf.COMPANY = txtRosInf[1]->text();
  inf.MAKER = txtRosInf[2]->text();
  // The editor's text has bare LF ends, so "a", LF, "b" is stored as "a", CR LF, "b". The copy is
  // needed because memo is const.
  inf.MEMO = QString(memo).replace(u'\n', QStringLiteral("\r\n"));
  inf.BACKFILE = chkBackFile->isChecked() ? 1 : 0;
  // Set on each accepted OK, without comparing the fields with their former values.
  Prog().RosChanged = -1;
  accept();
}

bool frmRosInf::eventFilter(QObject* watched, QEvent* event) {
  // Enter starts a new line in the remarks: OK is the default button everywhere else.
  if (watched == txtRosInfMemo && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    cmdOkCancel[0]->setDefault(event->type() == QEvent::FocusOut);
  // The filter just watches: the event still goes on to the remarks box, which needs it for its
  // cursor.
  return QDialog::eventFilter(watched, event);
}
