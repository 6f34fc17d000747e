#pragma once
// The items dialog's rules: the rows of its item grid, the delete question and OK's rebuild of
// the items, which moves every station's value cells to the items' new positions.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Columns of the item grid. Columns 8 to 17 hold the orders the output-order dialog edits.
enum KouCol : int {
  KouColOld = 1,   // the item's index when the grid was filled; empty on added rows
  KouColName1 = 2,
  KouColName2 = 3,
  KouColShu = 4,
  KouColKub = 5,
  KouColKeta = 6,
  KouColUse = 7,
  KouColYjun = 8,  // row in the area window
  KouColPjun1 = 9, // positions in sheets 1..8 in columns 9..16
  KouColIdo = 17,  // order in the movement calculation
  KouCols = 17
};
inline constexpr int kKouOrders = 10; // columns 8 to 17

// The kinds as column 4 lists them; position = SHU - 1.
const QStringList& KouShuNames();

// One row of the item grid.
struct KouRow {
  Long Old = 0; // index of the item the row was filled from; 0 for an added row
  QString KNAME, KNAME2;
  int ShuSel = -1; // kind list position, -1 none
  int KubSel = -1; // class list position (the class's KUBUN), -1 none
  QString Keta;
  std::array<QString, kKouOrders> Orders; // YJUN, PJUN 1..8, IDOPJUN; blank for 0
};

// The rows the grid is filled with, one per item.
std::vector<KouRow> KouRows(const RosData& ros);

// The item OK makes of a row. Without classes every item gets class 0.
KouRec KouFromRow(const KouRow& row, bool noClasses);

// The question of "削除(&D)" for grid row r.
QString KouDelMsg(int r, const QString& name1);

// OK's change of the route: the items become the rows, every station's value cells move with
// their items (added rows get empty cells, deleted items lose theirs), DANKKOU and KOUCNT
// are set.
void KouSetApply(RosData& ros, const std::vector<KouRow>& rows, Integer dankkou);

// Moves every station's cells: new cell i is old cell oldIndex[i - 1], or an empty cell for 0
// and for an index the station has no cell for. Each station then holds cells 0..n.
void KouRemapMencho(RosData& ros, const std::vector<Long>& oldIndex);

// How OK of the items dialog ended.
enum class KouOk {
  Refused, // the movement-data warning was declined: nothing changed
  Stopped, // movement mode: the items were changed but the movement set-up refused them
  Done
};

// OK of the items dialog on the current route: the movement-data warning (volume mode), the
// area window's pending values committed, the items and cells rebuilt, the route marked
// modified, then the area window (volume mode) or the movement set-up (movement mode) rebuilt.
KouOk KouSetOk(const std::vector<KouRow>& rows, Integer dankkou);
