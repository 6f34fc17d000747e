#pragma once
// Read-only look-ups over the route: station names from prefix and number, prefix matching,
// items in the order of a sheet, printed item names, sheet-type codes and the value side.
#include "route/RosData.h"

#include <QString>
#include <optional>

// The prefix, then the number part right-aligned with blanks in the prefix's KETA
// characters, then the rest of the text (which starts at the first non-digit, non-blank).
QString SokName_Make(const RosData& ros, const QString& prefix, const QString& text);

// A station as messages name it: its name and number, "測点 NO.2 (2)" ("測点 (2)" without a name).
QString SokPlace(const RosData& ros, Long s);

// Full-width characters turned into their half-width forms (letters, digits, signs, the
// ideographic blank and katakana, voiced ones into two characters).
QString NarrowText(const QString& text);

// The registered spelling of the first prefix that matches the typed text (trimmed,
// upper-cased, narrowed) when its AUTOFIT is set; otherwise the text unchanged.
QString SkmNameMatch(const RosData& ros, const QString& text);

// The printed name of the last station before station n with the No.-stake prefix, or "".
QString GetLastAutoSok(const RosData& ros, Long n);

// Whether a printed station name stands for a plus station: its first non-blank character is "+".
bool IsPlusName(const QString& name);

// The first item shown in area/length grid row n, or -1.
Long GetKouByYjun(const RosData& ros, Long n);

// The first item at position n of a sheet type (-1 grid row, 1..9 sheets, 12..14 movement
// order), or -1. Yields to the event loop while it scans.
Long GetKouByPjun(const RosData& ros, Integer type, Long n);

// The highest position of any item on a sheet type; 0 without items.
Long GetMaxPjun(const RosData& ros, Integer type);

// The item's printed name under the name settings of a sheet. The sheet type passed is
// remembered for later calls without one.
QString GetKouPrnName(const RosData& ros, Long item, std::optional<Integer> type = std::nullopt);

// The sheet-type code (SheetNo) of a sheet's display name; -1 when unknown.
Integer GetSheetType(const QString& name);

// The value side MENBA names: 1 for MENBA 0, 2 for MENBA 1, 0 otherwise.
Integer GetMenbaType(const RosData& ros);
// -1 when side is the value side MENBA names, else 0.
Integer IsMenba(const RosData& ros, Integer side);

// The keyboard type that decides the function-key captions: always "AT" here.
QString GetKbType();
