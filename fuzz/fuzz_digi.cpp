// Digitizer record decoder; the first input byte picks the record format (1-24), the second
// where the rest is split into two reads.
#include "digitizer/device/DigiDecoder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

struct CheckingSink : DigiRecordSink {
  void DataIn(const QString& word, double x, double y) override {
    if (word == QLatin1String("datain") && !(std::isfinite(x) && std::isfinite(y))) __builtin_trap();
  }
  void Rearm() override {}
};

const DigiDevice* deviceOfFormat(int format) {
  for (const DigiDevice& d : DigiDevices())
    if (d.Format == format) return &d;
  return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  CheckingSink sink;
  DigiDecoder decoder(sink);
  decoder.setDevice(deviceOfFormat(data[0] % 24 + 1));
  const QByteArrayView rest(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
  const qsizetype split = std::min<qsizetype>(data[1], rest.size());
  decoder.feed(rest.first(split));
  decoder.feed(rest.sliced(split));
  if (decoder.pending().size() > rest.size()) __builtin_trap();
  return 0;
}
