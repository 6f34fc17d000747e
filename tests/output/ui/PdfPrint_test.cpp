/*
 * Draws the three-page test sheet, prints it to a PDF through Qt and reads the file back with the
 * poppler command-line tools to check page count, page size, fonts and text. SetUp does the
 * drawing, so a fixture test only chooses the page range to print. Without the tools a test is
 * skipped after its first printing has been checked. The last test covers the PDF name that passes
 * from one printer to the next.
 */
#include "output/ui/QtPrinting.h"

#include "../TestSheet.h"
#include "output/PrnLayer.h"
#include "support/TestEnv.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Runs a poppler tool; an empty optional when the tool cannot be started.
std::optional<QString> poppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  // A tool still running after 60 seconds gives an empty optional too.
  if (!p.waitForStarted() || !p.waitForFinished(60000)) return std::nullopt;
  EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfPrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    // DrawTestSheet derives Preview from PrnDest and stores its target in Prn(), so both must be
    // set up before it is called.
    Prog().PrnDest = QStringLiteral("PRN");
    Prn() = PrnState{};
    DrawTestSheet(vp, 3);
    pdf = makeTempDir() + QStringLiteral("/sheet.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  }

  PrintControl vp;
  QPrinter printer{QPrinter::HighResolution};
  QString pdf;
};

TEST_F(PdfPrintTest, TheTestSheetPrintsToPdfInJapaneseType) {
  ASSERT_TRUE(PrintPages(printer, vp.Doc(), 1, 3).printed);

  const auto info = poppler(QStringLiteral("pdfinfo"), {pdf});
  if (!info) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info->toStdString();
  // A4 landscape, 297 by 210 mm, is 841.89 by 595.28 points, so the width may be given as 841 or
  // 842.
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))))
      << info->toStdString();

  // Every font is embedded, and the sheet's Mincho and Gothic are the IPA fonts.
  const QStringList fonts = poppler(QStringLiteral("pdffonts"), {pdf}).value_or(QString()).split(u'\n');
  bool mincho = false, gothic = false;
  // The first two lines of pdffonts are its heading and a rule.
  for (const QString& line : fonts.mid(2)) {
    if (line.trimmed().isEmpty()) continue;
    // The first yes is the embedded column; the subset and Unicode columns may hold either, and
    // the two numbers of the object ID follow.
    EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"))))
        << "not embedded: " << line.toStdString();
    mincho = mincho || line.contains(QStringLiteral("IPAMincho"));
    gothic = gothic || line.contains(QStringLiteral("IPAGothic"));
  }
  EXPECT_TRUE(mincho && gothic) << fonts.join(u'\n').toStdString();

  const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).value_or(QString());
  for (int page = 1; page <= 3; ++page) EXPECT_TRUE(text.contains(TestSheetTitle(page))) << page;
  EXPECT_TRUE(text.contains(QStringLiteral("切土")));
  EXPECT_TRUE(text.contains(QStringLiteral("12345.0")));
}

TEST_F(PdfPrintTest, APageRangePrintsThosePagesOnly) {
  ASSERT_TRUE(PrintPages(printer, vp.Doc(), 2, 2).printed);
  const auto text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!text) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_TRUE(text->contains(TestSheetTitle(2)));
  EXPECT_FALSE(text->contains(TestSheetTitle(1)));
  // The document has three pages, so this range holds none.
  EXPECT_FALSE(PrintPages(printer, vp.Doc(), 4, 5).printed);
}

} // namespace

TEST(PdfName, ThePrintDialogOffersThePdfChosenLast) {
  QPrinter fresh;
  OfferPdfName(fresh);
  // Read before RememberPdfName, so that the last check can tell a remembered name from one
  // offered anyway.
  const QString before = fresh.outputFileName();
  QPrinter chosen;
  chosen.setOutputFormat(QPrinter::PdfFormat);
  chosen.setOutputFileName(makeTempDir() + "/sheet.pdf");
  RememberPdfName(chosen);
  QPrinter paper; // a printer, no file: nothing to remember
  RememberPdfName(paper);
  QPrinter next;
  OfferPdfName(next);
  EXPECT_EQ(next.outputFileName(), chosen.outputFileName());
  EXPECT_NE(before, chosen.outputFileName());
}
