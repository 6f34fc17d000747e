#pragma once
// The program settings file "QXWINMOK.INI": where it is, the program settings that the main
// window reads at start and writes at exit, and the main window's own section.
#include "route/RosData.h"

#include <QString>

// The settings folder's "QXWINMOK.INI", or the file its key INI of section ETC names.
QString IniFilePath();

// The folders that do not come from the settings file, and the defaults of those that do.
// Under a program folder that cannot be written, the data folders and the user's
// basic-condition folder lie in the user's data folder ($XDG_DATA_HOME/qxmok).
struct ProgFolders {
  QString Datdir, Bakdir, Dxfdir, Txtdir; // defaults
  QString Initdir, Scrdir;                // installed basic-condition and sheet-style files
  QString UserInitdir;                    // "" when Initdir is writable
};
ProgFolders DefaultFolders(const QString& progDir);
// Copies the installed basic-condition files (*.DIN) that the user's folder lacks into it, so
// that the user's folder lists them beside the user's own; a file of the user's is never
// replaced.
void CopyInstalledDin(const QString& initdir, const QString& userInitdir);

// A truth value of a profile file: a number (non-zero is true) or "True"/"False" in any
// case; anything else, or no key, gives def.
bool GetIniBool(const QString& file, const QString& section, const QString& key, bool def);

// The digitizer model under its current name (old names are mapped).
QString MapDigiType(const QString& stored);

// Bar and quick-menu states as the settings file holds them.
struct BarStates {
  bool ToolBar = true;   // AllWindow ToolBar is -1
  bool StatusBar = true; // AllWindow StatusBar is -1
  bool QMenu = true;     // AllWindow QMenu reads as true
};

// Reads every program setting of the file into prog (folders and defaults from progDir, a
// blank data or backup folder taken as unset, default folders created when missing, the
// installed basic-condition files copied into the user's folder) and gives the bar and
// quick-menu states.
BarStates Load_ini(ProgState& prog, const QString& iniFile, const QString& progDir);
// Writes the program settings kept at exit: those the user changed since the start read them,
// and those the file did not hold. A setting left as it was read stays in the file byte for
// byte, also when the program could not read it whole (a value cut to its first bytes, codes
// code page 932 does not hold, a NUL).
void Save_ini(const ProgState& prog, const QString& iniFile);

// The main window's section MainWin: rectangle in twips and the window state
// (0 normal, 1 keep the present state, 2 maximised). Read, a Top, Left or Height that is no
// whole number within a Long is NaN, which the window takes as no place (its first place).
struct MainWinRect {
  double Top = 0, Left = 0, Height = 5985, Width = 9585;
  Byte LstWinState = 0;
  bool Stored = false; // the settings file holds a rectangle
};
MainWinRect ReadMainWin(const QString& iniFile);
// Writes MainWin and the three bar states of AllWindow as "-1" or "0".
void WriteMainWin(const QString& iniFile, const MainWinRect& rect, const BarStates& bars);
