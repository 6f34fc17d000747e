#pragma once
// The figures of the movement summary: the totals of a station range, the classes of the
// haul distances received in it, and the walk of the classes by haul method that both the
// printed summary and its text file follow.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <vector>

struct ISyuSum {
  double Tuikyo = 0, Kiri = 0, Mori = 0, Tenryu = 0, Junmori = 0, Sutedo = 0;
};

// The totals of stations start..end. The printed form of Tuikyo is the length of the range;
// the text form starts at tuikyoInit and adds the first station's single distance as well.
ISyuSum ISyu_SumSet(const RosData& ros, const IdoState& st, Long start, Long end, bool textForm, double tuikyoInit);

struct ISyuKyoriRec {
  double Kyori = 0, Ryo = 0;
};

// Each distinct haul distance received by a station of the range with the volume hauled over
// it, ascending by distance.
std::vector<ISyuKyoriRec> ISyu_KyoriSet(const RosData& ros, IdoState& st, Long start, Long end);

// What the walk emits.
class ISyuListing {
public:
  virtual ~ISyuListing() = default;
  virtual void method(const QString& name) = 0;
  virtual void kyoriClass(const ISyuKyoriRec& c) = 0;
  // The volume of a method, its product sum of distance × volume and its average distance,
  // the last two rounded.
  virtual void group(double volume, double product, double average) = 0;
};

// Walks the haul methods: each method's heading, the classes within its limit, its group.
void ISyu_Walk(const RosData& ros, const std::vector<ISyuKyoriRec>& classes, ISyuListing& out);
