#pragma once
// Coordinate texts of the stroke points: the strict reading (the whole text, blanks around it
// aside, is one number) and the text form in which a number is stored.
#include <QString>
#include <optional>

std::optional<double> CoordNumber(const QString& text);

// Decimal with at most 15 significant digits, no trailing zeros, exponent form ("1E-05",
// "1.5E+15") below 1E-4 and from 1E15 on.
QString CoordText(double v);
