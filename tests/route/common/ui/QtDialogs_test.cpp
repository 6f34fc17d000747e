#include "route/common/ui/QtDialogs.h"

#include <gtest/gtest.h>

TEST(QtFileFilter, TurnsDescriptionPatternPairsIntoQtFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"QX-MOK基本条件(*.Din)|*.DIN", "QX-MOK基本条件(*.Din) (*.DIN *.din)"},
      {"ﾃｷｽﾄ(*.Txt)|*.TXT|CSV(*.Csv)|*.CSV", "ﾃｷｽﾄ(*.Txt) (*.TXT *.txt);;CSV(*.Csv) (*.CSV *.csv)"},
      {"PC版データ (ROSPARA.INI)|ROSPARA.INI",
       "PC版データ (ROSPARA.INI) (ROSPARA.INI rospara.ini)"},
      {"All|*.a;*.B", "All (*.a *.A *.B *.b)"},
      {"", ""},
      {"lonely description", ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(QtFileFilter(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}
