#pragma once
// Texts of the earth accumulation sheet shared by the printed table and the text file.
#include "route/RosData.h"

#include <QString>

// The figure with the given decimals, without blanks.
QString DskNum(double v, Integer decimals);
// The 12-wide figure less its leading blank: 11 characters for a figure that fits, the
// whole figure when it fills the field.
QString DskCut12(double v, Integer decimals);
// The rate caption of a class: "C= " and the rate (a number with two decimals, any other
// text as written); empty for a blank rate or when the group's rates do not apply.
QString DskRateText(const QString& ritu, bool rates);
// A class name without trailing blanks.
QString DskKubName(const RosData& ros, Long kub);
