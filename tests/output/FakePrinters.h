#pragma once
// Installed printers for tests: names, a default, the papers they take and the print jobs
// they were given.
#include "output/PageDoc.h"
#include "output/Printers.h"

#include <cmath>
#include <vector>

struct FakePrinters : PrinterHost {
  struct Job {
    QString printer;
    int first = 0, last = 0, pages = 0;
  };

  FakePrinters() { SetPrinterHost(this); }
  ~FakePrinters() override { SetPrinterHost(nullptr); }

  PrintSystemAnswer Ask() override { return answer; }
  QStringList PrinterNames() const override { return names; }
  QString DefaultPrinter() const override { return defaultName; }
  QList<QPageSize> PageSizes(const QString&) const override { return sizes; }
  // A paper the driver defines answers its own margins, turned a quarter to the left in landscape
  // (its top edge to the left); any other size, a paper of its own turned too, the custom ones.
  QMarginsF UnprintableMargins(const QString&, const QPageSize& size, PaperOrient orient) const override {
    const QSizeF asked = size.size(QPageSize::Millimeter);
    for (const DriverPaper& p : driverPapers) {
      const QSizeF own = p.size.size(QPageSize::Millimeter);
      if (std::abs(own.width() - asked.width()) > 1 || std::abs(own.height() - asked.height()) > 1) continue;
      const QMarginsF m = p.margins;
      return orient == PaperOrient::Landscape ? QMarginsF(m.top(), m.right(), m.bottom(), m.left()) : m;
    }
    return margins;
  }
  PrintResult Print(const PageDoc& doc, int first, int last, const QString& printer) override {
    jobs.push_back({printer, first, last, doc.PageCount()});
    printed = doc;
    return result;
  }

  QStringList names;
  QString defaultName;
  QList<QPageSize> sizes;
  QMarginsF margins; // millimetres every paper loses at its edges
  // Papers the driver defines, upright, with the millimetres each loses at its edges in portrait.
  struct DriverPaper {
    QPageSize size;
    QMarginsF margins;
  };
  std::vector<DriverPaper> driverPapers;
  std::vector<Job> jobs;
  PageDoc printed; // the document of the last job
  PrintResult result{true, {}}; // what every print gives
  PrintSystemAnswer answer = PrintSystemAnswer::Answered; // how each question to the print system ends
};
