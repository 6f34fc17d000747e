#pragma once
// Item volumes of the movement calculation, the stations that take part in it and the
// display names of stations on the movement sheets.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <optional>

// Re-creates IdoKouVol and fills the stations from..to. With centroid correction the
// corrected distances are built first; when a station's distances cannot be formed the user
// is told and the table stays empty (false).
bool Ido_KouDoryo(const RosData& ros, IdoState& st, Long from = 1, std::optional<Long> to = {});

// The usable stations: those whose prefix is the No.-stake prefix (letter case ignored) and
// the last station.
void Ido_NoKuiList(const RosData& ros, IdoState& st);

// Every station usable: the list emptied.
void Ido_AllSokList(IdoState& st);

// The position of the station in the usable list; 0 when not listed or the list is empty.
Long Ido_NoKuiIndex(const IdoState& st, Long station);

// The station's name on the movement sheets: a plus station is preceded by the name of the
// No. stake at or before it.
QString Ido_SokName(const RosData& ros, Long station);
