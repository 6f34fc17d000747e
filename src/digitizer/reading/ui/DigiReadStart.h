#pragma once
// The start of a digitizer reading from the main window's command "図面の読み取り(&M)", and
// the wiring of the reading into the windows: the area grid it writes into, the monitor's
// keys and the main window's digitizer commands.

// Checks stations, items and the digitizer (helping into the dialogs that set them), asks for
// the drawing scale and, when needed, the tilt, sets the reading position, opens the port and
// shows the monitor.
void Digi_ReadStart();

// Fills the main window's, the monitor's and the serial port's hooks of the reading and
// installs the area grid.
void InstallReading();
