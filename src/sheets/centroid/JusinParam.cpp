/*
 * Derives the centre radius of each station from curve parameters, and handles those parameters
 * for the stations. JusinParaSave and JusinParaRestore copy the curve fields out and back. ka2ke
 * and ClEndList help to choose the station where a curve element ends. CenterR_Calc then walks the
 * rows once, carrying the current element's end, direction and parameters from row to row.
 */
#include "sheets/centroid/JusinParam.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "route/common/WaitSec.h"
#include "volume/JusinKyori.h"

#include <cmath>

std::vector<ClParams> JusinParaSave(const RosData& ros) {
  // Sized by SOKCNT plus the unused slot 0; stations without a record keep default fields.
  std::vector<ClParams> saved(size_t(std::max<Long>(ros.SOKCNT, 0)) + 1);
  for (Long i = 1; i <= ros.SOKCNT && i < Long(ros.SokData.size()); ++i) {
    const SokRec& s = ros.SokData[size_t(i)];
    saved[size_t(i)] = {s.CL_CTYPE, s.CL_MH, s.CL_A1, s.CL_R, s.CL_A2, s.CL_STN};
  }
  return saved;
}

void JusinParaRestore(RosData& ros, const std::vector<ClParams>& saved) {
  for (Long i = 1; i < Long(saved.size()) && i < Long(ros.SokData.size()); ++i) {
    SokRec& s = ros.SokData[size_t(i)];
    const ClParams& p = saved[size_t(i)];
    s.CL_CTYPE = p.CL_CTYPE;
    s.CL_MH = p.CL_MH;
    s.CL_A1 = p.CL_A1;
    s.CL_R = p.CL_R;
    s.CL_A2 = p.CL_A2;
    s.CL_STN = p.CL_STN;
  }
}

Long ka2ke(const RosData& ros, Long n) {
  const SokRec& s = ros.SokData[size_t(n)];
  const QString p = NarrowText(s.NAME1.toUpper()), q = NarrowText(s.NAME2.toUpper());
  QString end;
  if (p == u"KA.") end = QStringLiteral("KE.");
  else if (p == u"KE.") end = QStringLiteral("KA.");
  else if (p == u"BC.") end = QStringLiteral("EC.");
  else return 0;
  for (Long j = n + 1; j <= ros.SOKCNT && j < Long(ros.SokData.size()); ++j) {
    const SokRec& t = ros.SokData[size_t(j)];
    if (NarrowText(t.NAME1.toUpper()) == end && NarrowText(t.NAME2) == q) return j;
  }
  return -1;
}

// Entry k stands for station i + k, the same count that ClCalcRow::endSel uses.
QStringList ClEndList(const RosData& ros, Long i) {
  QStringList list{QStringLiteral(" ")};
  for (Long j = i + 1; j <= ros.SOKCNT && j < Long(ros.SokData.size()); ++j) {
    const SokRec& s = ros.SokData[size_t(j)];
    list << QString::number(j) + u':' + SokName_Make(ros, SkmNameMatch(ros, s.NAME1), s.NAME2);
  }
  return list;
}

QStringList CenterR_Calc(const std::vector<ClCalcRow>& rows, Integer decimals) {
  const auto number = [](const QString& text) { return float(Val(NarrowText(text))); };
  const auto f = [decimals](float x) { return FmtNum(RoundByMode(double(x), 43), decimals); };
  QStringList out;
  // State of the row before: E end row, S turning sign, a1, r and a2 parameters, b the distance
  // from which L is measured. d holds the last direction entered and stays until another is given.
  float E = 0, S = 0, a1 = 0, r = 0, a2 = 0, b = 0, d = 0;
  QString text;
  const Long n = Long(rows.size());
  for (Long i = 1; i <= n; ++i) {
    if (i > 1000) DoEvents();
    const ClCalcRow& row = rows[size_t(i - 1)];
    const float t = number(row.tuikyo);
    if (row.dir == 1) d = 1;
    else if (row.dir == 2) d = -1;
    const float A1 = number(row.a1), R = number(row.r), A2 = number(row.a2);
    const Long e = row.endSel > 0 ? row.endSel + i : 0;
    // An element reaches up to and including its end row. With endSel 4 on row 3, E is 7; rows 4
    // to 7 keep it and row 8 falls back to 0, where parameters not entered anew are dropped.
    const float Ei = e > 0 ? float(e) : E >= float(i) ? E : 0;
    const bool same = Ei == E;
    const float Si = d == 1 || d == -1 ? d : same ? S : 0;
    const float a1i = A1 > 0 ? A1 : same ? a1 : 0;
    const float a2i = A2 > 0 ? A2 : same ? a2 : 0;
    const float ri = R != 0 ? std::fabs(R) : same ? r : 0;
    float bi = 0;
    // For A1, L counts from the row that enters it; for A2 it counts to the end row's distance.
    // Later rows of the element inherit the base.
    if (A1 > 0) bi = t;
    else if (A2 > 0) bi = e > 0 && e <= n ? number(rows[size_t(e - 1)].tuikyo) : 0;
    else if (Ei > 0) bi = b;
    const float L = std::fabs(t - bi);
    QString res;
    // The sign is that of the row before, because a row where a new element starts still closes
    // the previous one. With A1 = 100 entered at distance 20 and a row at 70, L is 50 and the
    // radius 10000 / 50 = 200, or -200 for direction 2.
    if (a1i > 0 && L > 0) res = f(float(double(S) * a1i * a1i / L));
    else if (ri > 0 && a1 == 0 && r == 0) res = kSimpleCurveStart;
    else if (ri > 0) res = f(S * ri);
    else if ((a1i > 0 && a2 > 0) || (a2i > 0 && L == 0)) res = kClothoidEnd;
    else if (a2i > 0 && (a2 > 0 || a1 > 0)) res = f(float(double(S) * a2i * a2i / L));
    else if (a2i > 0) res = text;
    out << res;
    text = res;
    E = Ei;
    S = Si;
    a1 = a1i;
    r = ri;
    a2 = a2i;
    b = bi;
  }
  return out;
}
