#pragma once
// The system settings dialog's rules: the fonts it offers, what its controls show and what
// OK stores. The digitizer's port lists come from the devices.
#include "devices/DigiPortLists.h"
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// A screen font the font list offers: not a vertical ("@") font, and its name holds
// double-byte characters.
bool SysFontListed(const QString& family);

// What the dialog's controls hold. A position of -1 means nothing is selected.
struct SysForm {
  std::array<QString, 6> Paths; // Datdir, Bakdir, Initdir, Scrdir, Txtdir, Dxfdir
  std::array<int, 7> Comm{};    // model, port, baud rate, data bits, parity, stop bits, flow
  std::array<QString, 4> DigiPaths; // device paths of "COM1:" .. "COM4:"
  bool UsePlotter = false;
  QString PlotterName;          // "" when nothing is selected
  QString FontName;             // "" when nothing is selected
  int Kugiri = -1;              // 0 comma, 1 tab
  int Dquo = -1;                // 0 enclosed, 1 not
};

// The controls as the dialog loads them. A model not in the list shows "なし".
SysForm SysLoad(const ProgState& prog);

// A path of the form that OK refuses: which (0-5 the folders of Paths, 6-9 the device paths)
// and why, naming the characters.
struct SysPathRefusal {
  int path = -1;
  QString why;
};
// The first folder or device path that the settings file keeps (data, backup, text and DXF
// folders, the four device paths) that OK refuses: a blank data or backup folder (blanks only
// count as blank), or one changed from the program's whose name the file cannot give back as
// it is: a character code page 932 cannot hold, or holds only as another (〜 comes back as ～),
// so that the next start would use another folder.
std::optional<SysPathRefusal> SysRefusedPath(const ProgState& prog, const SysForm& form);

// Creates the text and DXF output folders that are missing (one level each) and tells of each
// folder that could not be made.
void SysMakeOutFolders(const SysForm& form);

// Stores the form. A list with nothing selected keeps its setting; an empty plotter or font
// name keeps PlotterName or PrnFontName.
void SysStore(ProgState& prog, const SysForm& form);
