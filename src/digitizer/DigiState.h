#pragma once
// The digitizer reading's state, shared by the reading, the monitor, the figure measurement,
// the station and area windows, the device layer and the coordinate sheets: where the
// reading stands, the item map of the area grid, the monitor surface, the set-up values of
// the point transformation and the serial working values. One instance for the program.
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class MonSurface;

struct DigiStateRec {
  // Position of the reading.
  Long DigiSokNo = 0;    // station being read (1..SOKCNT)
  Long DigiSokMax = 0;   // last station the reading may advance to
  Long DigiKouRow = 0;   // row of the area grid being read (1 = first row)
  Long DigiStrokeNo = 0; // stroke the next point goes into; 0 = none yet
  Long DigiPtNo = 0;     // points of the open stroke; 0 = no open stroke; at most 99
  bool DigiPtLeftOut = false; // a point of the open stroke lay past the range of a number and was left out
  QString DigiSetMode = QStringLiteral("SET"); // "SET" replaces the grid cell, "ADD" adds to it

  // Area-grid row -> index into KouData of the item whose YJUN is the row, -1 for none;
  // elements 1..rows, element 0 unused.
  std::vector<Long> KouMap;

  // The monitor window's picture; every drawing of the reading goes through it.
  MonSurface* MonPic = nullptr;

  // Set-up values of the point transformation.
  Integer DigiMode = 0;   // 0 reading, 1 tilt-line points, 2 centre point
  double DigiRawX = 0, DigiRawY = 0; // last point as decoded (millimetres on the drawing)
  double DigiOrgX = 0, DigiOrgY = 0; // origin subtracted before rotation
  double DigiScaleX = 0, DigiScaleY = 0; // XSCALE / 1000, YSCALE / 1000
  double DigiCos = 1, DigiSin = 0;   // rotation of the tilt correction
  Integer DigiTiltPts = 0;           // points of the tilt line taken (0, 1, 2)
  QString DigiDispText;              // text for the device's display, 16 characters
  double CenterX = 0, CenterY = 0;   // road-centre point in drawing coordinates
  double CenterH = 0;                // elevation typed for the road centre

  // Serial working values.
  QString DigiRecvBuf;      // received characters not yet cut into records
  Integer DigiRecvBusy = 0; // -1 while the receive handler takes the input
  QString DigiNextAxis;     // "X" or "Y": the coordinate record that comes next
  QString DigiCmdWord;      // command word of the last record: "datain", "back", "hend", "kend" or ""
  QString DigiRecvField;    // record or field being decoded
  Integer DigiRecvPos = 0;  // position in it
  Integer DigiPortOK = 0;   // 0 while a port close, open or initialisation runs, -1 once done
  Integer DigiNoDevice = 0; // -1 once the user chose to work without the device
  qsizetype DigiDropped = 0; // bytes thrown away (DigiDecoder::feed) since the reading started

  Integer DigiEdited = 0;   // -1 once a digitizer point has been read
};

// The reading state of the running program.
DigiStateRec& Digi();

// The item of an area-grid row by KouMap; -1 for a row outside the map or without an item.
Long KouMapItem(const DigiStateRec& digi, Long row);

// Rebuilds KouMap for an area grid of the given number of rows: element r is the lowest item
// index whose YJUN is r, -1 when none. With no rows it shows the "no items in use" message and
// leaves KouMap as it was.
void KouMap_Set(const RosData& ros, DigiStateRec& digi, Long rows);

// The monitor's status text of the reading position; nullopt when DigiSokNo is not a station
// or the current row has no item.
std::optional<QString> MonStatusText(const RosData& ros, const DigiStateRec& digi);

// Calls from the reading state into the station, area and monitor windows. The windows fill
// them; an empty entry does nothing (no rows for MenchoRows).
struct DigiWinHooks {
  std::function<Long()> MenchoRows;                 // rows of the area grid frmMencho.ss
  std::function<void(Long, Long)> SetActCell;       // active rows of the station and area grids
  std::function<void(const QString&)> MonStatus;    // frmMonitor.sbar (loads the monitor first)
};
DigiWinHooks& DigiWin();

// KouMap_Set over the current route and the area grid's rows.
void KouMap_Set();
// Puts the reading position into the monitor's status bar; leaves it when there is no text.
void Mon_StatusSet();
// Makes station the active row of the station grid and row that of the area grid.
void SetActCell(Long station, Long row);

// Runs one of the port's operations (DigiPort()); while the device layer has not filled it,
// the port counts as ready without a device.
void DigiPortRun(const std::function<void()>& op);
