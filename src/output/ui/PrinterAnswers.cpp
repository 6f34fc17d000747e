#include "output/ui/PrinterAnswers.h"

#include "output/CupsLink.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cups/ppd.h>
#include <unistd.h>

// The PPD interface is deprecated, but it alone tells the way up a driver defines its papers.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// What the printer's driver says of its papers: their sizes, and the way it turns a landscape page.
struct DriverSays {
  std::map<QString, QSizeF> sizes;
  int landscapeTurn = 0;
};

DriverSays driverSays(const QString& printer) {
  DriverSays says;
  const char* file = cupsGetPPD(printer.section(u'/', 0, 0).toLocal8Bit().constData());
  if (!file) return says;
  const QByteArray path(file);
  const std::unique_ptr<ppd_file_t, void (*)(ppd_file_t*)> ppd(ppdOpenFile(path.constData()), ppdClose);
  ::unlink(path.constData());
  if (!ppd) return says;
  for (int i = 0; i < ppd->num_sizes; ++i)
    says.sizes.insert_or_assign(QString::fromLatin1(ppd->sizes[i].name), QSizeF(ppd->sizes[i].width, ppd->sizes[i].length));
  // libcups takes a driver that does not say for one that turns clockwise: only what it says counts.
  if (const ppd_attr_t* turn = ppdFindAttr(ppd.get(), "LandscapeOrientation", nullptr); turn && turn->value) {
    const QByteArray way = QByteArray(turn->value).trimmed();
    says.landscapeTurn = way == "Plus90" ? 90 : way == "Minus90" ? -90 : 0;
  }
  return says;
}

// The millimetres the printer cannot print on at each edge of that paper, as its driver defines it.
QMarginsF unprintable(const PrinterFacts& facts, const QPageSize& size) {
  QPrinter& qp = *facts.layout;
  qp.setPageOrientation(QPageLayout::Portrait);
  qp.setPageSize(size);
  QPageLayout layout = qp.pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  return layout.minimumMargins();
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
      DriverSays says = driverSays(name);
      facts = {info.supportedPageSizes(), info.defaultPageSize(), info.makeAndModel(), info.location(),
               std::make_shared<QPrinter>(info, QPrinter::HighResolution), std::move(says.sizes), says.landscapeTurn};
      facts.layout->setPageSize(QPageSize(QPageSize::A4)); // reads the driver's papers and margins now
    }
    facts.asksPassword = PasswordWasAsked();
    if (!info.isNull() || facts.asksPassword) answers.printers.insert_or_assign(name, std::move(facts));
  }
  return answers;
}

std::optional<DriverPaper> PaperOfDriver(const PrinterFacts& facts, const QSizeF& mm) {
  if (!facts.layout) return std::nullopt;
  const auto defined = [&facts](const QPageSize& size) {
    const auto own = facts.driverSizes.find(size.key());
    return own == facts.driverSizes.end() ? size.size(QPageSize::Millimeter) : own->second * (25.4 / 72);
  };
  const auto same = [](const QSizeF& a, const QSizeF& b) {
    return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
  };
  for (const QSizeF& way : {mm, mm.transposed()})
    for (const QPageSize& size : facts.sizes)
      if (same(defined(size), way)) return DriverPaper{defined(size), unprintable(facts, size), facts.landscapeTurn};
  return DriverPaper{mm, unprintable(facts, QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch)),
                     facts.landscapeTurn};
}
