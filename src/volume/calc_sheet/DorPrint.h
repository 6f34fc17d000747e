#pragma once
// What the printed layouts of the volume calculation sheet share: the run of a document on
// the preview window's print control (set-up, cancel, end, preview), page numbers and the
// status text, station names and the texts of the cells.
#include "output/MarginRoom.h"
#include "volume/VolFit.h"
#include "volume/calc_sheet/DorPages.h"
#include "volume/calc_sheet/DorPara.h"

#include <QString>
#include <functional>
#include <memory>

class PrintControl;

class DorPrintPages : public DorPages {
public:
  DorPrintPages(DorCalc& calc, const DorPara& para);
  Integer page = 1;      // number of the next page frame
  float ratio = 1;       // paper ratio of the font sizes
  bool cancelled = false;

protected:
  const RosData& ros;
  const DorPrn& prn;
  const DorPara& para;
  const bool method1;

  // Drawn only for what it covers (PrintControl::ReachOnly): what a page draws where an earlier
  // page drew it is left out. The head after a group's first page (but the page number), the
  // rules after the first page, a station's own columns and the sums' labels and distances
  // after the first group.
  const bool reachOnly;
  // Whether the page head is drawn whole, the rules, and the station's own columns.
  bool wholeHead();
  bool stationColumns() const { return !reachOnly || calc.groupStart == 1; }

  // Yields once per station and reads the print-abort flag.
  bool next() override;
  // The rules of a page, drawn before it ends (ruled layout).
  virtual void pageRules() {}
  bool ruled_ = false;     // rules drawn
  Long headGroup_ = 0;     // the group whose head was drawn whole
  void pageEnd(bool full, bool more) override;
  void fontSize(float size) const;

  // The title of the group by the kinds of its items; empty when no position holds one.
  QString title() const;
  // A station's name in the route-name line: a plus station's name follows the name of
  // the nearest numbered station at or before it.
  QString rangeName(Long s) const;
  // The station's name on the row's lines by SOKUPDOWN and PLSPLS, left-aligned at x.
  void stationName(float x, float upper, float yOffset) const;
  // The line of the station name and distance (SOKUPDOWN 1 or 3 upper, 2 or 4 lower) and
  // of a value set (KOUUPDOWN 1 upper, 2 lower); false for another setting.
  bool nameLine(float upper, float& y) const;
  bool valueLine(Integer j, float upper, float& y) const;
  // Calls draw for every position of the group that holds an item and every printed value
  // set with a line in the row whose upper line is `upper`; y is that line + SLDTOP.
  void forValues(float upper, const std::function<void(Integer col, const DorCell& c, Integer j, float y)>& draw) const;
  // Right-aligned number text (nothing for an empty text).
  void right(float x, float y, const QString& text) const;

  // Cell texts; ZEROMODE gives the text of a 0.
  QString zero(const QString& formatted, const QString& bar) const;
  QString distanceText() const;
  QString averageDistanceText() const;
  QString valueText(const DorCell& c, Integer j) const; // shown-or-not, formatted
  QString averageText(const DorCell& c, Integer j) const; // average end area method
  QString volumeText(const DorCell& c, Integer j) const;
};

struct DorLayout {
  std::function<std::unique_ptr<DorPrintPages>(DorCalc&, const DorPara&)> make;
  bool ruled = false; // every item block holds the average column, whatever the method
};

// Runs a printed layout over the stations first..last with the style file at path: reads
// the style, starts the document, draws, and ends it (shown in the preview unless printed)
// or discards it when cancelled. statusFirst: the first page's status text also for the
// preview. Returns 0 on every path.
Integer Dor_PrintDoc(const QString& path, Long first, Long last, const DorLayout& layout, bool statusFirst);

// Prints a number in a ruled column of an official form whose decimal separator is a rule:
// the digits without a decimal point, the integer part ending at the rule, which stands
// decimalWidth before the column's right edge. decimals above 0 round the value half up
// to them; otherwise the integer part is printed, truncated.
void Dor_NumFix(float x, float columnWidth, float decimalWidth, float y, double value, Integer decimals,
                PrintControl* target = nullptr);

// The standard layout (CALCNO 0 to 9) and the ruled layout (10 to 19).
Integer Dor_PrintDoc1(const QString& path, Long first, Long last);
Integer Dor_PrintDoc2(const QString& path, Long first, Long last);

// The standard layout and the ruled layout, as those print them.
DorLayout Dor_StandardLayout();
DorLayout Dor_RuledLayout();

// The document of a layout on the page settings.
VolDocSetup Dor_DocSetup(const DorPara& p, const SheetPage& page);

// The margins the layout the page settings' style names leaves room for (MarginLimits): the
// standard and ruled layouts down to their smallest page, the official forms as they stand.
MarginLimits Dor_MarginLimits(const RosData& ros, const SheetPage& page);
