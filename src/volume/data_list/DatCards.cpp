// The card layout of the data list: one ruled card per station, SOKPERPAGE cards side by
// side and as many card rows as fit a page; value set 1 for every station, then value set 2.
#include "output/PrnLayer.h"
#include "route/common/Cp932.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"
#include "volume/data_list/DatSheet.h"
#include "volume/data_list/DatStyle.h"
#include "volume/data_list/DatValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the cards: run() fills card rows from top to bottom, card() writes one station, and
// Dat_Keisen() rules a page once its last card row is written. The style is held by reference and
// must outlive the object. Both R and SOKPERPAGE must be at least 1.
class DatCards {
public:
  // `rows` card rows to a page.
  DatCards(const RosData& ros, const DatStyle& st, float ratio, Long n, Integer rows)
      : ros(ros), st(st), ratio(ratio), n(n), most(Dat_MostDecimals(ros)),
        width(st.KOULENGTH + st.MENLENGTH), H(cardHeight(st, n)), pitchX(width + st.SPWIDTH),
        pitchY(H + st.SPHEIGHT), R(rows) {}

  static double cardHeight(const DatStyle& st, Long n) {
    return st.MIDL4 + st.MIDL5 + st.SLDTOP + n * st.KETAY + st.SLDDOWN;
  }
  // The gap below a card counts for the last row too: a height of 250 with cards of 60 and a gap
  // of 5 gives floor(250 / 65) = 3 rows. The cap is applied while the number is still a double,
  // before it is narrowed to Integer; 0 means that not even one card fits.
  static Integer cardRows(const DatStyle& st, Long n) {
    const double rows = std::floor((st.SCALE.y2 - st.SCALE.y1) / (cardHeight(st, n) + st.SPHEIGHT));
    return rows < 1 ? 0 : Integer(std::min(rows, 32767.0));
  }

  // Draws every page; false when cancelled.
  bool run(Long first, Long last);
  Long pages() const { return page; }

private:
  const RosData& ros;
  const DatStyle& st;
  const float ratio;
  const Long n;
  const Integer most;
  const double width, H, pitchX, pitchY;
  const Integer R;
  Long page = 0;

  PrintControl& vp() const { return PrnTarget(); }
  void normalFont() const { vp().FontSize = st.FONTNOMALSIZE * ratio; }
  // y of a text vertically centred in a band, in output units.
  double centred(double top, double band, const QString& text) const {
    // TextHeight answers in output units for the font size now set, so the size must be chosen
    // before the call. In a band of 8 starting at 10, a text 4 high starts at 10 + (8 - 4) / 2 =
    // 12, which is then scaled to output units.
    return (top + (band - vp().TextHeight(text) / Prn().PrnScaleY) / 2) * Prn().PrnScaleY;
  }
  void card(Long s, Integer side, double left, double top);
  void Dat_Keisen();
};

void DatCards::card(Long s, Integer side, double left, double top) {
  const SokRec& rec = ros.SokData[s];
  const QString name = SokName_Make(ros, rec.NAME1, rec.NAME2);
  // The smaller size must be set before centred() measures the name; normalFont() then restores
  // the size for the item lines.
  if (name.size() > 10) vp().FontSize = st.FONTSMALLESIZE * ratio;
  PrnTextRaw((left + lenB(st.SOKUMEIMID)) * Prn().PrnScaleX, centred(top, st.MIDL4, name), name);
  normalFont();
  const int nameBytes = 2 * int(std::nearbyint(st.KOUMEILENGTH));
  for (Long k = 1; k <= n; ++k) {
    const Long item = GetKouByPjun(ros, 1, k);
    // A blank position keeps its line empty, because y comes from k and not from the items drawn
    // so far.
    if (item < 0) continue;
    const double y = top + st.MIDL4 + st.MIDL5 + st.SLDTOP + (k - 1) * st.KETAY;
    PrnText(left + st.SLDLFT, y, Dat_CutName(GetKouPrnName(ros, item, 1), nameBytes));
    if (rec.JOGAI == 0)
      PrnTextRight(float(left + width - st.SLDRGT), y, Dat_CardValue(ros, s, item, side, st.MENBAR, most));
  }
}

// Rules all R by SOKPERPAGE cards, also those that no station filled.
void DatCards::Dat_Keisen() {
  for (Integer r = 0; r < R; ++r) {
    for (Integer c = 0; c < st.SOKPERPAGE; ++c) {
      const double left = c * pitchX, top = r * pitchY;
      SetLineStyle(st.LINE1STYLE);
      SetLineWidth(st.LINE1WIDTH);
      PrnBox(left, top, left + width, top + H);
      vp().FontSize = st.FONTLARGESIZE * ratio;
      PrnTextRaw((left + 0.5) * Prn().PrnScaleX, centred(top, st.MIDL4, st.SOKUMEIMID), st.SOKUMEIMID);
      const double x = (left + (st.KOULENGTH - vp().TextWidth(st.KOUMEIMID) / Prn().PrnScaleX) / 2) * Prn().PrnScaleX;
      PrnTextRaw(x, centred(top + st.MIDL4, st.MIDL5, st.KOUMEIMID), st.KOUMEIMID);
      normalFont();
      SetLineStyle(st.LINE2STYLE);
      SetLineWidth(st.LINE2WIDTH);
      PrnLine(left, top + st.MIDL4, left + width, top + st.MIDL4);
      PrnLine(left, top + st.MIDL4 + st.MIDL5, left + width, top + st.MIDL4 + st.MIDL5);
      PrnLine(left + st.KOULENGTH, top + st.MIDL4, left + st.KOULENGTH, top + H);
    }
  }
}

