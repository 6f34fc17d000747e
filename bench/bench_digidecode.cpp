// Decoding 1 MB of each record format arriving in reads of 32 bytes: whole records, the same
// bytes without their record ends (CR, LF, ETX), and random bytes (a wrong device choice).
#include "digitizer/device/DigiDecoder.h"

#include <benchmark/benchmark.h>

namespace {

struct CountingSink : DigiRecordSink {
  long records = 0;
  void DataIn(const QString&, double, double) override { ++records; }
  void Rearm() override {}
};

// One point (and for some formats a key record) of each format, by format number.
QByteArray sample(int format) {
  switch (format) {
  case 1: return "+000001234.50\r+000000567.25\r";
  case 2: return "+000001234.50+000000567.25\rST\r";
  case 3: return "X1.5\rY0.25\r";
  case 4: return "0123456\r-012345\r";
  case 5: return "0123456\r0004500\rZ\r";
  case 6: return "12345\r12345#\rAK66";
  case 7: return "000100.00000200.002\r";
  case 8: return "112345,67890\r\n3\r\n";
  case 9: return "0012345,0067890,,2\r\n";
  case 10: return "0012345,0067890,,1\r\n";
  case 11: return "12.5,30.0,1\r\n";
  case 12: return "400,800,\x03";
  case 13: return "@C" + QByteArray::fromHex("4440404040414050") + "\r";
  case 14: return QByteArray::fromHex("1a03404060414040") + "\r\n";
  case 15: return "A,31234567890\r\n";
  case 16: return "X000123.45,000067.89\r\nB";
  case 17: return "\x02" "C0100002000\x03";
  case 18: return "012345,067890,3\r";
  case 19: return "X123.45, Y567.8\r\n\r\n";
  case 20: return "Y 123.45mm\r\nX 678.90mm\r\n";
  case 21: return "X 0001234.5670mm\r\nY 0000567.8900mm\r\n";
  case 22: return "200000012340000005678\r";
  case 23: return "X0000123.45,0000678.90\r\n";
  default: return "\x02" "61.5\x03\x02" "20\x03\r\n";
  }
}

enum Input { Records, Unterminated, Random };

QByteArray input(int format, Input kind) {
  constexpr qsizetype size = 1 << 20;
  if (kind == Random) {
    QByteArray bytes(size, '\0');
    quint32 seed = 1;
    for (char& c : bytes) c = char((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
  }
  QByteArray one = sample(format);
  if (kind == Unterminated) one.replace('\r', "").replace('\n', "").replace('\x03', "");
  return one.repeated(size / one.size());
}

void BM_DigiDecode(benchmark::State& state) {
  const int format = int(state.range(0));
  const DigiDevice* device = nullptr;
  for (const DigiDevice& d : DigiDevices())
    if (!device && d.Format == format) device = &d;
  const QByteArray bytes = input(format, Input(state.range(1)));
  for (auto _ : state) {
    CountingSink sink;
    DigiDecoder decoder(sink);
    decoder.setDevice(device);
    for (qsizetype i = 0; i < bytes.size(); i += 32)
      decoder.feed(QByteArrayView(bytes).sliced(i, std::min<qsizetype>(32, bytes.size() - i)));
    benchmark::DoNotOptimize(sink.records);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

// input: 0 records, 1 the same without record ends, 2 random bytes.
BENCHMARK(BM_DigiDecode)
    ->ArgNames({"format", "input"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 24, 1), {Records, Unterminated, Random}})
    ->Unit(benchmark::kMillisecond);
