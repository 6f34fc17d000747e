#pragma once
// Coordinate texts of the stroke points: the strict reading (the whole text, blanks around it
// aside, is one number), the text form in which a number is written, and the number a point
// holds for a reading.
#include <QString>
#include <optional>
#include <string>

std::optional<double> CoordNumber(const QString& text);

// Decimal with at most 15 significant digits, no trailing zeros, exponent form ("1E-05",
// "1.5E+15") below 1E-4 and from 1E15 on; "" for NaN (a coordinate without a number).
QString CoordText(double v);
// The same text appended to out (ASCII).
void AppendCoordText(std::string& out, double v);

// The number a point keeps for the value v: the number of v's text form, so that the text can
// be formed again from it.
double CoordStored(double v);
// A point coordinate as a text gives it: its number when the text is one (CoordNumber),
// NaN otherwise.
double CoordOfText(const QString& text);

// Whether a coordinate is a number that can be drawn (its text is one).
inline bool IsCoord(double v) { return v - v == 0; }
// The coordinate as the leading number of its text (Val): 0 for NaN or infinity.
inline double CoordVal(double v) { return IsCoord(v) ? v : 0; }
