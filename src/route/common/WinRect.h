#pragma once
// Window rectangles as the settings files keep them: keys "Top", "Left", "Height" and "Width"
// in twips, 15 to a screen pixel at 96 dots per inch.
#include <QString>

inline constexpr double kTwipsPerPixel = 15;

struct TwipsRect {
  double Top = 0, Left = 0, Height = 0, Width = 0;
};

// A stored value: the leading number of the text; NaN, which the window takes as no place
// (its default), for a text that begins with no number or whose number is not finite or
// beyond the range of a double ("nan", "1e999").
double PlaceValue(QStringView text);
// The four keys of the section, each by PlaceValue; NaN for a missing or empty key.
TwipsRect ReadWinRect(const QString& file, const QString& section);
