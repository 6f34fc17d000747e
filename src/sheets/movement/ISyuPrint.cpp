/*
 * Prints the movement summary: a heading with the totals of the range, then the listing of haul
 * methods. ISyu_Prn reads the style and gives VolDoc_Fit a function that draws the document for a
 * given number of lines. That function runs ISyu_Walk over the distance classes, with ISyuPages as
 * the listing that places the entries and turns the pages. The line count, not the font size,
 * gives way to the margins.
 */
#include "sheets/movement/ISyuPrint.h"

#include "movement/IdoKouVol.h"
#include "output/PrevHost.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "sheets/movement/ISyuCalc.h"
#include "sheets/movement/ISyuStyle.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <algorithm>

namespace {

class ISyuPages : public ISyuListing {
public:
  // rows is declared before left, so it is set first and can be copied into it.
  explicit ISyuPages(const ISyuStyle& st) : st(st), ros(Ros()), rows(st.UNDOPERPAGE1), left(rows), top(st.UNDOTOP1) {}

  Integer page = 1;

  void head(Long start, Long end) {
    font(st.FONTLARGESIZE);
    PrnTextCenter(st.HYODAILEFT, st.HYODAITOP, ros.ISYUKEI_PRN.HYODAI, st.HYODAILENGTH);
    font(st.FONTNORMALSIZE);
    PrnText(st.ROSMEI.LEFT, st.ROSMEI.TOP, st.ROSMEI.STR + ros.RosInf.ROSNAME);
    PrnText(st.SOKMEI.LEFT, st.SOKMEI.TOP,
            st.SOKMEI.STR + QStringLiteral(" ( ") + Ido_SokName(ros, start) + QStringLiteral("～ ") + Ido_SokName(ros, end) +
                u')');
    const ISyuSum s = ISyu_SumSet(ros, Ido(), start, end, false, 0);
    const auto kyori = [&](const ISyuLine& l, double v) {
      FigurePlace(l.STR);
      PrnText(l.LEFT, l.TOP, l.STR);
      PrnTextRight(l.LEFT + l.LENGTH, l.TOP, FmtNumR(v, 0, ros.SOKKETA) + u' ' + st.METERSTR);
    };
    kyori(st.TUIKYO, s.Tuikyo);
    kyori(st.NOKUI, Val(ros.AUTOKUIKYO));
    const bool cubic = st.METERRSTR == u"m3";
    for (const auto& [l, v] : {std::pair{&st.KIRIG, s.Kiri}, std::pair{&st.MORIG, s.Mori}, std::pair{&st.TENRYU, s.Tenryu},
                               std::pair{&st.JUNMORI, s.Junmori}, std::pair{&st.SUTEDO, s.Sutedo}}) {
      FigurePlace(l->STR);
      PrnText(l->LEFT, l->TOP, l->STR);
      const QString value = FmtNumR(v, 0, ros.DORKETA) + u' ';
      // With m3 the right-aligned text ends in m and a smaller 3 follows it, after which the font
      // is set back for the next value.
      if (!cubic) {
        PrnTextRight(l->LEFT + l->LENGTH, l->TOP, value + st.METERRSTR);
        continue;
      }
      PrnTextRight(l->LEFT + l->LENGTH, l->TOP, value + u'm');
      font(st.FONTRIPPOUSIZE);
      PrnTarget().Text(QStringLiteral("3")); // where the value ended
      font(st.FONTNORMALSIZE);
    }
  }

private:
  const ISyuStyle& st;
  const RosData& ros;
  double rows;
  Long left;
  double top;

  static void font(Integer size) { PrnTarget().FontSize = size; }
  // One unit per line used: with 40 rows and 37 left an entry lies 3 below its style position.
  double y(float t) const { return top + t + (rows - double(left)); }
  void advance(Long n) {
    // Lines beyond the page end are dropped, not carried over: a step of 2 with 1 left starts the
    // next page at its first line. From the second page on, the UNDOTOP and UNDOPERPAGE values
    // apply.
    left -= n;
    if (left > 0) return;
    PrnTarget().NewPage();
    ++page;
    VolDoc_PageState(page);
    PrevPageInit();
    top = st.UNDOTOP;
    rows = st.UNDOPERPAGE;
    left = st.UNDOPERPAGE;
  }
  // The label and, right-aligned, the value with its decimals followed by the suffix.
  void labelled(const ISyuLine& l, double v, Integer decimals, const QString& suffix = {}) const {
    FigurePlace(l.STR);
    PrnText(l.LEFT, y(l.TOP), l.STR);
    PrnTextRight(l.LEFT + l.LENGTH, y(l.TOP), FmtNumR(v, 0, decimals) + suffix);
  }

