// Stroke file reader: whatever the file holds, the route keeps its stations and items and
// every count stays within the strokes and points held. Every field the plain path reads whole
// has the number and text form of the general reading.
#include "digitizer/CoordText.h"
#include "digitizer/PlainDecimal.h"
#include "digitizer/Strokes.h"
#include "digitizer/monitor/StrokeFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Builds three stations by three items in which station i has strokes only in item i, side 1: two
// strokes of two points each. Indexes start at 1 and element 0 is a filler, hence a size of 4 for
// a count of 3.
RosData smallRoute() {
  RosData ros;
  InitRosData(ros);
  ros.KOUCNT = 3;
  ros.KouData.resize(4);
  ros.SOKCNT = 3;
  ros.SokData.resize(4);
  for (std::size_t i = 1; i <= 3; ++i) {
    ros.SokData[i].MENCHO.resize(4);
    MenchoSide& s = ros.SokData[i].MENCHO[i].SIDE[1];
    s.STROKECNT = 2;
    s.STROKE.resize(3);
    for (std::size_t j = 1; j <= 2; ++j) {
      s.STROKE[j].PNTCNT = 2;
      s.STROKE[j].PNT.resize(3);
    }
  }
  return ros;
}

void check(const RosData& ros) {
  if (ros.SOKCNT != 3 || ros.SokData.size() != 4 || ros.KOUCNT != 3) __builtin_trap();
  for (Long i = 1; i <= 3; ++i) {
    if (ros.SokData[std::size_t(i)].MENCHO.size() != 4) __builtin_trap();
    for (Long k = 1; k <= 3; ++k)
      for (Long v = 1; v <= 2; ++v) {
        const MenchoSide& s = *FindSide(ros, i, k, v);
        // The count is checked against the strokes held before the loop below uses it to index
        // STROKE.
        if (s.STROKECNT < 0 || HeldStrokes(s) != s.STROKECNT) __builtin_trap();
        for (Long j = 1; j <= s.STROKECNT; ++j) {
          const StrokeRec& st = s.STROKE[std::size_t(j)];
          if (st.PNTCNT < 0 || HeldPoints(st) != st.PNTCNT) __builtin_trap();
        }
      }
  }
}

void checkPlain(std::string_view text) {
  const PlainDecimal d = ReadPlainDecimal(text);
  // Text that is read only in part, or not at all, belongs to the general reading, so there is
  // nothing to compare.
  if (d.read == 0 || d.read != text.size()) return;
  const double v = CoordStored(StrokeVal(QString::fromLatin1(text.data(), qsizetype(text.size()))));
  // The buffer is one character longer than the text read; put returns the end of what it wrote,
  // and the resize below cuts the filler off.
  std::string form, plain(d.read + 1, ' ');
  AppendCoordText(form, v);
  plain.resize(std::size_t(d.put(plain.data()) - plain.data()));
  // Comparing the bytes tells 0 from -0, which == would take as equal. The written form of "1.50"
  // is "1.5", so same must be false for the first and true for the second.
  if (std::memcmp(&v, &d.value, sizeof v) != 0 || form != plain || d.same(text) != (form == text)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < size;) {
    // Without a further separator the search gives npos, which min turns into the end of the
    // input, so the last field is checked too.
    const std::size_t end = std::min(text.find_first_of(",\r\n", at), size);
    if (end - at <= 64) checkPlain(text.substr(at, end - at));
    at = end + 1;
  }
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  RosData ros = smallRoute();
  // The parity of the length picks the last argument, so both values are reached: 10 bytes give 1,
  // 11 bytes give 2.
  ReadStrokes(ros, bytes, Integer(1 + size % 2));
  check(ros);
  return 0;
}
