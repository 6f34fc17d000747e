#pragma once
// The correction classes dialog's rules: the rows of its class grid, its checks, the delete
// question and OK's rebuild of the classes, which moves every item's class reference.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <vector>

// Columns of the class grid.
enum KubCol : int { KubColName = 1, KubColShu = 2, KubColRitu = 3, KubColOld = 4, KubColRyu = 5, KubColUme = 6, KubCols = 6 };

// The kinds as column 2 lists them; position = SHU.
const QStringList& KubShuNames();

// One row of the class grid.
struct KubRow {
  QString DKNAME;
  int ShuSel = -1; // 0 cut, 1 fill, -1 none
  QString RITU;
  Long Old = 0;    // the class's number when the grid was filled; 0 for an added row
  bool Ryu = false;
  bool Ume = false;
};

// The rows the grid is filled with, one per class.
std::vector<KubRow> KubRows(const RosData& ros);

// Whether any class carries the backfill mark.
bool KubAnyBackfill(const RosData& ros);

// The number of rows marked as backfill.
int KubBackfillCount(const std::vector<KubRow>& rows);

// The first row (from 1) whose rate is not read as written (KubRituWritten); 0 when none.
int KubFirstBadRate(const std::vector<KubRow>& rows);

// The message shown for that row's rate.
QString KubRituMsg();

// The question of "削除(&D)" for grid row r.
QString KubDelMsg(int r, const QString& name);

// OK's change of the route: KIRIHOSE, MORIHOSE, the classes from the rows and the items'
// class references (KubRemapKubun).
void KubSetApply(RosData& ros, const std::vector<KubRow>& rows, Integer kirihose, Integer morihose,
                 Long filledCount);

// Every item follows its class to the row that carries the class's old number; an item whose
// class (1..filledCount) has no row any more is left without a class (-1); other values stay.
void KubRemapKubun(RosData& ros, const std::vector<Long>& oldNumbers, Long filledCount);

// Whether OK tells that non-reusable classes are left out of the movement mass curve: no class
// had the backfill mark when the dialog opened and a stored class is not reusable.
bool KubRyuFukaNotice(bool hadBackfill, const RosData& ros);

// OK of the correction classes dialog on the current route: the backfill check, the
// movement-data warning (volume mode), the rate check, the classes and the items' references
// rebuilt, the non-reusable notice, the movement set-up rebuilt (movement mode) and the route
// marked modified. True when done; badRate is the row whose rate stopped it, else 0.
bool KubSetOk(const std::vector<KubRow>& rows, Integer kirihose, Integer morihose, Long filledCount,
              bool hadBackfill, int& badRate);
