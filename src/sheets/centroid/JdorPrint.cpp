/*
 * Prints the centroid volume sheet in one of two layouts or passes the run on to the text output.
 * Jdor_PrintOut picks the layout from the style file, printDoc reads that style and checks it and
 * the calculation method, and VolDoc_Fit gets a function that builds a document for given rows,
 * item blocks and ratio and draws it. Both layouts derive from JdorDoc, whose run calls back into
 * them for values and frames. Jdor_MarginLimits uses the same helpers, so that margins are judged
 * by the drawing that a print makes.
 */
#include "sheets/centroid/JdorPrint.h"

#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "sheets/centroid/JdorDoc.h"
#include "sheets/centroid/JdorText.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <array>
#include <memory>

namespace {

const QString kPrint = QStringLiteral("印刷");

Integer kindOf(const RosData& ros, Long item) { return item > 0 ? ros.KouData[size_t(item)].SHU : 0; }

// Layout A: per item block the columns ① R, ② X, ③ R', ④ L, ⑤ L', average distance, area,
// average and volume.
class JdorDocA final : public JdorDoc {
public:
  JdorDocA(const RosData& ros, const JdorStyle& st, float ratio, Long first, Long last)
      : JdorDoc(ros, st, ratio, first, last), widths(columns(st)), VW(blockWidth(st)) {
    W = VW * K + st.SOKMEILENGTH;
  }

  // Static, so that docFit can ask for the block width before a document exists. The order fixes
  // the column index c that right, number and captions use.
  static std::array<double, 9> columns(const JdorStyle& st) {
    return {st.RLENGTH,      st.XLENGTH,   st.RDLENGTH,     st.CENJULENGTH,  st.ZUSILENGTH,
            st.HEIKYOLENGTH, st.DANLENGTH, st.HEIDANLENGTH, st.RISSEKILENGTH};
  }
  static double blockWidth(const JdorStyle& st) {
    double w = 0;
    for (double c : columns(st)) w += c;
    return w;
  }

private:
  const std::array<double, 9> widths;
  const double VW;

  // The right edge of value column c (0 ① … 8 volume) of block q.
  double right(Integer q, int c) const {
    double x = st.SOKMEILENGTH + VW * (q - 1);
    for (int j = 0; j <= c; ++j) x += widths[size_t(j)];
    return x;
  }
  void number(Integer q, int c, double y, double v, Integer decimals) const {
    PrnTextRight(float(right(q, c) - st.SLDRGT), y, FmtNum(v, decimals));
  }

