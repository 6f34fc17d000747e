#pragma once
// Which official form the items chosen for the volume calculation sheet allow.
#include "route/RosData.h"

#include <QString>

enum class YosikiChoice { Form14, Form16, NotAverageEndArea, Mixed, Deduction, NoItem };

// The calculation method must be the average end area method; then the kinds of the items
// in output order decide, the scan stopping at the first item that breaks a single family:
// areas only give form 14, slope lengths and base widths only form 16.
YosikiChoice Dor_YosikiChoice(const RosData& ros);

// The refusal message of a choice that runs no form; empty for the others (no item chosen
// is refused silently).
QString Dor_YosikiRefusalMsg(YosikiChoice choice);
