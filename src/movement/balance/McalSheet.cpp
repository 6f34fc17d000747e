/*
 * Prints the balance-line table: under each haul method its areas with their hauls, volumes,
 * distances and products, then the method's average written out as a calculation. Mcal_PrintDoc
 * draws it as a document, while Mcal_Refusal draws the same table on an unseen print control to
 * get the refusal of its figures. Both go through McalTable, whose row counter sets the height of
 * the text and the page breaks. The rows come from McalArea, so the print run of the balance
 * calculation has to come first.
 */
#include "movement/balance/McalSheet.h"

#include "output/PaperSize.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "volume/VolDoc.h"

#include <cmath>
#include <utility>

// Shared by the whole program: Mcal_PrintDoc clears and refills it, Mcal_Refusal works on a copy.
McalStyle& McalStyleValues() {
  static McalStyle values;
  return values;
}

bool Mcal_ReadPara(const QString& path, McalStyle& st) {
  StyleKeys keys;
  // The normal font size is accepted under two spellings of its key, both filling the same field.
  keys.add("ORGPAPERSIZE", st.ORGPAPERSIZE)
      .add("ORGORIENT", st.ORGORIENT)
      .add("SCALE", [&](const QString& v) { st.SCALE.take(v); })
      .add("STYLENAME", st.STYLENAME)
      .add("PAPERNAME", st.PAPERNAME)
      .add("FONTLARGESIZE", st.FONTLARGESIZE)
      .add("FONTSMALLESIZE", st.FONTSMALLESIZE)
      .add("FONTNOMALSIZE", st.FONTNORMALSIZE)
      .add("FONTNORMALSIZE", st.FONTNORMALSIZE)
      .add("MIDASHI", st.MIDASHI)
      .add("MIDLEFT", st.MIDLEFT)
      .add("MIDTOP", st.MIDTOP)
      .add("CHRPLUS", st.CHRPLUS)
      .add("CHRX", st.CHRX)
      .add("CHRM", st.CHRM)
      .add("AREANAMELEFT", st.AREANAMELEFT)
      .add("ANAMEH1A", st.ANAMEH1A)
      .add("ANAMEH2A", st.ANAMEH2A)
      .add("ANAMEH2B", st.ANAMEH2B)
      .add("ANAMEH3A", st.ANAMEH3A)
      .add("AREALEFT", st.AREALEFT)
      .add("AREASEP", st.AREASEP)
      .add("MOVESTLEFT", st.MOVESTLEFT)
      .add("MOVESEP", st.MOVESEP)
      .add("MOVESEPLEFT", st.MOVESEPLEFT)
      .add("MOVEEDLEFT", st.MOVEEDLEFT)
      .add("DATATOP", st.DATATOP)
      .add("RYOMID", st.RYOMID)
      .add("RYOLEFT", st.RYOLEFT)
      .add("KYOMID", st.KYOMID)
      .add("KYOLEFT", st.KYOLEFT)
      .add("RYOXKYOMID", st.RYOXKYOMID)
      .add("RYOXKYOLEFT", st.RYOXKYOLEFT)
      .add("GOUKEIMID", st.GOUKEIMID)
      .add("GOUKEILEFT", st.GOUKEILEFT)
      .add("RYOXKYO2MID", st.RYOXKYO2MID)
      .add("RYOXKYO2MIDLEFT", st.RYOXKYO2MIDLEFT)
      .add("RYOXKYO2LEFT", st.RYOXKYO2LEFT)
      .add("LCPPAGE", st.LCPPAGE)
      .add("CALLEFT", st.CALLEFT)
      .add("CALH1A", st.CALH1A)
      .add("CALH1B", st.CALH1B)
      .add("CALH1B1", st.CALH1B1)
      .add("CALH1B2", st.CALH1B2)
      .add("CALH1C", st.CALH1C)
      .add("CALH2A", st.CALH2A)
      .add("CALH2B", st.CALH2B)
      .add("CALH3A", st.CALH3A)
      .add("CALH3B", st.CALH3B);
  if (!keys.read(path)) return false;
  // A style giving just CALH1B has it split: its first character closes the numerator and the rest
  // opens the denominator.
  if (st.CALH1B1.isEmpty() && st.CALH1B2.isEmpty()) {
    st.CALH1B1 = st.CALH1B.left(1);
    st.CALH1B2 = st.CALH1B.mid(1);
  }
  return true;
}

// Adds one area's terms to both halves of the written-out average. The line breaks after the term
// that takes the count past the limit, and the count restarts at 1, so a continuation line holds
// up to 6 numerator or 12 denominator terms. Such a line begins with the plus sign, and the last
// line can be empty when the break falls on the last term.
void McalExpression::add(const QString& numeratorTerm, const QString& denominatorTerm, const QString& plus) {
  const auto append = [&](QStringList& lines, int& terms, const QString& term, int most) {
    const bool first = lines.size() == 1 && lines[0].isEmpty();
    lines.back() += first ? term : plus + term;
    if (++terms > most) {
      lines << QString();
      terms = 1;
    }
  };
  append(numerator, numTerms, numeratorTerm, 6);
  append(denominator, denTerms, denominatorTerm, 12);
}

