/*
 * Asks before a print replaces a PDF printer's existing file; an agreement given before drawing
 * reaches the print through one shared variable.
 */
#include "output/PdfReplace.h"

#include "output/Printers.h"
#include "route/common/Dialogs.h"

#include <QFileInfo>
#include <utility>

namespace {

QString agreed; // the file the user agreed to replace before its sheet was drawn

bool asksToReplace(const QString& printer) {
  const QFileInfo file(printer);
  return IsPdfPrinter(printer) && file.isFile() && file.isWritable();
}

bool askReplace(const QString& printer) { return AskReplace({printer}, QStringLiteral("印刷")); }

} // namespace

bool MayReplacePdf(const QString& printer) {
  // Taking the agreement empties it even when the names differ, so a second print asks again.
  const bool agreedBefore = std::exchange(agreed, QString()) == printer;
  return agreedBefore || !asksToReplace(printer) || askReplace(printer);
}

PdfReplaceAsked::PdfReplaceAsked(const QString& printer) {
  if (!asksToReplace(printer)) return;
  refused_ = !askReplace(printer);
  if (!refused_) agreed = printer;
}

// Drops an agreement no print used up, lest a later sheet replace the file unasked.
PdfReplaceAsked::~PdfReplaceAsked() { agreed.clear(); }
