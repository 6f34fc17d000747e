#include "output/Printers.h"

#include "route/RosData.h"
#include "route/common/Ini.h"

namespace {
PrinterHost* host = nullptr;
int holds = 0;
} // namespace

void SetPrinterHost(PrinterHost* h) { host = h; }
PrinterHost* Printers() { return host; }

QStringList InstalledPrinters() { return host ? host->PrinterNames() : QStringList(); }

PrintSystemAnswer AskPrinters() { return host ? host->Ask() : PrintSystemAnswer::Answered; }

PrinterAnswersHeld::PrinterAnswersHeld() { ++holds; }
PrinterAnswersHeld::~PrinterAnswersHeld() { --holds; }
bool PrinterAnswersAreHeld() { return holds > 0; }

bool PrinterAsksForPassword(const QString& printer) { return host && host->AsksForPassword(printer); }

QString PrintSystemWhy(PrintSystemAnswer asked) {
  switch (asked) {
  case PrintSystemAnswer::NotAnswering: return QStringLiteral("印刷ｼｽﾃﾑ（CUPS）が応答しません");
  case PrintSystemAnswer::AsksForPassword: return QStringLiteral("印刷ｼｽﾃﾑ（CUPS）がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています");
  case PrintSystemAnswer::Answered:
  case PrintSystemAnswer::Cancelled: break;
  }
  return {};
}

QString CannotPrintText(PrintSystemAnswer asked, const QString& printer) {
  const QString why = PrintSystemWhy(asked);
  if (why.isEmpty()) return {};
  return QStringLiteral("ﾌﾟﾘﾝﾀに出力できません。\n") + (printer.isEmpty() ? QString() : printer + u'\n') + why;
}

// The printer chosen in the program is kept in the program settings file; the system's
// default printer is never changed.
QString LoadPrinterName() {
  const QString& ini = Prog().IniFile;
  return ini.isEmpty() ? QString() : GetIni(ini, QStringLiteral("ETC"), QStringLiteral("PrinterName"), QString());
}

void SavePrinterName(const QString& name) {
  const QString& ini = Prog().IniFile;
  if (!ini.isEmpty()) PutIni(ini, QStringLiteral("ETC"), QStringLiteral("PrinterName"), name);
}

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