  // A group whose places hold no item is not drawn.
  bool drawn(Long group) const override {
    // The last group may have fewer than K positions, hence the check against N.
    for (Long p = group; p < group + K && p <= N; ++p)
      if (items[size_t(p)] > 0) return true;
    return false;
  }
  // R belongs to the station, so it is repeated in every block that holds an item.
  void stationValues(Integer r) override {
    if (const auto R = rule.shownR())
      for (Integer q = 1; q <= K; ++q)
        if (itemAt(q) > 0) number(q, 0, valueLine(r), *R, digits.R);
  }
  void itemValues(Integer r, Integer q, Long item, const JdorRow& row) override {
    const double v = valueLine(r);
    const auto put = [&](int c, const std::optional<double>& value, Integer decimals, double line) {
      if (value) number(q, c, line, *value, decimals);
    };
    put(1, row.X, digits.X, v);
    put(2, row.Rd, digits.Rd, v);
    put(3, row.L, digits.L, v);
    // The two distances of column ⑤ share one slot whatever COLUPDOWN says: the one from the
    // previous station's radius on the upper line, the one from this station's on the lower.
    put(4, row.Ls, digits.Ls, y(r) + st.SLDTOP);
    put(4, row.Le, digits.Ls, y(r) + st.SLDTOP + 1);
    put(5, row.D, digits.D, v);
    put(6, row.A, digits.A(ros, item), v);
    put(7, row.Av, digits.Av, v);
    put(8, row.V, digits.V, v);
  }
  double volumeRight(Integer q) const override { return right(q, 8); }
  void Jdor_PageFrame() override;
  void captions(Integer q, Integer kind) const;
};

void JdorDocA::captions(Integer q, Integer kind) const {
  const double y0 = T + st.MIDL3 + st.SLDTOP0;
  const double sy = Prn().PrnScaleY;
  // Centres one text line in the MIDL4 band, working in scaled units and then going back to lines:
  // with MIDL4 4, PrnScaleY 10 and a text height of 10, (40 - 10) / 2 / 10 puts it 1.5 lines below
  // y0.
  const double yc = y0 + (st.MIDL4 * sy - vp().TextHeight(QStringLiteral("|"))) / 2 / sy;
  // Column -1 stands for the station name column; each further text goes one line lower.
  const auto put = [&](int c, double first, std::initializer_list<const char16_t*> lines) {
    const double left = c < 0 ? 0 : right(q, c) - widths[size_t(c)];
    const double width = c < 0 ? st.SOKMEILENGTH : widths[size_t(c)];
    double line = first;
    for (const char16_t* text : lines) PrnTextCenter(left + st.SLDLFT0, line++, QString::fromUtf16(text), width);
  };
  if (q == 1) put(-1, yc, {u"測　 点"});
  // Slope and base items are measured by a length or a width, so their area column is captioned as
  // such and their volume column as an area.
  const char16_t* area = kind == ShuSlope ? u"法 　 長" : kind == ShuBase ? u"敷 　 幅" : u"断 面 積";
  put(0, yc, {u"① (R)半径"});
  put(1, y0, {u"②  (X)セ", u"ンターから", u"図心までの", u"距離"});
  put(2, yc - 1, {u"③ (R'=①", u"＋②)図心", u"までの距離"});
  put(3, y0, {u"④  (L)", u"センター", u"での縦断", u"方向距離"});
  put(4, y0, {u"⑤ (L=(③", u"×④)/①)", u"図心間の縦", u"断方向距離"});
  put(5, yc, {u"平均距離"});
  put(6, yc, {area});
  put(7, y0 + 1, {u"平　　均", area});
  put(8, yc, {kind == ShuSlope || kind == ShuBase ? u"面　　積" : u"立　　積"});
}

// run calls this once the page's rows are complete and before newPage, so that rows and frame land
// on the same page.
void JdorDocA::Jdor_PageFrame() {
  const double bottom = y(S);
  SetLineStyle(0);
  SetLineWidth(3);
  PrnBox(0, T, W, bottom);
  SetLineWidth(1);
  for (Integer r = 0; r <= S; ++r) {
    DoEvents();
    PrnLine(0, y(r), W, y(r));
  }
  SetLineWidth(3);
  PrnLine(0, T + st.MIDL3, W, T + st.MIDL3);
  PrnLine(st.SOKMEILENGTH, T, st.SOKMEILENGTH, T + st.MIDL3);
  // Heavy lines divide the blocks over the full height, while the fine column lines further down
  // start below the item names.
  for (Integer q = 2; q <= K; ++q) PrnLine(right(q - 1, 8), T, right(q - 1, 8), bottom);
  SetLineWidth(1);
  for (Integer q = 1; q <= K; ++q) {
    const double left = right(q, 0) - widths[0];
    PrnLine(left, T + st.MIDL3, left, bottom);
    for (int c = 0; c <= 7; ++c) PrnLine(right(q, c), T + st.MIDL3, right(q, c), bottom);
  }
  pageNumber();
  PrnTextCenter(0, T + st.SLDTOP0, QStringLiteral("名　称"), st.SOKMEILENGTH);
  // The title follows the last item of the group; drawn has made sure that there is one.
  Long lastItem = -1;
  vp().FontUnderline = true;
  for (Integer q = 1; q <= K; ++q) {
    const Long item = itemAt(q);
    if (item < 1) continue;
    DoEvents();
    PrnText(VW * (q - 1) + st.SOKMEILENGTH + st.RLENGTH, T + st.SLDTOP0, GetKouPrnName(ros, item, 8));
    lastItem = item;
  }
  vp().FontUnderline = false;
  const Integer kind = kindOf(ros, lastItem);
  title(prn.HYODAI[kind == ShuSlope ? 2 : kind == ShuBase ? 3 : 1]);
  for (Integer q = 1; q <= K; ++q)
    if (itemAt(q) > 0) captions(q, kindOf(ros, itemAt(q)));
}

// Layout B: the single distance once per station, then per item place the average distance,
// the area, the average and the volume.
class JdorDocB final : public JdorDoc {
public:
  JdorDocB(const RosData& ros, const JdorStyle& st, float ratio, Long first, Long last)
      : JdorDoc(ros, st, ratio, first, last), widths(columns(st)), G(blockWidth(st)) {
    W = st.SOKMEILENGTH + st.KYOLENGTH + G * K;
  }

  static std::array<double, 4> columns(const JdorStyle& st) {
    return {st.HEIKYOLENGTH, st.DANLENGTH, st.HEIDANLENGTH, st.RISSEKILENGTH};
  }
  static double blockWidth(const JdorStyle& st) {
    double w = 0;
    for (double c : columns(st)) w += c;
    return w;
  }

private:
  const std::array<double, 4> widths;
  const double G;

