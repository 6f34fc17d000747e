#include "output/Printers.h"

namespace {
PrinterHost* host = nullptr;

// The PrinterName setting. It lives in memory until the program settings file carries it.
QString& storedPrinterName() {
  static QString name;
  return name;
}
} // namespace

void SetPrinterHost(PrinterHost* h) { host = h; }
PrinterHost* Printers() { return host; }

QStringList InstalledPrinters() { return host ? host->PrinterNames() : QStringList(); }

QString LoadPrinterName() { return storedPrinterName(); }
void SavePrinterName(const QString& name) { storedPrinterName() = name; }

PrinterState& CurrentPrinter() {
  static PrinterState state{LoadPrinterName()};
  return state;
}

QString CurrentPrinterName() {
  const QString& name = CurrentPrinter().DeviceName;
  if (!name.isEmpty() && InstalledPrinters().contains(name)) return name;
  return host ? host->DefaultPrinter() : QString();
}

bool SelectPrinter(const QString& deviceName) {
  for (const QString& name : InstalledPrinters()) {
    if (name == deviceName) {
      CurrentPrinter().DeviceName = name;
      return true;
    }
  }
  return false;
}

void ApplyPrinterChoice(const QString& chosenName, int copies, int duplex, PaperOrient orient) {
  PrinterState& cur = CurrentPrinter();
  const QString chosen = chosenName.toUpper();
  if (chosen != cur.DeviceName) {
    for (const QString& name : InstalledPrinters())
      if (name.toUpper() == chosen) cur.DeviceName = name;
  }
  if (copies > 0) cur.Copies = copies;
  cur.Duplex = duplex;
  cur.Orientation = orient;
  SavePrinterName(cur.DeviceName);
}
