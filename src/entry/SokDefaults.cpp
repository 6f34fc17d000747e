/*
 * Proposes the text for an empty station cell from the rows above it. SokDefaultFor gathers the
 * route, the grid reader, the row and the configured prefixes into a Ctx and picks a rule by
 * column; for the two distance columns, distance() then picks by the row's name. The rules read
 * both the grid's cells and the stored fields, so the caller has to keep the two in step. Nothing
 * here changes the route, and an empty optional means that there is no proposal.
 */
#include "entry/SokDefaults.h"

#include "route/RosValue.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"

namespace {

bool isNum(const QString& text) { return NumericValue(text).has_value(); }

// What the rules read: stored fields, the grid's cells and the registered prefixes.
struct Ctx {
  // Both members are references, so a Ctx must not outlive the call that built it.
  const RosData& ros;
  const SokCells& cells;
  Long row;
  QString stake, bc, sp, ec;

  QString stored(Long r, int col) const { return Sdget(ros, r, col); }
  QString name(Long r) const { return stored(r, ColName1); }
  QString interval() const { return ros.AUTOKUIKYO; }
};

// The next stake number: one more than the number of the nearest stake above.
std::optional<QString> stakeNumber(const Ctx& c) {
  if (c.row == 1) return QStringLiteral("0");
  // Both sides of the comparison pass through SkmNameMatch, so differently typed forms of a prefix
  // can still meet. A nearest stake numbered 12 gives 13; with no stake above, numbering starts at
  // 0.
  const QString stake = SkmNameMatch(c.ros, c.stake);
  for (Long r = c.row - 1; r >= 1; --r)
    if (SkmNameMatch(c.ros, c.cells(r, ColName1)) == stake) return NumText(Val(c.cells(r, ColName2)) + 1);
  return QStringLiteral("0");
}

// A stake lies one interval after the previous stake; the stations since then take their
// share, and a minus station above gives its own distance.
std::optional<QString> stakeTankyo(const Ctx& c) {
  if (c.row == 1) return QStringLiteral("0");
  double sum = 0;
  Long passed = 0;
  for (Long r = c.row - 1; r >= 1; --r) {
    const QString n = c.name(r).trimmed();
    // With an interval of 20 and two stations of 5 and 7 since the stake, the proposal is 20 - 12
    // = 8. With no station between, the interval text is returned unchanged.
    if (n == c.stake) return passed > 0 ? NumText(Val(c.interval()) - sum) : c.interval();
    // The nearest minus station ends the search before any stake is reached: its number is already
    // the distance left to this stake, so "-" with 5 proposes 5.
    if (n == u"-") {
      const QString no = c.stored(r, ColName2);
      return isNum(no) ? std::optional(no) : std::nullopt;
    }
    sum += Val(c.stored(r, ColTankyo));
    ++passed;
  }
  return NumText(Val(c.interval()) - sum);
}

// Adds the interval to the added distance of the nearest stake above: 40 with an interval of 20
// gives 60.
std::optional<QString> stakeTuikyo(const Ctx& c) {
  for (Long r = c.row - 1; r >= 1; --r)
    if (c.name(r).trimmed() == c.stake) return NumText(Val(c.stored(r, ColTuikyo)) + Val(c.interval()));
  return c.interval();
}

// The end stake of a curve lies as far beyond the middle stake as the beginning stake lies
// before it.
std::optional<QString> curveEnd(const Ctx& c, int col) {
  std::optional<QString> result;
  for (Long r = c.row - 1; r >= 1; --r) {
    const QString n = c.name(r);
    // Meeting another end stake means that the rows above belong to an earlier curve, so the
    // search must not cross it.
    if (n == c.ec) break;
    if (n != c.sp) continue;
    const QString spDist = c.stored(r, col);
    if (!isNum(spDist)) break;
    double a = Val(spDist);
    bool foundBc = false;
    for (Long q = r - 1; q >= 1 && !foundBc; --q) {
      const QString m = c.name(q);
      if (m == c.ec) return result;
      const QString dist = c.stored(q, col);
      if (m == c.bc) {
        if (!isNum(dist)) return result;
        // Single distances have to be summed: with 4 and 6 from the beginning to the middle stake,
        // a is 10, and a station of 3 after the middle stake leaves 10 - 3 = 7.
        if (col == ColTankyo) {
          double s = 0;
          for (Long k = r + 1; k < c.row; ++k)
            if (isNum(c.stored(k, ColTankyo))) s += Val(c.stored(k, ColTankyo));
          result = NumText(a - s);
        } else {
          // Added distances need only the two stakes: 100 at the beginning and 110 at the middle
          // give 110 + 10 = 120.
          result = NumText(a + (a - Val(dist)));
        }
        foundBc = true;
      } else if (col == ColTankyo && isNum(dist)) {
        a += Val(dist);
      }
    }
    if (!foundBc) break;
  }
  return result;
}

// The number of a plus station counts from its stake, so only a plus station directly above has to
// be subtracted: "+" 12.5 after "+" 5 gives 7.5, but after a stake it gives 12.5.
std::optional<QString> plusTankyo(const Ctx& c) {
  const QString no = c.cells(c.row, ColName2).trimmed();
  if (c.name(c.row - 1) != u"+") return no;
  const QString above = c.cells(c.row - 1, ColName2).trimmed();
  if (!isNum(no) || !isNum(above)) return std::nullopt;
  return NumText(Val(no) - Val(above));
}

// Minus numbers shrink towards the stake, hence above minus current: "-" 8 followed by "-" 3 gives
// 5. A first row gets 0, and any other row above gives no proposal.
std::optional<QString> minusTankyo(const Ctx& c) {
  if (c.row == 1) return QStringLiteral("0");
  const QString above = c.stored(c.row - 1, ColName2);
  const QString no = c.cells(c.row, ColName2);
  if (c.name(c.row - 1).trimmed() != u"-" || !isNum(above) || !isNum(no)) return std::nullopt;
  return NumText(Val(above) - Val(no));
}

// A stake at 40 and "+" 12.5 give 52.5; with no stake above, the number itself is the added
// distance.
std::optional<QString> plusTuikyo(const Ctx& c) {
  const double p = Val(c.cells(c.row, ColName2));
  for (Long r = c.row - 1; r >= 1; --r)
    if (c.cells(r, ColName1) == c.stake) return NumText(p + Val(c.cells(r, ColTuikyo)));
  return NumText(p);
}

std::optional<QString> distance(const Ctx& c, int col) {
  const QString cell = c.cells(c.row, ColName1);
  const QString name = c.name(c.row).trimmed();
  const bool tankyo = col == ColTankyo;
  if (cell == c.stake) return tankyo ? stakeTankyo(c) : stakeTuikyo(c);
  if (cell == c.ec) return curveEnd(c, col);
  if (name == u"+") return tankyo ? plusTankyo(c) : plusTuikyo(c);
  if (name == u"-") return tankyo ? minusTankyo(c) : NumText(-Val(c.cells(c.row, ColName2)));
  return std::nullopt;
}

} // namespace

