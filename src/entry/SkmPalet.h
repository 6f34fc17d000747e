#pragma once
// The rows of the station-name palette: one per function key, with the prefix assigned to
// that key.
#include "route/RosData.h"

#include <QString>

// The number of function keys of the keyboard.
Integer FunctionKeyCount();

// F1, F2 and F10 belong to the system and never write a prefix.
bool PalReserved(Integer key);

// The key's label: "F5" on an AT keyboard, "f･5" on an NEC keyboard.
QString PalKeyLabel(Integer key);

// The text beside the key: "(ｼｽﾃﾑ予約)" for a reserved key, otherwise the first prefix
// assigned to the key, blank when there is none.
QString PalText(const RosData& ros, Integer key);
