#pragma once
// The route file commands of the main window, apart from its widgets: new route, open, save,
// save as and the new route from a basic-condition file. They work on Ros() and Prog() and
// reach the windows through the route hooks and the shell hooks.
#include "route/common/Files.h" // StrokeFile

#include <QString>

// The caption of the main window for a route file; "" is a new route.
QString RosCaption(const QString& path);
// Extension of the backup copy that Save makes: "Mok" into a folder of its own, "Bok" when
// the backup folder is the data folder.
QString BackupExt(const QString& datdir, const QString& bakdir);
// A basic-condition file: the user's own folder first, then the installed one.
QString InitFile(const QString& name);

// The question of New and Open when the route is modified; true to go on (a Yes whose save
// did not write the file stops the command).
bool AskSaveRos();
// Save (mnuFile_Save_Click); true when the route was written.
bool SaveRos();
// Save as (mnuFile_Add_Click); true when the route was written.
bool SaveRosAs();
// New route (mnuFile_Newros_Click).
void NewRos();
// Open (mnuFile_Open_Click).
void OpenRos();
// The windows show the current route afresh: the caption, the station window, the area window
// on the current station.
void ShowRoute();
// A new route from a basic-condition file, by default "Default.Din" (else "Default2.Din").
// True when the file was read. A chosen file that cannot be read, or is no basic-condition
// file (no header line), leaves the route that was open (false); without one the start runs
// on with the route it has.
bool LoadDefFile(const QString& DinFile = {});
