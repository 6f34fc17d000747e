/*
 * Writes the movement summary as delimited text: a head with title, route, station range and
 * totals, then the haul listing. ISyu_TxtOut loads the labels first and opens the output only when
 * they are usable. Inside the write callback one ISyuLines writes the head itself and is then
 * handed to ISyu_Walk, which drives the listing through its overrides.
 */
#include "sheets/movement/ISyuText.h"

#include "movement/IdoKouVol.h"
#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "output/TextOut.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "sheets/movement/ISyuCalc.h"
#include "sheets/movement/ISyuStyle.h"
#include "volume/VolDoc.h"

namespace {

// Keeps references to the style, the route and the output, so it must not outlive the write
// callback it is created in.
class ISyuLines : public ISyuListing {
public:
  ISyuLines(const ISyuStyle& st, TextOut& out) : st(st), ros(Ros()), out(out), D(TxtDelim()) {}

  void head(Long start, Long end) {
    const auto Q = TxtQuote;
    out.line(Q(ros.ISYUKEI_PRN.HYODAI));
    out.line(Q(st.ROSMEI.STR) + D + Q(ros.RosInf.ROSNAME));
    out.line(Q(st.SOKMEI.STR) + D +
             Q(QStringLiteral(" ( ") + Ido_SokName(ros, start) + QStringLiteral("～ ") + Ido_SokName(ros, end) + u')'));
    const ISyuSum s = ISyu_SumSet(ros, Ido(), start, end, true, PrintOut().TuikyoInit);
    const Integer k = ros.SOKKETA, d = ros.DORKETA;
    // Each row pairs a label, a value and a digit setting: the first two use SOKKETA, the other
    // five DORKETA. NOKUI does not come from the totals but from the route's AUTOKUIKYO text.
    for (const auto& [l, v, n] : {std::tuple{&st.TUIKYO, s.Tuikyo, k}, std::tuple{&st.NOKUI, Val(ros.AUTOKUIKYO), k},
                                  std::tuple{&st.KIRIG, s.Kiri, d}, std::tuple{&st.MORIG, s.Mori, d},
                                  std::tuple{&st.TENRYU, s.Tenryu, d}, std::tuple{&st.JUNMORI, s.Junmori, d},
                                  std::tuple{&st.SUTEDO, s.Sutedo, d}}) {
      FigurePlace(l->STR);
      out.line(Q(l->STR) + D + FmtNumR(v, 0, n));
    }
  }

private:
  const ISyuStyle& st;
  const RosData& ros;
  TextOut& out;
  const QString D;

  void method(const QString& name) override { out.line(TxtQuote(st.UNDOM1.STR) + D + TxtQuote(u'（' + name + u'）')); }
  void kyoriClass(const ISyuKyoriRec& c) override {
    FigurePlace(st.UNDOMK.STR);
    out.line(TxtQuote(st.UNDOMK.STR) + D + FmtNumR(c.Kyori, 0, ros.SOKKETA) + D + TxtQuote(st.UNDOMD.STR) + D +
             FmtNumR(c.Ryo, 0, ros.DORKETA));
  }
  void group(double volume, double product, double average) override {
    FigurePlace(st.UNGOU.STR);
    // The two empty fields move the label and volume to columns three and four, under the UNDOMD
    // label and volume of the kyoriClass lines.
    out.line(TxtQuote({}) + D + TxtQuote({}) + D + TxtQuote(st.UNGOU.STR) + D + FmtNumR(volume, 0, ros.DORKETA));
    FigurePlace(st.KYODOG.STR);
    out.line(TxtQuote(st.KYODOG.STR) + D + FmtNumR(product, 0, ros.DORKETA));
    FigurePlace(st.HEIUN.STR);
    out.line(st.HEIUN.STR + D + FmtNumR(average, 0, ros.SOKKETA));
  }
};

} // namespace

Integer ISyu_TxtOut(Long start, Long end, const QString& file) {
  // The assignment returns the shared instance, so st refers to the very values the read below
  // fills through its default argument.
  const ISyuStyle& st = ISyuStyleValues() = ISyuStyle{}; // no value of a style read before
  const QString path = StylePath(QStringLiteral("I_SYU01f.QXP"));
  const bool read = ISyu_ReadPara(path);
  // usable() also asks for a scale and for haul rows per page, although the text has no pages.
  if (!VolDoc_StyleUsable(path, read, st.usable())) return 0;
  const bool written = TxtOutWrite(file, [&](TextOut& out) {
    ISyuLines lines(st, out);
    lines.head(start, end);
    ISyu_Walk(Ros(), ISyu_KyoriSet(Ros(), Ido(), start, end), lines);
  });
  if (!written) return 0;
  TxtOutDone(file);
  return -1;
}
