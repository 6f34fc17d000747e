/*
 * Prints the movement calculation sheet, giving each row one block and further blocks when its
 * hauls overflow. IKei_Prn reads the style and hands VolDoc_Fit a draw function, which runs a new
 * IKeiPages over the rows of IKeiWalk; IKei_MarginLimits measures with the same drawing. Two
 * counters steer the paging: P is the number of the next page to begin, and B the blocks left on
 * the present one. The last block of a page is kept for a subtotal or the total.
 */
#include "sheets/movement/IKeiPrint.h"

#include "movement/IdoKouVol.h"
#include "output/PrnLayer.h"
#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "route/UiYield.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "sheets/movement/IKeiRows.h"
#include "sheets/movement/IKeiStyle.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <algorithm>

namespace {

// The right edge of the frame: the columns side by side.
double frameRight(const IKeiStyle& st) {
  return st.SOKMEILENGTH + st.SOKKYOLENGTH + st.KIRILENGTH + st.MORILENGTH + st.ZANDOLENGTH + st.FUSOKULENGTH +
         st.TENRYULENGTH + double(st.UNPANPERSOK) * st.ONEUNPANLENGTH + st.JUNMORILENGTH + st.SUTEDOLENGTH;
}

class IKeiPages {
public:
  // The style is held by reference and must outlive the object; docDraw keeps its fitted copy
  // alive until run returns.
  IKeiPages(const IKeiStyle& st, float ratio, Long first, Long last)
      : st(st), ros(Ros()), r(ratio), walk(ros, Ido(), first, last, PrintOut().TuikyoInit), last(last),
        B(st.SOKPERPAGE), updown(ros.IDO_PRN.SOKUPDOWN) {}

  // Draws every page; the number of pages made.
  Long run(Long first) {
    VolDoc_PageState(P);
    for (Long i = first; i <= last; ++i) {
      UiYield();
      // A station may give no row and then takes no block. If that happens to the last one,
      // pageEnd never hears of it and the total is left to the code after the loop.
      if (const std::optional<IKeiRow> row = walk.visit(i)) this->row(*row, i == last);
    }
    if (!totalDrawn) {
      // Moves to the two closing blocks. With room left on a later page, the subtotal goes into
      // the last block but one and the total below it. A sheet of one page gets the total alone,
      // as a subtotal would repeat it.
      B = std::min<Long>(B, 2);
      if (B > 0 && P > 2) prnSum(true, 0);
      // If the last row filled its page, the subtotal already stands in the last block and the
      // total needs a page of its own. P is still 1 when there was no row at all, and the total
      // then gets the first page.
      if (framePending || P == 1) frame();
      prnSum(false, 0);
    }
    return P - 1;
  }

private:
  const IKeiStyle& st;
  const RosData& ros;
  const float r;
  IKeiWalk walk;
  const Long last;
  Long B;
  const Integer updown;
  Integer P = 1;
  double top = 0; // top of the block being filled
  bool framePending = false, totalDrawn = false;

  // The top of block b, counted from 0 below the headings: with SKBLKPERPAGE 3 and ONESKBLK 4,
  // blocks are 12 apart.
  double T(Long b) const { return st.MID3TOP + st.MIDLENGTH + double(b) * st.SKBLKPERPAGE * st.ONESKBLK; }
  double line(Integer n) const { return top + n * st.ONESKBLK + st.SLDTOP; }
  // The text line of names, distances and sums: 1 or 2, 0 for none.
  Integer nameLine() const { return updown == 1 || updown == 3 ? 1 : updown == 2 || updown == 4 ? 2 : 0; }
  void font(Integer size) const { PrnTarget().FontSize = size * r; }
  static void right(float left, float width, float shift, double y, const QString& text) {
    PrnTextRight(left + width - shift, y, text);
  }

