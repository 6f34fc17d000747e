#include "output/ui/PrinterAnswers.h"

#include "output/CupsLink.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
QPageLayout::Orientation qtOrient(PaperOrient o) {
  return o == PaperOrient::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}
} // namespace

void MakePrintSupport() {
  static const bool made = [] {
    const CupsServer server = CupsServer::Current();
    cupsSetServer("/dev/null/none"); // a socket that cannot be: libcups gives up at once
    (void)QPrinterInfo::defaultPrinterName();
    server.Use();
    return true;
  }();
  (void)made;
}

PrinterAnswers TakePrinterAnswers() {
  PrinterAnswers answers{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName(), {}};
  answers.asksPassword = PasswordWasAsked();
  if (answers.asksPassword) return answers;
  for (const QString& name : answers.names) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    PrinterFacts facts;
    if (!info.isNull()) {
      facts = {info.supportedPageSizes(), info.makeAndModel(), info.location(),
               std::make_shared<QPrinter>(info, QPrinter::HighResolution)};
      facts.layout->setPageSize(QPageSize(QPageSize::A4)); // reads the driver's papers and margins now
    }
    facts.asksPassword = PasswordWasAsked();
    if (!info.isNull() || facts.asksPassword) answers.printers.insert_or_assign(name, std::move(facts));
  }
  return answers;
}

QMarginsF UnprintableMargins(const PrinterFacts& facts, const QPageSize& size, PaperOrient orient) {
  if (!facts.layout) return {};
  QPrinter& qp = *facts.layout;
  qp.setPageOrientation(QPageLayout::Portrait);
  qp.setPageSize(size);
  qp.setPageOrientation(qtOrient(orient));
  QPageLayout layout = qp.pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  return layout.minimumMargins();
}
