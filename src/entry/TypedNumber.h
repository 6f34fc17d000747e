#pragma once
// The number typed into a numeric cell of the entry windows.
#include <QString>
#include <optional>

// A number as a whole, blanks around it allowed; with sums also a sum written with "+"
// ("1.5+2.25"). Nothing for any other text, and nothing for a number, a part of a sum or a sum
// past the range of a double: such a value is refused as a letter is.
std::optional<double> TypedNumber(const QString& text, bool sums = false);
