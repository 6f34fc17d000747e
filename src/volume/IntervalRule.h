#pragma once
// The interval volume rule: interval distances, rounded item values, averages and volumes
// between stations by the average end area method (KEIHOU 1) or the average distance method
// (KEIHOU 2), each figure rounded with the route's digit and rounding settings in a fixed
// order. Pure functions over the route; the sheets call them station by station.
#include "route/RosData.h"

#include <QString>

// The distance of the interval that ends at station s: 0 at the first station of the range,
// else the station's single distance TANKYO rounded half up to SOKKETA decimals.
double Dor_IntervalDistance(const RosData& ros, Long s, Long first);

// The value text of item k on value set j at station s; a text that is no number is
// replaced by the same cell's text on the value set MENBA names.
QString Dor_ItemValueText(const RosData& ros, Long s, Long k, Integer j);

// The rounded item value (area or length): 0 for a deduction item and, under the average
// end area method, for an excluded station.
double Dor_ItemValue(const RosData& ros, Long s, Long k, Integer j);

struct DorAverage {
  double average = 0;
  double volume = 0;
};
// Average end area method: the average of the previous and the current item value and the
// volume of the interval of distance d.
DorAverage Dor_AverageEndArea(const RosData& ros, double previous, double value, double d);

// Average distance method: the average of the interval distances into the station (d) and
// into the next one (dNext, 0 at the last station of the range).
double Dor_AverageDistance(const RosData& ros, double d, double dNext);

// Average distance method: the volume of an item value over the average distance.
double Dor_ItemVolume(const RosData& ros, double value, double averageDistance);

// Deduction items (kinds 5 and 6): the cell holds the volume itself.
double Dor_DeductionVolume(const RosData& ros, const QString& text);

// The sum after adding one value, rounded half up to the given decimals.
double Dor_AddToSum(double sum, double value, Integer digits);

// True for the cut and fill deduction kinds, whose cells hold volumes.
inline bool Dor_IsDeduction(Integer shu) { return shu == ShuCutDeduct || shu == ShuFillDeduct; }