  // A page's frame, ruling, title, headings and legend; every frame after the first begins
  // its own page, so no page is begun before it is drawn on.
  void frame() {
    // The first page is already open when drawing starts, so asking for a new one then would leave
    // a blank sheet in front.
    if (P > 1) {
      PrnTarget().NewPage();
      PrevPageInit();
    }
    const double bottom = T(st.SOKPERPAGE), xR = frameRight(st);
    SetLineWidth(3);
    SetLineStyle(0);
    PrnBox(0, st.MID3TOP, xR, bottom);
    SetLineWidth(1);
    for (float x : {st.SOKKYOLEFT, st.KIRILEFT, st.MORILEFT, st.ZANDOLEFT, st.FUSOKULEFT, st.TENRYULEFT, st.UNPANLEFT,
                    st.JUNMORILEFT, st.SUTEDOLEFT})
      PrnLine(x, st.MID3TOP, x, bottom);
    SetLineStyle(2);
    PrnLine(st.UNBIKOLEFT, st.MID3TOP, st.UNBIKOLEFT, st.MID3TOP + st.MIDLENGTH);
    SetLineStyle(0);
    PrnLine(0, st.MID3TOP + st.MIDLENGTH, xR, st.MID3TOP + st.MIDLENGTH);
    for (Long b = 1; b <= st.SOKPERPAGE - 1; ++b) PrnLine(0, T(b), xR, T(b));
    font(st.FONTLARGESIZE);
    PrnTextCenter(0, st.HYODAITOP, ros.IIDOKEI_PRN.HYODAI, xR);
    font(st.FONTNORMALSIZE);
    PrnText(st.ROSMEILEFT, st.ROSMEITOP, st.ROSMEISTR + ros.RosInf.ROSNAME);
    PrnText(st.PAGELEFT, st.PAGETOP, st.PAGESTR + QString::number(P));
    const double y0 = st.MID3TOP + st.SLDTOP0;
    const auto heading = [&](float left, float width, const QString& text) {
      PrnTextBox(left + st.SLDLFT0, y0, text, width, st.MIDLENGTH);
    };
    heading(st.SOKMEILEFT, st.SOKMEILENGTH, st.SOKMEISTR);
    heading(st.SOKKYOLEFT, st.SOKKYOLENGTH, st.SOKKYOSTR);
    heading(st.KIRILEFT, st.KIRILENGTH, st.KIRISTR);
    heading(st.MORILEFT, st.MORILENGTH, st.MORISTR);
    heading(st.ZANDOLEFT, st.ZANDOLENGTH, st.ZANDOSTR);
    heading(st.FUSOKULEFT, st.FUSOKULENGTH, st.FUSOKUSTR);
    heading(st.TENRYULEFT, st.TENRYULENGTH, st.TENRYUSTR);
    heading(st.UNPANLEFT, st.UNBIKOLEFT - st.UNPANLEFT, st.UNPANSTR);
    heading(st.JUNMORILEFT, st.JUNMORILENGTH, st.JUNMORISTR);
    heading(st.SUTEDOLEFT, st.SUTEDOLENGTH, st.SUTEDOSTR);
    // Written downwards, one character to a line, to fit the narrow column.
    for (qsizetype n = 0; n < st.UNBIKOSTR.size(); ++n)
      PrnTextCenter(st.UNBIKOLEFT + st.SLDLFT0, y0 + double(n) * st.ONESKBLK, st.UNBIKOSTR[n], st.ONEUNPANLENGTH);
    ++P;
    framePending = false;
    VolDoc_PageState(P);
  }

