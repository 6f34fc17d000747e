#pragma once
// What the print system says of its printers, taken at once on a thread that may wait for it,
// and kept for the printer queries that follow.
#include "output/PaperSize.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

struct PrinterFacts {
  QList<QPageSize> sizes;
  QString makeAndModel;
  QString location;
  // Set up for the printer, its driver's papers read: its margins are worked out without asking
  // the print system again.
  std::shared_ptr<QPrinter> layout;
};

struct PrinterAnswers {
  QStringList names; // in the platform's order
  QString defaultName;
  QHash<QString, PrinterFacts> printers;
};

// Asks the print system through Qt's print support; called off the window's thread.
PrinterAnswers TakePrinterAnswers();

// The margins, in millimetres of the page turned to the orientation, that the printer cannot
// print on with that paper.
QMarginsF UnprintableMargins(const PrinterFacts& facts, const QPageSize& size, PaperOrient orient);
