#pragma once
// Inserting, removing and blanking stations in the station array, keeping the curve-end
// references (CL_STN) pointing at the same stations. SOKCNT is the count before the change;
// the caller sets the new count afterwards.
#include "route/RosData.h"

// Opens count empty stations at index start (1..SOKCNT + 1); the stations from start on
// move up by count.
void SokAry_Insert(RosData& ros, Long start, Long count);

// remove true: removes the stations start..start + count - 1 and moves the following ones
// down. remove false: blanks those stations in place (their curve type and movement
// operations stay).
void SokAry_Delete(RosData& ros, Long start, Long count, bool remove);
