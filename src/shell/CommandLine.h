#pragma once
// The program's command line: the switch "/NOT" (start without the title window) and the
// path of the route data file to open.
#include <QString>
#include <QStringList>

struct StartArgs {
  bool NoTitle = false; // "/NOT" was given
  QString RosPath;      // absolute path of the route to open; "" for a new route
};

// Reads the arguments after the program name. Every argument that is exactly "/NOT" is the
// switch; the others, joined by blanks and without blanks at their ends, are the path, from
// which one pair of enclosing double quotes is removed. A relative path is taken from
// startDir, the folder the program was started in.
StartArgs ParseCommandLine(const QStringList& args, const QString& startDir);
