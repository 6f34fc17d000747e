#pragma once
// The print control: the surface every sheet prints or previews on, hosted by the preview
// window (PrevVp). It holds the position, font and pen of the next drawing and the document
// being drawn, in twips from the paper's top-left corner. Ending a document that is not
// kept for the preview prints it on the control's device.
#include "output/PageDoc.h"
#include "output/PageStream.h"
#include "route/common/Figures.h"

#include <QHashFunctions> // std::hash<QString>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct PrintResult;

class PrintControl {
public:
  enum ActionCode : int { ActStartDoc = 3, ActEndDoc = 6, ActPrintPage = 8, ActCopyPage = 10 };

  // 3 starts a new, empty document of one page; 6 ends it and prints it unless Preview (memory
  // that runs out in that print is thrown as std::bad_alloc, with no box); 8 prints the page
  // shown; 10 copies the page shown to the clipboard.
  void Action(int code);
  // Action 6 for a document the sheet counted `pages` pages of: a last page begun beyond them
  // that nothing was drawn on (a page end after the last row) is no page of the document.
  void EndDoc(int pages);
  // Prints pages first..last (from 1) of the document on the control's device; a print that
  // failed says why in a box. True when the pages were printed. Every print into a PDF
  // printer's file that stands already asks first (MayReplacePdf).
  bool PrintDoc(int first, int last);
  void NewPage();
  void KillDoc(); // discards the document in progress
  // Starts a document that keeps nothing of its drawing but what it covers (Reach), on one
  // page: a probe's, whose pages all lie on the same paper, at the cost of no memory per page.
  void StartReach();
  // Whether the document keeps only what it covers: a page drawing again what an earlier page
  // drew at the same place adds nothing to it.
  bool ReachOnly() const { return reachOnly_; }
  // Saving to the work file waits for the pages written while the document was drawn.
  bool SaveDoc(const QString& path);
  bool LoadDoc(const QString& path);
  const PageDoc& Doc() const { return doc_; }
  // The work file each document is written to while it is drawn, until SaveDoc keeps it: asked
  // as each document starts (none: empty).
  void setWorkFile(std::function<QString()> path) { workFile_ = std::move(path); }
  // What the drawing of the document in progress covers, in twips from the paper's corner: the
  // rectangle around everything any item of its pages covers (PageItemBounds); null for none.
  QRectF Reach() const { return reach_; }
  // The mark taken when the document started: its figures are those recorded since.
  FigureMark FiguresFrom() const { return figures_; }
  bool Preview = false;

  // Paper of the document: a Windows paper code and the orientation. A code without a size of
  // its own is the paper of the control's printer (PrinterPageSize).
  int Papersize() const { return doc_.Papersize; }
  void setPapersize(int code);
  PaperOrient Orientation() const { return doc_.Orientation; }
  void setOrientation(PaperOrient orient);
  // A paper without a Windows code of its own (plotter papers): the code becomes the user
  // size 256, so that a later paper code sets its own size again.
  void setPageSize(const QPageSize& size);
  double PageWidth() const { return doc_.PageSize.width(); }
  double PageHeight() const { return doc_.PageSize.height(); }
  // The printable page: the paper less the margins the control's printer cannot print on
  // with the document's paper and orientation, in twips from the paper's corner.
  QRectF PrintableRect() const;

  // The printer the control prints on: the program's current printer unless another
  // installed printer was chosen here. setDevice takes the program's current printer (a PDF
  // file too) or an installed printer; false, and the device stays, for any other name.
  QString Device() const;
  bool setDevice(const QString& name);
  int NDevices() const;
  QString Devices(int index) const; // from 0

  // Texts go to (CurrentX, CurrentY), the top-left corner of the text, which then stands
  // at the end of the text.
  QString FontName = QStringLiteral("ＭＳ 明朝");
  double FontSize = 12; // points
  bool FontUnderline = false;
  int TextAngle = 0; // tenths of a degree, counter-clockwise
  double CurrentX = 0, CurrentY = 0;
  void Text(const QString& text);
  // The same for a text set in a cell from x `left` to x `right`: drawn whole, it reaches (Reach)
  // no further than its cell, so that a value too wide for its cell is never taken for the
  // sheet's layout reaching past its paper.
  void Text(const QString& text, double left, double right);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;

  double PenWidth = 0; // twips
  int PenStyle = 0;    // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot, 5 none
  void Drawline(double x1, double y1, double x2, double y2);
  void DrawRectangle(double x1, double y1, double x2, double y2); // outline, no fill
  void DrawCircle(double x, double y, double radius);

  // The page the preview shows (from 1) and its zoom in percent (25 to 300).
  int PreviewPage() const { return previewPage_; }
  void setPreviewPage(int page) { previewPage_ = page; }
  double Zoom() const { return zoom_; }
  void setZoom(double zoom);

private:
  void add(PageItem item);
  void reach(const QRectF& covered);
  DocFont currentFont() const { return {FontName, FontSize, FontUnderline}; }

  PageDoc doc_;
  // Advances of the ASCII characters per font. Shaping a text to measure it is slow, and
  // the sheets measure millions of numbers: in a font that kerns no ASCII pair, a text of
  // ASCII characters is as wide as the sum of its characters' advances.
  struct Advances {
    DocFont font;
    bool plain = false; // no kerning among the ASCII characters
    std::array<double, 128> advance{};
    // Kerning between the characters of figures, pair by pair (kFigureChars order).
    std::array<std::array<double, 16>, 16> figureKern{};
    // Widths of the texts that had to be shaped: captions and headings repeat on every page.
    // (QHash would end the program where memory runs out as it grows: its insertion may not throw.)
    std::unordered_map<QString, double> shaped;
  };
  mutable std::vector<Advances> advances_;
  mutable QString lastText_; // the text measured last, its font and width
  mutable DocFont lastFont_;
  mutable double lastWidth_ = 0;
  mutable int fontsAge_ = 0; // the fonts' age (ResolvedFontsAge) the measures are of
  double measure(const QString& text, const DocFont& font) const;
  PrintResult print(int first, int last) const;
  static void tell(const PrintResult& result); // a failure in its box
  static double shapedWidth(Advances& entry, const QString& text);
  bool open_ = false;
  bool reachOnly_ = false;
  std::function<QString()> workFile_;
  std::unique_ptr<PageStream> stream_;
  FigureMark figures_ = 0;
  QRectF reach_;
  int reachFont_ = -1;       // the font whose height was looked up last
  double reachFontHeight_ = 0;
  QString device_;
  int previewPage_ = 1;
  double zoom_ = 100;
};
