// CSV station file reader; the first input byte chooses whether the first line is data.
#include "route/StationFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  StationList list = ParseCsv(bytes, data[0] & 1);
  if (list.SOKCNT + 1 != Long(list.SokData.size())) __builtin_trap();
  return 0;
}
