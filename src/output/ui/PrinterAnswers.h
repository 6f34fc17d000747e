#pragma once
// What the print system says of its printers, taken at once on a thread that may wait for it,
// and kept for the printer queries that follow.
#include "output/Printers.h"

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

class QPrinter;

struct PrinterFacts {
  QList<QPageSize> sizes;
  QPageSize defaultSize; // the paper it takes where none is named (PrinterHost::DefaultPageSize)
  QString makeAndModel;
  QString location;
  // Set up for the printer, its driver's papers read: its margins are worked out without asking
  // the print system again.
  std::shared_ptr<QPrinter> layout;
  // Width and height in points of each paper its driver defines, by name, the way up it defines
  // them: Qt answers a paper of a name it knows in its own size, upright.
  std::map<QString, QSizeF> driverSizes;
  int landscapeTurn = 0; // the way its driver turns a landscape page (DriverPaper::turn)
  bool asksPassword = false; // the print system asked for a user name and password to tell of it
};

struct PrinterAnswers {
  QStringList names; // in the platform's order
  QString defaultName;
  std::map<QString, PrinterFacts> printers; // not a QHash: memory that runs out as it grows must throw
  // What is known of a printer; nothing for one not listed.
  PrinterFacts of(const QString& printer) const {
    const auto at = printers.find(printer);
    return at == printers.end() ? PrinterFacts{} : at->second;
  }
  bool asksPassword = false; // the print system asked for a user name and password to list them
};

// Makes Qt's print support once, on the window's thread, without asking the print system
// anything: Qt gives libcups of the thread that makes it a password window of its own, which
// AskNoPassword then takes back there. Made first by a question's thread, it would ask for a
// password in that window off the window's thread. Called at start.
void MakePrintSupport();

// Asks the print system through Qt's print support; called off the window's thread. A printer
// the print system asks a password to tell of is kept with that alone; when it asks one to list
// its printers, nothing more is asked.
PrinterAnswers TakePrinterAnswers();

// The printer's paper of `mm` millimetres either way up, the way up its driver defines it, with the
// millimetres it cannot print on at each edge (Printers.h).
std::optional<DriverPaper> PaperOfDriver(const PrinterFacts& facts, const QSizeF& mm);
