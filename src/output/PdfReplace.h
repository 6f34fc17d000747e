#pragma once
// A PDF printer's file is replaced only when the user says so, as the print dialog's PDF output
// asks: a print into the file a PDF printer names, where a file that may be written stands
// already, first asks whether to replace it (caption "印刷"; いいえ prints nothing). A folder or a
// file that may not be written is not asked about: the print says why it cannot write there.
#include <QString>

// True when a print on the printer may write: no PDF printer, no file to replace, or はい.
bool MayReplacePdf(const QString& printer);

// Asked as a sheet is to be printed, before it is drawn: while this lives, the first print into
// the file asks nothing more; a later one (a table offered after the sheet) asks again.
class PdfReplaceAsked {
public:
  explicit PdfReplaceAsked(const QString& printer);
  ~PdfReplaceAsked();
  PdfReplaceAsked(const PdfReplaceAsked&) = delete;
  PdfReplaceAsked& operator=(const PdfReplaceAsked&) = delete;
  bool refused() const { return refused_; } // いいえ: the sheet is not to be printed

private:
  bool refused_ = false;
};
