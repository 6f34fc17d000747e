#pragma once
// The numbered official forms of the volume calculation sheet, for style files whose
// CALCNO is 20 to 29: form 14 ("様式14号", volumes from areas) and form 16 ("様式16号",
// areas from slope lengths and base widths).
#include "output/MarginRoom.h"
#include "route/RosData.h"
#include "volume/calc_sheet/DorPara.h"

#include <QString>

// Checks the method and the kinds of the items chosen for the sheet and runs the form they
// allow; refusals are reported (no item chosen: silently). 0 on every path.
Integer Dor_PrintYosiki(const QString& path, Long first, Long last);

// The largest margins with which the form the route's items choose, of a style of CALCNO 20
// to 29, stays on the printable page of the page settings: a form keeps its rows and columns,
// drawn for the whole route as its print draws it. None for another style, or when no form can
// be printed.
MarginLimits Dor_YosikiLimits(const RosData& ros, const SheetPage& page);

// The forms themselves, each reading the style file with its own key suffix, and each one's
// limits on the page settings with the style values `para`.
Integer Dor_PrintYosiki14(const QString& path, Long first, Long last);
Integer Dor_PrintYosiki16(const QString& path, Long first, Long last);
MarginLimits Dor_Yosiki14Limits(const RosData& ros, const DorPara& para, const SheetPage& page);
MarginLimits Dor_Yosiki16Limits(const RosData& ros, const DorPara& para, const SheetPage& page);
