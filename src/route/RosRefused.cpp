#include "route/RosRefused.h"

namespace {

// A value of up to kWhole characters is shown whole; a longer one (a number of 400 digits)
// by its first kStart characters and its length.
constexpr qsizetype kWhole = 24;
constexpr qsizetype kStart = 16;

QString shownValue(QStringView value) {
  const QStringView v = value.trimmed();
  if (v.size() <= kWhole) return v.toString();
  return v.first(kStart).toString() + QStringLiteral("…（%1 文字）").arg(v.size());
}

} // namespace

void RosRefused::note(const QString& what, QStringView value) {
  if (count_++ < kShown) shown_.append(what + u'=' + shownValue(value));
}

QStringList RosRefused::lines() const {
  QStringList all = shown_;
  if (count_ > shown_.size()) all.append(QStringLiteral("ほか %1 件").arg(count_ - shown_.size()));
  return all;
}
