// PC-version data set. The input is the route number (one byte) followed by the five files,
// each as a 16-bit little-endian length and its bytes; a file whose length runs past the
// input is missing. The route list is listed as the chooser does, then the route imported.
#include "route/PcData.h"

#include <QtEndian>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int route = data[0] % 12;
  std::size_t pos = 1;
  PcDataFiles files;
  for (std::optional<QByteArray>* file : {&files.rosPara, &files.item, &files.rosStr, &files.sc, &files.si}) {
    if (pos + 2 > size) break;
    const std::size_t length = qFromLittleEndian<quint16>(data + pos);
    pos += 2;
    if (pos + length > size) break;
    *file = QByteArray(reinterpret_cast<const char*>(data + pos), qsizetype(length));
    pos += length;
  }
  if (files.rosPara) PcRouteNames(*files.rosPara);
  RosData ros;
  InitRosData(ros);
  PcLoadResult result = ParsePcData(files, route, ros);
  if (result.error == PcOk && (ros.SOKCNT + 1 != Long(ros.SokData.size()) || ros.KouData.size() != 52))
    __builtin_trap();
  if (result.error != PcOk && result.problem.isEmpty()) __builtin_trap();
  return 0;
}
