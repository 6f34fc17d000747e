/*
 * Draws one fixed sheet through the print layer, either on a PrintControl or into DXF files. Both
 * entry points first set up program-wide state (paper size, scale, offsets) and then call drawPage
 * once for each page, so the two outputs carry the same drawing. drawPage relies on that state and
 * does not set it itself.
 */
#include "TestSheet.h"

#include "output/DxfWriter.h"
#include "output/PrnLayer.h"

namespace {

void drawPage(int page) {
  SetFontClass(QStringLiteral("LARGE"));
  SetLineWidth(3);
  SetLineStyle(0);
  PrnBox(0, 0, 260, 180);
  PrnText(10, 8, TestSheetTitle(page));
  SetFontClass(QStringLiteral("NORMAL"));
  SetLineWidth(1);
  for (int row = 0; row <= 10; ++row) {
    // Styles 0 to 4 come round twice and row 10 is back at 0; style 5 is left to the line at 175.
    SetLineStyle(row % 5);
    PrnLine(10, 30 + row * 12, 250, 30 + row * 12);
  }
  SetLineStyle(0);
  for (int row = 0; row < 10; ++row) {
    const double y = 33 + row * 12;
    PrnText(12, y, QStringLiteral("NO.%1").arg(row + 1));
    PrnTextCenter(60, y, QStringLiteral("切土"), 40);
    PrnTarget().FontName = QStringLiteral("ＭＳ ゴシック");
    // Row 9 gives 1234.5 * 10, printed as 12345.0, the text the PDF test looks for.
    PrnTextRight(200, y, QString::number(1234.5 * (row + 1), 'f', 1));
    PrnTarget().FontName = QStringLiteral("ＭＳ 明朝");
    PrnCircle(240, y + 3, 2);
  }
  SetLineStyle(5);
  PrnLine(0, 175, 260, 175); // a line not drawn
  SetLineStyle(0);
  Prn().DxfTextExtraCode = QStringLiteral(" 50");
  Prn().DxfTextExtraValue = QStringLiteral("90.0");
  PrnText(255, 170, QStringLiteral("累加土量"), nullptr, QStringLiteral("R100"));
  // Cleared again, or the texts of the next page would still find the extra pair set.
  Prn().DxfTextExtraCode.clear();
  Prn().DxfTextExtraValue.clear();
}

} // namespace

QString TestSheetTitle(int page) { return QStringLiteral("土量計算表（第%1頁）").arg(page); }

void DrawTestSheet(PrintControl& vp, int pages) {
  Prn().PrnTarget = &vp;
  vp.Preview = Prog().PrnDest != u"PRN";
  vp.Action(PrintControl::ActStartDoc);
  SetPaper(9, 1);
  vp.FontName = QStringLiteral("ＭＳ 明朝");
  vp.FontSize = 10;
  SetScaleMm();
  Prn().PrnOffsetX = 15;
  Prn().PrnOffsetY = 10;
  PrevPageInit();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      vp.NewPage();
      PrevPageInit();
    }
    drawPage(page);
  }
  vp.Action(PrintControl::ActEndDoc);
}

int WriteTestDxf(const QString& fileName, int pages) {
  Dxf().DxfPaperW = 297;
  Dxf().DxfPaperH = 210;
  Dxf().DxfSizeL = 5;
  Dxf().DxfSizeN = 3.5;
  Dxf().DxfSizeS = 2.5;
  Prn().DxfOriginY = 0;
  int result = DxfOpen(fileName, 1);
  auto keepFirstFailure = [&result](int r) {
    // -1 stands for success, so only a result still at -1 is replaced: results of -1, 5, -1, 7
    // give 5.
    if (result == -1) result = r;
  };
  SetScaleUnit();
  SetFontClass(QStringLiteral("NORMAL"));
  Prn().PrnOffsetX = 15;
  Prn().PrnOffsetY = 10;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      keepFirstFailure(DxfClose());
      keepFirstFailure(DxfOpen(fileName, page));
      SetFontClass(QStringLiteral("NORMAL"));
    }
    drawPage(page);
  }
  keepFirstFailure(DxfClose());
  return result;
}