namespace {

constexpr double kLeft = 5; // every x of the table is measured from here

// Plain decimal text of a single-precision number.
QString singleText(float v) { return VTrim(QVariant(v)); }

// The table drawn on PrnTarget; an unseen one neither tells its pages nor starts them on the
// preview.
class McalTable {
public:
  McalTable(const RosData& ros, const HeikouData& d, const McalStyle& st, bool seen)
      : ros(ros), d(d), st(st), seen(seen) {}
  // Draws the table; the number of pages.
  Long draw();

private:
  const RosData& ros;
  const HeikouData& d;
  const McalStyle& st;
  const bool seen;
  Long row = 0, page = 1;

  // Call it before drawing a row, as it may change the page. With LCPPAGE 60, a step of 2 from row
  // 58 still uses row 60, while from row 59 it starts a new page at row 0.
  void step(Long n) {
    row += n;
    if (row <= st.LCPPAGE) return;
    PrnTarget().NewPage();
    ++page;
    if (seen) {
      VolDoc_PageState(page);
      PrevPageInit();
    }
    row = 0;
  }
  QString name(Long s) const {
    if (s < 1 || s >= Long(ros.SokData.size())) return QString();
    return SokName_Make(ros, ros.SokData[s].NAME1, ros.SokData[s].NAME2);
  }
  // The text ends 5 to the right of the column's x: a column at 30 ends at 40, with kLeft
  // included.
  void right(double x, const QString& text) const { PrnTextRight(float(kLeft + x + 5), row, text); }
  QString heading(Long j) const;
  void area(const McalAreaRec& a, McalExpression& e, double& vm, double& vlm);
};

// The first method shows its own distance, the last one no distance, and one in between the
// distances of its predecessor and itself. The order of the tests makes a single method count as
// the first.
QString McalTable::heading(Long j) const {
  const auto D = [&](Long n) { return singleText(ros.IdoPtn[n].IDO_KYORI); };
  const QString& name = ros.IdoPtn[j].IDO_NAME;
  if (j == 1) return name + st.ANAMEH1A + D(1) + st.CHRM;
  if (j == ros.IDO_PTNCNT) return name + st.ANAMEH3A;
  return name + st.ANAMEH2A + D(j - 1) + st.ANAMEH2B + D(j) + st.CHRM;
}

// Prints one area and adds it to the method's totals: its terms to e, its rounded volume to vm and
// its product to vlm. An area without hauls prints its heading row and adds nothing.
void McalTable::area(const McalAreaRec& a, McalExpression& e, double& vm, double& vlm) {
  const Integer dor = ros.DORKETA, sok = ros.SOKKETA;
  step(2);
  const QString areaName = name(a.SOK_LOW) + st.AREASEP + name(a.SOK_HIGH);
  FigurePlace(areaName);
  PrnText(kLeft + st.AREALEFT, row, areaName);
  PrnText(kLeft + st.RYOLEFT, row, st.RYOMID);
  PrnText(kLeft + st.KYOLEFT, row, st.KYOMID);
  PrnText(kLeft + st.RYOXKYOLEFT, row, st.RYOXKYOMID);
  double v = 0, vl = 0;
  const Long hauls = std::min<Long>(a.HAULCNT, Long(a.RYOS.size()) - 1);
  for (Long k = 1; k <= hauls; ++k) {
    const float V = a.RYOS[k], L = a.KYORIS[k];
    step(1);
    const QString from = name(a.FROMS[k]), to = name(a.TOS[k]);
    FigurePlace(from + st.MOVESEP + to);
    right(st.MOVESTLEFT, from);
    PrnText(kLeft + st.MOVESEPLEFT, row, st.MOVESEP);
    PrnText(kLeft + st.MOVEEDLEFT, row, to);
    right(st.RYOLEFT, FmtNum(V, dor));
    v += V;
    right(st.KYOLEFT, FmtNum(L, sok));
    right(st.RYOXKYOLEFT, FmtNum(V * L, dor));
    // Multiplied in double, unlike the printed product, so the sum does not collect
    // single-precision error.
    vl += double(V) * double(L);
  }
  if (hauls < 1) return;
  step(1);
  FigurePlace(st.GOUKEIMID);
  PrnText(kLeft + st.GOUKEILEFT, row, st.GOUKEIMID);
  const double vRounded = RoundByMode(v, Integer(40 + dor));
  right(st.RYOLEFT, FmtNum(vRounded, dor));
  right(st.RYOXKYOLEFT, FmtNum(RoundByMode(vl, Integer(40 + dor)), dor));
  step(1);
  FigurePlace(st.RYOXKYO2MID);
  PrnText(kLeft + st.RYOXKYO2MIDLEFT, row, st.RYOXKYO2MID);
  // An area whose hauls carry no volume has no average distance.
  const double average = v > 0 ? vl / v : 0;
  if (v > 0) right(st.RYOXKYO2LEFT, FmtNum(RoundByMode(average, Integer(40 + sok)), sok));
  e.add(FmtNum(v, dor) + st.CHRX + FmtNum(average, sok), FmtNum(v, dor), st.CHRPLUS);
  vm += vRounded;
  // Uses the rounded volume and rounded average, not vl, so the total follows from figures rounded
  // as printed. If an area of 150 with a vl of 6050 averages to 40.3, it adds 6045.
  vlm += RoundByMode(vRounded * RoundByMode(average, Integer(40 + sok)), Integer(40 + sok));
}

Long McalTable::draw() {
  PrintControl& vp = PrnTarget();
  vp.FontSize = st.FONTLARGESIZE;
  PrnText(kLeft + st.MIDLEFT, st.MIDTOP, st.MIDASHI);
  vp.FontSize = st.FONTNORMALSIZE;
  // DATATOP may have decimals, but rows are whole numbers.
  row = Long(std::nearbyint(st.DATATOP));
  for (Long j = 1; j <= ros.IDO_PTNCNT && j < Long(ros.IdoPtn.size()); ++j) {
    step(j == 1 ? 1 : 2);
    const QString method = heading(j);
    PrnText(kLeft + st.AREANAMELEFT, row, method);
    McalExpression e;
    double vm = 0, vlm = 0;
    for (Long i = 1; i <= d.McalAreaCnt && i < Long(d.McalArea.size()); ++i)
      if (d.McalArea[i].PTNNO == j) area(d.McalArea[i], e, vm, vlm);
    // No area added a term, so the method keeps its heading and gets no calculation.
    if (e.numerator[0].isEmpty()) continue;
    FigurePlace(method); // the method's average, written out
    const double x = kLeft + st.CALLEFT;
    step(2);
    // The opening text goes on the first line and the closing text on the last; a one-line
    // numerator carries both. The denominator below works the same way.
    for (int n = 0; n < e.numerator.size(); ++n) {
      if (n > 0) step(1);
      PrnText(x, row, (n == 0 ? st.CALH1A : QString()) + e.numerator[n] + (n == e.numerator.size() - 1 ? st.CALH1B1 : QString()));
    }
    for (int m = 0; m < e.denominator.size(); ++m) {
      step(1);
      PrnText(x, row,
              (m == 0 ? st.CALH1B2 : QString()) + e.denominator[m] + (m == e.denominator.size() - 1 ? st.CALH1C : QString()));
    }
    step(1);
    PrnText(x, row, st.CALH2A + FmtNum(vlm, ros.DORKETA) + st.CALH2B + FmtNum(vm, ros.DORKETA));
    step(1);
    // Without volume there is nothing to divide by; the row stays blank but is still used up.
    if (vm > 0)
      PrnText(x, row, st.CALH3A + FmtNum(RoundByMode(vlm / vm, Integer(40 + ros.SOKKETA)), ros.SOKKETA) + st.CALH3B);
  }
  return page;
}

} // namespace

