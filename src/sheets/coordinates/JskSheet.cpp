/*
 * Builds the centroid table, either as delimited text lines or as drawn pages. Both go through
 * ForEachFigure, so they list the same figures in the same order. For paper, jskPages is wrapped
 * in a callback that takes the rows per page as an argument, which lets the real print and the
 * margin check share one drawing routine. The print uses the shared style values and rebuilds the
 * item map; the margin check works on a local style and leaves the map alone.
 */
#include "sheets/coordinates/JskSheet.h"

#include "output/PrevHost.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/ControlChars.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "sheets/coordinates/ZltJskEntry.h"
#include "sheets/coordinates/ZltJskFigures.h"
#include "sheets/coordinates/ZltJskStyle.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <functional>

namespace {

// Calls `row` for every station and area-grid row whose side holds strokes, in sheet order.
void ForEachFigure(const RosData& ros, const std::vector<Long>& rows,
                   const std::function<void(Long s, Long k, const JusinRec& centroid)>& row) {
  for (Long s = 1; s <= ros.SOKCNT; ++s)
    for (size_t r = 1; r < rows.size(); ++r) {
      const MenchoSide* side = ZltJsk_Side(ros, s, rows[r]);
      // Strokes count from 1, so the first one needs at least two elements. Only its centroid is
      // passed on, and an item with several strokes still makes one row.
      if (side && side->STROKECNT >= 1 && side->STROKE.size() >= 2) row(s, rows[r], side->STROKE[1].JUSIN);
    }
}

// The caption row of the current page.
void Jsk_HeadPrint(const ZltJskStyle& st, Integer jukei) {
  double x = 0;
  PrnTextCenter(x, 0, st.SOKMEI_MID, st.SOKMEILENGTH);
  x += st.SOKMEILENGTH;
  if (st.KOUNO_ON != 0) {
    PrnTextCenter(x, 0, st.KOUNO_MID, st.KOUNOLENGTH);
    x += st.KOUNOLENGTH;
  }
  PrnTextCenter(x, 0, st.KOUMEI_MID, st.KOUMEILENGTH);
  // Figure columns are right-aligned, so x first moves to their right edge. Widths of 10, 5, 20
  // and 8 with the number column on put this caption's edge at 43; with it off, at 38. jskPages
  // must step x the same way.
  x += st.KOUMEILENGTH + st.MENLENGTH;
  PrnTextRight(float(x), 0, st.MENCHO_MID);
  x += st.JUSINLLENGTH;
  PrnTextRight(float(x), 0, st.JUSINP_MID);
  if (jukei == 2) PrnTextRight(float(x + st.JUSINPLENGTH), 0, st.JUSINL_MID);
}

} // namespace

void Jsk_TxtLines(const RosData& ros, const std::vector<Long>& rows, const TxtLineSink& line) {
  const QString D = TxtDelim();
  QString head = TxtQuote(QStringLiteral("測点名")) + D + TxtQuote(QStringLiteral("項目No.")) + D +
                 TxtQuote(QStringLiteral("項目名")) + D + TxtQuote(QStringLiteral("面積")) + D +
                 TxtQuote(QStringLiteral("重心（横）"));
  // Rows test the same JUKEI value, which keeps heading and rows at the same number of fields.
  if (ros.JUKEI == 2) head += D + TxtQuote(QStringLiteral("重心（標高）"));
  line(head);
  ForEachFigure(ros, rows, [&](Long s, Long k, const JusinRec& centroid) {
    const SokRec& st = ros.SokData[s];
    QString text = TxtQuote(SokName_Make(ros, st.NAME1, st.NAME2)) + D + u' ' + QString::number(k) + D +
                   BlankControlChars(GetKouPrnName(ros, k, 7)) + D + Jsk_AreaText(ros, s, k) + D + Jsk_CentroidText(ros, centroid.Y);
    // The centroid's Y belongs to the horizontal column and its X to the elevation column, so Y is
    // written first.
    if (ros.JUKEI == 2) text += D + Jsk_CentroidText(ros, centroid.X);
    line(text);
  });
}

