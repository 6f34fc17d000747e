/*
 * Gives the station grid access to station fields by row and column and formats them for display.
 * Sdget and Sdset share one column mapping, and stations start at element 1. Sdset can fill the
 * entry row without counting it; AddStation later turns that same element into a station, so typed
 * fields need no copying.
 */
#include "entry/SokFields.h"

#include "route/RosValue.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

// Being a template, it serves const and mutable stations alike; the result is null for an unknown
// column, which callers must rule out before dereferencing.
template <typename S>
auto field(S& s, int col) -> decltype(&s.NAME1) {
  switch (col) {
  case ColName1: return &s.NAME1;
  case ColName2: return &s.NAME2;
  case ColTankyo: return &s.TANKYO;
  case ColTuikyo: return &s.TUIKYO;
  default: return nullptr;
  }
}

} // namespace

QString Sdget(const RosData& ros, Long row, int col) {
  if (row < 1 || std::size_t(row) >= ros.SokData.size()) return QString();
  const QString* f = field(ros.SokData[std::size_t(row)], col);
  return f ? *f : QString();
}

// Enlarging the array may move its elements, so references into SokData must not be kept across
// this call.
void Sdset(RosData& ros, Long row, int col, const QString& text) {
  if (row < 1 || col < ColName1 || col > ColTuikyo) return;
  if (std::size_t(row) >= ros.SokData.size()) ros.SokData.resize(std::size_t(row) + 1);
  *field(ros.SokData[std::size_t(row)], col) = text;
}

QString SokCellText(const RosData& ros, Long row, int col) {
  const QString stored = Sdget(ros, row, col);
  if (stored.trimmed().isEmpty()) return QString();
  switch (col) {
  case ColName1: return SkmNameMatch(ros, stored);
  case ColTankyo:
  case ColTuikyo: return FormatNum(Val(stored), 0, ros.SOKKETA);
  default: return stored;
  }
}

// A held setting of 10 with SOKKETA 2 gives code 12.
Integer SokRudCode(const RosData& ros, Integer sokKyoRud) { return Integer(sokKyoRud + ros.SOKKETA); }

QString SokDistText(const RosData& ros, double v, Integer sokKyoRud) {
  return FormatNum(RoundByMode(v, SokRudCode(ros, sokKyoRud)), 0, ros.SOKKETA);
}

bool EntryRowComplete(const RosData& ros, const std::function<QString(int col)>& cells) {
  if (ros.IPSOK_NO != 0 && cells(ColName1).isEmpty() && cells(ColName2).isEmpty()) return false;
  if (ros.IPSOK_Ta != 0 && cells(ColTankyo).isEmpty()) return false;
  if (ros.IPSOK_tu != 0 && cells(ColTuikyo).isEmpty()) return false;
  return true;
}

void AddStation(RosData& ros) {
  ros.SOKCNT += 1;
  const auto n = std::size_t(ros.SOKCNT);
  // The array only ever grows here, since shrinking it would lose elements; MENCHO by contrast is
  // replaced, with KOUCNT + 1 blank cells.
  if (ros.SokData.size() <= n) ros.SokData.resize(n + 1);
  ros.SokData[n].MENCHO.assign(std::size_t(std::max<Long>(ros.KOUCNT, 0)) + 1, MenchoRec{});
}

QString NumText(double v) { return std::isfinite(v) ? VTrim(QVariant(v)) : QString(); }

bool SokDistFits(int col, double v) { return std::fabs(v) < (col == ColTankyo ? kTankyoLimit : kTuikyoLimit); }

QString SokDistNumText(int col, double v) { return SokDistFits(col, v) ? NumText(v) : QString(); }
