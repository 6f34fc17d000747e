#pragma once
// The walk of a mass curve over its stations, shared by the drawing and the quick preview:
// stations placed along the station axis at the horizontal scale, plus stations passed over
// unless every station takes part, and a page finished when the next station would run past
// the usable length; the next page starts again at the last station placed.
#include "route/RosData.h"

struct McvWalkSetup {
  Long first = 0, last = 0;
  double xScale = 1;   // horizontal scale denominator
  double usable = 0;   // usable length of the station axis, millimetres
  bool onePage = false; // no page breaks
  Integer PLSOUT = 1;  // 1: every station takes part; otherwise only No. stakes and the last
};

class McvWalkHandler {
public:
  virtual ~McvWalkHandler() = default;
  // Once per station before it is looked at; true stops the walk (cancelled).
  virtual bool cancelled() { return false; }
  // A station passed over; `running` is its single distance d.
  virtual void passOver(Long /*station*/, double /*d*/) {}
  // A station at the distance of the one before with the average end area method: not placed.
  virtual void notPlaced(Long /*station*/, bool /*pointDrawn*/) {}
  // A station placed at `offset` millimetres from the start of the page's station axis.
  // `restart`: it is the last station of the page before, placed again. pointDrawn tells
  // whether the page has a point already; the result whether it has one now.
  virtual bool place(Long station, double offset, double d, bool restart, bool pointDrawn) = 0;
  // The page is full; false stops the walk.
  virtual bool pageEnd() = 0;
};

struct McvWalkResult {
  enum Status { Done, Stopped, Cancelled, Stuck } status = Done;
  Long station = 0;        // Stuck: the station that fits on no page after the one before it
  bool pointDrawn = false; // the last page has a point
};

McvWalkResult McvWalk(const RosData& ros, const McvWalkSetup& setup, McvWalkHandler& handler);

// The station at which the walk would find no room, or 0. Stations are marked as the
// marker kind does (kinds other than 0 to 2 mark nothing).
Long McvStuckStation(const RosData& ros, const McvWalkSetup& setup, Integer plotType);

// The number of pages a drawing of the walk starts (one DXF file each).
Long McvPageCount(const RosData& ros, const McvWalkSetup& setup, Integer plotType);

// The message for that station: its single distance does not fit the usable length.
void McvStuckMessage(const RosData& ros, Long station, const QString& caption);