  void row(const IKeiRow& row, bool lastStation) {
    // A closed page leaves B at zero or below; filling it up again makes the next line begin a
    // page. With SOKPERPAGE 10, rows go into blocks 0 to 8 and the tenth is left for the sum.
    if (B <= 0) B = st.SOKPERPAGE;
    if (B == st.SOKPERPAGE) frame();
    framePending = false;
    top = T(st.SOKPERPAGE - B);
    const float l = st.SOKMEILEFT + st.SLDLFT;
    VolDoc_StationName(l, line(1), line(2), updown, st.PLSPLS, walk.lastAuto, row.name);
    if (nameLine() > 0) right(st.SOKKYOLEFT, st.SOKKYOLENGTH, st.SLDRGT, line(nameLine()), walk.kyoriText(row.d));
    right(st.KIRILEFT, st.KIRILENGTH, st.SLDRGT, line(1), walk.rawText(row.rawCut));
    right(st.KIRILEFT, st.KIRILENGTH, st.SLDRGT, line(2), walk.corrText(row.cut));
    right(st.MORILEFT, st.MORILENGTH, st.SLDRGT, line(1), walk.rawText(row.rawFill));
    right(st.MORILEFT, st.MORILENGTH, st.SLDRGT, line(2), walk.corrText(row.fill));
    const QString fillT = walk.netFillText(row), wasteT = walk.wasteText(row);
    right(st.ZANDOLEFT, st.ZANDOLENGTH, st.SLDRGT, line(1), fillT.isEmpty() ? wasteT : fillT);
    if (!fillT.isEmpty() && !wasteT.isEmpty()) right(st.ZANDOLEFT, st.ZANDOLENGTH, st.SLDRGT, line(0), wasteT);
    right(st.ZANDOLEFT, st.ZANDOLENGTH, st.SLDRGT + 1, line(2), walk.volText(row.zando));
    right(st.FUSOKULEFT, st.FUSOKULENGTH, st.SLDRGT + 1, line(2), walk.volText(row.fusoku));
    right(st.TENRYULEFT, st.TENRYULENGTH, st.SLDRGT, line(2), walk.volText(row.tenryu));
    right(st.JUNMORILEFT, st.JUNMORILENGTH, st.SLDRGT, line(2), walk.volText(row.junmori));
    right(st.SUTEDOLEFT, st.SUTEDOLENGTH, st.SLDRGT, line(2), walk.volText(row.sutedo));
    // Must come before hauls, which can close the page and take its sums while this row is still
    // being drawn.
    walk.add(row);
    hauls(row);
    font(st.FONTNORMALSIZE);
    --B;
    if (B <= 1) pageEnd(lastStation);
    VolDoc_PageState(P);
  }

  void hauls(const IKeiRow& row) {
    font(st.FONTSMALLESIZE);
    Integer k = 1;
    for (const IdoUkeRec& h : row.hauls) {
      const Long partner = h.SOK;
      // The partner's number is checked against the station list first, as a number outside it
      // would read past the data.
      const bool plusPartner = partner >= 1 && partner < Long(ros.SokData.size()) &&
                               ros.SokData[std::size_t(partner)].NAME1 == u"+";
      const Integer q = (updown == 3 || updown == 4) && plusPartner ? 1 : 0;
      // A partner that takes two cells is not split: with UNPANPERSOK 4, k = 4 and q = 1 give 5,
      // so the haul starts the next block.
      if (k + q > st.UNPANPERSOK) {
        --B;
        if (B > 1) {
          top = T(st.SOKPERPAGE - B);
        } else {
          // Only the block for the sum is left here, so the page is closed with its subtotal and
          // the same station's hauls go on at the top of a new one.
          prnSum(true, 1);
          frame();
          B = st.SOKPERPAGE;
          top = T(0);
          // frame() leaves the normal font set, so the small one has to be chosen again.
          font(st.FONTSMALLESIZE);
        }
        k = 1;
      }
      const double cellLeft = st.UNPANLEFT + double(k - 1) * st.ONEUNPANLENGTH;
      const double cellRight = cellLeft + st.ONEUNPANLENGTH;
      PrnTextRight(float(cellRight - st.SLDRGT), line(0), walk.haulKyoriText(h, st.METERSTR));
      PrnText(cellLeft + st.SLDLFT, line(1), Ido_SokName(ros, partner));
      PrnTextRight(float(cellRight - st.SLDRGT), line(2), walk.volText(h.RYO));
      const double dotX = st.UNPANLEFT + double(k + q) * st.ONEUNPANLENGTH;
      SetLineStyle(2);
      PrnLine(dotX, top + st.SLDTOP, dotX, top + st.SLDTOP + st.SKBLKPERPAGE * st.ONESKBLK);
      SetLineStyle(0);
      k += 1 + q;
    }
  }

  void pageEnd(bool lastStation) {
    // P is 2 while the first page is being filled, so a sheet that ends there gets the total in
    // place of a subtotal.
    if (lastStation && P == 2) prnSum(false, 0);
    else prnSum(true, 1);
    // The next page is only noted, not begun; a following row or the total begins it.
    framePending = true;
  }

