#pragma once
// Writes a document's work file on a thread of its own while the sheet draws: each page is
// handed over when the next one begins, so that little is left to write when the run ends.
#include "output/PageDoc.h"

#include <QSaveFile>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class PageStream {
public:
  // Throws std::system_error when the writing thread cannot start.
  explicit PageStream(const QString& path);
  ~PageStream(); // a file that was not kept is given up
  PageStream(const PageStream&) = delete;
  PageStream& operator=(const PageStream&) = delete;

  const QString& path() const { return path_; }
  // A completed page. It must stay where it is, unchanged, until the stream is kept or dropped.
  void add(const Page& page);
  // No more pages: the document's tail follows them.
  void end(const PageDoc& doc);
  bool ended() const { return ended_; }
  // Waits for the writing and puts the file in place; false when any of it failed. Memory
  // that ran out in the writing thread is thrown here as std::bad_alloc.
  bool keep();

private:
  void run();
  void write();
  void stop();

  QString path_;
  QSaveFile file_;
  bool ended_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<const Page*> queue_; // guarded by mutex_
  QByteArray tail_;               // guarded by mutex_
  bool closing_ = false;          // guarded by mutex_: the tail is there, or the file is given up
  bool cancelled_ = false;        // guarded by mutex_
  bool ok_ = true;                // the writer's until it is joined
  bool outOfMemory_ = false;      // the writer's until it is joined
  std::thread writer_;
};
