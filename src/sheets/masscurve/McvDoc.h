#pragma once
// The document of a mass-curve drawing on PrnDest, shared by both mass curves: one DXF file
// per page, or the preview's print control printing on the printer or the plotter.
#include "route/RosData.h"

#include <QString>
#include <optional>

struct McvDoc {
  QString file;                         // the DXF file of page 1 ("" off DXF)
  std::optional<QString> plotterDevice; // the device to give back after a plotter run
  // The page is the paper the curve is drawn on: not where a plotter's paper is the user's to set.
  bool paperKnown = true;
  // Gives the plotter back the device the control had before a plotter run, however the
  // drawing ends; a drawing cut short by an exception (memory running out) is abandoned.
  ~McvDoc();
};

// Starts the document: the DXF file of page 1, or on the preview's control the plotter (its
// paper by the style's PAPERNAME) or the printer (paperSize, landscape, where the printer takes
// it: PaperOnPrinter), with the font and a millimetre scale. False, after saying why and clearing the status text, when it cannot.
bool McvDocStart(McvDoc& doc, const QString& styleName, const QString& paperName, Integer paperSize,
                 double fontSize);

// Starts page `page`; false when its DXF file cannot be opened.
bool McvDocNextPage(const McvDoc& doc, Long page, double fontSize);

// Discards the document started: no DXF page is put in place, nothing is printed; the status
// text is cleared.
void McvDocAbandon();

// Asks for the DXF file of page 1 of a drawing of `pages` pages; existing files of any of its
// pages are replaced only when the user agrees, asked once for the set. None when cancelled.
std::optional<QString> McvDxfFileDialog(Long pages);

// Clears the status text and tells why the DXF output failed, in one box with the stop icon.
void McvDxfFailed();

// Closes the last DXF page and tells that the output was written, or why it failed.
void McvDxfFinish(const McvDoc& doc);
