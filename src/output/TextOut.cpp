/*
 * Writes text output as code-page-932 lines, gathered in memory and sent to the file in chunks.
 * The first error sticks: later lines and flushes do nothing, and TxtOutWrite looks at it at the
 * end to decide between committing and asking for a retry.
 */
#include "output/TextOut.h"

#include "output/PrintRun.h"
#include "route/RosData.h"
#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/SaveFile.h"

#include <cerrno>
#include <memory>

namespace {
constexpr qsizetype kChunk = 64 * 1024; // characters written at a time
}

void TextOut::line(const QString& text) {
  if (!error_.isEmpty()) return;
  // A tab stays only where it parts the fields: the fields hold none (TxtQuote).
  const QString kept = BlankControlChars(text, TxtDelim() == u"\t" ? QStringView(u"\t") : QStringView());
  appendCp932(pending_, kept, &unmappable_);
  pending_ += kCrLf;
  // Counts characters, not bytes, with 2 for the line end, so a chunk can hold more bytes than
  // kChunk.
  pendingChars_ += kept.size() + 2;
  if (pendingChars_ >= kChunk) flush();
}

void TextOut::asciiLine(std::string_view text) {
  if (!error_.isEmpty()) return;
  pending_.append(text.data(), qsizetype(text.size())).append(kCrLf); // ASCII is its own code page 932
  pendingChars_ += qsizetype(text.size()) + 2;
  if (pendingChars_ >= kChunk) flush();
}

void TextOut::flush() {
  if (pending_.isEmpty() || !error_.isEmpty()) return;
  // Tested before writing, so a chunk with an unmappable character does not reach the file.
  if (!unmappable_.isEmpty()) {
    error_ = Cp932Refusal(Cp932Unmappable(unmappable_));
    textFault_ = true;
    return;
  }
  if (const QString why = WriteWhole(file_, pending_); !why.isEmpty()) error_ = WriteFailure(file_.fileName(), why);
  pending_.resize(0); // keeps its room for the next lines
  pendingChars_ = 0;
}

bool TxtOutWrite(const QString& path, const std::function<void(TextOut&)>& write, FigureMark since,
                 FilesTogether* together) {
  // Each pass makes a new file object and calls write from the start, so write must be able to run
  // more than once.
  for (;;) {
    auto file = FilesTogether::File(path, together);
    QString error;
    bool textFault = false;
    // Unbuffered: a write that falls short (a full disk) shows at once.
    errno = 0;
    if (file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      TextOut out(*file);
      write(out);
      if (const std::optional<QString> refused = FigureRefusal(since)) {
        // Set before the final flush, which then writes nothing; it also replaces an earlier
        // error.
        out.error_ = *refused;
        out.textFault_ = true;
      }
      out.flush();
      // Cleared again so that the reason reported for a failed commit is not one left over from
      // the writing.
      errno = 0;
      if (out.error_.isEmpty() && FilesTogether::Commit(std::move(file), together)) return true;
      error = out.error_;
      textFault = out.textFault_;
    }
    if (error.isEmpty()) error = WriteFailure(path, WriteProblem(path, errno, file ? file->like() : QString()));
    // The failed file is let go before another pass can open the same path.
    file.reset();
    if (!WriteFailedRetry(error, !textFault)) return false;
  }
}

void TxtOutDone(const QString& path) {
  MsgBox(QStringList{QStringLiteral("テキスト出力が正常に行われました"),
                     QStringLiteral("ファイル名は ") + path + QStringLiteral(" です")},
         MsgIcon::Information, MsgButtons::Ok, Prog().AppTitle);
  PrintOut().Explor_Folder = path;
}
