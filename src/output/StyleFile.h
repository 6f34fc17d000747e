#pragma once
// Sheet-style files (*.QXP in the SCR folder): the line format every sheet's style reader
// shares, the conversions of their values, and where a style file is found.
//
// A line holds the key in columns 1 to 20 (left-justified, padded with blanks), "=" in
// column 21 and the value from column 22 to the end of the line. Columns count characters
// of the decoded line. The key is upper-cased and trimmed; the value is taken unchanged.
#include "route/RosData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct StyleLine {
  QString key;   // columns 1-20, upper-cased, blanks trimmed at both ends
  QString value; // column 22 to the end, unchanged; empty for a line of 21 characters or fewer
};

// Splits one decoded line. Column 21 is not examined.
StyleLine SplitStyleLine(const QString& line);

using StyleLineFn = std::function<void(const QString& key, const QString& value)>;

// Calls onLine for every line of code-page-932 file contents, in file order.
void ParseStyleText(const QByteArray& contents, const StyleLineFn& onLine);

// The largest style file read; a style file is a few kilobytes.
inline constexpr qint64 kMaxStyleBytes = 1 << 20;

// Reads a style file line by line to its end, yielding to the event loop once per line.
// Returns false when the file is no regular file, cannot be opened or is larger than
// kMaxStyleBytes; an empty file reads successfully.
bool ReadStyleLines(const QString& path, const StyleLineFn& onLine);

// Whole-number keys: the leading number (Val) rounded to the nearest whole number, a half going
// to the even neighbour. A result outside the field's range leaves the field unchanged and
// returns false.
bool StyleToInteger(const QString& value, Integer& field);
bool StyleToLong(const QString& value, Long& field);
// Number keys: the leading number in single or double precision; a number beyond the
// single range leaves a single field unchanged.
bool StyleToSingle(const QString& value, float& field);
bool StyleToDouble(const QString& value, double& field);
// Keys whose whole value must be a number (blanks around it allowed); anything else
// (an empty value too) leaves the field unchanged and returns false.
bool StyleToWholeNumber(const QString& value, float& field);
// A list value split at its commas, each piece the text between two commas.
QStringList StyleSplitCsv(const QString& value);

// The keys a sheet's reader accepts, each bound to the field it fills. Keys are compared
// exactly with the upper-cased, trimmed key of each line; the first equal key of the
// table takes the value; a key that comes again later overwrites the earlier value.
class StyleKeys {
public:
  StyleKeys& add(const QString& key, Integer& field);
  StyleKeys& add(const QString& key, Long& field);
  StyleKeys& add(const QString& key, float& field);
  StyleKeys& add(const QString& key, double& field);
  StyleKeys& add(const QString& key, QString& field);
  StyleKeys& add(const QString& key, std::function<void(const QString& value)> take);

  // Stores the value of a line whose key the table holds; false for any other key.
  bool take(const QString& key, const QString& value) const;
  // Reads a style file into the bound fields (ReadStyleLines). Lines with other keys are
  // passed to `other` when given.
  bool read(const QString& path, const StyleLineFn& other = {}) const;

private:
  struct Entry {
    QString key;
    std::function<void(const QString&)> take;
  };
  std::vector<Entry> entries_;
};

// The file `name` inside `folder`: the exact name when it exists, otherwise the first entry
// whose name equals it without regard to letter case; the exact path when neither exists.
QString FindFileNoCase(const QString& folder, const QString& name);

// The path of a style file of the SCR folder (`Scrdir`), found without regard to case.
// Empty, like a style that cannot be read, for a name with a folder part (a style name is a
// file name in that folder), for an entry that is no regular file and for a file larger
// than kMaxStyleBytes.
QString StylePath(const QString& fileName);
