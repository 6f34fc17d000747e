#pragma once
// Class item lists and class volumes of the movement calculation.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <optional>

// Rebuilds KubKouList, IdoKubList, the counts and IdoKubErr. When no item has a movement
// order, gives every item the order of the area window (IDOPJUN = YJUN), says so and tries
// once more. False after a message when the lists cannot be used.
bool Kub_ListSet(RosData& ros, IdoState& st);

// Re-creates IdoKubVol and fills stations first..last: stage 1 the item volumes of each class
// (carried to the next usable station unless PLSOUT is 1), stage 2 after the rate and the
// volume rounding. A class taking part whose rate cannot be used is named in a message, sets
// IdoKubErr and IdoRituErr, and gets stage 2 of 0. Always true.
bool Kub_DoryoCalc(const RosData& ros, IdoState& st, Long first = 1, std::optional<Long> last = {});

// The refusal naming class k and its rate, which cannot be used.
QString Kub_RituErrMsg(const RosData& ros, Long k);
