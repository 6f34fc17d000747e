#include "output/PrnLayer.h"

#include "output/PrevHost.h"

#include "output/FakePrinters.h"

#include "route/common/Cp932.h"

#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

class PrnLayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Prog().PrnDest = QStringLiteral("DSP");
    Prn() = PrnState{};
    Prn().PrnTarget = &vp;
    vp.Action(PrintControl::ActStartDoc);
    vp.FontName = QStringLiteral("ＭＳ 明朝");
    vp.FontSize = 10;
    SetScaleUnit();
  }
  std::vector<PrintedText> texts() const { return PageTexts(vp.Doc(), 1); }
  const Page& items() const { return vp.Doc().pages.back(); }

  PrintControl vp;
};

TEST_F(PrnLayerTest, TextRightPutsTheLastHalfWidthCellAtX) {
  Prn().PrnScaleX = 2;
  Prn().PrnScaleY = 3;
  Prn().PrnOffsetX = 10;
  const struct {
    QString text;
    double endPastX; // share of the text's width by which it ends right of x
  } cases[] = {
      {QStringLiteral("1234"), 1.0 / 4},     // four bytes: a quarter
      {QStringLiteral("土量"), 1.0 / 4},     // four bytes: half of one full-width character
      {QStringLiteral("ab土"), 1.0 / 4},
      {QStringLiteral("ｱｲｳ"), 1.0 / 3},      // half-width katakana count one byte each
      {QStringLiteral("9"), 1.0},
  };
  for (const auto& c : cases) {
    vp.Action(PrintControl::ActStartDoc);
    PrnTextRight(100, 50, c.text);
    ASSERT_EQ(texts().size(), 1u) << c.text.toStdString();
    const double w = vp.TextWidth(c.text);
    const PrintedText t = texts()[0];
    EXPECT_NEAR(t.X + w, 200 + MmToTwip(10) + w * c.endPastX, 0.01) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(t.Y, 150);
    EXPECT_NEAR(w / lenB(c.text), t.X + w - 200 - MmToTwip(10), 0.01);
  }
}

TEST_F(PrnLayerTest, TextRightOfAnEmptyTextDrawsNothing) {
  PrnTextRight(100, 50, QString());
  EXPECT_TRUE(texts().empty());
}

TEST_F(PrnLayerTest, TextCenterCentresInTheCellAndOverhangsAWideText) {
  Prn().PrnScaleX = 10;
  Prn().PrnScaleY = 10;
  const QString narrow = QStringLiteral("土");
  const QString wide = QStringLiteral("土量計算表の項目名称");
  PrnTextCenter(100, 20, narrow, 50);
  PrnTextCenter(100, 40, wide, 5);
  ASSERT_EQ(texts().size(), 2u);
  EXPECT_NEAR(texts()[0].X, 1000 + (500 - vp.TextWidth(narrow)) / 2, 1e-3);
  EXPECT_DOUBLE_EQ(texts()[0].Y, 200);
  EXPECT_LT(texts()[1].X, 1000);
  EXPECT_NEAR(texts()[1].X + vp.TextWidth(wide) / 2, 1000 + 25, 1e-3);
}

TEST_F(PrnLayerTest, TextBoxCentresBothWays) {
  Prn().PrnScaleX = Prn().PrnScaleY = 10;
  const QString s = QStringLiteral("移動");
  PrnTextBox(10, 20, s, 100, 30);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_NEAR(texts()[0].X, 100 + (1000 - vp.TextWidth(s)) / 2, 1e-3);
  EXPECT_NEAR(texts()[0].Y, 200 + (300 - vp.TextHeight(s)) / 2, 1e-3);
}

TEST_F(PrnLayerTest, TextScalesNumbersAddsMarginsAndKeepsAPositionThatIsNotANumber) {
  Prn().PrnScaleX = 2;
  Prn().PrnScaleY = 4;
  Prn().PrnOffsetX = 10;
  Prn().PrnOffsetY = 5;
  PrnText(Long(100), Integer(50), QStringLiteral("A")); // the sheets' number types
  const double endOfA = vp.CurrentX;
  PrnText(QString(), 70, QStringLiteral("B")); // keeps x
  PrnText(QStringLiteral(" 30 "), QStringLiteral("x"), QStringLiteral("C")); // a text that reads as a number
  ASSERT_EQ(texts().size(), 3u);
  EXPECT_DOUBLE_EQ(texts()[0].X, 200 + 567);
  EXPECT_DOUBLE_EQ(texts()[0].Y, 200 + MmToTwip(5));
  EXPECT_DOUBLE_EQ(texts()[1].X, endOfA);
  EXPECT_DOUBLE_EQ(texts()[1].Y, 280 + MmToTwip(5));
  EXPECT_DOUBLE_EQ(texts()[2].X, 60 + 567);
  EXPECT_DOUBLE_EQ(texts()[2].Y, texts()[1].Y);
  // x goes through single precision, as the sheets hand it over.
  vp.Action(PrintControl::ActStartDoc);
  Prn().PrnScaleX = 1;
  Prn().PrnOffsetX = 0;
  PrnText(0.1, 0, QStringLiteral("D"));
  EXPECT_DOUBLE_EQ(texts()[0].X, double(0.1f));
}

