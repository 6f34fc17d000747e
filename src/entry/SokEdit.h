#pragma once
// Typing in the station grid: what an opening editor starts from, how a closed editor's
// text is checked and stored, and where Enter moves the cursor.
#include "entry/SokFields.h"

#include <optional>
#include <utility>

struct SokOpened {
  std::optional<QString> cellText; // the text the cell shows when its editor starts
  bool defaultStored = false;      // a proposed default became the station's field
};

// Opens the editor of cell (row, col): an exactly empty field gets its default, and a field
// that is not blank is shown trimmed as stored.
SokOpened SokEditOpen(RosData& ros, const SokCells& cells, Long row, int col);

struct SokStored {
  std::optional<QString> cell1, cell2; // new texts of the name cells
  std::optional<QString> cellDist;     // new text of the edited distance cell
  Long calAutoRow = 0;                 // recompute distances up to this row; 0 not at all
  bool signSplit = false;              // "+20" typed into column 1: Enter skips the number
};

// Stores the text s of a closed editor. Nothing (and nothing stored) for a distance that is
// not a number, one that rounded as stored does not fit its column (SokDistFits), a negative
// single distance and a name holding a "," (which the route data file cannot keep): the cell
// is then put back.
std::optional<SokStored> SokEditStore(RosData& ros, Long row, int col, const QString& s,
                                      Integer sokKyoRud);

// The text a cell shows again when its edit is refused.
QString SokPutBack(const RosData& ros, Long row, int col, Integer sokKyoRud);

// The first unlocked cell after (row, col): the columns right of it in its row, then each
// following row from column 1, up to lastRow.
std::optional<std::pair<Long, int>> SokNextCell(const std::function<bool(Long, int)>& locked,
                                                Long row, int col, Long lastRow);

// The distance column that is typed: 3 for single distances, 4 for added distances.
int SokDistCol(const RosData& ros);
