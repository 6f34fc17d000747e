#pragma once
// The command state machine of a digitizer reading: next station, point, end of stroke, end
// of item and one point back, over the route, the reading state and the area grid.
#include "route/RosData.h"

#include <QString>
#include <optional>

struct DigiStateRec;
class DigiGrid;

// A point in drawing coordinates: X vertical, Y horizontal, metres.
struct DigiPoint {
  double X = 0, Y = 0;
};

// Commands, compared exactly: "S" next station, "Z" a point (refused without one), "B" one
// point back, "K" end of item, "D", "F" and "A" end of stroke; anything else does nothing.
// A step that cannot be carried out (no station, no item on the row, no such stroke) is left
// out and the command goes on; the two cells of a row are written together or not at all.
class DigiReader {
public:
  DigiReader(RosData& ros, DigiStateRec& digi, DigiGrid& grid) : ros_(ros), digi_(digi), grid_(grid) {}

  void Command(const QString& cmd, std::optional<DigiPoint> pt = std::nullopt);

private:
  void nextStation();
  void point(DigiPoint pt);
  void endStroke();
  void endItem();
  void back();

  Long item() const;
  MenchoSide* side() const;
  Integer decimals(Long item) const;
  // Past the last item of the last station: points are stored nowhere.
  bool pastEnd() const;
  // Closes the open stroke on the monitor (area kinds) and measures it: 0 for a kind that is
  // not measured, nothing when a point of the stroke was left out (DigiPtLeftOut) or the
  // measurement gives no result.
  std::optional<double> measure(Long item, const MenchoSide& side) const;
  // Both cells of the row, display text and raw value; nothing without a finite value.
  void writeCells(std::optional<double> value, Integer decimals);
  // Cuts the strokes of the current item side to DigiStrokeNo strokes, the last of DigiPtNo
  // points; no stroke at all when DigiStrokeNo is 0.
  void cutToPosition();
  void redraw(Long station, Long row, bool closeLast) const;
  void status() const;

  RosData& ros_;
  DigiStateRec& digi_;
  DigiGrid& grid_;
};

// The command on the running program's route, reading state and installed grid; nothing
// while no grid is installed.
void Digi_Command(const QString& cmd, std::optional<DigiPoint> pt = std::nullopt);
