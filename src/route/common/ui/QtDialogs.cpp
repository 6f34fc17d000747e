/*
 * Answers the program's requests for messages, file names and opened documents with Qt.
 * InstallQtDialogs registers one object for all three roles. A message request becomes a row of
 * buttons, and the clicked button is turned back into an answer; a file request has its filter
 * translated for Qt, and the entry the user selected is traced back to its pattern. Both hold a
 * NormalPointer while their dialog runs.
 */
#include "route/common/ui/QtDialogs.h"

#include "route/common/ui/NormalPointer.h"
#include "route/common/ui/WinPlace.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon) {
  switch (icon) {
  case MsgIcon::None: break;
  case MsgIcon::Critical: return QMessageBox::Critical;
  case MsgIcon::Exclamation: return QMessageBox::Warning;
  case MsgIcon::Information: return QMessageBox::Information;
  case MsgIcon::Question: return QMessageBox::Question;
  }
  // None ends up here, as would a value outside the enumeration.
  return QMessageBox::NoIcon;
}

struct ButtonOf {
  MsgAnswer answer;
  QMessageBox::StandardButton standard;
  const char* text;
};

// The standard button is the key by which show finds the answer again, so no two entries may share
// one. The text replaces Qt's own label, and its "&" marks the shortcut letter.
constexpr ButtonOf kButtons[] = {
    {MsgAnswer::Ok, QMessageBox::Ok, "OK"},
    {MsgAnswer::Cancel, QMessageBox::Cancel, "キャンセル"},
    {MsgAnswer::Yes, QMessageBox::Yes, "はい(&Y)"},
    {MsgAnswer::No, QMessageBox::No, "いいえ(&N)"},
    {MsgAnswer::Retry, QMessageBox::Retry, "再試行(&R)"},
};

const ButtonOf& buttonOf(MsgAnswer answer) {
  for (const ButtonOf& b : kButtons)
    if (b.answer == answer) return b;
  // An answer without an entry gets the OK button.
  return kButtons[0];
}

} // namespace

MsgAnswer QtDialogs::show(const MsgRequest& request) {
  QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, DialogOwner());
  const QList<MsgAnswer> answers = MsgButtonAnswers(request.buttons);
  for (MsgAnswer answer : answers) {
    const ButtonOf& b = buttonOf(answer);
    box.addButton(b.standard)->setText(QString::fromUtf8(b.text));
  }
  box.setDefaultButton(buttonOf(DefaultAnswer(request)).standard);
  // In the topmost band, so that no window there (the quick menu) hides its buttons.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Ctrl+C copies the caption and the text, so that a message can be passed on as it reads.
  QObject::connect(new QShortcut(QKeySequence::Copy, &box), &QShortcut::activated, &box, [&box] {
    QGuiApplication::clipboard()->setText(box.windowTitle() + u'\n' + box.text());
  });
  NormalPointer normal;
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (MsgAnswer answer : answers)
    if (buttonOf(answer).standard == clicked) return answer;
  // Reached when the box closed without one of the offered buttons. The list of answers must not
  // be empty, since back() needs an element.
  return answers.contains(MsgAnswer::Cancel) ? MsgAnswer::Cancel : answers.back();
}

std::optional<QString> QtDialogs::choose(const FileRequest& request) {
  const QString start = request.fileName.isEmpty()
                            ? request.initDir
                            : QDir(request.initDir).filePath(request.fileName);
  const QString filter = QtFileFilter(request.filter);
  QString path;
  NormalPointer normal;
  if (request.kind == FileRequest::Save) {
    // The overwrite question comes after the extension is added (FileSaveDialog).
    QString selected;
    path = QFileDialog::getSaveFileName(DialogOwner(), request.title, start, filter, &selected,
                                        QFileDialog::DontConfirmOverwrite);
    // A name typed without an extension takes that of the filter shown, not the first one.
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    // Entry n of the Qt filter was built from parts 2n and 2n + 1. With "Text|*.txt|All|*.*" and
    // the second entry selected, shown is 1 and the pair passed on is "All|*.*".
    const qsizetype shown = filter.split(QStringLiteral(";;")).indexOf(selected);
    if (shown >= 0 && 2 * shown + 1 < parts.size())
      path = WithDefaultExt(path, parts[2 * shown] + QLatin1Char('|') + parts[2 * shown + 1]);
  } else {
    path = QFileDialog::getOpenFileName(DialogOwner(), request.title, start, filter);
  }
  // Qt reports a cancelled dialog as an empty path.
  if (path.isEmpty()) return std::nullopt;
  return path;
}

bool QtDialogs::open(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void InstallQtDialogs() {
  // Static, because the object's address is handed out and has to stay valid after this function
  // returns.
  static QtDialogs dialogs;
  setMsgBoxes(&dialogs);
  setFileDialogs(&dialogs);
  setDesktop(&dialogs);
}

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // A last description without a pattern is left out.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      // "*.txt;*.Csv" becomes "*.txt *.TXT *.Csv *.CSV *.csv"; a spelling already in the list is
      // not added twice.
      for (const QString& v : {p.trimmed(), p.trimmed().toUpper(), p.trimmed().toLower()})
        if (!patterns.contains(v)) patterns << v;
    }
    entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}
