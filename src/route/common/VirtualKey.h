#pragma once
#include <Qt>

// Key codes as the windows' key handlers compare them: 8 Backspace, 9 Tab, 13 Enter,
// 27 Escape, 33/34 PageUp/PageDown, 35 End, 36 Home, 37-40 arrows, 45 Insert, 46 Delete,
// '0'-'9', 'A'-'Z', 112-135 F1-F24. Keys outside this set give 0.
int VirtualKey(int qtKey);
// The same with the numeric keypad's own codes when keypad is set: 96-105 for 0-9, 106 *,
// 107 +, 109 -, 110 the decimal point, 111 /.
int VirtualKey(int qtKey, bool keypad);

// Shift state as the key and mouse handlers receive it: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftMask(Qt::KeyboardModifiers modifiers);
