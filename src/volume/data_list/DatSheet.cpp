/*
 * Takes the data list from the output dialog to a text file or to one of two printed layouts, and
 * draws the list layout itself. Dat_Install hooks up Dat_PrintOut, which checks that there are
 * items, picks destination and layout and stores the station range that the list's page heads read
 * later. Dat_PrintDoc1 reads the style into the shared style values and hands VolDoc_Fit a
 * function that builds a DatList for the row and column counts it is given. The margin limits come
 * from the same drawing function, run over the whole route with a style of its own.
 */
#include "volume/data_list/DatSheet.h"

#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "output/TextOut.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"
#include "volume/data_list/DatStyle.h"
#include "volume/data_list/DatText.h"
#include "volume/data_list/DatValue.h"

#include <algorithm>

namespace {

// Pages run through the stations for one group of KOUPERPAGE item positions, then start again for
// the next group; a station takes a row of two lines. The style is held by reference. The print
// target is asked for reachOnly at construction, so it must be in place before that.
class DatList {
public:
  DatList(const RosData& ros, const DatStyle& st, float ratio)
      : ros(ros), st(st), ratio(ratio),
        head(st.MIDL1 + st.MIDL2 + st.MIDL3 + st.MIDL4 + st.MIDL5 + st.MIDL6),
        base(st.SOKCNTLENGTH + st.SOKMEILENGTH + st.SOKKYOLENGTH), W(base + st.KOUPERPAGE * st.MENLENGTH),
        n(GetMaxPjun(ros, 1)), reachOnly(PrnTarget().ReachOnly()) {}

  // Draws every page; false when cancelled.
  bool run(Long first, Long last);
  Long pages() const { return page - 1; }

private:
  const RosData& ros;
  const DatStyle& st;
  const float ratio;
  const double head, base, W;
  const Long n;
  // Drawn only for what it covers: what a page draws where an earlier page drew it is left out,
  // the frame after a group's first page (but its number) and a station's own columns after
  // the first group.
  const bool reachOnly;
  Long g = 1;    // first item position of the group
  Long page = 1; // the page whose head is drawn next
  Long left = 0; // rows left on the page

