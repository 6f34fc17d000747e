/*
 * Handles one cell edit from opening to storing. SokEditOpen may write a default into the route
 * before the editor starts; SokEditStore checks the closed editor's text and reports which cells
 * and distances the caller must refresh. When it returns nothing, the route is unchanged and
 * SokPutBack supplies the text to restore. SokNextCell then finds where the cursor can go.
 */
#include "entry/SokEdit.h"

#include "entry/SokDefaults.h"
#include "entry/TypedNumber.h"
#include "route/RosValue.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"

namespace {

// The first character in its half-width form when it is a sign ("＋", "－" and the minus
// sign "−" count as "+" and "-"); otherwise a null character.
QChar signOf(const QString& s) {
  if (s.isEmpty()) return QChar();
  QChar c = s.front();
  if (c.decompositionTag() == QChar::Wide) c = c.decomposition().front();
  if (c == QChar(0x2212)) c = u'-';
  return c == u'+' || c == u'-' ? c : QChar();
}

} // namespace

SokOpened SokEditOpen(RosData& ros, const SokCells& cells, Long row, int col) {
  SokOpened opened;
  // The test is for an exactly empty field, so a field holding only spaces gets no default.
  if (Sdget(ros, row, col).isEmpty()) {
    if (const std::optional<SokDefault> def = SokDefaultFor(ros, cells, row, col)) {
      if (def->store) {
        Sdset(ros, row, col, def->text);
        opened.defaultStored = true;
      } else {
        opened.cellText = def->text;
      }
    }
  }
  const QString stored = Sdget(ros, row, col).trimmed();
  if (!stored.isEmpty()) opened.cellText = stored;
  return opened;
}

std::optional<SokStored> SokEditStore(RosData& ros, Long row, int col, const QString& s,
                                      Integer sokKyoRud) {
  SokStored out;
  if (col == ColTankyo || col == ColTuikyo) {
    const std::optional<double> v = TypedNumber(s);
    if (!v || (col == ColTankyo && *v < 0)) return std::nullopt;
    // The limit is tested on the rounded value, because rounding up can carry a number that was
    // just below the limit onto it.
    if (!SokDistFits(col, RoundByMode(*v, SokRudCode(ros, sokKyoRud)))) return std::nullopt;
    Sdset(ros, row, col, SokDistText(ros, *v, sokKyoRud));
    out.cellDist = Sdget(ros, row, col);
    // A changed single distance affects the added distances of the stations after it, so
    // recomputing runs to the last station; a typed added distance needs it only up to its own
    // row.
    out.calAutoRow = col == ColTankyo ? ros.SOKCNT : row;
    return out;
  }
  if (col != ColName1 && col != ColName2) return out;
  if (s.contains(u',')) return std::nullopt;
  const QChar sign = signOf(s);
  if (sign.isNull()) {
    const QString name = SkmNameMatch(ros, s);
    Sdset(ros, row, col, name);
    if (col == ColName1 && !s.trimmed().isEmpty()) out.cell1 = name;
    return out;
  }
  if (col == ColName2) {
    Sdset(ros, row, col, s);
    return out;
  }
  // A sign typed into column 1 is split: "+20" stores "+" as the name and "20" as the number. A
  // sign alone leaves the stored number untouched.
  Sdset(ros, row, ColName1, QString(sign));
  out.cell1 = QString(sign);
  if (s.size() > 1) {
    Sdset(ros, row, ColName2, s.mid(1));
    out.cell2 = s.mid(1);
    out.signSplit = s.front() == u'+' || s.front() == u'-';
  }
  return out;
}

QString SokPutBack(const RosData& ros, Long row, int col, Integer sokKyoRud) {
  const QString stored = Sdget(ros, row, col);
  if (col != ColTankyo && col != ColTuikyo) return stored;
  const std::optional<double> v = NumericValue(stored);
  return v ? SokDistText(ros, *v, sokKyoRud) : QString();
}

std::optional<std::pair<Long, int>> SokNextCell(const std::function<bool(Long, int)>& locked,
                                                Long row, int col, Long lastRow) {
  for (Long r = row; r <= lastRow; ++r) {
    for (int c = r == row ? col + 1 : ColName1; c <= ColTuikyo; ++c)
      if (!locked(r, c)) return std::pair{r, c};
  }
  return std::nullopt;
}

// Single distances win when both distance columns are open, and they are also the fallback when
// neither is.
int SokDistCol(const RosData& ros) {
  if (ros.IPSOK_Ta != 0) return ColTankyo;
  return ros.IPSOK_tu != 0 ? ColTuikyo : ColTankyo;
}
