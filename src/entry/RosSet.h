#pragma once
// The route-conditions launcher's buttons and its saving of the route's conditions as a
// basic-condition file.
#include "route/RosData.h"

#include <QString>

// Buttons of cmdJoken: 0 route information, 1 input settings, 2 calculation conditions,
// 3 correction classes, 4 items, 5 to 15 the sheet settings.
inline constexpr int kRosSetButtons = 16;
inline constexpr int kRosSetItems = 4;
inline constexpr int kRosSetFirstSheet = 5;
QString RosSetCaption(int index);
// The sheet kind a button opens the sheet settings of; "" for the buttons 0 to 4.
QString RosSetHyomode(int index);

// "基本条件に登録": asks for a ".DIN" file (in the user's basic-condition folder) and writes
// the route's conditions into it; false when cancelled or not written. The route and its
// modified flag stay as they were.
bool RosSetSaveDin(RosData& ros, const ProgState& prog);
