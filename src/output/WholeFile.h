#pragma once
// A file that is written whole or not at all, for writers that do not check their writes
// (Qt's PDF writer): what they write goes, a piece at a time, to a temporary file in the
// target's folder, every write checked, and takes the target's place only once all of it was
// written. A file that falls short leaves nothing of itself, and what stood at the target
// stays as it was.
#include "route/common/SaveFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

class WholeFile : public QIODevice {
public:
  // A file given up before Commit leaves nothing of itself.
  explicit WholeFile(const QString& path);
  // Opens the temporary file for writing: empty, or the box's text when it cannot be made.
  QString Start();
  // Puts the file written in the target's place: empty, or the box's text ("ファイルに書き込め
  // ません。", the file and why) when a write fell short or the file could not take its place.
  QString Commit();
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

private:
  void flush();
  SaveFile file_;
  QByteArray pending_; // written, not yet handed to the file
  QString why_;        // why a write fell short
};