  // A subtotal in block SOKPERPAGE - 2 + lift, or the total in the last block.
  void prnSum(bool page, Long lift) {
    const IKeiSums s = page ? walk.takePage() : walk.takeTotal();
    FigurePlace(page ? st.SYOKEISTR : st.GOUKEISTR);
    B -= page ? 1 + lift : 1;
    if (!page) totalDrawn = true;
    // The sums are taken and the blocks counted before this return, so paging stays the same when
    // the style has no text line for them.
    if (nameLine() == 0) return;
    top = T(page ? st.SOKPERPAGE - 2 + lift : st.SOKPERPAGE - 1);
    const double y = line(nameLine());
    const Integer dor = ros.DORKETA;
    PrnTextCenter(st.SOKMEILEFT + st.SLDLFT0, y, page ? st.SYOKEISTR : st.GOUKEISTR, st.SOKMEILENGTH);
    right(st.SOKKYOLEFT, st.SOKKYOLENGTH, st.SLDRGT, y, walk.num(s[0], ros.SOKKETA));
    right(st.KIRILEFT, st.KIRILENGTH, st.SLDRGT, y, walk.num(s[1], dor) + u' ');
    right(st.MORILEFT, st.MORILENGTH, st.SLDRGT, y, walk.num(s[2], dor) + u' ');
    right(st.ZANDOLEFT, st.ZANDOLENGTH, st.SLDRGT + 1, y, walk.num(s[3], dor));
    right(st.FUSOKULEFT, st.FUSOKULENGTH, st.SLDRGT + 1, y, walk.num(s[4], dor));
    right(st.TENRYULEFT, st.TENRYULENGTH, st.SLDRGT, y, walk.num(s[5], dor));
    right(st.JUNMORILEFT, st.JUNMORILENGTH, st.SLDRGT, y, walk.num(s[6], dor));
    right(st.SUTEDOLEFT, st.SUTEDOLENGTH, st.SLDRGT, y, walk.num(s[7], dor));
  }
};

} // namespace

namespace {

VolDocSetup docSetup(const IKeiStyle& st, const SheetPage& page) {
  return {page.PAPERSIZE, page.ORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2, st.SCALE.y2,
          float(st.FONTNORMALSIZE), page.TOPMAR, page.LFTMAR};
}

// Station blocks step a block: pages take fewer to make room for the top margin, down to a
// station block and the closing block; the columns stay.
VolFit docFit(const IKeiStyle& st) { return {st.SOKPERPAGE, 2, st.SKBLKPERPAGE * st.ONESKBLK}; }

VolDraw docDraw(const IKeiStyle& st, Long first, Long last) {
  // The style is captured by value, since the function may be called after the caller's copy is
  // gone. Each call builds its own IKeiPages, so page numbers and sums start afresh.
  return [st, first, last](const VolFit& f, float ratio) -> std::optional<Long> {
    IKeiStyle fitted = st;
    fitted.SOKPERPAGE = Integer(f.rows);
    return IKeiPages(fitted, ratio, first, last).run(first);
  };
}

} // namespace

Integer IKei_Prn(const QString& path, Long first, Long last) {
  // st refers to the shared values themselves, so it shows what IKei_ReadPara then fills in.
  const IKeiStyle& st = IKeiStyleValues() = IKeiStyle{}; // no value of a style read before
  const bool read = IKei_ReadPara(path);
  if (!VolDoc_StyleUsable(path, read, st.usable())) return 0;
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  const IdoSheetPrn& prn = Ros().IIDOKEI_PRN;
  VolDoc_Fit(docSetup(st, PageOf(prn)), IKei_MarginLimits(PageOf(prn)), docFit(st), docDraw(st, first, last));
  return 0;
}

MarginLimits IKei_MarginLimits(const SheetPage& page) {
  // Reads into a local style so that measuring does not disturb the shared one. The drawing covers
  // stations 1 to SOKCNT, whatever range is to be printed; a style that cannot be used gives empty
  // limits.
  IKeiStyle st;
  if (!IKei_ReadPara(StylePath(page.PFILE), st) || !st.usable()) return {};
  return VolDoc_DrawnLimits(docSetup(st, page), docFit(st), docDraw(st, 1, Ros().SOKCNT));
}