// Style path and range are ignored. The rows are fetched inside the callback, so the item map is
// rebuilt when the lines are asked for.
Integer Jsk_TxtOut(const QString&, float, float, const QString& file) {
  return ZltJsk_WriteText(file, [](const TxtLineSink& line) { Jsk_TxtLines(Ros(), ZltJsk_Rows(), line); });
}

namespace {

// Draws the sheet with `perPage` rows a page; the number of pages.
Long jskPages(const RosData& ros, const ZltJskStyle& st, const std::vector<Long>& rows, Long perPage) {
  const Integer jukei = ros.JUKEI;
  Long row = 1, page = 1;
  ForEachFigure(ros, rows, [&](Long s, Long k, const JusinRec& centroid) {
    // A page is begun when a row needs it, so a last page filled exactly has none after it.
    if (row > perPage) {
      // The caption goes on the page being left, so it must be drawn before NewPage. With 40 rows
      // a page, the 41st figure finds row at 41, closes page 1 and becomes row 1 of page 2.
      Jsk_HeadPrint(st, jukei);
      row = 1;
      PrnTarget().NewPage();
      PrevPageInit();
      VolDoc_PageState(++page);
    }
    const double y = row++;
    double x = 0;
    PrnText(x, y, ros.SokData[s].NAME1 + ros.SokData[s].NAME2);
    x += st.SOKMEILENGTH;
    if (st.KOUNO_ON != 0) {
      PrnText(x, y, QString::number(k));
      x += st.KOUNOLENGTH;
    }
    PrnText(x, y, GetKouPrnName(ros, k, 7));
    x += st.KOUMEILENGTH + st.MENLENGTH;
    PrnTextRight(float(x), y, Jsk_AreaText(ros, s, k));
    x += st.JUSINLLENGTH;
    PrnTextRight(float(x), y, Jsk_CentroidText(ros, centroid.Y));
    if (jukei == 2) PrnTextRight(float(x + st.JUSINPLENGTH), y, Jsk_CentroidText(ros, centroid.X));
  });
  // The last page has not had its caption yet. Without any figure row is still 1, nothing is
  // drawn, and the count returned is 1.
  if (row > 1) Jsk_HeadPrint(st, jukei);
  return page;
}

// Rows step one unit: pages take fewer to make room for the top margin.
VolFit jskFit(const ZltJskStyle& st) { return {std::max<Long>(st.DANPERPAGE, 1), 1, 1}; }

// The route is held by reference and must outlive the callback; style and rows are copied, so a
// caller may pass a temporary list.
VolDraw jskDraw(const RosData& ros, const ZltJskStyle& st, const std::vector<Long>& rows) {
  return [&ros, st, rows](const VolFit& f, float) -> std::optional<Long> { return jskPages(ros, st, rows, f.rows); };
}

} // namespace

Integer Jsk_PrintDoc(const QString& path, float, float) {
  const RosData& ros = Ros();
  ZltJskStyle& st = ZltJskStyleValues() = ZltJskStyle{}; // no value of a style read before
  const bool read = ZltJsk_ReadPara(path, st);
  // An unusable style ends the run with the same 0 as a finished print, so callers cannot tell the
  // two apart.
  if (!VolDoc_StyleUsable(path, read, st.SCALE.usable())) return 0;
  const ZltPrn& prn = ros.JSK_PRN;
  VolDoc_Fit(ZltJsk_DocSetup(st, PageOf(prn)), Jsk_MarginLimits(ros, PageOf(prn)), jskFit(st),
             jskDraw(ros, st, ZltJsk_Rows()));
  return 0;
}

// Reads into its own style so the shared values stay untouched. A style that cannot be read or has
// no usable scale gives default limits.
MarginLimits Jsk_MarginLimits(const RosData& ros, const SheetPage& page) {
  ZltJskStyle st;
  if (!ZltJsk_ReadPara(StylePath(page.PFILE), st) || !st.SCALE.usable()) return {};
  return VolDoc_DrawnLimits(ZltJsk_DocSetup(st, page), jskFit(st), jskDraw(ros, st, ZltJsk_RowsQuiet(ros)));
}
