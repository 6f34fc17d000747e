// Feeds arbitrary bytes to the sheet-style line reader and to every value conversion.
#include "output/StyleFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Integer i16 = 0;
  Long i32 = 0;
  float single = 0;
  double dbl = 0;
  QString text;
  StyleKeys keys;
  // One key for each target type (two integer widths, float, double and text), so that an input
  // naming the key can reach that type's conversion.
  keys.add(QStringLiteral("CALCNO"), i16).add(QStringLiteral("KOUPERPAGE1"), i32)
      .add(QStringLiteral("PAPERWIDTH"), single).add(QStringLiteral("SCALEX"), dbl)
      .add(QStringLiteral("STYLENAME"), text);
  // The whole-number and CSV conversions run on each value passed here, whether or not its key is
  // one of the five.
  ParseStyleText(bytes, [&](const QString& key, const QString& value) {
    keys.take(key, value);
    float whole = 0;
    StyleToWholeNumber(value, whole);
    StyleSplitCsv(value);
  });
  return 0;
}
