/*
 * Passes pages from the drawing thread to one writing thread through a locked queue of pointers.
 * The writer gathers about a megabyte before it writes and adds the tail once the queue is empty;
 * keep() joins it before reading its results and committing the file.
 */
#include "output/PageStream.h"

#include <new>

namespace {
constexpr qsizetype kChunk = 1 << 20; // bytes gathered before a write
} // namespace

PageStream::PageStream(const QString& path) : path_(path), file_(path) {
  ok_ = file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  writer_ = std::thread([this] { run(); });
}

PageStream::~PageStream() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = closing_ = true;
  }
  stop();
}

void PageStream::add(const Page& page) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&page);
  }
  wake_.notify_one();
}

void PageStream::end(const PageDoc& doc) {
  ended_ = true;
  {
    std::lock_guard lock(mutex_);
    tail_ = PageDocTail(doc);
    closing_ = true;
  }
  wake_.notify_one();
}

// end() must have come first, or the writer goes on waiting for pages and the join does not
// return.
bool PageStream::keep() {
  stop();
  if (outOfMemory_) throw std::bad_alloc();
  return ok_ && ended_ && file_.commit();
}

void PageStream::stop() {
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
}

void PageStream::run() {
  try {
    write();
  } catch (const std::bad_alloc&) {
    ok_ = false; // the rest is not written; keep() tells the drawing thread
    outOfMemory_ = true;
  }
}

void PageStream::write() {
  QByteArray bytes = PageDocHead();
  const auto flush = [&] {
    ok_ = ok_ && file_.write(bytes) == bytes.size();
    bytes.resize(0);
  };
  for (;;) {
    const Page* page = nullptr;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
      // Tested before the queue, so that a dropped stream touches no further page.
      if (cancelled_) return;
      if (queue_.empty()) {
        bytes += tail_;
        break;
      }
      page = queue_.front();
      queue_.pop_front();
    }
    if (!ok_) continue; // a failed write: the rest is not written, but the queue is still emptied
    AppendPage(bytes, *page);
    if (bytes.size() >= kChunk) flush();
  }
  if (ok_) flush();
}
