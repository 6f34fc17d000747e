#include "output/WholeFile.h"

#include "route/common/Files.h"

#include <cerrno>

namespace {
constexpr qsizetype kPiece = 64 * 1024; // bytes handed to the file at a time
}

WholeFile::WholeFile(const QString& path) : file_(path) {}

QString WholeFile::Start() {
  // Unbuffered: a write that falls short (a full disk) shows at once.
  errno = 0;
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return WriteFailure(file_.fileName(), WriteProblem(file_.fileName(), errno));
  open(QIODevice::WriteOnly);
  return {};
}

qint64 WholeFile::writeData(const char* data, qint64 len) {
  if (!why_.isEmpty()) return -1;
  pending_.append(data, len);
  if (pending_.size() >= kPiece) flush();
  return why_.isEmpty() ? len : -1;
}

void WholeFile::flush() {
  if (pending_.isEmpty() || !why_.isEmpty()) return;
  if (const QString why = WriteWhole(file_, pending_); !why.isEmpty()) why_ = WriteFailure(file_.fileName(), why);
  pending_.resize(0); // keeps its room for what comes next
}

QString WholeFile::Commit() {
  flush();
  close();
  if (!why_.isEmpty()) {
    file_.cancelWriting();
    file_.commit(); // removes the temporary file now
    return why_;
  }
  errno = 0;
  if (!file_.commit()) why_ = WriteFailure(file_.fileName(), WriteProblem(file_.fileName(), errno));
  return why_;
}
