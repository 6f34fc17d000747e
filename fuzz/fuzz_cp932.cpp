// Decodes arbitrary bytes as code page 932 and encodes the result again. The decoding into a
// kept text gives the same text and says whether it holds a control character besides CR and
// LF exactly when it does.
#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QString text = fromCp932(bytes);
  QString kept;
  bool controls = false;
  fromCp932(bytes, kept, &controls);
  const bool held = std::any_of(text.begin(), text.end(), [](QChar c) { return IsControlChar(c) && c != u'\r' && c != u'\n'; });
  if (kept != text || controls != held) __builtin_trap();
  QString bad;
  toCp932(text, &bad);
  splitLines(text);
  lenB(text);
  return 0;
}
