#pragma once
// Drawing the print document with QPainter, and the text measures that go with it. Texts are
// measured and laid out at one fixed resolution, 1440 units per inch (twips), with unhinted
// metrics; a painter scaled from twips to its device then draws what was measured, on the
// screen, a printer or a PDF file alike. The Windows Japanese font names that the sheets and
// settings use are given the IPA fonts.
#include "output/PageDoc.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>

class QPainter;

// Gives the Windows Japanese font names the IPA fonts, for the whole program.
void InstallFontSubstitutes();

QFont DocQFont(const DocFont& font);
QFontMetricsF DocFontMetrics(const DocFont& font);

// Qt keeps the font it resolved for each font request, also one it fell back on because memory
// ran short as it loaded the font asked for (an IPA font's file could not be mapped): after a
// shortage the fonts resolved so far, Qt's and the program's measures of them, are dropped, so
// that the next drawing resolves every font afresh.
void ForgetResolvedFonts();
// Changes each time the resolved fonts are dropped: measures taken before are of no use then.
int ResolvedFontsAge();

// What an item covers on its page, in twips: lines and boxes with half their pen (a hairline
// is drawn 3 twips wide), circles likewise, a text by its measured width and its font's height,
// turned about its anchor with the text. An empty text and a line of no line style (5)
// cover nothing.
QRectF PageItemBounds(const PageDoc& doc, const PageItem& item);
// The box of a text w wide and h high whose anchor (the top-left corner before turning) is at
// x, y, turned by `angle` tenths of a degree counter-clockwise.
QRectF TextBox(double x, double y, double w, double h, int angle);
// The pen's reach beyond a line's ends and sides: half the width it is drawn with.
double PenReach(double penWidth);

// Scales a painter on a device of the given resolution so that it draws in twips.
void ScaleToTwips(QPainter& painter, double dpiX, double dpiY);

// Draws page `page` (from 1) with a painter that draws in twips. Items that lie wholly
// outside `visible` (twips; an empty rectangle means the whole page) are passed over.
void RenderPage(QPainter& painter, const PageDoc& doc, int page, const QRectF& visible = {});

// The page on white at the given resolution.
QImage RenderPageImage(const PageDoc& doc, int page, double dpi);
