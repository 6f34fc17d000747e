#pragma once
// The program's help file, opened through the desktop. Nothing happens when the program
// ships no help file.
#include <QString>

// The help file becomes the given name in the program folder.
void Help_FileSet(const QString& progDir, const QString& name);
// The help file's contents and its keyword search: both open the help file.
void Help_Index();
void Help_KeySearch();