  void method(const QString& name) override {
    PrnText(st.UNDOM1.LEFT, y(st.UNDOM1.TOP), st.UNDOM1.STR + u'（' + name + u'）');
    advance(1);
  }
  void kyoriClass(const ISyuKyoriRec& c) override {
    labelled(st.UNDOMK, c.Kyori, ros.SOKKETA, u' ' + st.METERSTR);
    // Distance and volume share a line when the style gives them the same TOP; otherwise each
    // takes its own.
    if (st.UNDOMK.TOP != st.UNDOMD.TOP) advance(1);
    labelled(st.UNDOMD, c.Ryo, ros.DORKETA);
    advance(1);
  }
  void group(double volume, double product, double average) override {
    FigurePlace(st.UNGOU.STR);
    PrnText(st.UNGOU.LEFT, y(st.UNGOU.TOP), st.UNGOU.STR);
    PrnTextRight(st.UNGOU.LEFT + st.UNGOU.LENGTH, y(st.UNGOU.TOP), FmtNumR(volume, 0, ros.DORKETA));
    advance(1);
    labelled(st.KYODOG, product, ros.DORKETA);
    if (st.KYODOG.TOP != st.HEIUN.TOP) advance(1);
    labelled(st.HEIUN, average, ros.SOKKETA, u' ' + st.METERSTR);
    // The second line leaves a gap before the next method.
    advance(2);
  }
};

// The summary's font sizes are not scaled by the paper: the style counts as drawn for it.
VolDocSetup docSetup(const ISyuStyle& st, const SheetPage& page) {
  return {page.PAPERSIZE, page.ORIENT, page.PAPERSIZE, page.ORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2, st.SCALE.y2,
          float(st.FONTNORMALSIZE), page.TOPMAR, page.LFTMAR};
}

// The fewest listing lines of the first page: the later pages take as many fewer, down to one.
Long fewestLines(const ISyuStyle& st) { return std::max<Long>(1, st.UNDOPERPAGE1 - st.UNDOPERPAGE + 1); }

// Lines step one unit: the pages take as many fewer, the first and the later ones alike, to make
// room for the top margin, while each keeps one.
VolFit docFit(const ISyuStyle& st) { return {st.UNDOPERPAGE1, fewestLines(st), 1}; }

VolDraw docDraw(const ISyuStyle& st, Long start, Long end) {
  // st is captured by value, so the function does not depend on the caller's style, and each call
  // draws the document again from page 1.
  return [st, start, end](const VolFit& f, float) -> std::optional<Long> {
    ISyuStyle fitted = st;
    fitted.UNDOPERPAGE1 = Integer(f.rows);
    // With 40 lines on the first page and 30 on the later ones, a fit of 35 rows gives the later
    // pages 25.
    fitted.UNDOPERPAGE = Integer(st.UNDOPERPAGE - (st.UNDOPERPAGE1 - f.rows));
    ISyuPages pages(fitted);
    VolDoc_PageState(1);
    pages.head(start, end);
    ISyu_Walk(Ros(), ISyu_KyoriSet(Ros(), Ido(), start, end), pages);
    return pages.page;
  };
}

} // namespace

Integer ISyu_Prn(const QString& path, Long start, Long end) {
  const ISyuStyle& st = ISyuStyleValues() = ISyuStyle{}; // no value of a style read before
  const bool read = ISyu_ReadPara(path);
  if (!VolDoc_StyleUsable(path, read, st.usable())) return 0;
  const IdoSheetPrn& prn = Ros().ISYUKEI_PRN;
  VolDoc_Fit(docSetup(st, PageOf(prn)), ISyu_MarginLimits(PageOf(prn)), docFit(st), docDraw(st, start, end));
  return 0;
}

MarginLimits ISyu_MarginLimits(const SheetPage& page) {
  // A record of its own, so asking for the limits leaves the shared style values alone.
  ISyuStyle st;
  if (!ISyu_ReadPara(StylePath(page.PFILE), st) || !st.usable()) return {};
  // Drawn over the whole route, stations 1 to SOKCNT, because no range is given here.
  return VolDoc_DrawnLimits(docSetup(st, page), docFit(st), docDraw(st, 1, Ros().SOKCNT));
}