  double X(Integer q) const { return st.SOKMEILENGTH + st.KYOLENGTH + G * (q - 1); }
  double right(Integer q, int c) const {
    double x = X(q);
    for (int j = 0; j <= c; ++j) x += widths[size_t(j)];
    return x;
  }
  // Runs for excluded stations too, so their single distance is still printed.
  void stationValues(Integer r) override {
    PrnTextRight(float(st.SOKMEILENGTH + st.KYOLENGTH - st.SLDRGT), valueLine(r), FmtNum(rule.L(), digits.L));
  }
  void itemValues(Integer r, Integer q, Long item, const JdorRow& row) override {
    const auto put = [&](int c, const std::optional<double>& value, Integer decimals) {
      if (value) PrnTextRight(float(right(q, c) - st.SLDRGT), valueLine(r), FmtNum(*value, decimals));
    };
    put(0, row.D, digits.D);
    put(1, row.A, digits.A(ros, item));
    put(2, row.Av, digits.Av);
    put(3, row.V, digits.V);
  }
  double volumeRight(Integer q) const override { return X(q) + G; }
  void Jdor_PageFrame() override;
};

void JdorDocB::Jdor_PageFrame() {
  const double bottom = y(S), inner = st.SOKMEILENGTH + st.KYOLENGTH;
  SetLineStyle(0);
  SetLineWidth(3);
  PrnBox(0, T, W, bottom);
  SetLineWidth(1);
  PrnLine(inner, T + st.MIDL3, W, T + st.MIDL3);
  for (Integer r = 0; r <= S; ++r) {
    DoEvents();
    PrnLine(0, y(r), W, y(r));
  }
  SetLineWidth(2);
  PrnLine(st.SOKMEILENGTH, T, st.SOKMEILENGTH, bottom);
  PrnLine(inner, T, inner, bottom);
  for (Integer q = 1; q <= K; ++q) {
    SetLineWidth(1);
    // The right edge of the volume column is left to the block divider or, for the last block, to
    // the outer box.
    for (int c = 0; c <= 2; ++c) PrnLine(right(q, c), T + st.MIDL3, right(q, c), bottom);
    if (q < K) {
      SetLineWidth(2);
      PrnLine(volumeRight(q), T, volumeRight(q), bottom);
    }
  }
  pageNumber();
  bool volume = false, slope = false, base = false;
  for (Integer q = 1; q <= K; ++q) {
    const Long item = itemAt(q);
    if (item < 1) continue;
    DoEvents();
    PrnTextCenter(X(q), T + st.SLDTOP0, GetKouPrnName(ros, item, 8), G);
    const Integer kind = kindOf(ros, item);
    (kind == ShuSlope ? slope : kind == ShuBase ? base : volume) = true;
  }
  // Picks the title by the mix of kinds in the group: volume, slope or base items alone give 1, 2
  // or 3, and volume with base items but no slope gives 5. 0 means no item at all, which can
  // happen because this layout does not skip empty groups.
  const int entry = volume ? (slope ? (base ? 7 : 4) : (base ? 5 : 1)) : slope ? (base ? 6 : 2) : base ? 3 : 0;
  title(entry ? prn.HYODAI[entry] : QString());
  PrnTextCenter(st.SLDLFT0, T + st.SLDTOP2, st.SOKMEI_MID, st.SOKMEILENGTH);
  PrnTextCenter(st.SOKMEILENGTH + st.SLDLFT0, T + st.SLDTOP2, st.TANKYO_MID, st.KYOLENGTH);
  for (Integer q = 1; q <= K; ++q) {
    const Integer kind = kindOf(ros, itemAt(q));
    if (kind == 0) continue;
    const QString& area = kind == ShuSlope ? st.NORINAGA_MID : kind == ShuBase ? st.SHIKIHABA_MID : st.DANMEN_MID;
    const QString& vol = kind == ShuSlope || kind == ShuBase ? st.DANMEN_MID : st.RISSEKI_MID;
    // Same order as widths, so that texts[c] heads column c.
    const QString* texts[] = {&st.HEIKYO_MID, &area, &st.HEIKIN_MID, &vol};
    for (int c = 0; c <= 3; ++c)
      PrnTextCenter(right(q, c) - widths[size_t(c)] + st.SLDLFT0, T + st.MIDL3 + st.SLDTOP0, *texts[c], widths[size_t(c)]);
  }
}

VolDocSetup docSetup(const JdorStyle& st, const SheetPage& page) {
  return {page.PAPERSIZE, page.ORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2, st.SCALE.y2,
          st.FONTNOMALSIZE, page.TOPMAR, page.LFTMAR};
}

// Rows step two lines and item blocks one block: pages take fewer of either to make room for the
// margins, down to a station with its closing row and one item.
template <typename Doc>
VolFit docFit(const JdorStyle& st) {
  // Two rows are the least a page can have, as Jdor_PageCount divides by the rows less one.
  return {st.SOKPERPAGE, 2, 2, st.KOUPERPAGE, 1, Doc::blockWidth(st)};
}

template <typename Doc>
VolDraw docDraw(const RosData& ros, const JdorStyle& st, Long first, Long last) {
  // ros and st are captured by reference and must outlive the returned function; the station range
  // is copied.
  return [&ros, st, first, last](const VolFit& f, float ratio) -> std::optional<Long> {
    // Each call works on a copy, so a smaller page does not alter the style for the next call. The
    // document keeps a reference to this copy, which therefore has to be declared before it.
    JdorStyle fitted = st;
    fitted.SOKPERPAGE = Integer(f.rows);
    fitted.KOUPERPAGE = Integer(f.cols);
    Doc doc(ros, fitted, ratio, first, last);
    if (!doc.run()) return std::nullopt;
    return doc.pages();
  };
}

template <typename Doc>
Integer printDoc(const QString& path, Long first, Long last) {
  // The assignment yields the shared style itself, so Jdor_ReadPara fills the object that
  // JdorStyleValues hands out.
  JdorStyle& st = JdorStyleValues() = JdorStyle{}; // no value of a style read before
  const bool read = Jdor_ReadPara(path, st);
  if (!VolDoc_StyleUsable(path, read, st.usable())) return 0;
  const RosData& ros = Ros();
  // Any calculation method other than average end area is refused here, before anything is drawn.
  if (ros.KEIHOU != 1) {
    MsgBox(QStringLiteral("重心土量計算表は平均断面法でのみ出力可能です"), MsgIcon::Exclamation, MsgButtons::Ok, kPrint);
    return 0;
  }
  const JudorPrn& prn = ros.JUDOR_PRN;
  // Jdor_MarginLimits uses the same setup, fit and drawing helpers; a change made only here would
  // let the limits and the print drift apart.
  VolDoc_Fit(docSetup(st, PageOf(prn)), Jdor_MarginLimits(ros, PageOf(prn)), docFit<Doc>(st),
             docDraw<Doc>(ros, st, first, last));
  return 0;
}

} // namespace

