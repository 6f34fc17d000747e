/*
 * Writes the volume summary as delimited text. The totals are computed and placed in four columns
 * first, then a Writer turns the table into lines, adding each printed figure to its page and
 * grand sums. All lines are complete before the file is written, so a refused run stops with a
 * message and no output.
 */
#include "volume/summary/DrsText.h"

#include "output/TextOut.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "volume/IntervalRule.h"

#include <array>

namespace {

using Sums = std::array<std::array<double, 2>, 4>; // (column, value set)

// Appends to the caller's list and holds references to it and the data, so both must outlive it.
// Sums grow while rows are written; a subtotal has to come after its rows.
struct Writer {
  const RosData& ros;
  QStringList& lines;
  Sums page{}, grand{};

  QString F(double v) const { return FmtNum(v, ros.DORKETA); }

  void Drs_TxtHeader() {
    const QString E = TxtQuote({}), S = TxtDelim();
    lines << TxtQuote(u"切　土　量"_qs) + S + E + S + TxtQuote(u"盛　土　量"_qs) + S + E + S +
                 TxtQuote(u"法　面　積"_qs) + S + E + S + TxtQuote(u"敷　面　積"_qs);
  }

  // Two lines: the captioned one of value set 1 and the one of value set 2; an empty line
  // for a value set that is not printed.
  void sumLines(const QString& caption, const Sums& sums) {
    FigurePlace(caption);
    for (Integer v = 1; v <= 2; ++v) {
      QStringList fields;
      if (ros.DRS_PRN.KOUPRN[v] != 0)
        for (size_t c = 0; c < 4; ++c) fields << (v == 1 ? TxtQuote(caption) : TxtQuote({})) + TxtDelim() + F(sums[c][v - 1]);
      lines << fields.join(TxtDelim());
    }
  }

  void Drs_TxtSubTotal() {
    sumLines(u"小　　計"_qs, page);
    // Without this the next page's subtotal would include this page.
    page = {};
  }
  void Drs_TxtTotal() { sumLines(u"合　　計"_qs, grand); }

  void row(const DrsColumnTable& t, Long r) {
    const QString E = TxtQuote({}), S = TxtDelim();
    QStringList upper, lower;
    for (Integer c = 1; c <= 4; ++c) {
      const DrsCell* cell = t.at(c, r);
      if (!cell) {
        upper << E + S + E;
        lower << E + S + E;
        continue;
      }
      const QString name = GetKouPrnName(ros, cell->item, 3);
      FigurePlace(name); // the sheet's rows are its items
      QString up = TxtQuote(name), down = E;
      for (Integer v = 1; v <= 2; ++v) {
        if (ros.DRS_PRN.KOUPRN[v] == 0) continue;
        const double figure = cell->total[v - 1];
        // KOUUPDOWN 1 puts the figure on the line with the item name, another value on the line
        // below.
        const bool onUpper = ros.DRS_PRN.KOUUPDOWN[v] == 1;
        (onUpper ? up : down) += S + F(figure);
        (onUpper ? down : up) += S + E;
        page[c - 1][v - 1] = Dor_AddToSum(page[c - 1][v - 1], figure, ros.DORKETA);
        grand[c - 1][v - 1] = Dor_AddToSum(grand[c - 1][v - 1], figure, ros.DORKETA);
      }
      upper << up;
      lower << down;
    }
    lines << upper.join(S) << lower.join(S);
  }
};

} // namespace

DrsCalcResult Drs_TxtLines(const RosData& ros, Long first, Long last, Long rowsPerPage, QStringList& lines) {
  // Cleared before the computation, so a refusal cannot leave lines of an earlier call.
  lines.clear();
  DrsTotals totals;
  const DrsCalcResult result = Drs_ComputeTotals(ros, first, last, totals);
  if (result.status != DrsCalcStatus::Done) return result;
  const DrsColumnTable table = Drs_Columns(ros, totals, 4);
  const Integer perPage = Integer(rowsPerPage);

  Writer w{ros, lines};
  Long count = 1, pageNo = 1;
  w.Drs_TxtHeader();
  const Long rows = table.rows();
  for (Long r = 1; r <= rows; ++r) {
    w.row(table, r);
    ++count;
    // count is the next row slot. With 2 rows a page and 3 rows, it reaches 3 after row 2 and a
    // new page starts; row 3 ends the table, so no empty page follows. A limit below 1 is passed
    // after each row.
    if (count > perPage && r < rows) {
      w.Drs_TxtSubTotal();
      ++pageNo;
      lines << QString();
      count = 1;
      w.Drs_TxtHeader();
    }
  }
  // A single page has no subtotal. An empty table still gives the heading and the totals, all 0.
  if (count > 1 && pageNo > 1) w.Drs_TxtSubTotal();
  w.Drs_TxtTotal();
  return result;
}

Integer Drs_TxtOut(Long first, Long last, const QString& file, Long rowsPerPage) {
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  QStringList lines;
  // Taken before the lines are made, since the figures arise there and the mark is handed to the
  // file writer later.
  const FigureMark figures = FigureWatch(); // the lines are made before the file is opened
  const DrsCalcResult result = Drs_TxtLines(Ros(), first, last, rowsPerPage, lines);
  if (result.status != DrsCalcStatus::Done) {
    MsgBox(Drs_RefusalMsg(Ros(), result), MsgIcon::Exclamation);
    return 0;
  }
  if (!TxtOutWrite(
          file,
          [&](TextOut& out) {
            for (const QString& l : lines) out.line(l);
          },
          figures))
    return 0;
  TxtOutDone(file);
  return -1;
}
