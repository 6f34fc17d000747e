#pragma once
// The area grid and the station change as the reading's commands use them: the rows of the
// area grid, its cells, the active rows of the station and area grids, and the commit and
// reload of the area grid when the station grid's active row moved to another station.
#include "route/RosData.h"

#include <QString>

class DigiGrid {
public:
  virtual ~DigiGrid() = default;
  // Rows of the area grid: one per display order of the items in use.
  virtual Long Rows() const = 0;
  // Text of a cell; "" outside the grid.
  virtual QString Cell(Long row, int col) const = 0;
  virtual void SetCell(Long row, int col, const QString& text) = 0;
  // Makes station the active row of the station grid and row that of the area grid.
  virtual void SetActCell(Long station, Long row) = 0;
  // When the station grid's active row is another station than the area grid shows, the area
  // grid is committed into the station it shows and filled from the active one; the reading
  // position is left alone.
  virtual void Sokcng() = 0;
};

// The grid the running program's reading works on; null until the windows install theirs.
DigiGrid*& ReadingGrid();