TEST_F(PrnLayerTest, TextRecordsFontAndAngleOfTheControl) {
  vp.FontName = QStringLiteral("ＭＳ ゴシック");
  vp.FontSize = 9;
  vp.FontUnderline = true;
  vp.TextAngle = 900;
  PrnTextRaw(100, 200, QStringLiteral("縦"));
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].Font, (DocFont{QStringLiteral("ＭＳ ゴシック"), 9, true}));
  EXPECT_EQ(texts()[0].Angle, 900);
  EXPECT_NEAR(vp.CurrentY, 200 - vp.TextWidth(QStringLiteral("縦")), 1e-6); // along the turned text
}

TEST_F(PrnLayerTest, LinesBoxesAndCirclesAreScaledAndShifted) {
  Prn().PrnScaleX = 2;
  Prn().PrnScaleY = 3;
  Prn().PrnOffsetX = 10;
  Prn().PrnOffsetY = 20;
  SetLineWidth(2);
  PrnLine(1, 2, 3, 4);
  SetLineStyle(1);
  PrnBox(5, 6, 7, 8);
  PrnCircle(10, 20, 10);
  ASSERT_EQ(items().size(), 3u);
  const PageItem& line = items()[0];
  EXPECT_EQ(line.kind, PageItem::Line);
  EXPECT_DOUBLE_EQ(line.x1, 2 + 567);
  EXPECT_DOUBLE_EQ(line.y1, 6 + 1134);
  EXPECT_DOUBLE_EQ(line.x2, 6 + 567);
  EXPECT_DOUBLE_EQ(line.y2, 12 + 1134);
  EXPECT_DOUBLE_EQ(line.penWidth, 20);
  const PageItem& box = items()[1];
  EXPECT_EQ(box.kind, PageItem::Box);
  EXPECT_EQ(box.penStyle, 1);
  EXPECT_DOUBLE_EQ(box.penWidth, 0); // a style other than solid takes the thinnest pen
  EXPECT_DOUBLE_EQ(box.x2, 14 + 567);
  const PageItem& circle = items()[2];
  EXPECT_EQ(circle.kind, PageItem::Circle);
  EXPECT_DOUBLE_EQ(circle.x1, 20 + 567);
  EXPECT_DOUBLE_EQ(circle.x2, 567); // the radius is millimetres under any scale
  EXPECT_DOUBLE_EQ(MmToTwip(10), 567);
  EXPECT_DOUBLE_EQ(TwipToMm(567), 10);
}

TEST_F(PrnLayerTest, LineStyleOnThePrintControl) {
  SetLineWidth(3);
  SetLineStyle(0);
  EXPECT_DOUBLE_EQ(vp.PenWidth, 30);
  SetLineStyle(1);
  EXPECT_DOUBLE_EQ(vp.PenWidth, 0);
  SetLineWidth(3);
  SetLineStyle(7);
  EXPECT_EQ(vp.PenStyle, 7);
  EXPECT_DOUBLE_EQ(vp.PenWidth, 0);
  EXPECT_EQ(Prn().DxfLineType, u"CONTINUOUS");
}

TEST_F(PrnLayerTest, LineStyleInDxfModeChoosesTheLinetype) {
  Prog().PrnDest = QStringLiteral("DXF");
  const char* expected[] = {"CONTINUOUS", "DASHED3", "DASHED1", "CENTER2", "PHANTOM2", "TRANSPARENT"};
  for (int style = 0; style <= 5; ++style) {
    SetLineStyle(style);
    EXPECT_EQ(Prn().DxfLineType, QString::fromLatin1(expected[style]));
  }
  SetLineStyle(2);
  SetLineStyle(7);
  SetLineStyle(-1);
  EXPECT_EQ(Prn().DxfLineType, u"DASHED1");
  SetLineWidth(5);
  EXPECT_DOUBLE_EQ(vp.PenWidth, 0); // no pen in DXF mode
  Prog().PrnDest = QStringLiteral("dxf"); // only "DXF" exactly is DXF
  SetLineStyle(1);
  EXPECT_EQ(vp.PenStyle, 1);
}

