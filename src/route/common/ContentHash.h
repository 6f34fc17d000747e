#pragma once
// The hash that tells whether a file is still the one the program read or wrote: the 128 bits
// of XXH3, a hash made for speed, as the check guards against another program's save, never
// against a forger, and so costs a small part of the file's read or write.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

struct XXH3_state_s;

// The hash of bytes handed in pieces, as a reader reads them or a writer writes them.
class ContentHash {
public:
  ContentHash(); // throws std::bad_alloc when memory is short
  void addData(QByteArrayView bytes);
  QByteArray result() const;

private:
  struct Free {
    void operator()(XXH3_state_s* state) const;
  };
  std::unique_ptr<XXH3_state_s, Free> state_;
};

// The hash of a file's bytes; empty when it cannot be read.
QByteArray FileHash(const QString& path);
// The hash of the bytes of the file open at fd, from its start; empty when it cannot be read.
QByteArray DescriptorHash(int fd);
