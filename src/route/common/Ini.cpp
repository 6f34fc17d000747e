#include "route/common/Ini.h"

#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

// The longest value a read gives, in bytes (a 255-byte buffer with its closing NUL).
constexpr int kValueBytes = 254;

QString iniPath(const QString& file) {
  if (!file.contains(u'/') && !file.contains(u'\\')) return WinDir() + u'/' + file;
  return NativePath(file);
}

QString trimmed(const QString& text, bool tabs) {
  auto blank = [tabs](QChar c) { return c == u' ' || (tabs && c == u'\t'); };
  qsizetype from = 0, to = text.size();
  while (from < to && blank(text[from])) ++from;
  while (to > from && blank(text[to - 1])) --to;
  return text.mid(from, to - from);
}

// Where a key stands in a file: the line of its section's header, the line of the key,
// and the line after the section's last non-blank line (-1 when absent).
struct Place {
  qsizetype section = -1;
  qsizetype key = -1;
  qsizetype end = -1;
  QString value; // the key's value, blanks and tabs at its ends removed
};

Place find(const QList<QByteArray>& lines, const QString& section, const QString& key) {
  const QString wantSection = trimmed(section, true);
  const QString wantKey = trimmed(key, true);
  Place at;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = trimmed(fromCp932(lines[i]), true);
    if (line.startsWith(u'[')) {
      if (at.section >= 0) break;
      const qsizetype close = line.indexOf(u']');
      const QString name = trimmed(line.mid(1, close < 0 ? -1 : close - 1), true);
      if (name.compare(wantSection, Qt::CaseInsensitive) == 0) {
        at.section = i;
        at.end = i + 1;
      }
      continue;
    }
    if (at.section < 0 || line.isEmpty()) continue;
    at.end = i + 1;
    const qsizetype eq = line.indexOf(u'=');
    if (at.key < 0 && eq >= 0 && trimmed(line.left(eq), true).compare(wantKey, Qt::CaseInsensitive) == 0) {
      at.key = i;
      at.value = trimmed(line.mid(eq + 1), true);
    }
  }
  return at;
}

ProfileSource& source() {
  static ProfileSource installed;
  return installed;
}

// A profile file as read: its bytes, and whether a read failed (an existing file that could
// not be opened, or a read that failed on the way). The bytes of a failed read end with the
// last line read whole: a line cut by the failure would give a cut value.
struct Read {
  QByteArray bytes;
  bool failed = false;
};

Read readAll(const QString& path) {
  const std::unique_ptr<QIODevice> file = source() ? source()(path) : std::make_unique<QFile>(path);
  Read read;
  if (!file->open(QIODevice::ReadOnly)) {
    read.failed = QFileInfo::exists(path);
    return read;
  }
  char piece[1 << 14];
  for (;;) {
    const qint64 got = file->read(piece, sizeof piece);
    if (got == 0) break;
    if (got < 0) {
      read.failed = true;
      const qsizetype lineEnd = std::max(read.bytes.lastIndexOf('\n'), read.bytes.lastIndexOf('\r'));
      read.bytes.truncate(lineEnd + 1);
      break;
    }
    read.bytes.append(piece, qsizetype(got));
  }
  return read;
}

// The keys that a failed read did not reach, by file ("section\nkey", case folded). A file
// listed here had a failed read, whether or not a key went missing by it.
QHash<QString, QSet<QString>>& unread() {
  static QHash<QString, QSet<QString>> keys;
  return keys;
}

QString keyName(const QString& section, const QString& key) {
  return (trimmed(section, true) + u'\n' + trimmed(key, true)).toCaseFolded();
}

QString unquoted(const QString& value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

// Why a write of each file failed first since the program last asked (TakeIniWriteFailure).
QHash<QString, QString>& writeFailures() {
  static QHash<QString, QString> failures;
  return failures;
}

bool writeFailed(const QString& path, const QString& why) {
  if (!writeFailures().contains(path)) writeFailures().insert(path, why);
  return false;
}

QString cutToBytes(const QString& text, int maxBytes) {
  int bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    bytes += lenB(QString(text[i]));
    if (bytes > maxBytes) return text.left(i);
  }
  return text;
}

} // namespace

