/*
 * Lists digitized strokes point by point, as text lines or drawn pages. ForEachStroke feeds both
 * outputs, and each stroke gives three heading lines followed by one line per point. On paper a
 * small line counter hands out positions and starts new pages, so a stroke can run across a page
 * end without its headings being repeated. As with the centroid sheet, the print and the margin
 * check share one drawing callback.
 */
#include "sheets/coordinates/ZltSheet.h"

#include "output/PrevHost.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "sheets/coordinates/ZltJskEntry.h"
#include "sheets/coordinates/ZltJskFigures.h"
#include "sheets/coordinates/ZltJskStyle.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <functional>

namespace {

// Calls `stroke` for every stroke with points, in the list's order.
void ForEachStroke(const RosData& ros, const std::vector<Long>& rows,
                   const std::function<void(Long s, Long k, const StrokeRec& stroke)>& stroke) {
  for (Long s = 1; s <= ros.SOKCNT; ++s)
    for (size_t r = 1; r < rows.size(); ++r) {
      const MenchoSide* side = ZltJsk_Side(ros, s, rows[r]);
      if (!side) continue;
      // Strokes start at element 1 and the count is capped by the elements present: a count of 5
      // with 4 elements gives 3 strokes, and an empty list gives none.
      const Long n = std::min<Long>(side->STROKECNT, Long(side->STROKE.size()) - 1);
      for (Long t = 1; t <= n; ++t)
        if (side->STROKE[t].PNTCNT >= 1) stroke(s, rows[r], side->STROKE[t]);
    }
}

// The same cap for points. A stroke whose count is positive but whose list is empty still gets its
// headings, with no point lines below.
Long pointCount(const StrokeRec& stroke) { return std::min<Long>(stroke.PNTCNT, Long(stroke.PNT.size()) - 1); }

} // namespace

void Zlt_TxtLines(const RosData& ros, const std::vector<Long>& rows, const TxtLineSink& line) {
  const QString D = TxtDelim();
  ForEachStroke(ros, rows, [&](Long s, Long k, const StrokeRec& stroke) {
    const SokRec& st = ros.SokData[s];
    line(TxtQuote(SokName_Make(ros, st.NAME1, st.NAME2)));
    line(QString::number(k) + D + TxtQuote(GetKouPrnName(ros, k, 6)));
    line(TxtQuote(QStringLiteral("No.")) + D + TxtQuote(QStringLiteral("X")) + D + TxtQuote(QStringLiteral("Y")));
    for (Long p = 1; p <= pointCount(stroke); ++p) {
      QString text = QString::number(p);
      // A coordinate that is not a number is left out together with its separator.
      for (const double c : {stroke.PNT[p].X, stroke.PNT[p].Y})
        if (const auto coord = ZltJsk_Coord(ros, c)) text += D + *coord;
      line(text);
    }
  });
}

Integer Zlt_TxtOut(const QString&, float, float, const QString& file) {
  // Style path and range play no part; the whole route is written, with the rows fetched when the
  // writer asks for lines.
  return ZltJsk_WriteText(file, [](const TxtLineSink& line) { Zlt_TxtLines(Ros(), ZltJsk_Rows(), line); });
}

namespace {

// Draws the list with `perPage` lines a page; the number of pages.
Long zltPages(const RosData& ros, const ZltJskStyle& st, const std::vector<Long>& rows, Long perPage) {
  // These are the right edges of the two coordinate columns. Widths of 4, 10 and 10 give 14 and
  // 24.
  const float xX = st.TENNOLENGTH + st.TENXLENGTH, xY = xX + st.TENYLENGTH;
  Long line = 1, page = 1;
  // A page is begun when a line needs it, so a last page filled exactly has none after it.
  const auto next = [&] {
    if (line > perPage) {
      line = 1;
      PrnTarget().NewPage();
      PrevPageInit();
      VolDoc_PageState(++page);
    }
    return double(line++);
  };
  ForEachStroke(ros, rows, [&](Long s, Long k, const StrokeRec& stroke) {
    PrnText(0, next(), ros.SokData[s].NAME1 + ros.SokData[s].NAME2);
    const double y = next();
    PrnText(0, y, QString::number(k));
    PrnText(st.KONOLENGTH, y, GetKouPrnName(ros, k, 6));
    const double yc = next();
    PrnText(0, yc, QStringLiteral("No."));
    PrnTextCenter(st.TENNOLENGTH, yc, QStringLiteral("X"), st.TENXLENGTH);
    PrnTextCenter(xX, yc, QStringLiteral("Y"), st.TENYLENGTH);
    for (Long p = 1; p <= pointCount(stroke); ++p) {
      const double yp = next();
      // Point numbers are padded to four digits here, 7 becoming 0007, while the text output
      // writes them plain.
      PrnText(0, yp, QStringLiteral("%1").arg(p, 4, 10, QChar(u'0')));
      // A coordinate without a number leaves its column blank and the other stays in place, unlike
      // the text output, where the later field moves up.
      if (const auto x = ZltJsk_Coord(ros, stroke.PNT[p].X)) PrnTextRight(xX, yp, *x);
      if (const auto yv = ZltJsk_Coord(ros, stroke.PNT[p].Y)) PrnTextRight(xY, yp, *yv);
    }
  });
  // With no strokes nothing is drawn and the count is still 1.
  return page;
}

// Lines step one unit: pages take fewer to make room for the top margin.
VolFit zltFit(const ZltJskStyle& st) { return {std::max<Long>(st.TENPERPAGE, 1), 1, 1}; }

VolDraw zltDraw(const RosData& ros, const ZltJskStyle& st, const std::vector<Long>& rows) {
  // The callback refers to the route but owns its copies of style and rows, so the route must
  // outlive it.
  return [&ros, st, rows](const VolFit& f, float) -> std::optional<Long> { return zltPages(ros, st, rows, f.rows); };
}

} // namespace

Integer Zlt_PrintDoc(const QString& path, float, float) {
  const RosData& ros = Ros();
  ZltJskStyle& st = ZltJskStyleValues() = ZltJskStyle{}; // no value of a style read before
  const bool read = ZltJsk_ReadPara(path, st);
  // Checked before the item map is rebuilt or anything is drawn; the result is 0 here too.
  if (!VolDoc_StyleUsable(path, read, st.SCALE.usable())) return 0;
  const ZltPrn& prn = ros.ZLT_PRN;
  VolDoc_Fit(ZltJsk_DocSetup(st, PageOf(prn)), Zlt_MarginLimits(ros, PageOf(prn)), zltFit(st),
             zltDraw(ros, st, ZltJsk_Rows()));
  return 0;
}

// Works on a local style and the quiet row list, so a check from the settings disturbs neither the
// shared style nor the item map. An unreadable style or unusable scale yields default limits.
MarginLimits Zlt_MarginLimits(const RosData& ros, const SheetPage& page) {
  ZltJskStyle st;
  if (!ZltJsk_ReadPara(StylePath(page.PFILE), st) || !st.SCALE.usable()) return {};
  return VolDoc_DrawnLimits(ZltJsk_DocSetup(st, page), zltFit(st), zltDraw(ros, st, ZltJsk_RowsQuiet(ros)));
}
