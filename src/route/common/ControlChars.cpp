/*
 * Finds control characters in a text and turns them into blanks, copying only when something
 * changes.
 */
#include "route/common/ControlChars.h"

#include <algorithm>

bool HasControlChars(QStringView text) { return std::any_of(text.begin(), text.end(), IsControlChar); }

QString BlankControlChars(const QString& text, QStringView keep) {
  const auto changed = [&](QChar c) { return IsControlChar(c) && !keep.contains(c); };
  if (std::none_of(text.begin(), text.end(), changed)) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!changed(c)) {
      out += c;
      continue;
    }
    // "a\r\nb" becomes "a b"; when keep holds the LF, only the CR turns into a blank and the LF
    // stays.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' && !keep.contains(u'\n')) ++i;
    out += u' ';
  }
  return out;
}
