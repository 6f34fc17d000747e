#pragma once
// Stand-in for the paper and printer services until they land; removed on merge.
#include "route/RosData.h"

#include <QString>
#include <vector>

struct PaperListState {
  std::vector<Integer> PaperList{8, 9, 256};
  Long PaperMax = 2;
};
inline PaperListState& Papers() {
  static PaperListState s;
  return s;
}
inline QString GetPaperName(int code) {
  return code == 8 ? QStringLiteral("A3、297 x 420 mm ") : code == 9 ? QStringLiteral("A4、210 x 297 mm ")
       : code == 256 ? QStringLiteral("ユーザー定義のサイズ") : QString();
}
inline std::vector<Integer> PrinterPaperCodes() { return {8, 9, 11}; }
inline QString CurrentPrinterName() { return QString(); }
