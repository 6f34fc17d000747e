#pragma once
// Installed printers for tests: names, a default, the papers they take and the print jobs
// they were given.
#include "output/PageDoc.h"
#include "output/Printers.h"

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
  QMarginsF UnprintableMargins(const QString&, const QPageSize&, PaperOrient) const override { return margins; }
  PrintResult Print(const PageDoc& doc, int first, int last, const QString& printer) override {
    jobs.push_back({printer, first, last, doc.PageCount()});
    printed = doc;
    return result;
  }

  QStringList names;
  QString defaultName;
  QList<QPageSize> sizes;
  QMarginsF margins; // millimetres every paper loses at its edges
  std::vector<Job> jobs;
  PageDoc printed; // the document of the last job
  PrintResult result{true, {}}; // what every print gives
  PrintSystemAnswer answer = PrintSystemAnswer::Answered; // how each question to the print system ends
};
