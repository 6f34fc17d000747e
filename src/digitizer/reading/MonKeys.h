#pragma once
// The monitor window's keys as reading commands.
#include <QString>

struct MonKeyAction {
  enum Kind { Grid, Nothing, Command };
  Kind kind = Nothing;
  QString command; // the command text for Command, upper case
};

// A released key code: A, Page Up and Page Down go to the area grid's key handler, the arrows
// do nothing, F2 and F9 give "B", F3 and F7 "K", F4 "Z", F8 "F", and every other key the
// upper-cased character of its code ("" beyond the single-byte codes).
MonKeyAction MonKey(int keyCode);
