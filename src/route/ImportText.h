#pragma once
// Text rules shared by the station imports.
#include "route/RosData.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The text without trailing blanks.
QString RTrimBlanks(const QString& text);

// Splits a station name at its first ".": NAME1 the text up to and including the dot,
// NAME2 the rest without surrounding blanks; without a dot NAME1 is the whole text.
void SplitSokName(const QString& text, SokRec& sok);

// The whole contents of a file; std::nullopt when it cannot be opened or read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

// Lines for the end of a message, one per line after a blank line and the heading; past
// `shown` lines the rest are counted.
QString ListedLines(const QString& heading, const QStringList& lines, int shown = 20);