void Mcal_PrintDoc(const RosData& ros, const HeikouData& d) {
  McalStyle& st = McalStyleValues() = McalStyle{}; // no value of a style read before
  const QString path = StylePath(QStringLiteral("I_MCAL01.QXP"));
  const bool read = Mcal_ReadPara(path, st);
  // Stops here before a document is started if the style was not read or its scale cannot be used.
  if (!VolDoc_StyleUsable(path, read, st.SCALE.usable())) return;
  if (!VolDoc_Start({st.ORGPAPERSIZE, st.ORGORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2,
                     st.SCALE.y2, st.FONTNORMALSIZE, 0, 0}))
    return;
  // draw() returns the page count that VolDoc_End needs, so the whole table is drawn before the
  // document is closed.
  VolDoc_End(McalTable(ros, d, st, true).draw());
}

std::optional<QString> Mcal_Refusal(const RosData& ros, const HeikouData& d) {
  // A copy, so this trial leaves the shared style values as they were. If the style cannot be
  // read, no refusal is returned.
  McalStyle st = McalStyleValues();
  if (!Mcal_ReadPara(StylePath(QStringLiteral("I_MCAL01.QXP")), st)) return std::nullopt;
  PrintControl unseen;
  unseen.Action(PrintControl::ActStartDoc);
  QString& dest = Prog().PrnDest;
  PrintControl*& target = Prn().PrnTarget;
  // The print layer draws to whatever these two globals name, so they are switched for the trial
  // and put back straight after it; otherwise later output would go to the unseen control, which
  // ends with this function.
  const QString savedDest = std::exchange(dest, QStringLiteral("DSP"));
  PrintControl* const savedTarget = std::exchange(target, &unseen);
  // Taken before the draw and handed to FigureRefusal after it, so this order has to stay.
  const FigureMark figures = FigureWatch();
  McalTable(ros, d, st, false).draw();
  dest = savedDest;
  target = savedTarget;
  return FigureRefusal(figures);
}
