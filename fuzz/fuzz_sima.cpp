// SIMA station file reader.
#include "route/StationFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  StationList list = ParseSima(bytes);
  // The vector must hold one element more than SOKCNT, so an input without stations still leaves a
  // size of 1.
  if (list.SOKCNT + 1 != Long(list.SokData.size())) __builtin_trap();
  return 0;
}
