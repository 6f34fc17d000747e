/*
 * Turns what a QPrinter holds into the name and value pairs of a print job: first the values Qt
 * has accessors for, then the pairs the print dialog left behind, read through the print engine.
 */
#include "output/ui/QueueOptions.h"

#include <QPrintEngine>
#include <QPrinter>

namespace {

// Where Qt's print dialog keeps its choices on the printer: a list of name, value pairs.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QByteArray sides(QPrinter::DuplexMode duplex, QPageLayout::Orientation orient) {
  switch (duplex) {
  case QPrinter::DuplexNone: return "one-sided";
  case QPrinter::DuplexLongSide: return "two-sided-long-edge";
  case QPrinter::DuplexShortSide: return "two-sided-short-edge";
  case QPrinter::DuplexAuto: break;
  }
  // Automatic duplex takes its edge from the orientation: portrait turns on the long edge,
  // landscape on the short one.
  return orient == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
}

} // namespace

QList<JobOption> QueueOptions(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  QList<JobOption> options{{"media", layout.pageSize().key().toLocal8Bit()}};
  const int copies = printer.copyCount();
  if (copies > 1) options.append(JobOption{"copies", QByteArray::number(copies)});
  if (copies > 1 && printer.collateCopies()) options.append(JobOption{"Collate", "True"});
  options.append(JobOption{"sides", sides(printer.duplex(), layout.orientation())});
  if (layout.orientation() == QPageLayout::Landscape) options.append(JobOption{"landscape", QByteArray()});
  const QStringList chosen = printer.printEngine()->property(kCupsOptions).toStringList();
  // Two entries make one option; of five entries the fifth, a name without a value, is dropped.
  for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
    options.append(JobOption{chosen[i].toLocal8Bit(), chosen[i + 1].toLocal8Bit()});
  return options;
}

// "laser/draft" gives "laser"; a name without a slash comes back whole.
QString QueueOf(const QString& printerName) { return printerName.section(u'/', 0, 0); }
