/*
 * Draws a two-page mass curve, prints it to a PDF file through QPrinter and inspects the result
 * with the poppler command-line tools. The checks on page count, paper size and text are skipped
 * where pdfinfo cannot be run.
 */
#include "../McvFixture.h"

#include "output/ui/QtPrinting.h"
#include "sheets/masscurve/McvDraw.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Returns the tool's standard output, or nothing if it cannot start or takes over a minute. The
// exit code is not looked at.
std::optional<QString> poppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted() || !p.waitForFinished(60000)) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

using McvPdfTest = McvFixture;

// The mass curve's document prints to a PDF file on its A3 landscape paper.
TEST_F(McvPdfTest, TheDrawingPrintsToPdf) {
  style({{"PHEIGHT", "95"}});
  scale(1000, 50000, 1000, 3000, -2000);
  // Four steps of 20 m make 80 mm at 1/1000, too long for one page of this short style.
  for (int i = 1; i <= 5; ++i) no(i, i == 1 ? QString() : QStringLiteral("20"), 100.0 * i);
  McvDraw(1, 5, {});
  ASSERT_EQ(doc().PageCount(), 2);
  const QString pdf = makeTempDir() + QStringLiteral("/curve.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(PrintPages(printer, doc(), 1, 2).printed);
  const auto info = poppler(QStringLiteral("pdfinfo"), {pdf});
  if (!info) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info->toStdString();
  // A3 landscape in points: 420 / 25.4 * 72 = 1190.55 and 297 / 25.4 * 72 = 841.89, so either
  // rounding is accepted.
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Page size:\\s+119[01](\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
      << info->toStdString();
  const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).value_or(QString());
  // The lower scale limit; finding it shows that labels are stored as text, not as outlines.
  EXPECT_TRUE(text.contains(u"-2000")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"1/1000")) << text.toStdString();
}
