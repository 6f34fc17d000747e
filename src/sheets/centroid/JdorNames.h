#pragma once
// Station names on the centroid volume sheet: the No. stake that plus stations are joined to.
#include "route/RosData.h"

#include <QString>

struct JdorStakeNames {
  QString lastNo; // the name of the latest No. stake

  // Starts a group: the last No. stake before station `first`.
  void start(const RosData& ros, Long first);
  // The name of station st; a No. stake becomes the last No. stake.
  QString take(const RosData& ros, Long st);
};