void SetProfileSource(ProfileSource s) { source() = std::move(s); }

QString WinDir() {
  QString dir = qEnvironmentVariable("QXMOK_WINDIR");
  if (dir.isEmpty()) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    dir = config + QStringLiteral("/qxmok");
  }
  QDir().mkpath(dir);
  return dir;
}

namespace {

// The key's place in the file as a read finds it; a failed read that did not reach it is noted.
Place readKey(const QString& file, const QString& section, const QString& key) {
  const QString path = iniPath(file);
  const Read read = readAll(path);
  const Place at = find(splitLines(read.bytes), section, key);
  if (read.failed) {
    QSet<QString>& missed = unread()[path];
    if (at.key < 0) missed.insert(keyName(section, key));
  }
  return at;
}

} // namespace

bool IniHasKey(const QString& file, const QString& section, const QString& key) {
  return readKey(file, section, key).key >= 0;
}

namespace {

// The value, or def, cut to its first 254 bytes unless whole is set.
QString valueRead(const QString& file, const QString& section, const QString& key, const QString& def, bool whole) {
  const Place at = readKey(file, section, key);
  QString value = at.key >= 0 ? unquoted(at.value) : def;
  // Quotes keep the blanks at the ends of a whole value (a folder "txt ").
  const bool quoted = whole && at.key >= 0 && value.size() != at.value.size();
  if (!whole) value = cutToBytes(value, kValueBytes);
  value.replace(QChar(u'\0'), u' ');
  return quoted ? value : trimmed(value, false);
}

} // namespace

QString GetIni(const QString& file, const QString& section, const QString& key, const QString& def) {
  return valueRead(file, section, key, def, false);
}

QString GetIniPath(const QString& file, const QString& section, const QString& key, const QString& def) {
  return valueRead(file, section, key, def, true);
}

QString IniPathText(const QString& path) {
  return trimmed(path, true) != path || unquoted(path) != path ? u'"' + path + u'"' : path;
}

bool IniReadFailed(const QString& file) { return unread().contains(iniPath(file)); }

bool PutIni(const QString& file, const QString& section, const QString& key, const QString& value) {
  const QString path = iniPath(file);
  if (unread().value(path).contains(keyName(section, key))) return false;
  const QFileInfo info(path);
  QList<QByteArray> lines;
  if (info.exists()) {
    // A file without any write permission is read-only, also for a privileged user.
    if (!(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
      return writeFailed(path, WriteProblem(path, EACCES));
    const Read read = readAll(path);
    if (read.failed) return writeFailed(path, QStringLiteral("ファイルを読み込めませんでした"));
    lines = splitLines(read.bytes);
  }
  QString unmappable;
  const QByteArray entry = toCp932(key + u'=' + value, &unmappable);
  if (!unmappable.isEmpty()) {
    MsgBox(Cp932Refusal(Cp932Unmappable(unmappable)), MsgIcon::Critical);
    return false;
  }
  const Place at = find(lines, section, key);
  if (at.key >= 0)
    lines[at.key] = entry;
  else if (at.section >= 0)
    lines.insert(at.end, entry);
  else
    lines << toCp932(u'[' + section + u']') << entry;

  QByteArray bytes;
  for (const QByteArray& line : lines) bytes.append(line).append(kCrLf, 2);
  // Unbuffered, so that a write that falls short is seen before the file is put in place.
  SaveFile out(path);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return writeFailed(path, WriteProblem(path, errno));
  if (const QString why = WriteWhole(out, bytes); !why.isEmpty()) return writeFailed(path, why);
  errno = 0;
  return out.commit() || writeFailed(path, WriteProblem(path, errno));
}

QString TakeIniWriteFailure(const QString& file) { return writeFailures().take(iniPath(file)); }