TEST_F(PrnLayerTest, FontClassByName) {
  const struct {
    const char* name;
    const char* cls;
  } cases[] = {{"small", "FSS"}, {"Smalle", "FSS"}, {"medium", "FSS"}, {"NORMAL", "FSN"},
               {"nomal", "FSN"}, {"", "FSN"},       {"large", "FSL"},  {"LARGEST", "FSL"}};
  for (const auto& c : cases) {
    SetFontClass(QString::fromLatin1(c.name));
    EXPECT_EQ(Prn().PrnFontClass, QString::fromLatin1(c.cls)) << c.name;
  }
}

TEST_F(PrnLayerTest, ScaleFitStretchesTheExtentOverThePage) {
  ASSERT_TRUE(SetScaleFit(100, 50, 0, 0));
  EXPECT_DOUBLE_EQ(Prn().PrnScaleX, vp.PageWidth() / 100);
  EXPECT_DOUBLE_EQ(Prn().PrnScaleY, vp.PageHeight() / 50);
  SetScaleMm();
  EXPECT_DOUBLE_EQ(Prn().PrnScaleX, 56.7);
}

// A3 landscape on a printer that loses 5, 6, 7 and 8 mm at the left, top, right and bottom:
// the extent spans the rest; the sheet's margins come on top; millimetres and DXF keep the
// paper's corner.
TEST_F(PrnLayerTest, ScaleFitSpreadsTheExtentOverThePrintablePage) {
  const double mm = 1440 / 25.4;
  FakePrinters printers;
  printers.names = {"Office"};
  printers.defaultName = "Office";
  printers.margins = QMarginsF(5, 6, 7, 8);
  SetPaper(8, 1);
  EXPECT_EQ(vp.PrintableRect(), QRectF(5 * mm, 6 * mm, 408 * mm, 283 * mm));
  ASSERT_TRUE(SetScaleFit(0, 0, 400, 280));
  PrnLine(0, 0, 400, 280);
  EXPECT_NEAR(items().back().x1, 5 * mm, 1e-6);
  EXPECT_NEAR(items().back().y1, 6 * mm, 1e-6);
  EXPECT_NEAR(items().back().x2, 413 * mm, 1e-6);
  EXPECT_NEAR(items().back().y2, 289 * mm, 1e-6);
  Prn().PrnOffsetX = 3;
  PrnText(0, 10, "a");
  EXPECT_NEAR(texts().back().X, 5 * mm + MmToTwip(3), 1e-3);
  SetScaleMm();
  PrnLine(10, 0, 20, 0);
  EXPECT_NEAR(items().back().x1, MmToTwip(10 + 3), 1e-6);
  EXPECT_NEAR(items().back().y1, 0, 1e-6);

  printers.margins = {};
  EXPECT_EQ(vp.PrintableRect(), QRectF(0, 0, vp.PageWidth(), vp.PageHeight()));
}

TEST_F(PrnLayerTest, ScaleFitRefusesAnEmptyExtent) {
  ScriptedDialogs d;
  ScriptedDialogsScope scope(d);
  SetScaleMm();
  EXPECT_FALSE(SetScaleFit(10, 0, 10, 50));
  EXPECT_FALSE(SetScaleFit(0, 5, 10, 5));
  EXPECT_FALSE(SetScaleFit(0, 0, 0, 0));
  EXPECT_FALSE(SetScaleFit(0, 0, std::nan(""), 10));
  EXPECT_DOUBLE_EQ(Prn().PrnScaleX, 56.7);
  EXPECT_DOUBLE_EQ(Prn().PrnScaleY, 56.7);
  ASSERT_EQ(d.messages.size(), 4);
  EXPECT_EQ(d.messages[0].caption, QStringLiteral("印刷"));
  EXPECT_EQ(d.messages[0].text, kScaleFitRefused);
}

TEST_F(PrnLayerTest, SetPaperRestartsTheDocumentOnlyOnAChange) {
  vp.setPapersize(9);
  vp.setOrientation(PaperOrient::Portrait);
  PrnLine(0, 0, 10, 10);
  SetPaper(9, 0);
  EXPECT_EQ(items().size(), 1u); // the same paper: the document is left alone
  SetPaper(8, 1);
  EXPECT_EQ(vp.Doc().PageCount(), 1);
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(vp.Papersize(), 8);
  EXPECT_EQ(vp.Orientation(), PaperOrient::Landscape);
  EXPECT_NEAR(vp.PageWidth(), 420 * 1440 / 25.4, 1e-6);
  EXPECT_NEAR(vp.PageHeight(), 297 * 1440 / 25.4, 1e-6);
  PrnLine(0, 0, 10, 10);
  SetPaper(8, 0);
  EXPECT_TRUE(items().empty());
  EXPECT_GT(vp.PageHeight(), vp.PageWidth());

  // The route's orientation 2 is landscape, the control's 1.
  EXPECT_EQ(OrientFromRos(1), PaperOrient::Portrait);
  EXPECT_EQ(OrientFromRos(2), PaperOrient::Landscape);
  EXPECT_EQ(OrientFromCode(2 - 1), PaperOrient::Landscape);

  Prog().PrnDest = QStringLiteral("DXF");
  SetPaper(9, 0);
  EXPECT_EQ(vp.Papersize(), 8);
}

