/*
 * Turns the decoded lines of a station file into a StationList. Both parsers append through
 * addStation, so the count and the array grow together, and a distance that is no number leaves
 * the station in place and its line in badLines.
 */
#include "route/StationFile.h"

#include "route/CsvItem.h"
#include "route/ImportText.h"
#include "route/RosValue.h"
#include "route/common/Format.h"
#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"

namespace {

// A name of the file without control characters, as a typed one.
SokRec& addStation(StationList& list, const QString& name) {
  // Element 0 stays unused, so the new station sits at index SOKCNT. The reference returned holds
  // only until the next call, which may move the array.
  list.SokData.emplace_back();
  ++list.SOKCNT;
  SplitSokName(BlankControlChars(name), list.SokData.back());
  return list.SokData.back();
}

} // namespace

StationList ParseSima(const QByteArray& bytes) {
  StationList list;
  const QStringList lines = splitLines(fromCp932(bytes));
  double previous = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString record = GetCsvItem(line, 1);
    if (record == u"H00") {
      // Drops the stations and bad lines gathered so far; previous must restart with them.
      list = StationList{};
      list.ROSNAME = BlankControlChars(GetCsvItem(line, 3));
      list.state = SimaState::InBlock;
      previous = 0;
    } else if (list.state != SimaState::InBlock) {
      continue;
    } else if (record == u"H01") {
      SokRec& sok = addStation(list, GetCsvItem(line, 2));
      if (const std::optional<double> added = NumericValue(GetCsvItem(line, 3))) {
        sok.TANKYO = VTrim(QVariant(*added - previous));
        // Moves only on a readable value: added distances 20, unreadable, 50 give 20, blank, 30.
        previous = *added;
      } else {
        list.badLines.push_back({Long(i + 1), line});
      }
    } else if (record == u"H99") {
      list.state = SimaState::Ended;
      break;
    }
  }
  return list;
}

StationList ParseCsv(const QByteArray& bytes, bool firstRowData) {
  StationList list;
  const QStringList lines = splitLines(fromCp932(bytes));
  // Starting at 0 or 1 keeps i + 1 the line's number in the file.
  for (qsizetype i = firstRowData ? 0 : 1; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString name = GetCsvItem(line, 1);
    if (VTrim(name).isEmpty()) break;
    SokRec& sok = addStation(list, name);
    if (const std::optional<double> distance = NumericValue(GetCsvItem(line, 2)))
      sok.TANKYO = VTrim(QVariant(*distance));
    else
      list.badLines.push_back({Long(i + 1), line});
  }
  return list;
}
