/*
 * Keeps one help file path for the whole process, set by Help_FileSet; both open calls hand it to
 * the desktop if the file exists.
 */
#include "shell/Help.h"

#include "route/common/Dialogs.h"
#include "route/common/Files.h"

namespace {
QString& helpFile() {
  static QString file;
  return file;
}

void openHelp() {
  if (FileExists(helpFile())) OpenWithDesktop(helpFile());
}
} // namespace

void Help_FileSet(const QString& progDir, const QString& name) { helpFile() = AddBackslash(progDir) + name; }
void Help_Index() { openHelp(); }
void Help_KeySearch() { openHelp(); }