Integer Jdor_PrintDocA(const QString& path, Long first, Long last) { return printDoc<JdorDocA>(path, first, last); }

Integer Jdor_PrintDocB(const QString& path, Long first, Long last) { return printDoc<JdorDocB>(path, first, last); }

Integer Jdor_PrintOut(Long first, Long last, const QString& file, Long count1, Long count2) {
  // The text output takes items per row before rows per page, the reverse of the order here, and
  // needs no style file from this function.
  if (Prog().PrnDest == u"FILE") {
    Jdor_TxtOut(first, last, file, count2, count1);
    return 0;
  }
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(Ros().JUDOR_PRN.PFILE);
  if (!ref) return 0;
  // A CALCNO of 12 falls in the first range and gives layout A, 34 falls in the second and gives
  // layout B; without a layout nothing is printed.
  const std::optional<Integer> layout = VolDoc_Layout(*ref, {{10, 29}, {30, 39}});
  if (!layout) return 0;
  if (*layout <= 29) Jdor_PrintDocA(ref->path, first, last);
  else Jdor_PrintDocB(ref->path, first, last);
  return 0;
}

MarginLimits Jdor_MarginLimits(const RosData& ros, const SheetPage& page) {
  const QString path = StylePath(page.PFILE);
  // The style is read into a local object, not into the shared one that printDoc fills.
  JdorStyle st;
  Integer calcNo = 0;
  const std::optional<QString> value = ReadParamValue(path, QStringLiteral("CALCNO"));
  // The sheet is printed by the average end area method alone: otherwise the print refuses it.
  if (!Jdor_ReadPara(path, st) || !st.usable() || !value || !StyleToInteger(*value, calcNo) || ros.KEIHOU != 1)
    return {};
  const VolDocSetup setup = docSetup(st, page);
  // The limits are drawn for the whole route, stations 1 to SOKCNT, whereas a print draws the
  // range it was given.
  if (calcNo <= 29) return VolDoc_DrawnLimits(setup, docFit<JdorDocA>(st), docDraw<JdorDocA>(ros, st, 1, ros.SOKCNT));
  return VolDoc_DrawnLimits(setup, docFit<JdorDocB>(st), docDraw<JdorDocB>(ros, st, 1, ros.SOKCNT));
}

void Jdor_Install() {
  // The entry takes the range by reference, but Jdor_PrintOut gets copies, so the caller's first
  // and last stay as they were.
  Sheets().Jdor_PrintOut = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return Jdor_PrintOut(first, last, file, count1, count2);
  };
  MarginHook().Jdor = Jdor_MarginLimits;
}
