#pragma once
// Automatic assignment of surplus to shortage within the segments between no-move
// boundaries, residual collection, the haul distance between two stations and the transfers
// a station receives.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <optional>

// Clears the no-move boundary (IDOFUNO) of every station.
void Idofuno_Reset(RosData& ros);

// The collection station that means "no collection: assign automatically".
constexpr Long kIdoNoCollect = -99;

// Ido_KukanRun over the whole route with residual collection at the given station.
void Ido_AutoRun(RosData& ros, IdoState& st, Long collect);

// Walks the segments of stations 1..to (from is accepted and ignored): with kIdoNoCollect
// assigns automatically in every segment of more than one station; otherwise collects the
// residual soil at station collect within the segment that holds it.
void Ido_KukanRun(RosData& ros, IdoState& st, Long from = 1, std::optional<Long> to = {},
                  Long collect = kIdoNoCollect);

// Automatic assignment within one segment from..to.
void Ido_AutoKukan(RosData& ros, IdoState& st, Long from, Long to);

// Gathers all surplus of the segment start..end at station collect with fixed hauls, then
// recomputes the balances as the light update does (what arrives nets against a shortage).
void Ido_ZanShuseki(RosData& ros, IdoState& st, Long start, Long end, Long collect);

// What the haul distance depends on beyond the route: the all-stations switch (on while the
// mass curve or the movement mass curve is being output) and HCalc2.
struct IdoKyoriSw {
  bool allStations = false;
  Integer HCalc2 = 0;
};
// The switches for the sheet of this display name.
IdoKyoriSw IdoKyoriSwitches(const ProgState& prog, const QString& sheetName);

// Haul distance between stations a and b, rounded to SOKKETA decimals; 0 when a = b, -999
// when either lies outside 1..SOKCNT.
double Ido_Kyori(const RosData& ros, const IdoState& st, Long a, Long b, const IdoKyoriSw& sw);

// Fills IdoUke with the transfers the station receives (its operations of kind 16, in list
// order) and returns their count; with none the list is left as it was.
Integer Ido_UkeList(const RosData& ros, IdoState& st, Long station, const IdoKyoriSw& sw);
