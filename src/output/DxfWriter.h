#pragma once
// The DXF writer: release 12 text DXF ("AC1009"), one file per page, in code page 932 with
// CR LF line ends. DxfOpen writes the header and tables, the print layer appends entities
// while PrnDest is "DXF", DxfClose ends the file.
#include "route/RosData.h"

#include <QString>

struct DxfState {
  double DxfPaperW = 0, DxfPaperH = 0;              // paper of the sheet style, millimetres
  double DxfSizeL = 0, DxfSizeN = 0, DxfSizeS = 0;  // text heights of the style
  double DxfTextL = 0, DxfTextN = 0, DxfTextS = 0;  // text heights of the open file
};
DxfState& Dxf();

// Error numbers of the writer.
enum DxfErr : Integer {
  DxfErrBadFile = 52,   // a group written while no file is open
  DxfErrIo = 57,        // the file could not be written
  DxfErrAccess = 75,    // the file could not be created
  DxfErrPath = 76,      // its folder does not exist
  DxfErrType = 13,      // a text coordinate that is not a number
  DxfErrOverflow = 6,   // a figure that is not a finite number (Figures.h)
};

// The file of a page (from 1): a name containing ".DXF" (any case) is used for page 1 and,
// less its last four characters, with "_" page ".dxf" for later pages; any other name gets
// "_" page ".dxf" on every page.
QString DxfPageFileName(const QString& fileName, Long page);

// Opens the page's file and writes the header and tables: -1, or the error number with
// nothing written and no file open; DxfErrorText then names the file and why, as every
// file that cannot be written is named. The page is written beside its target and takes its
// place at DxfClose; a page opened while another is open gives that one up.
Integer DxfOpen(const QString& fileName, Long page);
// Gives up the open page: its target stays as it was; nothing is reported.
void DxfAbandon();
// Writes the closing groups and puts the page in place of its target: -1, or the number of
// the first error since DxfOpen (a file never opened included), so that no run reports a
// broken file as written. A page that could not be written leaves the target as it was, and
// so does a page that holds a figure that is not a finite number. Nothing is shown: the
// caller tells DxfErrorText once.
Integer DxfClose();
// The reason of the last failure, for the message that reports it.
QString DxfErrorText();

// One group: the code line, then the value line when there is a value. A line never holds a
// control character (BlankControlChars), so a text can never split its group.
void DxfPut(const QString& code);
void DxfPut(const QString& code, const QString& value);

// Entities, in millimetres of the print layer's drawing (y grows downwards): the margins
// are added and y is turned over the paper height. Texts take the height of the current
// font class; `align` is "C", "s" or "R" followed by a number, or anything else for none.
void DxfText(double x, double y, const QString& text, const QString& align);
void DxfTypeError(); // a text coordinate that is not a number
void DxfLine(double x1, double y1, double x2, double y2);
void DxfBox(double x1, double y1, double x2, double y2);
void DxfCircle(double x, double y, double r);
