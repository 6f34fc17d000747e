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
  QPageSize DefaultPageSize(const QString&) const override { return defaultSize; }
  // A paper the driver defines answers its own size and margins, either way up it is asked; any
  // other size, as asked, the margins of all others.
  std::optional<DriverPaper> PaperOfDriver(const QString&, const QSizeF& mm) const override {
    const auto same = [](const QSizeF& a, const QSizeF& b) {
      return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
    };
    for (const OwnPaper& p : driverPapers) {
      const QSizeF own = p.size.size(QPageSize::Millimeter);
      if (same(own, mm) || same(own, mm.transposed())) return ::DriverPaper{own, p.margins};
    }
    return ::DriverPaper{mm, margins};
  }
  PrintResult Print(const PageDoc& doc, int first, int last, const QString& printer) override {
    jobs.push_back({printer, first, last, doc.PageCount()});
    printed = doc;
    return result;
  }

  QStringList names;
  QString defaultName;
  QList<QPageSize> sizes;
  QPageSize defaultSize; // the paper each takes where none is named; none when invalid
  QMarginsF margins; // millimetres every paper loses at its edges
  // Papers the driver defines, the way up it defines them, with the millimetres each loses at its edges.
  struct OwnPaper {
    QPageSize size;
    QMarginsF margins;
  };
  std::vector<OwnPaper> driverPapers;
  std::vector<Job> jobs;
  PageDoc printed; // the document of the last job
  PrintResult result{true, {}}; // what every print gives
  PrintSystemAnswer answer = PrintSystemAnswer::Answered; // how each question to the print system ends
};
