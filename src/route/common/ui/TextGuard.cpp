#include "route/common/ui/TextGuard.h"

#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QValidator>
#include <algorithm>

namespace {

// What a box of one line takes of a text: the line breaks that end it dropped (a copied
// spreadsheet cell ends with one), every other control character a blank.
QString oneLine(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == u'\r' || text[end - 1] == u'\n')) --end;
  return BlankControlChars(text.first(end));
}

void tell(QWidget* box, const QString& unmappable) {
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), Cp932Refusal(unmappable), box);
}

class TextValidator : public QValidator {
public:
  explicit TextValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int& pos) const override {
    if (HasControlChars(input)) {
      // The cursor stays behind the same characters: those before it as they are kept (a
      // letter after them keeps the line breaks they end with from being dropped).
      const qsizetype before = oneLine(input.left(pos) + u'x').size() - 1;
      input = oneLine(input);
      pos = int(std::min(before, input.size()));
    }
    const QString bad = Cp932Unmappable(input);
    if (bad.isEmpty()) return Acceptable;
    tell(edit_, bad);
    return Invalid;
  }

private:
  QLineEdit* edit_;
};

} // namespace

void GuardText(QLineEdit* edit) { edit->setValidator(new TextValidator(edit)); }

void GuardText(QPlainTextEdit* edit) {
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
    const QString raw = edit->toPlainText();
    const QString text = BlankControlChars(raw, u"\n");
    const QString bad = Cp932Unmappable(text);
    if (bad.isEmpty() && text == raw) return;
    // Takes the characters out again and keeps the cursor where it was.
    QTextCursor cursor = edit->textCursor();
    int position = cursor.position();
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QStringView c = QStringView(text).mid(i, n);
      if (bad.contains(c)) {
        if (i < cursor.position()) position -= int(n);
      } else {
        kept += c;
      }
      i += n - 1;
    }
    const QSignalBlocker blocker(edit);
    edit->setPlainText(kept);
    cursor = edit->textCursor();
    cursor.setPosition(std::clamp(position, 0, int(kept.size())));
    edit->setTextCursor(cursor);
    if (!bad.isEmpty()) tell(edit, bad);
  });
}

void GuardTextIn(QWidget* window) {
  for (QLineEdit* edit : window->findChildren<QLineEdit*>())
    if (!edit->validator()) GuardText(edit);
  for (QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>()) GuardText(edit);
}
