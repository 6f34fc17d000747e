/*
 * Feeds bytes piece by piece into one XXH3 state and gives the digest as 16 bytes. Both file
 * functions read through a 256 KiB buffer into such a hash and give an empty array when a read
 * fails, so a partial hash never gets out.
 */
#include "route/common/ContentHash.h"

#include "route/common/Files.h"

#include <QFile>
#include <cerrno>
#include <new>
#include <unistd.h>
#include <xxhash.h>

ContentHash::ContentHash() : state_(XXH3_createState()) {
  if (!state_) throw std::bad_alloc();
  XXH3_128bits_reset(state_.get());
}

void ContentHash::Free::operator()(XXH3_state_s* state) const { XXH3_freeState(state); }

void ContentHash::addData(QByteArrayView bytes) {
  XXH3_128bits_update(state_.get(), bytes.data(), std::size_t(bytes.size()));
}

QByteArray ContentHash::result() const {
  XXH128_canonical_t canonical;
  // The canonical form fixes the byte order, so the result does not depend on the processor.
  XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state_.get()));
  return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}

QByteArray FileHash(const QString& path) {
  QFile file(NativePath(path));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
  ContentHash hash;
  QByteArray piece(1 << 18, Qt::Uninitialized);
  for (qint64 n; (n = file.read(piece.data(), piece.size())) > 0;) hash.addData(QByteArrayView(piece.constData(), n));
  // The loop ends alike at the end of the file and on a failed read; only error() tells them
  // apart.
  return file.error() == QFileDevice::NoError ? hash.result() : QByteArray();
}

QByteArray DescriptorHash(int fd) {
  ContentHash hash;
  QByteArray piece(1 << 18, Qt::Uninitialized);
  for (off_t at = 0;;) {
    // pread takes its own offset, so the descriptor's file position stays where the caller had it.
    const ssize_t n = ::pread(fd, piece.data(), std::size_t(piece.size()), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) return hash.result();
    hash.addData(QByteArrayView(piece.constData(), n));
    at += n;
  }
}
