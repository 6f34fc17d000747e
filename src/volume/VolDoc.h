#pragma once
// The print document of the volume sheets on the preview window's print control: start with
// paper, font, scale and margins, the page-number status text, the print-abort test, the end
// that saves the preview's work file and shows the preview.
#include "route/RosData.h"

#include <QString>
#include <initializer_list>
#include <optional>

struct VolDocSetup {
  Integer PAPERSIZE = 9, ORIENT = 2; // of the sheet's print settings (ORIENT 1 portrait, 2 landscape)
  Integer ORGPAPERSIZE = 9;          // paper the style was drawn for
  Integer ORGORIENT = 0;             // and its orientation (0 where the style names none)
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the style's SCALE extent
  float FONTNOMALSIZE = 10;
  float TOPMAR = 0, LFTMAR = 0;
};

// Starts the document: the preview's control becomes PrnTarget, previewing unless PrnDest is
// "PRN"; paper and orientation, the font PrnFontName at the normal size times the paper
// ratio, the extent fitted to the page, the page-start hook and the margins. Returns the
// paper ratio; empty (nothing kept) when the printer does not take the paper (PaperOnPrinter) or
// the extent cannot be fitted, which was reported.
std::optional<float> VolDoc_Start(const VolDocSetup& setup);

// The status text of the page being started: "001Page" for page 1.
void VolDoc_PageState(Long page);

// Yields to the event loop and tests the print-abort flag; when it is set the document is
// discarded and true returned: the sheet returns at once, keeping its status text.
bool VolDoc_Cancelled();

// Ends the document with the sheet's count of pages (a last page begun beyond the count that
// holds nothing is dropped), saves it as the preview's work file, clears the status text and,
// unless printing, shows the preview with that page count. A document that drew a figure that
// is not a finite number is discarded instead, with a message naming its place (Figures.h).
void VolDoc_End(Long pageCount);

// The route line of a sheet's head: "路線名 : " & ROSNAME & " ( " & first & "～ " & last & ")",
// a plus station's name preceded by that of the nearest No. stake before it.
QString VolDoc_RouteLine(const RosData& ros, Long first, Long last);

// A station's name on a printed sheet: on the upper line y1 for SOKUPDOWN 1 and 3, on the
// lower line y2 for 2 and 4, nowhere otherwise. With 3 or 4 a plus station goes with lastNo,
// the name of the last No. stake: lastNo above the name for PLSPLS 0, the two joined on the
// upper line for PLSPLS 1, nothing for any other PLSPLS.
void VolDoc_StationName(double x, double y1, double y2, Integer sokUpdown, Integer plspls, const QString& lastNo,
                        const QString& name);

// The style file a sheet's PFILE names and the text of its CALCNO line (kNoParam when the
// file has none). Empty after a report: MsgNoYosiki when PFILE is empty, the read-failure
// message when the file cannot be read.
struct VolStyleRef {
  QString path;
  QString calcNo;
};
std::optional<VolStyleRef> VolDoc_StyleRef(const QString& pfile);

// A range of layout numbers a sheet draws, first to last.
struct VolLayouts {
  Integer first, last;
};
// The layout number of a style's CALCNO line (its Val rounded, halves to even; 0 for a text
// that is not a number) when it lies in one of the sheet's ranges. Empty after
// "パラメータファイル " & path & " に誤りがあります" when the file has no CALCNO line (a file
// that is no style, e.g. of other text), or its number names no layout of the sheet.
std::optional<Integer> VolDoc_Layout(const VolStyleRef& ref, std::initializer_list<VolLayouts> layouts);

// Whether a style read into its values lays the sheet out: false after
// VolDoc_StyleReadFailed when the file could not be read, after VolDoc_StyleFaulty when its
// values leave no room (a style cut short, a file of other text).
bool VolDoc_StyleUsable(const QString& path, bool read, bool usable);

// "パラメータファイル読み込み時に異常が発生しました" (exclamation, caption "印刷").
void VolDoc_StyleReadFailed();

// "パラメータファイル " & path & " に誤りがあります" (exclamation, caption "印刷"): a style
// without CALCNO, or one whose values leave no room to lay the sheet out.
void VolDoc_StyleFaulty(const QString& path);
