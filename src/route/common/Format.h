#pragma once
// Numbers as the fixed-width texts of sheets and grids, the fields of text output, and the
// string cutting, trimming and padding helpers.
#include "route/RosData.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// v right-aligned in intDigits + 1 + decimals characters (intDigits when decimals is 0);
// a value of 10^intDigits or more is written as plain text. A formatted value longer than
// the field is returned whole, never cut.
QString FormatNum(double v, Integer intDigits, Integer decimals);

// v with the given decimals right-aligned in width characters; with plus a positive value
// carries a "+". A text that does not fit is returned whole, sign included.
QString FmtNumR(double v, Integer width, Integer decimals, bool plus = false);

// The most decimals a figure is written with; a larger count writes this many.
inline constexpr int kMaxDecimals = 255;

// v with exactly the given decimals (none below 1, kMaxDecimals at most) and at least one
// digit before the point: the 15 significant digits of v rounded half away from zero at
// those decimals, once (0.44999999999999996 with 1 decimal gives "0.5", 1000000000.0001
// with 4 keeps its last digit). Infinity and NaN give "inf" and "nan".
QString FmtNum(double v, Integer decimals);

// v with the decimals KETA of the item (0 decimals for an item index below 1).
QString KouValFmt(const RosData& ros, double v, Long item);

// A field of text output: in double quotes when StrDquo is 0 (inner quotes are left alone),
// without control characters (BlankControlChars), so a tab cannot part it.
QString TxtQuote(const QString& v);
// The field separator of text output: "," (Datakugiri 0), Tab (1), none otherwise.
QString TxtDelim();

// The value's text without leading and trailing blanks; numbers as plain decimal text with
// at most 15 significant digits (7 for single precision), exponent form "1E+15" only where
// such a number needs it. Infinity and NaN are recorded as figures not written.
QString VTrim(const QString& v);
QString VTrim(const QVariant& v);
// The text VTrim gives a number of the given significant digits (15 or 7), written at out,
// which has room for kNumberChars; returns its end.
inline constexpr int kNumberChars = 40;
char* NumberChars(char* out, double v, int digits);
// "" for a value equal to 0, otherwise VTrim.
QString ZeroToBlank(const QVariant& v);
// v centred in width characters; the odd blank goes to the left.
QString CenterStr(const QString& v, Integer width);
// Every NUL becomes a blank, then leading and trailing blanks go.
QString NulToSpace(const QString& text);
// Without leading and trailing blanks and NULs, in any mix.
QString TrimSpNul(const QString& text);

// The leading number of a text, blanks, tabs and line feeds ignored; 0 when there is none.
// A number beyond the range of a double also gives 0 and sets *outOfRange.
double Val(QStringView text, bool* outOfRange = nullptr);
// True when the whole text is one number: an optional sign, digits with at most one decimal
// point (at least one digit) and an optional exponent, blanks allowed around it.
bool IsNumeric(QStringView text);
// The sum of the leading numbers of the parts between "+" signs ("12.5+3" gives 15.5). A part
// beyond the range of a double reads as 0 and sets *outOfRange.
double PlusSum(const QString& text, bool* outOfRange = nullptr);

// Without the first (CutLeft) or last (CutRight) n characters; bytes for the B variants.
QString CutLeft(const QString& text, Integer n);
QString CutRight(const QString& text, Integer n);
QByteArray CutLeftB(const QByteArray& bytes, Integer n);
QByteArray CutRightB(const QByteArray& bytes, Integer n);
// Without count characters (bytes) from the 1-based position pos.
QString DelStr(const QString& text, Integer pos, Integer count);
QByteArray DelStrB(const QByteArray& bytes, Integer pos, Integer count);
// The value's text without its first n characters.
QString VCutLeft(const QString& v, Integer n);
Integer MinInt(Integer a, Integer b);
Integer MaxInt(Integer a, Integer b);