QString SkmPrefix(const RosData& ros, Long index) {
  if (index < 1 || index > ros.SKMCNT || std::size_t(index) >= ros.SkmData.size()) return QString();
  return ros.SkmData[std::size_t(index)].SNAME;
}

std::optional<SokDefault> SokDefaultFor(const RosData& ros, const SokCells& cells, Long row, int col) {
  const Ctx c{ros,
              cells,
              row,
              SkmPrefix(ros, ros.AUTOSKMIDX),
              SkmPrefix(ros, ros.KUIBC),
              SkmPrefix(ros, ros.KUISP),
              SkmPrefix(ros, ros.KUIEC)};
  std::optional<QString> text;
  switch (col) {
  case ColName1:
    // The proposed prefix is only displayed, so merely opening the name cell does not write a name
    // into the route.
    if (ros.AUTOSKM == 1) return SokDefault{c.stake, false};
    return std::nullopt;
  case ColName2:
    if (ros.AUTOINC == 1 && cells(row, ColName1) == c.stake) text = stakeNumber(c);
    break;
  case ColTankyo:
  case ColTuikyo:
    text = distance(c, col);
    if (text && !SokDistFits(col, Val(*text))) return std::nullopt; // one the column would refuse
    break;
  default: break;
  }
  if (!text) return std::nullopt;
  return SokDefault{*text, true};
}