  Long groupLast() const { return std::min<Long>(g + st.KOUPERPAGE - 1, n); }
  void newPage();
  void Dat_PageFrame(bool whole) const;
};

// The last page head drawn has already raised page, so it is the number of the page begun here.
void DatList::newPage() {
  PrnTarget().NewPage();
  PrevPageInit();
  VolDoc_PageState(page);
  left = st.SOKPERPAGE;
}

void DatList::Dat_PageFrame(bool whole) const {
  PrintControl& vp = PrnTarget();
  if (whole) {
    vp.FontSize = st.FONTLARGESIZE * ratio;
    PrnTextCenter(0, 0, ros.DAT_PRN.HYODAI, W);
  }
  // Set even when the title is left out, because the page number and the station rows are drawn in
  // this size.
  vp.FontSize = st.FONTNOMALSIZE * ratio;
  if (whole) PrnText(0, st.MIDL1, VolDoc_RouteLine(ros, Prog().PrnSokSt, Prog().PrnSokEd));
  PrnTextRight(float(W - 1), st.MIDL1 + st.MIDL2, QStringLiteral("No.") + FmtNumR(page, 3, 0));
  if (!whole) return;
  const double yNumber = st.MIDL1 + st.MIDL2 + st.MIDL3;
  for (Long k = g; k <= groupLast(); ++k) {
    const Long item = GetKouByPjun(ros, 1, k);
    if (item < 0) continue;
    const double xk = base + (k - g) * st.MENLENGTH;
    PrnTextCenter(xk + st.SLDLFT, yNumber + st.SLDTOP, u'(' + FmtNumR(item, 2, 0) + u')', st.MENLENGTH);
    // Names are staggered on two rows so that wide ones do not run into each other.
    const double yName = yNumber + st.MIDL4 + ((k - g) % 2 == 0 ? st.MIDL5 : 0) + st.SLDTOP;
    // The name field is centred on its column: with KOULENGTH 16 and MENLENGTH 10 it starts 3 to
    // the left of it, before SLDLFT is added.
    PrnTextCenter(xk - (st.KOULENGTH - st.MENLENGTH) / 2 + st.SLDLFT, yName, GetKouPrnName(ros, item, 1), st.KOULENGTH);
  }
  const double yHead = yNumber + st.MIDL4 + st.MIDL5;
  PrnTextCenter(0, yHead, QStringLiteral("測点数"), st.SOKCNTLENGTH);
  PrnTextCenter(st.SOKCNTLENGTH, yHead, QStringLiteral("測点番号"), st.SOKMEILENGTH);
  PrnTextCenter(st.SOKCNTLENGTH + st.SOKMEILENGTH, yHead, QStringLiteral("単距離"), st.SOKKYOLENGTH);
}

bool DatList::run(Long first, Long last) {
  const auto& prn = ros.DAT_PRN;
  const bool fill = (prn.KOUPRN[1] == 0 && prn.KOUPRN[2] != 0) ||
                    (prn.KOUPRN[1] != 0 && prn.KOUPRN[2] != 0 && Prog().PrnUdType == 1);
  left = st.SOKPERPAGE;
  // With 25 item positions, 10 to a page, 45 stations and 20 rows, the groups start at 1, 11 and
  // 21 and take three pages each, nine in all.
  for (g = 1; g <= n; g += st.KOUPERPAGE) {
    for (Long s = first; s <= last; ++s) {
      if (VolDoc_Cancelled()) return false;
      // A page is begun here only when a station needs it, so a last page filled exactly is not
      // followed by an empty one.
      if (left == 0) newPage();
      if (left == st.SOKPERPAGE) {
        Dat_PageFrame(!reachOnly || s == first);
        ++page;
      }
      // The rows already used give the place: with 20 rows and 17 left, the fourth station stands
      // at head + 6.
      const double y = head + 2.0 * (st.SOKPERPAGE - left);
      const SokRec& rec = ros.SokData[s];
      if (!reachOnly || g == 1) {
        PrnTextRight(float(st.SOKCNTLENGTH - st.SLDRGT), y + st.SLDTOP, QString::number(s));
        PrnText(st.SOKCNTLENGTH + st.SLDLFT, y + st.SLDTOP, SokName_Make(ros, rec.NAME1, rec.NAME2));
        PrnTextRight(float(base - st.SLDRGT), y + st.SLDTOP,
                     FmtNumR(RoundByMode(Val(rec.TANKYO), Integer(40 + ros.SOKKETA)), 7, ros.SOKKETA));
      }
      if (rec.JOGAI == 0) {
        for (Long k = g; k <= groupLast(); ++k) {
          const Long item = GetKouByPjun(ros, 1, k);
          for (Integer v = 1; v <= 2; ++v) {
            const Integer line = prn.KOUUPDOWN[v];
            // A blank item position leaves its column empty rather than closing the gap, and a
            // KOUUPDOWN of neither line leaves the value out.
            if (prn.KOUPRN[v] == 0 || item < 0 || (line != 1 && line != 2)) continue;
            PrnTextRight(float(base + (k - g + 1) * st.MENLENGTH - st.SLDRGT), y + (line - 1) + st.SLDTOP,
                         Dat_ValueText(ros, s, item, v, fill, st.MENBAR).text);
          }
        }
      }
      --left;
    }
    // The next group needs new column heads, so it starts a page even if rows are left; after the
    // last group none is begun.
    if (g + st.KOUPERPAGE <= n) newPage();
  }
  return true;
}

// Rows step two lines and item columns one column: pages take fewer of either to make room for
// the margins.
VolFit listFit(const DatStyle& st) { return {st.SOKPERPAGE, 1, 2, st.KOUPERPAGE, 1, st.MENLENGTH}; }

VolDraw listDraw(const RosData& ros, const DatStyle& st, Long first, Long last) {
  return [&ros, st, first, last](const VolFit& f, float ratio) -> std::optional<Long> {
    DatStyle fitted = st;
    fitted.SOKPERPAGE = Integer(f.rows);
    fitted.KOUPERPAGE = Integer(f.cols);
    DatList list(ros, fitted, ratio);
    if (!list.run(first, last)) return std::nullopt;
    return list.pages();
  };
}

} // namespace

