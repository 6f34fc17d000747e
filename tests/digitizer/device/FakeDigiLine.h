#pragma once
// A serial line for tests: records what is opened and written, holds received bytes and the
// data-set-ready line.
#include "digitizer/device/DigiLine.h"

#include <QByteArrayList>

struct FakeDigiLine : DigiLine {
  bool opened = false;
  bool openResult = true;
  bool dsr = true;
  bool gone = false; // the device went away
  QString device, settings;
  DigiFlow flow = DigiFlow::None;
  int opens = 0;
  QByteArrayList written;
  QByteArray input;

  bool isOpen() const override { return opened; }
  bool open(const QString& dev, const QString& set, DigiFlow f) override {
    ++opens;
    device = dev, settings = set, flow = f;
    opened = openResult;
    return opened;
  }
  void close() override { opened = false; }
  bool lost() const override { return opened && gone; }
  bool dataSetReady() const override { return dsr; }
  void write(const QByteArray& bytes) override { written << bytes; }
  QByteArray readAll() override { return std::exchange(input, {}); }
  qint64 bytesAvailable() const override { return input.size(); }
  void clearInput() override { input.clear(); }
};
