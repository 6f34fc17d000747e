#pragma once
// Opening and loading a route, the save question and the movement-data warning. These
// work on the current route Ros() and the program state Prog().
#include "route/RosData.h"

#include <QString>

// The route a load fills: a copy of the current one as the reset will leave it, so that what
// the reset keeps carries over. The arrays the reset empties are not copied.
RosData FreshRoute(RosData& current);

// The open dialog: a route data file, a PC-version data set (ROSPARA.INI), a SIMA file or
// a CSV file, each handed to its reader. Its outcome is Prog().RosOpened.
void FileOpen_Sel();

// Loads a route data file after checking its first line; true when loaded.
bool OpenRosData(const QString& path);

// What a load reads: a route data file, or a basic-condition file that starts a new route.
enum class LoadKind { Route, Conditions };

// Reads a route data file or basic-condition file, and the stroke files beside it, into a
// fresh route, which replaces the current one only when all was read (a read that runs out of
// memory is named in a box and leaves the current route as it was); then makes it the current
// file, refreshes the station window and recomputes the centroids. True when loaded. A
// basic-condition file without the data file's header line is refused with the reason (the
// openers of a route data file check it before, with a box of their own); the warning about a
// cut file names the way its rest would be lost: 上書き保存 for a route data file, 基本条件に登録
// for a basic-condition file.
bool LoadRos(const QString& path, LoadKind kind = LoadKind::Route);

// Asks whether to save a modified route; true when the caller may go on.
bool ChkSaveChange();

// Warns that an edit invalidates the movement data and clears it on Yes; true when the
// caller may go on.
bool ChkIdoChange();