VolDocSetup Dat_DocSetup(const DatStyle& st, const SheetPage& page) {
  return {page.PAPERSIZE, page.ORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2, st.SCALE.y2,
          st.FONTNOMALSIZE, page.TOPMAR, page.LFTMAR};
}

MarginLimits Dat_MarginLimits(const RosData& ros, const SheetPage& page) {
  const QString path = StylePath(page.PFILE);
  // A local style leaves the shared values untouched. An unreadable file, a missing or non-numeric
  // CALCNO, a scale that is not usable or a layout number outside the two ranges gives default
  // limits.
  DatStyle st;
  Integer layout = 0;
  const std::optional<QString> calcNo = ReadParamValue(path, QStringLiteral("CALCNO"));
  if (!calcNo || !StyleToInteger(*calcNo, layout) || !Dat_ReadPara(path, st) || !st.SCALE.usable()) return {};
  if (layout == 1) return VolDoc_DrawnLimits(Dat_DocSetup(st, page), listFit(st), listDraw(ros, st, 1, ros.SOKCNT));
  if (layout >= 11 && layout <= 19)
    return VolDoc_DrawnLimits(Dat_DocSetup(st, page), Dat_CardsFit(ros, st), Dat_CardsDraw(ros, st, 1, ros.SOKCNT));
  return {};
}

void Dat_PrintDoc1(const QString& path, Long first, Long last) {
  DatStyle& st = DatStyleValues() = DatStyle{}; // no value of a style read before
  const bool read = Dat_ReadPara(path, st);
  // KOUPERPAGE is the step through the item groups in DatList::run(): with 0 the first group would
  // repeat without end.
  if (!VolDoc_StyleUsable(path, read, st.KOUPERPAGE >= 1 && st.SOKPERPAGE >= 1 && st.SCALE.usable())) return;
  // The list reports a page when it begins, the first one here and the others in newPage().
  VolDoc_PageState(1);
  const SheetPage page = PageOf(Ros().DAT_PRN);
  VolDoc_Fit(Dat_DocSetup(st, page), Dat_MarginLimits(Ros(), page), listFit(st), listDraw(Ros(), st, first, last));
}

Integer Dat_TxtOut(Long first, Long last, const QString& file, Long itemsPerRow, Long rowsPerPage) {
  DatStyle& st = DatStyleValues();
  // The lines are built from the counts as stored here, after conversion to Integer; Dat_TxtLines
  // takes a count below 1 as 1.
  st.KOUPERPAGE = Integer(itemsPerRow);
  st.SOKPERPAGE = Integer(rowsPerPage);
  if (!TxtOutWrite(file, [&](TextOut& out) {
        for (const QString& l : Dat_TxtLines(Ros(), first, last, st.KOUPERPAGE, st.SOKPERPAGE)) out.line(l);
      }))
    return 0;
  TxtOutDone(file);
  return -1;
}

Integer Dat_PrintOut(Long first, Long last, const QString& file, Long itemsPerRow, Long rowsPerPage) {
  // Blank rows alone give an empty list: refused as the volume calculation sheet refuses it.
  if (GetMaxPjun(Ros(), 1) < 1) {
    MsgBox(QStringLiteral("ﾃﾞｰﾀﾘｽﾄに出力する項目がありません"), MsgIcon::Exclamation, MsgButtons::Ok,
           QStringLiteral("印刷"));
    return 0;
  }
  if (Prog().PrnDest == u"FILE") {
    Dat_TxtOut(first, last, file, itemsPerRow, rowsPerPage);
    return 0;
  }
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(Ros().DAT_PRN.PFILE);
  if (!ref) return 0;
  const std::optional<Integer> layout = VolDoc_Layout(*ref, {{1, 1}, {11, 19}});
  if (!layout) return 0;
  // Must be set before the list is drawn: the route line in its page head reads the range from
  // here.
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  if (*layout == 1) Dat_PrintDoc1(ref->path, first, last);
  else Dat_PrintDoc2(ref->path, first, last);
  return 0;
}

void Dat_Install() {
  // The range arrives by reference but is passed on by value, so the caller's variables stay
  // unchanged.
  Sheets().Dat_PrintOut = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return Dat_PrintOut(first, last, file, count1, count2);
  };
  MarginHook().Dat = Dat_MarginLimits;
}
