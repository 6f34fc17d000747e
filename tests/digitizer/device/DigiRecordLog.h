#pragma once
// A record sink that writes what it receives as text: "datain x y", the other words ("-" for
// an empty word) and "R" for a re-arm.
#include "digitizer/device/DigiDecoder.h"

#include <QStringList>
#include <functional>

struct DigiRecordLog : DigiRecordSink {
  QStringList log;
  std::function<void()> onDataIn; // runs inside each hand-over

  void DataIn(const QString& word, double x, double y) override {
    if (word == "datain") log << QStringLiteral("datain %1 %2").arg(x, 0, 'g', 10).arg(y, 0, 'g', 10);
    else log << (word.isEmpty() ? QStringLiteral("-") : word);
    if (onDataIn) onDataIn();
  }
  void Rearm() override { log << QStringLiteral("R"); }
};

inline const DigiDevice* digiDevice(int no) { return &DigiDevices()[std::size_t(no - 1)]; }
