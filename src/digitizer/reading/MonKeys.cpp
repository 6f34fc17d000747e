/*
 * Sorts a released key code into work for the area grid, nothing, or a reading command.
 */
#include "digitizer/reading/MonKeys.h"

MonKeyAction MonKey(int keyCode) {
  switch (keyCode) {
  case 65:
  case 33:
  case 34:
    return {MonKeyAction::Grid, {}};
  case 37:
  case 38:
  case 39:
  case 40:
    return {MonKeyAction::Nothing, {}};
  case 113:
  case 120:
    return {MonKeyAction::Command, QStringLiteral("B")};
  case 114:
  case 118:
    return {MonKeyAction::Command, QStringLiteral("K")};
  case 115:
    // The key brings no point, so the reader leaves this command without effect.
    return {MonKeyAction::Command, QStringLiteral("Z")};
  case 119:
    return {MonKeyAction::Command, QStringLiteral("F")};
  default:
    // Codes above 127 are single-byte katakana or no character: none is a command letter.
    if (keyCode < 0 || keyCode > 127) return {MonKeyAction::Command, {}};
    // Codes 68 and 100 both give "D"; a character that is no command is ignored by the reader.
    return {MonKeyAction::Command, QString(QChar(keyCode)).toUpper()};
  }
}
