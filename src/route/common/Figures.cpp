/*
 * Keeps one process-wide tally of figures that were not finite, with the place of the first since
 * the latest mark. A writer holds its mark and later compares it with the tally.
 */
#include "route/common/Figures.h"

#include <cmath>

namespace {

struct Watch {
  QString place;
  FigureMark recorded = 0;        // figures recorded so far
  std::optional<QString> firstAt; // the place of the first since the latest mark
};

Watch& watch() {
  static Watch w;
  return w;
}

} // namespace

void FigurePlace(const QString& place) { watch().place = place; }

bool FigureFinite(double v) {
  if (std::isfinite(v)) return true;
  Watch& w = watch();
  ++w.recorded;
  if (!w.firstAt) w.firstAt = w.place.trimmed();
  return false;
}

FigureMark FigureWatch() {
  Watch& w = watch();
  w.place.clear();
  w.firstAt.reset();
  return w.recorded;
}

std::optional<QString> FigureRefusal(FigureMark since) {
  const Watch& w = watch();
  if (w.recorded == since) return std::nullopt;
  // Taking a newer mark clears the place but not the tally, so an older mark still refuses,
  // perhaps naming no place.
  return FigureOverflow(w.firstAt.value_or(QString()));
}

QString FigureOverflow(const QString& place) {
  QString text = QStringLiteral("オーバーフローしました。");
  if (!place.isEmpty()) text += u'\n' + place;
  return text;
}
