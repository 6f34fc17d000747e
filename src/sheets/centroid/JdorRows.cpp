/*
 * Works out the figures of each item station by station, adjusting the distance for the centroid's
 * offset where a radius is known. The caller runs startGroup once, then for each station
 * stationStep, itemStep per place and endStation. itemStep relies on what stationStep left and on
 * the previous station's values, kept per place, and rounds each figure before the next one uses
 * it.
 */
#include "sheets/centroid/JdorRows.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "volume/IntervalRule.h"
#include "volume/JusinKyori.h"

JdorDigits::JdorDigits(const RosData& ros)
    : R(ros.JHANKETA), X(ros.JCZUSIKETA), Rd(ros.JCZUSIKETA), L(ros.SOKKETA), Ls(ros.JJUDANKETA),
      D(ros.JHEIKYOKETA), Av(ros.HEIKETA), V(ros.DORKETA) {}

Integer JdorDigits::A(const RosData& ros, Long item) const {
  return ros.DANKKOU != 0 ? KouKeta(ros, item) : ros.DANKETA;
}

JdorRowRule::JdorRowRule(const RosData& ros, Integer valueSet)
    : ros_(ros), set_(valueSet), menba_(GetMenbaType(ros)) {}

// RoundByMode takes the mode times ten plus the digits: mode 4 with 2 digits is passed as 42.
double JdorRowRule::round(double v, Integer digits) const { return RoundByMode(v, Integer(40 + digits)); }

// The first station of a group sees a previous area of 0 and no previous radius, so prevR_ is not
// read until endStation has set it.
void JdorRowRule::startGroup(Integer places) {
  prevRd_.assign(size_t(std::max<Integer>(places, 0)) + 1, 0.0);
  prevA_.assign(prevRd_.size(), 0.0);
  prevNoRadius_ = true;
}

void JdorRowRule::stationStep(Long st) {
  st_ = st;
  const SokRec& rec = ros_.SokData[size_t(st)];
  noRadius_ = false;
  rShown_ = false;
  kind_ = Kind::Numeric;
  L_ = round(Val(rec.TANKYO), ros_.SOKKETA);
  excluded_ = rec.JOGAI != 0;
  if (excluded_) return;
  QString r;
  if (IsNumeric(rec.JUSIN_R)) {
    R_ = round(Val(rec.JUSIN_R), ros_.JHANKETA);
    rShown_ = true;
  } else if (r = rec.JUSIN_R.toUpper(); r == kSimpleCurveStart || r == kClothoidEnd) {
    // A curve start looks for its radius at the stations ahead, a clothoid end at those behind.
    const bool start = r == kSimpleCurveStart;
    // A mark that finds no radius leaves a numeric station with the R of earlier stations.
    if (const auto found = Jusin_SearchRadius(ros_, start ? st + 1 : st - 1, start ? 1 : -1)) {
      R_ = round(*found, ros_.JHANKETA);
      kind_ = start ? Kind::SimpleCurveStart : Kind::ClothoidEnd;
    }
  } else {
    noRadius_ = true;
  }
  // A radius of 0 gives no curve: the station counts as one without a radius.
  if (!noRadius_ && R_ == 0) {
    noRadius_ = true;
    rShown_ = false;
  }
}

QString JdorRowRule::sideText(Long item, bool centroid) const {
  const auto text = [&](Integer s) -> QString {
    if (s < 1 || s > 2) return {};
    if (centroid) return Jusin_CentroidText(ros_, st_, item, s);
    const auto& cells = ros_.SokData[size_t(st_)].MENCHO;
    return item >= 0 && item < Long(cells.size()) ? cells[size_t(item)].SIDE[s].VALUE.toString() : QString();
  };
  // The chosen side wins if its text is numeric; otherwise the side from menba_ is tried, and an
  // empty text means neither has a number.
  const QString own = text(set_);
  if (IsNumeric(own)) return own;
  const QString other = text(menba_);
  return IsNumeric(other) ? other : QString();
}

JdorRow JdorRowRule::itemStep(Integer place, Long item) {
  JdorRow row;
  const Integer shu = ros_.KouData[size_t(item)].SHU;
  // A deduction takes the entered figure as its volume and leaves the carried values untouched.
  if (Dor_IsDeduction(shu)) {
    const QString v = sideText(item, false);
    if (!v.isEmpty()) row.V = RoundByMode(Val(v), Integer(ros_.DORRUD * 10 + ros_.DORKETA));
    return row;
  }
  const bool curve = !noRadius_;
  if (curve) {
    double X = 0;
    const QString x = sideText(item, true);
    if (!x.isEmpty() && kind_ != Kind::ClothoidEnd) {
      X = round(Val(x), ros_.JCZUSIKETA);
      row.X = X;
    }
    Rd_ = round(R_ + X, ros_.JZUSIKETA);
    if (kind_ == Kind::Numeric) row.Rd = Rd_;
  }
  row.L = L_;
  if (curve && kind_ != Kind::SimpleCurveStart) {
    // With a previous R of 50 and R' of 52, a present R of 40 and R' of 41, and L 20, Ls is 52 *
    // 20 / 50 = 20.8, Le is 41 * 20 / 40 = 20.5 and D is 20.65, given enough digits.
    row.Ls = prevNoRadius_ ? round(L_, ros_.JJUDANKETA) : round(prevRd_[size_t(place)] * L_ / prevR_, ros_.JJUDANKETA);
    row.Le = round(Rd_ * L_ / R_, ros_.JJUDANKETA);
    row.D = round((*row.Ls + *row.Le) * 0.5, ros_.JHEIKYOKETA);
  } else {
    row.Le = round(L_, ros_.JJUDANKETA);
    row.D = round(*row.Le, ros_.JHEIKYOKETA);
  }
  const QString a = sideText(item, false);
  const double A = a.isEmpty() ? 0 : Val(a);
  row.A = round(A, ros_.DANKKOU == 1 ? KouKeta(ros_, item) : ros_.DANKETA);
  row.Av = RoundByMode((prevA_[size_t(place)] + *row.A) * 0.5, Integer(ros_.HEIRUD * 10 + ros_.HEIKETA));
  row.V = RoundByMode(*row.D * *row.Av, Integer(ros_.DORRUD * 10 + ros_.DORKETA));
  prevRd_[size_t(place)] = Rd_;
  prevA_[size_t(place)] = *row.A;
  return row;
}

void JdorRowRule::endStation() {
  // An excluded station is passed over, so the next one continues from the last counted station.
  // The radius moves on only here, because every place of a station still needs the previous one.
  if (excluded_) return;
  prevR_ = R_;
  prevNoRadius_ = noRadius_;
}
