#pragma once
// Paper sizes as Windows paper codes (8 A3, 9 A4, 256 user size), their Japanese names,
// the papers the current printer takes and the ratio between two papers.
#include "route/RosData.h"

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <vector>

enum class PaperOrient : quint8 { Portrait, Landscape };

// The edges where orientation codes enter the program.
PaperOrient OrientFromRos(int ORIENT);   // route settings: 1 portrait, 2 landscape
PaperOrient OrientFromCode(int code);    // print control and SetPaper: 0 portrait, 1 landscape

// The page size of a paper code, or an invalid size for a code without a size of its own
// (the user size 256 and the plotter drivers' codes): such a code is the printer's own paper.
QPageSize PaperPageSize(int code);
// The page size a paper code stands for on the printer: its own, or for a code without one the
// printer's own paper, which a queue names in the job: the default paper its driver is set to
// (the first it has where none is set), taken upright; A4 on a PDF file, with no printer and while
// the printer's papers are not known.
QPageSize PrinterPageSize(int code, const QString& printer);
// Width and height in twips (1440 per inch) of a page size turned to the orientation.
QSizeF PageTwips(const QPageSize& size, PaperOrient orient);
// The page size, unturned, of a page of that many twips in that orientation; a standard size
// is recognised as such.
QPageSize TwipsPageSize(const QSizeF& twips, PaperOrient orient);

// The Japanese name of a paper code; the empty text for any code without a name.
QString GetPaperName(int code);

// The papers the program's current printer takes: codes 1 to 41 in ascending order. With no
// printer installed, or a PDF file as the printer, the standard sizes A3, A4, B4, B5, A5,
// Letter and Legal.
std::vector<Integer> PrinterPaperCodes();

// Whether the paper of the code is among the sizes, either way up, to a millimetre; never for a
// code without a size of its own.
bool PaperAmong(const QList<QPageSize>& sizes, Integer code);

// The codes the sheet-settings dialogs list: indexes 0 to PaperMax.
struct PaperListState {
  std::vector<Integer> PaperList;
  Long PaperMax = -1;
};
PaperListState& Papers();

// Fills PaperList with the current printer's papers followed by 256.
void ChkPaperSize();

// The factor by which a layout drawn for paper b is scaled to fit paper a: the smaller of
// the width and height ratios. A paper the printer lacks leaves the paper selected before in
// effect, a code without a size of its own selects the printer's own; the current printer ends
// on paper b.
float GetPaperRatio(Integer a, Integer b);
