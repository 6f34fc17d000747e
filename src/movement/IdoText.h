#pragma once
// The texts the movement windows show: volumes, station entries of the station lists,
// operation texts, class headers, the station columns and the lateral centroids.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <vector>

// A figure with the given decimals, no blanks; "オーバーフロー" for one that is not finite (a
// sum past the range of a double), which the windows never show as a number.
QString IdoFigureText(double v, Integer decimals);

// A volume rounded by the volume rounding and written with DORKETA decimals (IdoFigureText).
QString IdoVolText(const RosData& ros, double v);

// "[" & i & "] " & NAME1 & NAME2.
QString IdoSokEntry(const RosData& ros, Long station);

// The stations of a station list, in order: every station when PLSOUT is 1, else the usable
// ones.
std::vector<Long> IdoListStations(const RosData& ros, const IdoState& st);
// The position of a station in that list (from 0); -1 when it is not listed.
int IdoListPos(const RosData& ros, const IdoState& st, Long station);

// The partner text of an operation in the operations list.
QString IdoActText(const RosData& ros, const ActRec& op);

// The header of class k in the station window: "(name)" not reusable, "<name>" backfill
// (cut classes only), else the name.
QString IdoKubHead(const RosData& ros, Long k, bool cut);

// Columns 1 to 4 of a station row of the station window; "" for a blank field.
QString IdoSokCell(const RosData& ros, Long station, int col);

// The lateral centroid Y of the item side in stroke 1 (value set 1 or 2); 0 when missing.
double J_Data(const RosData& ros, Long station, Long item, Integer set);

// Items shown in the item window and taking part in the class lists: movement order above 0
// and neither slope length nor base width.
bool IdoKouShown(const KouRec& k);
