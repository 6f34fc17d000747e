#pragma once
// Repaints the monitor with the strokes of one station and area-grid row for the value set
// being entered: every point first widens the extent, then each stroke is drawn in white from
// its first point, cut and fill area strokes closed back to it (the last one only when
// closeLast is set).
#include "route/RosData.h"

struct DigiStateRec;
class MonSurface;

void Mon_Redraw(const RosData& ros, const DigiStateRec& digi, MonSurface& pic, Long station, Long row,
                bool closeLast);

// The same on the running program's route, reading state and monitor surface; nothing when
// the monitor surface is not set.
void Mon_Redraw(Long station, Long row, bool closeLast);

