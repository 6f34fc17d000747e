#pragma once
// The correction-class list that can follow the printed earth accumulation table: the
// corrected kinds, then every class column of the table with its rate and its items, laid
// out by the style file "DSK_KL01.QXP".
#include "sheets/accumulation/DskColumns.h"

// Prints or previews the list by PrnDest; a style file that cannot be read is reported and
// nothing is drawn.
void DosekiKubList(const RosData& ros, const DskColumns& cols);
