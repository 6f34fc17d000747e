/*
 * Reads sheet-style files and turns their lines into typed fields. ReadStyleLines loads the whole
 * file, ParseStyleText decodes it and cuts it into key and value pairs, and StyleKeys passes each
 * value to the field or function bound to its key. A conversion that refuses a value leaves the
 * field as it was, so defaults set before reading survive. FindFileNoCase and StylePath serve to
 * find the file beforehand.
 */
#include "output/StyleFile.h"

#include "route/common/Cp932.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/UiYield.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace {

constexpr int kKeyColumns = 20;
constexpr int kValueColumn = 22;

template <typename Int>
bool toWhole(const QString& value, Int& field) {
  double r = std::nearbyint(Val(value)); // the default rounding mode sends halves to the even neighbour
  // The range is tested before the cast, because casting a double that does not fit is undefined.
  // As for halves, 2.5 gives 2 and 3.5 gives 4.
  if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max()) return false;
  field = static_cast<Int>(r);
  return true;
}

} // namespace

StyleLine SplitStyleLine(const QString& line) {
  return {line.left(kKeyColumns).toUpper().trimmed(), line.mid(kValueColumn - 1)};
}

void ParseStyleText(const QByteArray& contents, const StyleLineFn& onLine) {
  for (const QString& line : splitLines(fromCp932(contents))) {
    StyleLine l = SplitStyleLine(line);
    onLine(l.key, l.value);
  }
}

bool ReadStyleLines(const QString& path, const StyleLineFn& onLine) {
  QFile file(path);
  if (!FileExists(path) || !file.open(QIODevice::ReadOnly)) return false;
  // One byte past the limit is asked for, so an oversized file shows itself without being loaded
  // whole; exactly 1048576 bytes still pass.
  const QByteArray contents = file.read(kMaxStyleBytes + 1);
  if (file.error() != QFileDevice::NoError || contents.size() > kMaxStyleBytes) return false;
  file.close();
  ParseStyleText(contents, [&](const QString& key, const QString& value) {
    // Events may be handled between two lines, so whatever onLine refers to must stay alive until
    // the reading ends.
    UiYield();
    onLine(key, value);
  });
  return true;
}

bool StyleToInteger(const QString& value, Integer& field) { return toWhole(value, field); }
bool StyleToLong(const QString& value, Long& field) { return toWhole(value, field); }

bool StyleToSingle(const QString& value, float& field) {
  double v = Val(value);
  if (std::fabs(v) > std::numeric_limits<float>::max()) return false;
  field = static_cast<float>(v);
  return true;
}

bool StyleToDouble(const QString& value, double& field) {
  field = Val(value);
  return true;
}

bool StyleToWholeNumber(const QString& value, float& field) {
  bool ok = false;
  double v = value.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  field = static_cast<float>(v);
  return true;
}

// Nothing is trimmed or dropped: "1,,3" gives three pieces with an empty one in the middle, and an
// empty value gives one empty piece.
QStringList StyleSplitCsv(const QString& value) { return value.split(u','); }

// The table keeps a reference, so the field must outlive it. The conversion's result is ignored: a
// refused value still counts as taken.
StyleKeys& StyleKeys::add(const QString& key, Integer& field) {
  return add(key, [&field](const QString& v) { StyleToInteger(v, field); });
}
StyleKeys& StyleKeys::add(const QString& key, Long& field) {
  return add(key, [&field](const QString& v) { StyleToLong(v, field); });
}
StyleKeys& StyleKeys::add(const QString& key, float& field) {
  return add(key, [&field](const QString& v) { StyleToSingle(v, field); });
}
StyleKeys& StyleKeys::add(const QString& key, double& field) {
  return add(key, [&field](const QString& v) { StyleToDouble(v, field); });
}
StyleKeys& StyleKeys::add(const QString& key, QString& field) {
  return add(key, [&field](const QString& v) { field = v; });
}
StyleKeys& StyleKeys::add(const QString& key, std::function<void(const QString&)> take) {
  // Upper-cased to match the keys SplitStyleLine delivers, but not trimmed: a key added with
  // blanks around it would never match.
  entries_.push_back({key.toUpper(), std::move(take)});
  return *this;
}

bool StyleKeys::take(const QString& key, const QString& value) const {
  for (const Entry& e : entries_) {
    if (e.key == key) {
      e.take(value);
      return true;
    }
  }
  return false;
}

bool StyleKeys::read(const QString& path, const StyleLineFn& other) const {
  return ReadStyleLines(path, [&](const QString& key, const QString& value) {
    if (!take(key, value) && other) other(key, value);
  });
}

QString FindFileNoCase(const QString& folder, const QString& name) {
  QDir dir(folder);
  const QString exact = dir.filePath(name);
  if (name.isEmpty() || QFile::exists(exact)) return exact;
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return exact;
}

QString StylePath(const QString& fileName) {
  if (fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u"." || fileName == u"..") return {};
  const QString path = FindFileNoCase(Prog().Scrdir, fileName);
  const QFileInfo info(path);
  // A path that does not exist is returned as it is, and ReadStyleLines then reports the failure.
  if (info.exists() && (!info.isFile() || info.size() > kMaxStyleBytes)) return {};
  return path;
}
