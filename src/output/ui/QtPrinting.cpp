#include "output/ui/QtPrinting.h"

#include "output/CupsLink.h"
#include "output/PageRender.h"
#include "output/PrevHost.h"
#include "output/PrintQueue.h"
#include "output/WholeFile.h"
#include "output/ui/PaperChoice.h"
#include "output/ui/PrintSystemAsk.h"
#include "output/ui/PrinterAnswers.h"
#include "output/ui/QueueOptions.h"
#include "output/ui/frmprev.h"
#include "route/common/AddressRoom.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/MemorySpare.h"
#include "route/common/PrivateFolder.h"
#include "route/common/ui/NormalPointer.h"
#include "route/common/ui/WinPlace.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QAccessible>
#include <QApplication>
#include <QPrinter>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <memory>
#include <new>

namespace {

constexpr int kPrintSetup = 64;
constexpr int kPdfDpi = 1200; // as Qt's printer at high resolution prints to PDF

QPageLayout::Orientation qtOrient(PaperOrient o) {
  return o == PaperOrient::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPrinter::DuplexMode qtDuplex(int duplex) {
  switch (duplex) {
  case DuplexSimplex: return QPrinter::DuplexNone;
  case DuplexLongEdge: return QPrinter::DuplexLongSide;
  case DuplexShortEdge: return QPrinter::DuplexShortSide;
  default: return QPrinter::DuplexAuto;
  }
}

int duplexCode(QPrinter::DuplexMode mode) {
  switch (mode) {
  case QPrinter::DuplexNone: return DuplexSimplex;
  case QPrinter::DuplexLongSide: return DuplexLongEdge;
  case QPrinter::DuplexShortSide: return DuplexShortEdge;
  default: return DuplexUnknown;
  }
}

// A printer preset with the program's printer state, made on a thread that may wait for the
// print system (Qt asks it for the default printer and the named printer's driver); none when
// the print system did not answer, the user cancelled the wait or memory ran short; made all the
// same, as Qt could set it up, when the print system asked for a user name and password or, named
// where no print system runs, cannot be reached (asked tells). A PDF printer presets PDF
// output into its file.
std::unique_ptr<QPrinter> presetPrinter(const QString& name, PrintSystemAnswer& asked) {
  try {
    const PrinterState cur = CurrentPrinter();
    const auto made = std::make_shared<std::unique_ptr<QPrinter>>();
    asked = AskPrintSystem([made, name, cur] {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      // Qt begins with the default printer: a password it asked for that one says nothing of another.
      bool told = !PasswordWasAsked();
      if (IsPdfPrinter(name)) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(name);
        told = true;
      } else if (!name.isEmpty() && printer->printerName() != name) {
        printer->setPrinterName(name);
        told = !PasswordWasAsked();
      }
      printer->setCopyCount(cur.Copies);
      if (cur.Duplex != DuplexUnknown) printer->setDuplex(qtDuplex(cur.Duplex));
      printer->setPageOrientation(qtOrient(cur.Orientation));
      // Qt takes a print system it cannot reach for one without printers; a machine without a
      // print system of its own keeps the PDF output Qt offers.
      const bool gone = !IsPdfPrinter(name) && printer->printerName().isEmpty() && CupsServerGone();
      *made = std::move(printer);
      if (gone) return PrintSystemAnswer::Unreachable;
      return told ? PrintSystemAnswer::Answered : PrintSystemAnswer::AsksForPassword;
    });
    if (asked == PrintSystemAnswer::Answered || asked == PrintSystemAnswer::AsksForPassword ||
        asked == PrintSystemAnswer::Unreachable)
      return std::move(*made);
    return nullptr;
  } catch (const std::bad_alloc&) {
    asked = PrintSystemAnswer::OutOfMemory;
    return nullptr;
  }
}

// The Qt printer host the program installs.
QtPrinterHost& qtHost() {
  static QtPrinterHost host;
  return host;
}

// Draws pages first..last on a device set up for the document, the painter's origin at the
// paper's corner; false when the progress box was cancelled.
bool paintPages(QPainter& painter, QPagedPaintDevice& device, const PageDoc& doc, int first, int last,
                QProgressDialog* progress, const QString& name, const QString& port) {
  if (progress) progress->setRange(first, last + 1);
  for (int page = first; page <= last; ++page) {
    if (progress) {
      progress->setLabelText(QStringLiteral("出力先 %1(%2)\n%3 ﾍﾟｰｼﾞ目を印刷中").arg(name, port).arg(page));
      progress->setValue(page);
      if (!progress->isModal()) QCoreApplication::processEvents(); // as a modal one's setValue does
      if (progress->wasCanceled()) return false;
    }
    if (page > first) device.newPage();
    painter.save();
    ScaleToTwips(painter, device.logicalDpiX(), device.logicalDpiY());
    RenderPage(painter, doc, page);
    painter.restore();
  }
  if (progress) progress->setValue(last + 1);
  return true;
}

enum class Drawn { Whole, Cancelled, OutOfMemory, NotBegun };

// Room kept aside while the pages are drawn, for Qt to end the PDF: it then embeds the glyphs
// of the fonts, and for the IPA fonts (up to 8 MB a file) that took up to 31 MB of address
// space at once, measured with 3,000 kanji in each of the four faces.
constexpr std::size_t kPdfEndRoom = std::size_t(40) << 20;

// Room the print dialog takes while it is open, besides the PDF's: up to 28 MB of address space
// was measured (its file-name field watches folders from a thread of its own), kept with a margin.
constexpr std::size_t kDialogRoom = std::size_t(40) << 20;

// Draws pages first..last of the document into a PDF written to out. Memory that runs out
// while Qt's PDF writer works leaves the writer and its painter as the throw left them (parts
// of Qt are built without exceptions, and ending the PDF needs memory again): they are never
// touched again, a small loss on a rare path, and the caller gives up what was written.
Drawn drawPdf(QIODevice& out, const PageDoc& doc, int first, int last, QProgressDialog* progress,
              const QString& name, const QString& port) {
  AddressRoom room(kPdfEndRoom);
  if (!room.held()) return Drawn::OutOfMemory;
  std::unique_ptr<QPdfWriter> pdf;
  std::unique_ptr<QPainter> painter;
  try {
    pdf = std::make_unique<QPdfWriter>(&out);
    pdf->setResolution(kPdfDpi);
    pdf->setPageLayout(QPageLayout(TwipsPageSize(doc.PageSize, doc.Orientation), qtOrient(doc.Orientation), QMarginsF()));
    painter = std::make_unique<QPainter>();
    if (!painter->begin(pdf.get())) return Drawn::NotBegun;
    const bool whole = paintPages(*painter, *pdf, doc, first, last, progress, name, port);
    room.release();
    painter->end();
    return whole ? Drawn::Whole : Drawn::Cancelled;
  } catch (const std::bad_alloc&) {
    room.release();
    (void)painter.release();
    (void)pdf.release();
    return Drawn::OutOfMemory;
  }
}

// The paper and orientation the sheet is laid out on: the print dialog shows them, and a job on
// a queue is sent with them.
void setSheetPaper(QPrinter& printer, const PageDoc& doc) {
  printer.setPageSize(TwipsPageSize(doc.PageSize, doc.Orientation));
  printer.setPageOrientation(qtOrient(doc.Orientation));
}

bool onSheetPaper(const QPrinter& printer, const PageDoc& doc) {
  const QPageLayout chosen = printer.pageLayout();
  return chosen.orientation() == qtOrient(doc.Orientation) &&
         chosen.pageSize().isEquivalentTo(TwipsPageSize(doc.PageSize, doc.Orientation));
}

// Why another paper chosen in the print dialog is not taken, and where the sheet's paper is set.
QString sheetPaperOnly(const PageDoc& doc) {
  QString paper = GetPaperName(doc.Papersize).trimmed();
  if (paper.isEmpty() || doc.Papersize == 256) {
    const QSizeF mm = TwipsPageSize(doc.PageSize, doc.Orientation).size(QPageSize::Millimeter);
    paper = QStringLiteral("%1 x %2 mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
  }
  const QString orient = doc.Orientation == PaperOrient::Landscape ? QStringLiteral("横") : QStringLiteral("縦");
  return QStringLiteral("この計算表は %1 %2 の用紙にﾚｲｱｳﾄされています。\n"
                        "用紙サイズと向きは、印刷画面の［計算表設定］で変更して下さい。")
      .arg(paper, orient);
}

// The pages drawn whole into the file at path, through a file of our own: Qt's PDF writer
// does not check its writes, so a file that cannot be written whole (a full disk) is told and
// leaves the file that stood there as it was. An empty failure and not printed: cancelled.
PrintResult writePdf(const QString& path, const PageDoc& doc, int first, int last, QProgressDialog* progress,
                     const QString& name, const QString& port) {
  WholeFile file(path);
  if (QString why = file.Start(); !why.isEmpty()) return {false, why};
  switch (drawPdf(file, doc, first, last, progress, name, port)) {
  case Drawn::Cancelled: return {};
  case Drawn::OutOfMemory: return OutOfMemoryPrint();
  case Drawn::NotBegun: return {false, WriteFailure(path, WriteProblem(path, 0))};
  case Drawn::Whole: break;
  }
  if (QString why = file.Commit(); !why.isEmpty()) return {false, why};
  return {true, {}};
}

// The print-progress window, with its ｷｬﾝｾﾙ, while the job is sent to the printer.
void showSending(QProgressDialog* progress, const QString& name, const QString& port) {
  if (!progress) return;
  progress->setRange(0, 0);
  progress->setLabelText(QStringLiteral("出力先 %1(%2)\nﾌﾟﾘﾝﾀに送信中").arg(name, port));
  progress->show();
}

// The window answers for about msec while the job is sent; false once ｷｬﾝｾﾙ was chosen. Memory
// that is short (the spare given up, MemorySpare.h) leaves it still for that while, as the send
// goes on: its events (a repaint) wait.
bool answerWhileSending(QProgressDialog* progress, int msec) {
  if (!MemorySpareHeld()) {
    QThread::msleep(unsigned(msec));
    return !progress || !progress->wasCanceled();
  }
  QEventLoop loop;
  QTimer::singleShot(msec, &loop, &QEventLoop::quit);
  if (progress) QObject::connect(progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
  loop.exec();
  return !progress || !progress->wasCanceled();
}

// The pages to a print queue: drawn whole into a PDF in a private folder of our own, then
// handed to the queue as one job on the sheet's paper, with the printer's options, while the
// progress window stays up. Nothing prints when the print was cancelled (also while the job was
// sent) or not drawn whole; a job the queue does not take is told, and so is one given up once its
// whole document was with the server, which may still print.
PrintResult printOnQueue(QPrinter& printer, const PageDoc& doc, int first, int last, QProgressDialog* progress) {
  const QString name = printer.printerName();
  PrivateFolder folder;
  if (!folder.isValid()) return {false, folder.failure()};
  const QString pdf = folder.filePath(QStringLiteral("print.pdf"));
  const QString port = qtHost().Location(name);
  const PrintResult drawn = writePdf(pdf, doc, first, last, progress, name, port);
  if (!drawn.printed) return drawn;
  setSheetPaper(printer, doc);
  const QueueJob job{QueueOf(name), Prog().AppTitle, QueueOptions(printer), name.section(u'/', 1)};
  showSending(progress, name, port);
  const SendEnd sent = SendPdfToQueue(pdf, job, [progress](int msec) { return answerWhileSending(progress, msec); });
  switch (sent.how) {
  case SendEnd::Taken: return {true, sent.told, MsgIcon::Information};
  case SendEnd::Cancelled: return {};
  case SendEnd::OutOfMemory: return OutOfMemoryPrint();
  case SendEnd::Failed: return {false, sent.told};
  case SendEnd::MayPrint: return {false, sent.told, MsgIcon::Exclamation};
  }
  return {};
}

// Qt keeps the accessibility of each window and part in a table whose growth ends the program
// where memory runs out. A window hidden before it goes needs no new entry as it goes; one that
// goes visible gets one (for the dialog that it still is).
struct HiddenFirst {
  void operator()(QProgressDialog* progress) const {
    progress->hide();
    delete progress;
  }
};

// The print-progress window, with its ｷｬﾝｾﾙ.
std::unique_ptr<QProgressDialog, HiddenFirst> progressWindow() {
  std::unique_ptr<QProgressDialog, HiddenFirst> progress(
      new QProgressDialog(QString(), QStringLiteral("ｷｬﾝｾﾙ"), 0, 1, DialogOwner()));
  progress->setWindowTitle(QStringLiteral("印刷中..."));
  // It shows again to send the job, maybe after the user went to another program while the pages
  // were drawn: where he is is taken at each showing.
  ModalWhereKeysInProgram(progress.get());
  progress->setMinimumDuration(0);
  // Their entries are made now, with memory at hand, not as the window shows while the job is sent.
  QAccessible::queryAccessibleInterface(progress.get());
  for (QWidget* part : progress->findChildren<QWidget*>()) QAccessible::queryAccessibleInterface(part);
  return progress;
}

// Pages first..last held to the document's; false when none is left.
bool holdToDoc(const PageDoc& doc, int& first, int& last) {
  first = std::max(first, 1);
  last = std::min(last, doc.PageCount());
  return first <= last;
}

} // namespace

PrintResult PrintPages(QPrinter& printer, const PageDoc& doc, int first, int last, QProgressDialog* progress) {
  if (!holdToDoc(doc, first, last)) return {};
  if (printer.outputFormat() == QPrinter::PdfFormat)
    return writePdf(printer.outputFileName(), doc, first, last, progress, QStringLiteral("PDF"), printer.outputFileName());
  return printOnQueue(printer, doc, first, last, progress);
}

PrintSystemAnswer QtPrinterHost::Ask() {
  try {
    const auto taken = std::make_shared<PrinterAnswers>();
    const PrintSystemAnswer asked = AskPrintSystem([taken] {
      *taken = TakePrinterAnswers();
      if (taken->asksPassword) return PrintSystemAnswer::AsksForPassword;
      // Qt takes a print system it cannot reach for one without printers.
      return taken->names.isEmpty() && CupsServerGone() ? PrintSystemAnswer::Unreachable : PrintSystemAnswer::Answered;
    });
    // A print system that cannot be reached has no printers to tell of.
    if (asked == PrintSystemAnswer::Answered || asked == PrintSystemAnswer::Unreachable) answers_ = std::move(*taken);
    markFresh();
    return asked;
  } catch (const std::bad_alloc&) {
    return PrintSystemAnswer::OutOfMemory;
  }
}

void QtPrinterHost::AskLater(QObject* context, const std::function<void()>& answered) {
  try {
    const auto taken = std::make_shared<PrinterAnswers>();
    AskPrintSystemLater(context, [taken] { *taken = TakePrinterAnswers(); }, [this, taken, answered] {
      if (!PrinterAnswersAreHeld() && !taken->asksPassword) {
        answers_ = std::move(*taken);
        markFresh();
      }
      answered();
    });
  } catch (const std::bad_alloc&) {
    // memory too short to ask now: the next print asks
  }
}

// Taken for what the user does now: the queries of one turn of the event loop ask once.
void QtPrinterHost::markFresh() {
  if (fresh_) return;
  fresh_ = true;
  QTimer::singleShot(0, qApp, [this] { fresh_ = false; });
}

const PrinterAnswers& QtPrinterHost::answers() const {
  if (!fresh_ && !PrinterAnswersAreHeld()) const_cast<QtPrinterHost*>(this)->Ask();
  return answers_;
}

QStringList QtPrinterHost::PrinterNames() const { return answers().names; }

QString QtPrinterHost::DefaultPrinter() const { return answers().defaultName; }

QList<QPageSize> QtPrinterHost::PageSizes(const QString& printer) const {
  return answers().of(printer).sizes;
}

QPageSize QtPrinterHost::DefaultPageSize(const QString& printer) const {
  return answers().of(printer).defaultSize;
}

QString QtPrinterHost::MakeAndModel(const QString& printer) const {
  return answers().of(printer).makeAndModel;
}

bool QtPrinterHost::AsksForPassword(const QString& printer) const {
  return answers().of(printer).asksPassword;
}

QString QtPrinterHost::Location(const QString& printer) const { return answers().of(printer).location; }

std::optional<DriverPaper> QtPrinterHost::PaperOfDriver(const QString& printer, const QSizeF& mm) const {
  return ::PaperOfDriver(answers().of(printer), mm);
}

PrintResult QtPrinterHost::Print(const PageDoc& doc, int first, int last, const QString& printer) {
  // A PDF printer writes its file whole, as the print dialog's PDF output does, asking the print
  // system nothing.
  if (IsPdfPrinter(printer)) {
    if (!holdToDoc(doc, first, last)) return {};
    const auto progress = progressWindow();
    return writePdf(printer, doc, first, last, progress.get(), QStringLiteral("PDF"), printer);
  }
  const bool installed = PrinterNames().contains(printer);
  PrintSystemAnswer asked;
  const std::unique_ptr<QPrinter> made = presetPrinter(installed ? printer : QString(), asked);
  // A print system named where none runs is told, not the PDF output Qt offers in its place.
  if (asked != PrintSystemAnswer::Answered) return CannotPrint(asked, printer);
  QPrinter& qp = *made;
  if (!installed) {
    OfferPdfName(qp);
    NormalPointer normal;
    for (;;) {
      // Memory that runs out inside Qt's dialog ends the program: it opens only with the room it
      // and the PDF need.
      if (!AddressRoom(kDialogRoom + kPdfEndRoom).held()) return OutOfMemoryPrint();
      setSheetPaper(qp, doc);
      QPrintDialog dialog(&qp, DialogOwner());
      dialog.setOptions(dialog.options() & ~QAbstractPrintDialog::PrintPageRange);
      const PaperChoice choice(dialog, TwipsPageSize(doc.PageSize, doc.Orientation));
      if (dialog.exec() != QDialog::Accepted) return {};
      // Unless the user chose another paper, the sheet prints on its own.
      if (!choice.made() || onSheetPaper(qp, doc)) break;
      MsgBox(sheetPaperOnly(doc), MsgIcon::Exclamation, MsgButtons::Ok, Prog().AppTitle);
    }
    RememberPdfName(qp);
  }
  const auto progress = progressWindow();
  return PrintPages(qp, doc, first, last, progress.get());
}

namespace {
QString& lastPdfName() {
  static QString name;
  return name;
}
} // namespace

void RememberPdfName(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    lastPdfName() = printer.outputFileName();
}

void OfferPdfName(QPrinter& printer) {
  if (!lastPdfName().isEmpty() && printer.outputFileName().isEmpty()) printer.setOutputFileName(lastPdfName());
}

void InstallOutputUi() {
  MakePrintSupport();
  AskNoPassword(); // Qt's questions to the print system ask nothing on a terminal or in a window either
  SetPrinterHost(&qtHost());
  SetPrevShowHandler([](double PCNT) {
    frmprev::LoadWork();
    frmprev window(DialogOwner());
    window.PCNT = PCNT;
    NormalPointer normal;
    window.exec();
  });
}

bool ShowPrinterDlg(QWidget* owner, int flags) {
  const auto cannotOpen = [](PrintSystemAnswer asked) {
    if (const QString why = PrintSystemWhy(asked); !why.isEmpty())
      MsgBox(QStringLiteral("ﾌﾟﾘﾝﾀの設定を開けません。\n") + why, MsgIcon::Critical, MsgButtons::Ok, Prog().AppTitle);
  };
  // The printers are asked up front and taken from that answer until the dialog ends; a wait
  // cancelled or not answered ends the command at once, asking nothing more.
  const PrintSystemAnswer asked = AskPrinters();
  cannotOpen(asked);
  if (asked != PrintSystemAnswer::Answered) return false;
  const PrinterAnswersHeld held;
  const QString current = CurrentPrinterName();
  PrintSystemAnswer preset;
  const std::unique_ptr<QPrinter> made = presetPrinter(current, preset);
  if (!made) {
    cannotOpen(preset);
    return false;
  }
  // The print system listed its printers: a printer it asks a password for is told, and the dialog
  // opens for another to be chosen.
  if (preset == PrintSystemAnswer::AsksForPassword)
    MsgBox(CannotPrint(preset, current).failure + QStringLiteral("\n\n別のﾌﾟﾘﾝﾀを選んで下さい。"), MsgIcon::Exclamation,
           MsgButtons::Ok, Prog().AppTitle);
  QPrinter& printer = *made;
  QPrintDialog dialog(&printer, owner);
  // Qt's dialog sets its printer to the default printer as it is made; it opens on the PDF output
  // of a PDF printer only when that is set again.
  if (IsPdfPrinter(current)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(current);
  }
  if (flags & kPrintSetup)
    dialog.setOptions(dialog.options() & ~(QAbstractPrintDialog::PrintPageRange |
                                           QAbstractPrintDialog::PrintCurrentPage |
                                           QAbstractPrintDialog::PrintSelection));
  if (dialog.exec() != QDialog::Accepted) return false;
  // PDF output chosen: that file becomes the program's printer.
  const QString chosen = printer.outputFormat() == QPrinter::PdfFormat
                             ? QFileInfo(printer.outputFileName()).absoluteFilePath()
                             : printer.printerName();
  const QString refused = ApplyPrinterChoice(
      chosen, printer.copyCount(), duplexCode(printer.duplex()),
      printer.pageLayout().orientation() == QPageLayout::Landscape ? PaperOrient::Landscape : PaperOrient::Portrait);
  if (refused.isEmpty()) return true;
  MsgBox(refused, MsgIcon::Exclamation, MsgButtons::Ok, Prog().AppTitle);
  return false;
}
