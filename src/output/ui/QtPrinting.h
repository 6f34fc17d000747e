#pragma once
// The program's printers through Qt: the installed print queues, and PDF files: the file the
// program's printer names, or Qt's print-to-file when no printer is installed.
#include "output/Printers.h"
#include "output/ui/PrinterAnswers.h"

class QPrinter;
class QProgressDialog;
class QWidget;

// Prints pages first..last (from 1) of the document on a printer set up for its output,
// with the document's paper and orientation and the page origin at the paper's corner. Not
// printed when the progress box was cancelled or the output failed; a PDF file that cannot
// be written whole says why and leaves the file that stood there as it was.
PrintResult PrintPages(QPrinter& printer, const PageDoc& doc, int first, int last, QProgressDialog* progress = nullptr);

// The printers as the print system last said: asked afresh once for each turn of the event loop
// outside a command, and asked on a thread of their own (PrintSystemAsk.h).
class QtPrinterHost : public PrinterHost {
public:
  PrintSystemAnswer Ask() override;
  void AskLater(QObject* context, const std::function<void()>& answered) override;
  QStringList PrinterNames() const override;
  QString DefaultPrinter() const override;
  QList<QPageSize> PageSizes(const QString& printer) const override;
  QPageSize DefaultPageSize(const QString& printer) const override;
  QString MakeAndModel(const QString& printer) const override;
  bool AsksForPassword(const QString& printer) const override;
  std::optional<DriverPaper> PaperOfDriver(const QString& printer, const QSizeF& mm) const override;
  // Prints on the named printer, or into the file a PDF printer names; when it is not
  // installed (no printer at all), Qt's print dialog lets the user choose a printer or a PDF file.
  PrintResult Print(const PageDoc& doc, int first, int last, const QString& printer) override;
  QString Location(const QString& printer) const; // where the printer stands, as the system says

private:
  const PrinterAnswers& answers() const;
  void markFresh();
  PrinterAnswers answers_;
  bool fresh_ = false;
};

// Installs Qt's printers and the preview window for the program; called once at start.
void InstallOutputUi();

// The print dialog offers the PDF file chosen last while the program runs: a printer
// accepted with PDF output and a file name is remembered; a printer about to be shown in
// the dialog gets that name.
void RememberPdfName(const QPrinter& printer);
void OfferPdfName(QPrinter& printer);

// The printer dialog, preset with the program's current printer. On OK the printer chosen
// becomes the current printer, with the copies, duplex and orientation chosen; PDF output
// chosen makes its file the current printer, or is refused in a box. flags 64 (the print
// set-up form) leaves the page range out. True when a choice was taken; false, with nothing
// changed, when a wait for the print system before the dialog was cancelled or not answered
// (told in a box: one wait, one box), or the dialog cancelled.
bool ShowPrinterDlg(QWidget* owner, int flags = 0);
