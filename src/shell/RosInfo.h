#pragma once
// The route information that the route information dialog shows and checks.
#include <QString>
#include <array>

// A yyyymmdd date split for the year, month and day labels: the first four characters, the
// fifth and sixth, and the last two. An empty text gives three empty parts.
std::array<QString, 3> SplitDate(const QString& yyyymmdd);

// The route data file keeps the memo as its key's value followed by plain lines: a later
// line that reads as a section ("[...]", blanks around it ignored) or as a key line (it holds
// an "=") would not come back as memo. The index of the first such line, counted from 0, or
// -1 when every line can be stored.
int BadMemoLine(const QString& memo);
