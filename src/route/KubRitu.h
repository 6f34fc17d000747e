#pragma once
// The rate of a correction class as the sheets and the movement calculation apply it, and the
// test of a typed rate.
#include <QStringView>
#include <optional>

// The factor a class's rate text stands for: 1 for a blank text; for a text holding "/",
// 1 divided by the number read from its third character on (the text is written "1/" and the
// divisor); otherwise the number the text starts with. Empty when the divisor reads as 0.
std::optional<double> KubRitu(QStringView ritu);

// True when KubRitu reads the text as it is written: blank, a number, or "1/" followed by a
// number above 0. "2/3" (read as 1/3), "1/0", "1/x" and "abc" are not.
bool KubRituWritten(QStringView ritu);

// True when the number KubRitu reads from the text (the divisor of "1/x") lies beyond the range
// of a double or is not finite ("nan", "1/inf"), which it would read as 0 (BeyondDouble).
bool KubRituBeyondDouble(QStringView ritu);
