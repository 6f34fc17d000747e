#pragma once
// The engine steps of the movement commands that recompute the balances.
#include "movement/IdoState.h"
#include "route/RosData.h"

// The refusals of the recalculation: no haul method, no class with movement items, a class
// rate that cannot be used. True when it may run; otherwise the user has been told.
bool Ido_RecalcAllowed(const RosData& ros, const IdoState& st);

// The recalculation: drops the automatic operations, recomputes the balances, applies the
// fixed operations and assigns automatically segment by segment.
void Ido_Recalc(RosData& ros, IdoState& st);

// The light update after a hand edit: the balances before the operations, then every
// operation applied again.
void Ido_LightUpdate(const RosData& ros, IdoState& st);
