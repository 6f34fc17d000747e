#pragma once
// The data list ("ﾃﾞｰﾀﾘｽﾄ"): its entry from the output dialog, the list layout (one station
// per row, the items side by side), the card layout (one ruled card per station) and the
// text output.
#include "route/RosData.h"
#include "output/MarginRoom.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"
#include "volume/data_list/DatStyle.h"

#include <QString>
#include <optional>

// The entry: "FILE" goes to the text writer; otherwise the style file named by DAT_PRN.PFILE
// chooses the list layout (CALCNO 1) or the cards (11 to 19). Always 0.
Integer Dat_PrintOut(Long first, Long last, const QString& file, Long itemsPerRow, Long rowsPerPage);

// The text writer: -1 when the file was written, 0 when given up after a file error. The
// counts become the style values KOUPERPAGE and SOKPERPAGE and stay so.
Integer Dat_TxtOut(Long first, Long last, const QString& file, Long itemsPerRow, Long rowsPerPage);

// The printed layouts with the style file at path.
void Dat_PrintDoc1(const QString& path, Long first, Long last);
void Dat_PrintDoc2(const QString& path, Long first, Long last);

// Cards: the most decimals of the items placed on the data list, looked at up to 3.
Integer Dat_MostDecimals(const RosData& ros);
// Cards: the value text followed by the blanks that line up the decimal points.
QString Dat_CardValue(const RosData& ros, Long st, Long item, Integer side, const QString& menbar, Integer most);
// Cards: the item name cut to its first `bytes` code-page-932 bytes, never through a character.
QString Dat_CutName(const QString& name, int bytes);

// Puts the entry into the output dialog's sheet entries.
void Dat_Install();

// The document of a printed layout on the page settings.
VolDocSetup Dat_DocSetup(const DatStyle& st, const SheetPage& page);

// Cards: card rows and cards side by side, pages take fewer of either to make room for the
// margins; the cards' pages as VolDoc_Fit draws them.
VolFit Dat_CardsFit(const RosData& ros, const DatStyle& st);
VolDraw Dat_CardsDraw(const RosData& ros, const DatStyle& st, Long first, Long last);

// The margins the layout the page settings' style names leaves room for (MarginLimits), found
// by drawing the whole route on a probe as the print draws it.
MarginLimits Dat_MarginLimits(const RosData& ros, const SheetPage& page);
