/*
 * Answers questions about printers through the installed host and keeps the program's own choice
 * of printer. Each query tests for a host first and gives an empty or neutral answer without one.
 * A choice enters through ApplyPrinterChoice, which stores it in CurrentPrinter() and the settings
 * file; CurrentPrinterName then checks it against the installed printers at each call. Failed
 * questions to the print system become box texts in PrintSystemWhy and CannotPrint.
 */
#include "output/Printers.h"

#include "route/RosData.h"
#include "route/common/Cp932.h"
#include "route/common/Files.h"
#include "route/common/Ini.h"

#include <algorithm>

namespace {
PrinterHost* host = nullptr;
// A count and not a flag, so holds can nest: the end of an inner one leaves the outer one in
// force.
int holds = 0;
} // namespace

void SetPrinterHost(PrinterHost* h) { host = h; }
PrinterHost* Printers() { return host; }

QStringList InstalledPrinters() { return host ? host->PrinterNames() : QStringList(); }

QMarginsF UnprintableEdges(const QString& printer, const QSizeF& twips) {
  if (!host || IsPdfPrinter(printer)) return {};
  // A twip is 1/1440 inch and an inch 25.4 mm, so a width of 11906 twips becomes about 210 mm.
  const QSizeF mm = twips * (25.4 / 1440.0);
  const std::optional<DriverPaper> paper = host->PaperOfDriver(printer, mm);
  if (!paper) return {};
  const QMarginsF& m = paper->margins;
  // True when one of the two is wider than high and the other is not.
  const bool turned = (paper->size.width() > paper->size.height()) != (mm.width() > mm.height());
  if (!turned) return m;
  // Turned counter-clockwise, the page's top lies along the paper's left edge; clockwise, along its right.
  if (paper->turn == 90) return {m.bottom(), m.left(), m.top(), m.right()};
  // QMarginsF takes left, top, right, bottom. Paper edges of left 3, top 4, right 5, bottom 12
  // give the page 12, 3, 4, 5 for a turn of 90, and 4, 5, 12, 3 for -90.
  if (paper->turn == -90) return {m.top(), m.right(), m.bottom(), m.left()};
  // With those same edges and no known turn, left and right both get 12 and top and bottom both
  // get 5.
  const double across = std::max(m.top(), m.bottom()), along = std::max(m.left(), m.right());
  return {across, along, across, along};
}

PrintSystemAnswer AskPrinters() { return host ? host->Ask() : PrintSystemAnswer::Answered; }

PrinterAnswersHeld::PrinterAnswersHeld() { ++holds; }
PrinterAnswersHeld::~PrinterAnswersHeld() { --holds; }
bool PrinterAnswersAreHeld() { return holds > 0; }

bool PrinterAsksForPassword(const QString& printer) { return host && host->AsksForPassword(printer); }

QString PrintSystemWhy(PrintSystemAnswer asked) {
  switch (asked) {
  case PrintSystemAnswer::NotAnswering: return QStringLiteral("印刷ｼｽﾃﾑ（CUPS）が応答しません");
  case PrintSystemAnswer::AsksForPassword: return QStringLiteral("印刷ｼｽﾃﾑ（CUPS）がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています");
  case PrintSystemAnswer::OutOfMemory: return QStringLiteral("メモリが不足しています");
  case PrintSystemAnswer::Unreachable: return QStringLiteral("印刷ｼｽﾃﾑ（CUPS）に接続できません");
  // No default label, so a compiler can warn when a new answer has no text here.
  case PrintSystemAnswer::Answered:
  case PrintSystemAnswer::Cancelled: break;
  }
  return {};
}

PrintResult OutOfMemoryPrint() {
  return {false, QStringLiteral("メモリが不足しているため出力できません"), MsgIcon::Exclamation, true};
}

PrintResult CannotPrint(PrintSystemAnswer asked, const QString& printer) {
  // Handled ahead of the general text, because this box has its own wording and icon and sets
  // outOfMemory.
  if (asked == PrintSystemAnswer::OutOfMemory) return OutOfMemoryPrint();
  const QString why = PrintSystemWhy(asked);
  // Answered and Cancelled end here: printed is false but failure is empty, so there is no box to
  // show.
  if (why.isEmpty()) return {};
  return {false, QStringLiteral("ﾌﾟﾘﾝﾀに出力できません。\n") + (printer.isEmpty() ? QString() : printer + u'\n') + why};
}

