/*
 * Accumulates distance and both balances station by station, then derives a window from their
 * extremes and lists the shapes to draw. The lines, curves and marks are added only when the sums
 * are finite and span an area; otherwise their lists stay empty. Nothing is painted here, and
 * neither the route nor the state is changed.
 */
#include "movement/IdoMcv.h"

#include "route/common/Format.h"

#include <cmath>

QuickMcvPicture IdoMcvPicture(const RosData& ros, const IdoState& st, int front, Long current) {
  QuickMcvPicture pic;
  const Long n = std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1);
  if (n < 1) return pic;
  std::vector<double> d(size_t(n) + 1, 0), b0(size_t(n) + 1, 0), b1(size_t(n) + 1, 0);
  double top = 0, bottom = 0;
  bool finite = true;
  for (Long i = 1; i <= n; ++i) {
    const size_t k = size_t(i);
    d[k] = d[k - 1] + Val(ros.SokData[k].TANKYO);
    b0[k] = b0[k - 1] + IdoAt(st.IdoZan0, i) - IdoAt(st.IdoFus0, i);
    b1[k] = b1[k - 1] + IdoAt(st.IdoZan, i) - IdoAt(st.IdoFus, i);
    finite = finite && std::isfinite(d[k]) && std::isfinite(b0[k]) && std::isfinite(b1[k]);
    // Both extremes start at 0, so the zero line stays inside the window. Balances from 10 to 50
    // give bottom 0, top 50, a margin of 1 and ticks of 0.5 to either side.
    top = std::max({top, b0[k], b1[k]});
    bottom = std::min({bottom, b0[k], b1[k]});
  }
  const double length = d[size_t(n)];
  const double vm = (top - bottom) / 50, hm = length / 50;
  const QRectF window(QPointF(-hm, top + vm), QPointF(length + hm, bottom - vm));
  // The extents need their own test: the difference of two finite sums can still overflow.
  pic.overflow = !finite || !std::isfinite(window.width()) || !std::isfinite(window.height());
  if (pic.overflow || length == 0 || top == bottom) return pic;
  pic.drawn = true;
  pic.window = window;
  const QColor white(255, 255, 255);
  pic.lines.push_back({{0, 0}, {length, 0}, white});
  const double h = (top - bottom) / 100;
  for (Long i = 1; i <= n; ++i) pic.lines.push_back({{d[size_t(i)], h}, {d[size_t(i)], -h}, white});
  auto curve = [&](const std::vector<double>& b, const QColor& color) {
    QuickMcvCurve c{{}, color};
    for (Long i = 1; i <= n; ++i) c.points.emplace_back(d[size_t(i)], b[size_t(i)]);
    pic.curves.push_back(std::move(c));
    if (current >= 1 && current <= n) pic.marks.emplace_back(d[size_t(current)], b[size_t(current)]);
  };
  const QColor green(0, 255, 0), magenta(255, 0, 255);
  if (front == 0) {
    curve(b1, magenta);
    curve(b0, green);
  } else {
    curve(b0, green);
    curve(b1, magenta);
  }
  return pic;
}
