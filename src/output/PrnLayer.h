#pragma once
// The print layer every sheet draws through: texts, lines, boxes, circles, line style and
// width, font class, paper and the scale between the sheet's drawing units and the output.
// Each operation goes by PrnDest (Prog()): "DXF" writes into the open DXF file, anything
// else draws on the print control PrnTarget.
#include "output/PrintControl.h"
#include "route/RosData.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

// Program-wide state of the layer; it lives for the whole run and is never reset.
struct PrnState {
  PrintControl* PrnTarget = nullptr; // the control the sheets draw on; nullptr: the preview's
  double PrnScaleX = 0, PrnScaleY = 0;      // drawing units to output units, per axis
  float PrnOffsetX = 0, PrnOffsetY = 0;     // left and top margin, millimetres
  double PrnOriginX = 0, PrnOriginY = 0;    // twips: the corner of the page the scale spans
  QString PrnFontClass;                     // "FSS", "FSN" or "FSL"
  QString DxfLineType = QStringLiteral("CONTINUOUS"); // linetype of DXF lines
  double DxfOriginY = 0;                    // millimetres taken off every DXF y
  QString DxfTextExtraCode, DxfTextExtraValue; // group written after every DXF text
};
PrnState& Prn();
PrintControl& PrnTarget(); // Prn().PrnTarget, or the preview window's control

constexpr double MmToTwip(double v) { return v * 56.7; }
constexpr double TwipToMm(double v) { return v / 56.7; }

// A text coordinate: a number, or a value that is not one (such as an empty text), which
// keeps the control's current position on that axis. A text that reads as a number counts
// as that number.
class PrnPos {
public:
  template <typename T>
    requires std::is_arithmetic_v<T>
  PrnPos(T v) : value_(static_cast<double>(v)) {}
  PrnPos(const QString& text);
  PrnPos(const char* text) : PrnPos(QString::fromUtf8(text)) {}
  const std::optional<double>& value() const { return value_; }

private:
  std::optional<double> value_;
};

// Texts. x and y are drawing units (PrnText, PrnTextCenter, PrnTextBox, PrnTextRight) or
// twips (PrnTextRaw); the margins are added. `align` matters only for DXF ("C", "s" or "R"
// followed by a number). A null target means PrnTarget().
void PrnText(PrnPos x, PrnPos y, const QString& text, PrintControl* target = nullptr, const QString& align = {});
void PrnTextRaw(PrnPos x, PrnPos y, const QString& text, PrintControl* target = nullptr, const QString& align = {});
void PrnTextCenter(double x, double y, const QString& text, double width, PrintControl* target = nullptr);
void PrnTextBox(double x, double y, const QString& text, double width, double height, PrintControl* target = nullptr);
// Right-aligned: the cell of the last half-width character (the text's width over its
// length in code-page-932 bytes) starts at x. An empty text draws nothing.
void PrnTextRight(float x, double y, const QString& text, PrintControl* target = nullptr);
// A value at x, y (twips, as PrnTextRaw) set in the cell from x `left` to `right` (twips): it is
// drawn whole, but what the sheet covers (PrintControl::Reach) takes no more of it than its
// cell, so that a value too wide for its cell runs past it as drawn. A right-aligned text (the
// sheets' values) is set in its last character's cell; captions and names count whole.
void PrnTextCell(double x, double y, const QString& text, double left, double right, PrintControl* target = nullptr);

// Lines, boxes and circles on PrnTarget, in drawing units; a circle's radius is millimetres.
void PrnLine(double x1, double y1, double x2, double y2);
void PrnBox(double x1, double y1, double x2, double y2);
void PrnCircle(double x, double y, double r);

// Line style 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot, 5 no line.
void SetLineStyle(int style);
void SetLineWidth(double w);
// "SMALL"/"SMALLE", "NORMAL"/"NOMAL" or "LARGE" in any case; anything else changes nothing.
void SetFontClass(const QString& name);

// Stretches the extent x1..x2, y1..y2 over the target's printable page, whose corner becomes
// the drawing's origin. When the extent is empty on either axis it says so (caption "印刷"),
// leaves the scale as it was and returns false: the sheet must not be drawn then.
bool SetScaleFit(double x1, double y1, double x2, double y2, PrintControl* target = nullptr);
// Both draw from the paper's corner.
void SetScaleUnit(); // DXF: millimetres written unchanged
void SetScaleMm();   // millimetres on the print control

// The message SetScaleFit shows when it refuses an extent.
inline const QString kScaleFitRefused = QStringLiteral("計算表様式のSCALEの範囲が正しくありません");

// Paper code and orientation in the print control's codes (0 portrait, 1 landscape). Nothing
// for DXF or when the target has that paper already; otherwise the document in progress is
// discarded and a new one starts.
void SetPaper(Integer paperSize, Integer orientation);

// The paper SetPaper gives the preview's control (PrevVp), on a probe: a paper code without a
// size of its own is the printer's own paper (PrinterPageSize), as in the print.
void SetProbePaper(PrintControl& probe, Integer paperSize, PaperOrient orient);
// The name of that paper as the user knows it: its name, or for a code without a size of its own
// the size of the printer's own paper, as "120 x 235 mm".
QString ProbePaperName(Integer paperSize);

// Draws with `draw` on `probe` in place of PrnTarget, off DXF and without margins, and gives
// what the drawing covers (PrintControl::Reach); the layer's state is as it was afterwards.
QRectF PrnProbe(PrintControl& probe, const std::function<void()>& draw);

// The page-start hook that every page printer calls at the start of each page.
void PrevPageInit();

// Gives up an output cut short: the preview control's document and work file (nothing of it
// is printed or shown), the open DXF page (its target stays as it was), and the turned or underlined text
// a sheet switches on for a heading and off after it.
void PrnAbandon();
