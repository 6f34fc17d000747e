/*
 * Builds the text form of the data list as lines of delimited fields, which Dat_TxtOut writes to a
 * file. Dat_TxtLines goes through the item positions in groups and through the stations within
 * each group, putting two header lines at the top of each page and two lines for each station.
 * Header and station lines must skip the same blank positions for their columns to match.
 */
#include "volume/data_list/DatText.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "route/common/WaitSec.h"
#include "volume/data_list/DatValue.h"

#include <algorithm>

namespace {

// Fills the places of station number, name and distance on lines that have none, so that item
// fields begin in the fourth column.
QString emptyFields() {
  const QString E = TxtQuote({}), D = TxtDelim();
  return E + D + E + D + E;
}

// The two header lines of the item group g..last.
void Dat_TxtHeader(const RosData& ros, Long g, Long groupLast, QStringList& lines) {
  const QString D = TxtDelim();
  QString one = emptyFields();
  QString two = TxtQuote(u"測点数"_qs) + D + TxtQuote(u"測点番号"_qs) + D + TxtQuote(u"単距離"_qs);
  for (Long p = g; p <= groupLast; ++p) {
    const Long k = GetKouByPjun(ros, 1, p);
    if (k < 0) continue;
    one += D + TxtQuote(u'[' + FmtNumR(k, 2, 0) + u']');
    two += D + TxtQuote(GetKouPrnName(ros, k, 1));
  }
  lines << one << two;
}

void stationLines(const RosData& ros, Long s, Long g, Long groupLast, QStringList& lines) {
  const QString D = TxtDelim();
  const SokRec& rec = ros.SokData[s];
  QString one = VTrim(QString::number(s)) + D + TxtQuote(SokName_Make(ros, rec.NAME1, rec.NAME2)) + D +
                FmtNumR(RoundByMode(Val(rec.TANKYO), Integer(40 + ros.SOKKETA)), 7, ros.SOKKETA);
  QString two = emptyFields();
  if (rec.JOGAI == 0) {
    for (Long p = g; p <= groupLast; ++p) {
      const Long k = GetKouByPjun(ros, 1, p);
      if (k < 0) continue;
      for (Integer v = 1; v <= 2; ++v) {
        if (ros.DAT_PRN.KOUPRN[v] == 0) continue;
        DoEvents();
        const double x = Val(Dat_CellText(ros, s, k, v));
        // A zero still gets a field, a quoted bar, so that the items after it do not move to the
        // left.
        const QString field = D + (x == 0 ? TxtQuote(u"---"_qs) : Dat_AreaText(ros, x, k));
        if (ros.DAT_PRN.KOUUPDOWN[v] == 1) one += field;
        else if (ros.DAT_PRN.KOUUPDOWN[v] == 2) two += field;
      }
    }
  }
  lines << one << two;
}

} // namespace

QStringList Dat_TxtLines(const RosData& ros, Long first, Long last, Long itemsPerRow, Long rowsPerPage) {
  const Long G = std::max<Long>(itemsPerRow, 1), P = std::max<Long>(rowsPerPage, 1);
  const Long n = GetMaxPjun(ros, 1);
  QStringList lines;
  Long left = P;
  for (Long g = 1; g <= n; g += G) {
    const Long groupLast = std::min(g + G - 1, n);
    for (Long s = first; s <= last; ++s) {
      if (left == 0) {
        lines << QString();
        left = P;
      }
      if (left == P) Dat_TxtHeader(ros, g, groupLast, lines);
      stationLines(ros, s, g, groupLast, lines);
      --left;
    }
    // Setting left to P makes the next station print the new group's header; after the last group
    // neither a blank line nor a header follows.
    if (g + G <= n) {
      lines << QString();
      left = P;
    }
  }
  return lines;
}
