#pragma once
// Access lists of files and folders (POSIX ACLs), set and read with the system's tools (setfacl
// and getfacl, of the acl package), as a team's administrator sets them.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <string>

namespace accesslists {

// Runs the tool: its output, or empty with why set when it failed.
inline QString Run(const char* tool, const QStringList& args, QString* why) {
  const QString path = QStandardPaths::findExecutable(tool);
  if (path.isEmpty()) {
    *why = QString("%1 is not installed (package acl)").arg(tool);
    return {};
  }
  QProcess p;
  p.start(path, args);
  if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
    return QString::fromLocal8Bit(p.readAllStandardOutput());
  *why = QString("%1 failed: %2").arg(tool, QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
  return {};
}

} // namespace accesslists

// Adds the entries ("u:61006:rw,g:61005:r") to the access list of path, or with forNewFiles to
// the default list that a folder's new files take: empty, or why they could not be set (the
// tool missing, a file system without access lists).
inline QString SetAccessList(const QString& path, const QString& entries, bool forNewFiles = false) {
  QString why;
  QStringList args;
  if (forNewFiles) args << "-d";
  accesslists::Run("setfacl", args << "-m" << entries << path, &why);
  return why;
}

// The access list of path as getfacl tells it, by numbers, entries only (each as it is set, not
// as the mask leaves it).
inline std::string AccessList(const QString& path) {
  QString why;
  const QString list = accesslists::Run("getfacl", {"--omit-header", "--numeric", "--no-effective", "--absolute-names", path}, &why);
  return (why.isEmpty() ? list : "<" + why + ">").toStdString();
}
