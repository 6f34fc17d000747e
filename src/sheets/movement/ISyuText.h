#pragma once
// The movement summary as a delimited text file, labelled by the fixed file "I_SYU01f.QXP".
#include "route/RosData.h"

#include <QString>

// Writes the summary of stations start..end to `file`. -1 when written and reported, 0 when
// the labels cannot be read or the user gave up.
Integer ISyu_TxtOut(Long start, Long end, const QString& file);
