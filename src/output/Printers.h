#pragma once
// The installed printers and the program's current printer. The printers themselves are
// reached through a PrinterHost that the window layer installs; without one the program
// sees no printer. The system's default printer is never changed: the printer chosen in
// the program is kept in the program settings.
#include "output/PaperSize.h"
#include "route/common/Dialogs.h"

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;
struct PageDoc;

// How a print ended: printed, or not (no printer, cancelled, failed); a print that failed
// for a reason the user should hear (a PDF file that could not be written, a job the print
// queue did not take, memory that ran out) says it in failure, the text of its box.
struct PrintResult {
  bool printed = false;
  QString failure;
  MsgIcon icon = MsgIcon::Critical;
  bool outOfMemory = false; // the failure is memory that ran out
};

// How a question to the print system ended: answered, cancelled by the user, not answered
// within the time limit, met by the print system asking for a user name and password (none
// is ever given), not asked whole for memory that ran short, or not asked for a print system
// named that cannot be reached (none runs where it was named).
enum class PrintSystemAnswer { Answered, Cancelled, NotAnswering, AsksForPassword, OutOfMemory, Unreachable };

// A paper the way up a printer's driver defines it: width and height in millimetres, and the
// millimetres the printer cannot print on at each edge.
struct DriverPaper {
  QSizeF size;
  QMarginsF margins;
  // The quarter turn the driver gives a page drawn the other way up to lay it on the paper, as its
  // driver says it turns a landscape page: +90 counter-clockwise, -90 clockwise, 0 where it does
  // not say.
  int turn = 0;
};

class PrinterHost {
public:
  virtual ~PrinterHost() = default;
  // Asks the print system afresh about its printers; the queries below then answer from what it
  // said (no printer, of one that cannot be reached). The window answers while it waits.
  virtual PrintSystemAnswer Ask() { return PrintSystemAnswer::Answered; }
  // The same without waiting: answered is called once the answers were taken in, unless context
  // went first. Answers that come while a command holds the old ones are dropped.
  virtual void AskLater(QObject* /*context*/, const std::function<void()>& answered) { answered(); }
  virtual QStringList PrinterNames() const = 0; // installed printers, in the platform's order
  virtual QString DefaultPrinter() const = 0;   // empty when there is none
  virtual QList<QPageSize> PageSizes(const QString& printer) const = 0;
  // The paper the printer takes where none is named: the default its driver is set to; invalid
  // when unknown.
  virtual QPageSize DefaultPageSize(const QString& /*printer*/) const { return {}; }
  // The printer's make and model as its driver reports it; empty when unknown.
  virtual QString MakeAndModel(const QString& /*printer*/) const { return {}; }
  // Whether the print system asked for a user name and password to tell of the printer.
  virtual bool AsksForPassword(const QString& /*printer*/) const { return false; }
  // The printer's paper of `mm` millimetres, wide and high either way up, as its driver defines
  // it: its size the way up the driver defines it and the millimetres the printer cannot print on
  // at each of those edges. A size the driver does not define answers `mm` with the edges it keeps
  // for a size of the user's; none when nothing is known.
  virtual std::optional<DriverPaper> PaperOfDriver(const QString& /*printer*/, const QSizeF& /*mm*/) const {
    return std::nullopt;
  }
  // Prints pages first..last (from 1) of the document on the printer.
  virtual PrintResult Print(const PageDoc& doc, int first, int last, const QString& printer) = 0;
};

// The host in use (not owned); nullptr means no printer at all.
void SetPrinterHost(PrinterHost* host);
PrinterHost* Printers();
QStringList InstalledPrinters();

// The margins, in millimetres of a page of `twips` as it is drawn, that the printer cannot print
// on. Asked of the driver for its paper the way up it defines it: where it defines the paper the
// other way up, the page is turned onto the paper a quarter the way the driver turns it, and each
// side of the page keeps the edge that comes to lie there; where the driver does not say which
// way, each side keeps the broader of the two edges that may come to lie there. Nothing without
// a printer or for a PDF file.
QMarginsF UnprintableEdges(const QString& printer, const QSizeF& twips);

// Asks the print system afresh (answered at once without a host).
PrintSystemAnswer AskPrinters();

// While one lives, the printer queries answer what the print system said last and ask it
// nothing: a command asks once, up front, and nothing it draws waits for the print system.
class PrinterAnswersHeld {
public:
  PrinterAnswersHeld();
  ~PrinterAnswersHeld();
  PrinterAnswersHeld(const PrinterAnswersHeld&) = delete;
  PrinterAnswersHeld& operator=(const PrinterAnswersHeld&) = delete;
};
bool PrinterAnswersAreHeld();

// Whether the print system asked for a user name and password to tell of the printer.
bool PrinterAsksForPassword(const QString& printer);

// Why the print system cannot be used after the answer: it does not answer, it asks for a user
// name and password, or memory ran short; empty for an answer or a wait the user cancelled.
QString PrintSystemWhy(PrintSystemAnswer asked);

// A print stopped for memory that ran out: "メモリが不足しているため出力できません".
PrintResult OutOfMemoryPrint();

// A print that cannot go on after the answer: its box names the printer when known, or is the
// memory box; no failure when it can go on or the user cancelled the wait.
PrintResult CannotPrint(PrintSystemAnswer asked, const QString& printer);

// Duplex modes counted as Windows counts them.
enum DuplexMode : int { DuplexUnknown = 0, DuplexSimplex = 1, DuplexLongEdge = 2, DuplexShortEdge = 3 };

// The program's current printer. An empty or no longer installed DeviceName means the
// system's default printer. A DeviceName that is an absolute path names a PDF file: the
// program's printer is then that file, as a PDF printer of its own would be (IsPdfPrinter).
struct PrinterState {
  QString DeviceName;
  int Copies = 1;
  int Duplex = DuplexUnknown;
  PaperOrient Orientation = PaperOrient::Portrait;
  Integer Papersize = 9; // the paper last selected by GetPaperRatio
};
PrinterState& CurrentPrinter();

// The printer the program prints on: DeviceName when installed or a PDF file, else the
// default printer, else the empty text.
QString CurrentPrinterName();

// Whether the device name is that of a PDF file (its absolute path; no print queue's name
// begins with "/"). Each print on it writes the file whole; sheets are laid out on it as
// for no printer.
bool IsPdfPrinter(const QString& device);

// Makes the first installed printer whose device name equals deviceName exactly the
// current printer; false, and the current printer stays, when none does.
bool SelectPrinter(const QString& deviceName);

// Takes the choice of the printer dialog: the printer whose upper-cased name equals the
// upper-cased chosen name becomes the current printer (the last such one wins) and is kept
// in the program settings; copies, duplex and orientation are taken whatever the printer.
// A PDF file chosen (its absolute path) becomes the current printer only once the program
// settings keep it, so that the next start prints into it too: otherwise nothing changes and
// the text of the box that says why is returned. Empty when the choice was taken.
QString ApplyPrinterChoice(const QString& chosenName, int copies, int duplex, PaperOrient orient);

// The printer name kept in the program settings (section ETC, key PrinterName); false when
// the settings file could not keep it.
QString LoadPrinterName();
bool SavePrinterName(const QString& name);
