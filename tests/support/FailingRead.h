#pragma once
// Reading that fails partway, as on a failing disk: a file's first n bytes, then an error.
#include "route/common/Ini.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <memory>

class FailingRead final : public QIODevice {
public:
  FailingRead(const QString& path, qint64 n) : file_(path), n_(n) {}
  bool open(OpenMode mode) override { return file_.open(mode) && QIODevice::open(mode); }
  void close() override {
    file_.close();
    QIODevice::close();
  }
  qint64 size() const override { return file_.size(); }

protected:
  qint64 readData(char* data, qint64 max) override {
    if (file_.pos() >= n_) {
      setErrorString(QStringLiteral("Input/output error"));
      return -1;
    }
    return file_.read(data, std::min(max, n_ - file_.pos()));
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  QFile file_;
  qint64 n_;
};

// Every read of a profile file fails after its first n bytes while this lives.
class ProfileReadsFail {
public:
  explicit ProfileReadsFail(qint64 n) {
    SetProfileSource([n](const QString& path) { return std::make_unique<FailingRead>(path, n); });
  }
  ~ProfileReadsFail() { SetProfileSource({}); }
  ProfileReadsFail(const ProfileReadsFail&) = delete;
  ProfileReadsFail& operator=(const ProfileReadsFail&) = delete;
};
