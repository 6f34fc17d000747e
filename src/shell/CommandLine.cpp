/*
 * Splits the start arguments into the "/NOT" switch and a single route path.
 */
#include "shell/CommandLine.h"

#include <QDir>

StartArgs ParseCommandLine(const QStringList& args, const QString& startDir) {
  StartArgs start;
  QStringList rest;
  for (const QString& arg : args) {
    if (arg == u"/NOT")
      start.NoTitle = true;
    else
      rest << arg;
  }
  // Joining restores a path split at a blank: "My" and "Route.Mok" become "My Route.Mok".
  QString path = rest.join(u' ').trimmed();
  if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) path = path.mid(1, path.size() - 2);
  if (!path.isEmpty() && QDir::isRelativePath(path)) path = QDir(startDir).absoluteFilePath(path);
  start.RosPath = path;
  return start;
}
