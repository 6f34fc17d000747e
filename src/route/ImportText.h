#pragma once
// Text rules shared by the station imports.
#include "route/RosData.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The text without trailing blanks.
QString RTrimBlanks(const QString& text);

// Converts a number text such as " 20.000", "-1.5" or "1E3" (blanks around it allowed);
// false for anything else, an empty text included, and for values beyond the double range.
bool TextToNumber(const QString& text, double& value);

// Splits a station name at its first ".": NAME1 the text up to and including the dot,
// NAME2 the rest without surrounding blanks; without a dot NAME1 is the whole text.
void SplitSokName(const QString& text, SokRec& sok);

// The text as the route data file keeps a list element: "," becomes the full-width "，"
// and a line break a blank.
QString ListElementText(const QString& text);

// The whole contents of a file; std::nullopt when it cannot be opened or read.
std::optional<QByteArray> ReadWholeFile(const QString& path);
