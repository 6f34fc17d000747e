// Decodes arbitrary bytes as code page 932 and encodes the result again.
#include "route/common/Cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString text = fromCp932(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  QString bad;
  toCp932(text, &bad);
  splitLines(text);
  lenB(text);
  return 0;
}
