#pragma once
// The rows of the centroid volume sheet: for each station and item the centre radius R, the
// centroid offset X, R' = R + X, the single distance L, the distances L' between centroids at
// both ends of the interval, the average distance D, the area A, its average Av and the
// volume V. Computed while a sheet writes them, station by station, in groups of items.
#include "route/RosData.h"

#include <optional>
#include <vector>

// The values of one item row; an empty value is not shown.
struct JdorRow {
  std::optional<double> X, Rd, L, Ls, Le, D, A, Av, V;
};

// The decimals each value is shown with.
struct JdorDigits {
  Integer R, X, Rd, L, Ls, D, Av, V;
  Integer A(const RosData& ros, Long item) const;
  explicit JdorDigits(const RosData& ros);
};

class JdorRowRule {
public:
  // valueSet: the value set printed (KOUPRN); the MENBA set stands in where it holds no number.
  JdorRowRule(const RosData& ros, Integer valueSet);

  // A new group of `places` item places: the carried areas and R' are 0, and the first
  // station takes its L' start from L.
  void startGroup(Integer places);
  // Determines the station's radius and single distance.
  void stationStep(Long st);
  // The row of the item at a place (1-based) of the group, for the station of stationStep.
  JdorRow itemStep(Integer place, Long item);
  // Carries the station's radius state to the next station; nothing for an excluded one.
  void endStation();

  bool excluded() const { return excluded_; }
  double L() const { return L_; }
  // R when the station's JUSIN_R is a usable number (not 0).
  std::optional<double> shownR() const { return rShown_ ? std::optional<double>(R_) : std::nullopt; }

private:
  enum class Kind { Numeric, SimpleCurveStart, ClothoidEnd };
  QString sideText(Long item, bool centroid) const;
  double round(double v, Integer digits) const;

  const RosData& ros_;
  const Integer set_, menba_;
  Long st_ = 0;
  bool excluded_ = false;
  bool noRadius_ = false, prevNoRadius_ = true;
  bool rShown_ = false;
  Kind kind_ = Kind::Numeric;
  double R_ = 0, Rd_ = 0, prevR_ = 0, L_ = 0;
  std::vector<double> prevRd_, prevA_; // per place, from 1
};