// The printer chosen in the program is kept in the program settings file, a PDF file's path
// whole; the system's default printer is never changed.
QString LoadPrinterName() {
  const QString& ini = Prog().IniFile;
  return ini.isEmpty() ? QString() : GetIniPath(ini, QStringLiteral("ETC"), QStringLiteral("PrinterName"), QString());
}

bool SavePrinterName(const QString& name) {
  const QString& ini = Prog().IniFile;
  // Without a settings file this counts as kept, so pdfNotKept accepts a PDF file then.
  return ini.isEmpty() || PutIni(ini, QStringLiteral("ETC"), QStringLiteral("PrinterName"), IniPathText(name));
}

PrinterState& CurrentPrinter() {
  static PrinterState state;
  return state;
}

QString CurrentPrinterName() {
  const QString& name = CurrentPrinter().DeviceName;
  // A printer no longer installed is passed over but stays in DeviceName, so it is used again once
  // it is back in the list.
  if (IsPdfPrinter(name) || (!name.isEmpty() && InstalledPrinters().contains(name))) return name;
  return host ? host->DefaultPrinter() : QString();
}

bool IsPdfPrinter(const QString& device) { return device.startsWith(u'/'); }

// Changes the choice in memory only; unlike ApplyPrinterChoice it does not write the settings
// file.
bool SelectPrinter(const QString& deviceName) {
  for (const QString& name : InstalledPrinters()) {
    if (name == deviceName) {
      CurrentPrinter().DeviceName = name;
      return true;
    }
  }
  return false;
}

namespace {

// Why the settings file cannot keep the PDF file as the program's printer (a name it would
// give back as another, a file it cannot write); empty once it keeps it.
QString pdfNotKept(const QString& file) {
  QString why;
  // The text is tested before anything is written, so a path that CP932 cannot hold, or would
  // alter, leaves the settings file untouched.
  if (const QString bad = Cp932Unmappable(file); !bad.isEmpty()) {
    why = Cp932Refusal(bad);
  } else if (const QString altered = Cp932Altered(file); !altered.isEmpty()) {
    why = Cp932AlterRefusal(altered);
  } else {
    const QString& ini = Prog().IniFile;
    // Taking the failure also clears it; without this call an older one could be shown as the
    // cause of this save.
    TakeIniWriteFailure(ini); // the save's own failure only
    if (!SavePrinterName(file)) {
      why = QStringLiteral("設定を保存できません。\n") + NativePath(ini);
      if (const QString cause = TakeIniWriteFailure(ini); !cause.isEmpty()) why += u'\n' + cause;
    }
  }
  return why.isEmpty() ? why : QStringLiteral("ﾌﾟﾘﾝﾀ\n") + file + QStringLiteral("\n\n") + why;
}

} // namespace

QString ApplyPrinterChoice(const QString& chosenName, int copies, int duplex, PaperOrient orient) {
  PrinterState& cur = CurrentPrinter();
  if (IsPdfPrinter(chosenName)) {
    // Returns before any field is set, so a refused PDF file leaves copies, duplex and orientation
    // as they were too.
    if (QString why = pdfNotKept(chosenName); !why.isEmpty()) return why;
    cur.DeviceName = chosenName;
  } else {
    const QString chosen = chosenName.toUpper();
    if (chosen != cur.DeviceName) {
      // No break after a match, which is what lets the last of several equal names win. With no
      // match DeviceName stays and is saved again below.
      for (const QString& name : InstalledPrinters())
        if (name.toUpper() == chosen) cur.DeviceName = name;
    }
    SavePrinterName(cur.DeviceName);
  }
  // A count of 0 or less keeps the earlier number of copies.
  if (copies > 0) cur.Copies = copies;
  cur.Duplex = duplex;
  cur.Orientation = orient;
  return {};
}