// The free card rows in left carry over from value set 1 to 2, so set 2 goes on in the next card
// row of the same page. With R = 3, two cards side by side and seven stations, each set takes four
// rows; both take eight, on pages of 3, 3 and 2 rows.
bool DatCards::run(Long first, Long last) {
  Integer left = R;
  for (Integer side = 1; side <= 2; ++side) {
    DoEvents();
    if (ros.DAT_PRN.KOUPRN[side] == 0) continue;
    for (Long f = first; f <= last; f += st.SOKPERPAGE) {
      if (VolDoc_Cancelled()) return false;
      // A page is begun only when a card row needs it, so that a page filled exactly at the
      // end leaves no empty page behind.
      if (left <= 0) {
        vp().NewPage();
        PrevPageInit();
        left = R;
      }
      const double top = (R - left) * pitchY;
      for (Long s = f; s <= std::min<Long>(f + st.SOKPERPAGE - 1, last); ++s) card(s, side, (s - f) * pitchX, top);
      if (--left <= 0) {
        Dat_Keisen();
        VolDoc_PageState(++page);
      }
    }
  }
  // Only a partly filled page is still unruled here: left is 0 after a full page and R when
  // nothing was drawn.
  if (left > 0 && left < R) {
    Dat_Keisen();
    VolDoc_PageState(++page);
  }
  return true;
}

} // namespace

Integer Dat_MostDecimals(const RosData& ros) {
  Integer most = 0;
  const Long n = GetMaxPjun(ros, 1);
  // The first item with three or more decimals ends the search: with 1, 3 and 4 decimals the
  // result is 3.
  for (Long k = 1; k <= n && most < 3; ++k) {
    const Long item = GetKouByPjun(ros, 1, k);
    if (item < 0) continue;
    const KouRec& rec = ros.KouData[item];
    const bool deduct = rec.SHU == ShuCutDeduct || rec.SHU == ShuFillDeduct;
    most = std::max<Integer>(most, deduct ? ros.DORKETA : ros.DANKKOU != 0 ? Integer(rec.KETA) : ros.DANKETA);
  }
  return most;
}

// With most = 2, a value with one decimal gets one blank, and a whole number with itemKeta0 set
// gets three, as many characters as a point and two decimals.
QString Dat_CardValue(const RosData& ros, Long st, Long item, Integer side, const QString& menbar, Integer most) {
  const DatValue v = Dat_ValueText(ros, st, item, side, true, menbar);
  if (v.bar) return v.text;
  // Decimals beyond the most looked at get no blanks.
  return v.text + QString(std::max(most - v.decimals + (v.itemKeta0 ? 1 : 0), 0), u' ');
}

QString Dat_CutName(const QString& name, int bytes) {
  int used = 0;
  // With 5 bytes and two-byte characters the count runs 2, 4, 6; the third passes the limit, so
  // two characters remain.
  qsizetype i = 0;
  for (; i < name.size(); ++i) {
    used += lenB(name.mid(i, 1));
    if (used > bytes) break;
  }
  return name.left(i);
}

VolFit Dat_CardsFit(const RosData& ros, const DatStyle& st) {
  const Long n = GetMaxPjun(ros, 1);
  return {DatCards::cardRows(st, n), 1, DatCards::cardHeight(st, n) + st.SPHEIGHT,
          st.SOKPERPAGE,            1, st.KOULENGTH + st.MENLENGTH + st.SPWIDTH};
}

VolDraw Dat_CardsDraw(const RosData& ros, const DatStyle& st, Long first, Long last) {
  // The style is copied, but ros is captured by reference and must outlive the returned function.
  // Each call puts its own column count into a fresh copy.
  return [&ros, st, first, last](const VolFit& f, float ratio) -> std::optional<Long> {
    DatStyle fitted = st;
    fitted.SOKPERPAGE = Integer(f.cols);
    DatCards cards(ros, fitted, ratio, GetMaxPjun(ros, 1), Integer(f.rows));
    if (!cards.run(first, last)) return std::nullopt;
    return cards.pages();
  };
}

void Dat_PrintDoc2(const QString& path, Long first, Long last) {
  DatStyle& st = DatStyleValues() = DatStyle{}; // no value of a style read before
  const Long n = GetMaxPjun(Ros(), 1);
  const bool read = Dat_ReadPara(path, st);
  if (!VolDoc_StyleUsable(path, read, st.SOKPERPAGE >= 1 && st.SCALE.usable() && DatCards::cardRows(st, n) >= 1))
    return;
  VolDoc_PageState(0);
  const SheetPage page = PageOf(Ros().DAT_PRN);
  VolDoc_Fit(Dat_DocSetup(st, page), Dat_MarginLimits(Ros(), page), Dat_CardsFit(Ros(), st),
             Dat_CardsDraw(Ros(), st, first, last));
}
