#pragma once
// Surplus and shortage of each station: computed from the class volumes before any operation,
// restored to that state, and changed by applying the stations' operations.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <optional>

// v rounded by the route's volume rounding.
double Ido_VolRound(const RosData& ros, double v);

// The last station of a range ending at to (the route's last station when omitted), within
// the stations the route holds.
Long Ido_LastStation(const RosData& ros, std::optional<Long> to);

// Surplus and shortage before the operations (IdoZan0 / IdoFus0 and the working copies) and
// the non-reusable volumes, from stage 2 of the class volumes of value set USEMENCHO. The
// arrays are re-created for the whole route; stations outside from..to keep 0.
void Ido_ZanFusCalc(const RosData& ros, IdoState& st, Long from = 1, std::optional<Long> to = {});

// IdoZan / IdoFus back to the values before any operation.
void Ido_ZanFusReset(const RosData& ros, IdoState& st);

// Applies every operation of the stations from..to, in list order, to IdoZan / IdoFus.
void Ido_SagyoApply(const RosData& ros, IdoState& st, Long from = 1, std::optional<Long> to = {});

// One operation's volume taken from a balance (a receipt or net fill from the shortage, a send
// or waste from the surplus); what the balance lacks is added to the other one.
void Ido_Take(const RosData& ros, double& balance, double& other, double volume);

// Drops every operation of the stations from..to (all) or only the automatic ones, the fixed
// ones keeping their order.
void Ido_SagyoClear(RosData& ros, bool all, Long from = 1, std::optional<Long> to = {});