// A paper without a size of its own (the user's size 256, a plotter driver's code) is the
// printer's own, whatever paper was in effect before: a queue's default paper, the first it has
// where it marks none, taken upright as the sheet's orientation turns it (a paper the driver
// defines wider than tall lies wide at 横), and A4 on a PDF file or with no printer. The same
// code on a printer whose own paper is another starts the document afresh on that paper.
TEST_F(PrnLayerTest, APaperWithoutASizeIsThePrintersOwn) {
  FakePrinters printers;
  const Restore<PrinterState> kept{CurrentPrinter()};
  const QPageSize a3(QPageSize::A3), a4(QPageSize::A4), a5(QPageSize::A5);
  const QPageSize wide(QSizeF(235, 120), QPageSize::Millimeter, "Wide", QPageSize::FuzzyMatch);
  const QPageSize upright(QSizeF(120, 235), QPageSize::Millimeter, "Wide", QPageSize::FuzzyMatch);
  printers.sizes = {a3, a5};
  const struct {
    QString printer; // the program's printer: a queue, a PDF file, or none
    QPageSize marked; // the queue's default paper
    QPageSize own;
  } cases[] = {{"LP1", a5, a5}, {"LP1", {}, a3}, {"LP1", wide, upright}, {"/tmp/sheet.pdf", a5, a4}, {"", a5, a4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer.toStdString());
    printers.names = c.printer == "LP1" ? QStringList{"LP1"} : QStringList();
    printers.defaultName = printers.names.value(0);
    CurrentPrinter().DeviceName = c.printer;
    printers.defaultSize = c.marked;
    SetPaper(9, 0);
    SetPaper(256, 1);
    EXPECT_EQ(vp.Papersize(), 256);
    EXPECT_EQ(QSizeF(vp.PageWidth(), vp.PageHeight()), PageTwips(c.own, PaperOrient::Landscape));
    SetPaper(265, 0); // a plotter driver's own code
    EXPECT_EQ(QSizeF(vp.PageWidth(), vp.PageHeight()), PageTwips(c.own, PaperOrient::Portrait));
  }
  CurrentPrinter().DeviceName = "LP1";
  printers.names = {"LP1"};
  printers.defaultSize = a5;
  SetPaper(256, 1);
  PrnLine(0, 0, 10, 10);
  printers.defaultSize = a3;
  SetPaper(256, 1);
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(QSizeF(vp.PageWidth(), vp.PageHeight()), PageTwips(a3, PaperOrient::Landscape));
}

TEST_F(PrnLayerTest, DrawingWithoutATargetGoesToThePreviewControl) {
  Prn().PrnTarget = nullptr;
  EXPECT_EQ(&PrnTarget(), &PrevVp());
}

// A probe of what a drawing covers gives the print layer back to the sheet being printed, also
// when memory runs out in the drawing: the sheet draws on its own control again, not on the
// probe that is gone.
TEST_F(PrnLayerTest, AProbeGivesThePrintLayerBackAlsoWhenItsDrawingRunsOutOfMemory) {
  Prog().PrnDest = QStringLiteral("PRN");
  Prn().PrnOffsetX = 12;
  for (bool runsOut : {false, true}) {
    SCOPED_TRACE(runsOut);
    PrintControl probe;
    const auto draw = [&] {
      EXPECT_EQ(&PrnTarget(), &probe);
      PrnLine(0, 0, 100, 100);
      if (runsOut) throw std::bad_alloc();
    };
    if (runsOut) {
      EXPECT_THROW(PrnProbe(probe, draw), std::bad_alloc);
    } else {
      EXPECT_FALSE(PrnProbe(probe, draw).isNull());
    }
    EXPECT_EQ(&PrnTarget(), &vp);
    EXPECT_EQ(Prog().PrnDest, QStringLiteral("PRN"));
    EXPECT_EQ(Prn().PrnOffsetX, 12);
  }
}

} // namespace
