#pragma once
// Raw file contents, written and read back by the tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <gtest/gtest.h>

// The bytes of a literal, NULs included.
template <std::size_t N> QByteArray bytes(const char (&text)[N]) { return QByteArray(text, N - 1); }

inline void writeBytes(const QString& path, const QByteArray& contents) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(contents);
}

inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
