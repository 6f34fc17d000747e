#pragma once
// Routes for the data-entry tests.
#include "route/RosData.h"

#include <QStringList>
#include <ostream>

#include <QString>
#include <initializer_list>

struct SokLine {
  const char* name1;
  const char* name2;
  const char* tankyo;
  const char* tuikyo;
};

// A new route with the six prefixes "NO." "BC." "SP." "EC." "KA." "KE." (each fitted when
// typed, on keys F3 to F8) and two area items shown in rows 1 and 2.
RosData entryRoute();

// Appends stations with the given fields.
void addStations(RosData& ros, std::initializer_list<SokLine> lines);

// Texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
