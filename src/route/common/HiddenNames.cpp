/*
 * Builds and recognises hidden names from one shared prefix, and removes files so named whose lock
 * is free. HiddenName and IsHiddenOf both go through prefixOf, so a name made for a target is
 * recognised for it again, even when cut. RemoveLeftovers gives ForEachHidden a callback that
 * opens, locks and checks each match before unlinking it.
 */
#include "route/common/HiddenNames.h"

#include "route/common/ContentHash.h"
#include "route/common/Files.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRandom = 6;

// ".", the target's name cut to fit, "." (the part before the six letters), in the file
// system's encoding. A name cut ends with "~" and a short hash of the whole name, so that two
// long names that begin alike never share hidden files.
QByteArray prefixOf(const QString& target, const char* mark) {
  const QFileInfo info(target);
  const QString folder = info.absolutePath(), stem = u'.' + info.fileName();
  const QString tail = u'.' + QString(kRandom, u'X') + QLatin1String(mark);
  QString name = NameThatFits(folder, stem, tail);
  if (name != stem + tail) {
    ContentHash whole;
    whole.addData(QFile::encodeName(info.fileName()));
    name = NameThatFits(folder, stem, u'~' + QString::fromLatin1(whole.result().toHex().left(8)) + tail);
  }
  // Drops the six X and the mark but keeps the dot before them: with .qxmok-save the tail has 18
  // characters, 17 go, and r.MOK gives ".r.MOK.".
  return QFile::encodeName(name.chopped(tail.size() - 1));
}

} // namespace

QByteArray HiddenName(const QString& target, const char* mark) {
  QByteArray letters;
  // sizeof counts the closing NUL, so one less keeps the index within 0 to 61.
  for (int i = 0; i < kRandom; ++i) letters += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
  return QFile::encodeName(AddBackslash(QFileInfo(target).absolutePath())) + prefixOf(target, mark) + letters + mark;
}

bool IsHiddenOf(const char* name, const QString& target, const char* mark) {
  const QByteArray prefix = prefixOf(target, mark);
  const std::size_t length = std::size_t(prefix.size()), markLength = std::strlen(mark);
  // The length is compared first, so the offsets below stay inside name. The mark must begin with
  // a character outside kLetters, as its dot is, or strspn would count past six.
  return std::strlen(name) == length + kRandom + markLength && std::strncmp(name, prefix.constData(), length) == 0 &&
         std::strspn(name + length, kLetters) == std::size_t(kRandom) &&
         std::strcmp(name + length + kRandom, mark) == 0;
}

bool HeldByNone(int fd, bool shared) { return ::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0; }

void RemoveLeftovers(const QString& target, const char* mark) {
  ForEachHidden(target, mark, [](int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // The lock comes before the look at the name, since the unlink goes by name and not by fd.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && HeldByNone(fd) && StillNamed(fd, dir, name))
      ::unlinkat(dir, name, 0);
    ::close(fd);
  });
}
