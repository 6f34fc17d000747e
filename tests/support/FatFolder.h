#pragma once
// A folder on a FAT file system, as a USB stick gives one: an image of the size asked for,
// made by mkfs.vfat and mounted through FUSE (fusefat). It has no hard links, no unnamed files,
// no file modes and no rename that refuses to replace. Where it cannot be mounted (no FUSE
// device, no fusefat, no right to mount), path stays empty and why says so.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <sys/vfs.h>

class FatFolder {
public:
  // options: those of its mount besides (uid=, gid=, umask=, allow_other), as a desktop mounts a
  // stick for its user; by default its files show as root's.
  explicit FatFolder(int kilobytes = 16384, const QString& options = {}) {
    const QString dir = makeTempDir();
    const QString image = dir + "/stick.img";
    const QString mount = dir + "/stick";
    for (const char* tool : {"mkfs.vfat", "fusefat", "fusermount"})
      if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}).isEmpty()) {
        why = QString("%1 is not installed").arg(tool);
        return;
      }
    if (!QFile::exists("/dev/fuse")) {
      why = "no /dev/fuse";
      return;
    }
    QDir().mkpath(mount);
    log_ = dir + "/mount.log";
    if (!run("mkfs.vfat", {"-C", image, QString::number(kilobytes)}) || !run("fusefat", {"-o", options.isEmpty() ? QString("rw+") : "rw+," + options, image, mount})) return;
    // fusefat leaves its daemon behind once the folder is mounted.
    struct statfs fs {};
    for (int i = 0; i < 200 && !(statfs(QFile::encodeName(mount).constData(), &fs) == 0 && fs.f_type == kFuse); ++i)
      QThread::msleep(10);
    if (fs.f_type != kFuse) {
      why = "the image did not mount";
      return;
    }
    mounted_ = mount;
    path = mount + "/";
  }
  ~FatFolder() {
    if (!mounted_.isEmpty()) QProcess::execute("fusermount", {"-u", "-z", mounted_});
  }
  FatFolder(const FatFolder&) = delete;
  FatFolder& operator=(const FatFolder&) = delete;

  QString path; // the mounted folder with its closing "/", empty when not mounted
  QString why;

private:
  static constexpr long kFuse = 0x65735546; // FUSE_SUPER_MAGIC

  bool run(const QString& tool, const QStringList& args) {
    // Into a file, not a pipe: the daemon that fusefat leaves must never write into a closed one.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardOutputFile(log_);
    p.start(QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}), args);
    if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    QFile log(log_);
    log.open(QIODevice::ReadOnly);
    why = tool + " failed: " + QString::fromLocal8Bit(log.readAll()).trimmed();
    return false;
  }
  QString log_;
  QString mounted_;
};
