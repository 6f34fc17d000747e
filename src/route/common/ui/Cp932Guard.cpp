/*
 * Keeps unmappable characters out of text boxes in two ways. A line edit gets a validator that
 * rejects the whole edit before it takes effect, while a plain text box is cleaned after each
 * change. Both show the same tip below the box.
 */
#include "route/common/ui/Cp932Guard.h"

#include "route/common/Cp932.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QValidator>

namespace {

void tell(QWidget* box, const QString& unmappable) {
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), Cp932Refusal(unmappable), box);
}

class Cp932Validator : public QValidator {
public:
  explicit Cp932Validator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int&) const override {
    const QString bad = Cp932Unmappable(input);
    if (bad.isEmpty()) return Acceptable;
    tell(edit_, bad);
    return Invalid;
  }

private:
  QLineEdit* edit_;
};

} // namespace

// The edit is the validator's parent and deletes it; setValidator alone takes no ownership.
void RefuseUnmappable(QLineEdit* edit) { edit->setValidator(new Cp932Validator(edit)); }

void RefuseUnmappable(QPlainTextEdit* edit) {
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
    const QString text = edit->toPlainText();
    const QString bad = Cp932Unmappable(text);
    if (bad.isEmpty()) return;
    // Takes the characters out again and keeps the cursor where it was.
    QTextCursor cursor = edit->textCursor();
    int position = cursor.position();
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // A surrogate pair is tested and removed as one character, so no half of it stays behind.
      const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QStringView c = QStringView(text).mid(i, n);
      if (bad.contains(c)) {
        // Only what is removed before the cursor moves it: with a two-unit character at 1 and the
        // cursor at 3, it lands at 1.
        if (i < cursor.position()) position -= int(n);
      } else {
        kept += c;
      }
      i += n - 1;
    }
    // Without this, setPlainText would emit textChanged and enter this handler again.
    const QSignalBlocker blocker(edit);
    edit->setPlainText(kept);
    cursor = edit->textCursor();
    // setPlainText put the cursor at the start, so the computed place is set anew.
    cursor.setPosition(std::max(position, 0));
    edit->setTextCursor(cursor);
    tell(edit, bad);
  });
}

void RefuseUnmappableIn(QWidget* window) {
  for (QLineEdit* edit : window->findChildren<QLineEdit*>())
    if (!edit->validator()) RefuseUnmappable(edit);
  for (QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>()) RefuseUnmappable(edit);
}
