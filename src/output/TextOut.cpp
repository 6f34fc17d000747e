#include "output/TextOut.h"

#include "output/PrintRun.h"
#include "route/RosData.h"
#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"

#include <QSaveFile>

namespace {
constexpr qsizetype kChunk = 64 * 1024; // characters encoded and written at a time
}

void TextOut::line(const QString& text) {
  if (!ascii_.isEmpty()) flush();
  pending_ += text;
  pending_ += QLatin1StringView(kCrLf);
  if (pending_.size() >= kChunk) flush();
}

void TextOut::asciiLine(std::string_view text) {
  if (!pending_.isEmpty()) flush();
  ascii_.append(text.data(), qsizetype(text.size())).append(kCrLf);
  if (ascii_.size() >= kChunk) flush();
}

void TextOut::flush() {
  if (!error_.isEmpty()) return;
  if (!ascii_.isEmpty()) {
    error_ = WriteWhole(file_, ascii_);
    ascii_.resize(0); // keeps its capacity for the next chunk
  }
  if (pending_.isEmpty()) return;
  QString unmappable;
  const QByteArray bytes = toCp932(pending_, &unmappable);
  if (!unmappable.isEmpty()) {
    error_ = Cp932Refusal(Cp932Unmappable(unmappable));
    return;
  }
  error_ = WriteWhole(file_, bytes);
  pending_.clear();
}

bool TxtOutWrite(const QString& path, const std::function<void(TextOut&)>& write) {
  for (;;) {
    QSaveFile file(path);
    QString error;
    // Unbuffered: a write that falls short (a full disk) shows at once.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      TextOut out(file);
      write(out);
      out.flush();
      if (out.error_.isEmpty() && file.commit()) return true;
      error = out.error_;
    }
    if (error.isEmpty()) error = file.errorString();
    file.cancelWriting();
    if (MsgBox(error, MsgIcon::Critical, MsgButtons::RetryCancel, Prog().AppTitle) != MsgAnswer::Retry)
      return false;
  }
}

void TxtOutDone(const QString& path) {
  MsgBox(QStringList{QStringLiteral("テキスト出力が正常に行われました"),
                     QStringLiteral("ファイル名は ") + path + QStringLiteral(" です")},
         MsgIcon::Information, MsgButtons::Ok, Prog().AppTitle);
  PrintOut().Explor_Folder = path;
}
