/*
 * Pins the digitizer model list and the standard serial settings looked up from it. The display
 * text of a model, padding included, is itself the key given to SysStdSettings, so the texts here
 * serve both as list entries and as lookup keys.
 */
#include "devices/DigiPortLists.h"

#include <gtest/gtest.h>

TEST(DigiPortLists, ModelListAndStandardSettings) {
  const QStringList& models = SysModelNames();
  // Stops the test on a wrong size, since the checks below index up to 31.
  ASSERT_EQ(models.size(), 32);
  EXPECT_EQ(models[0], "なし");
  EXPECT_EQ(models[1], "武藤工業     TXE-1600 標準設定");
  EXPECT_EQ(models[24], "ＴＣＣ       SD-90H");
  EXPECT_EQ(models[23], "凸版印刷     NCD-900α");
  EXPECT_EQ(models[31], "ｱｲｻﾝﾃｸﾉﾛｼﾞｰ  AI-MIX･MIXPRO-600･AS-600");
  EXPECT_EQ(models[13], "グラフテック KD･KW 0.1mm ﾎﾟｲﾝﾄﾓｰﾄﾞ");
  EXPECT_EQ(models[20], "ｶﾙｺﾝﾌﾟ       9100ﾌｫｰﾏｯﾄ1 ﾎﾟｲﾝﾄﾓｰﾄﾞ");
  EXPECT_EQ(SysCommList(0), models);

  const std::optional<DigiStdSet> sd90 = SysStdSettings("ＴＣＣ       SD-90H");
  ASSERT_TRUE(sd90);
  EXPECT_EQ(QStringList({sd90->Bps, sd90->Bit, sd90->Parity, sd90->StopBit}), QStringList({"9600", "7", "偶数", "2"}));
  const std::optional<DigiStdSet> ncd = SysStdSettings("凸版印刷     NCD-900α");
  ASSERT_TRUE(ncd);
  EXPECT_EQ(QStringList({ncd->Bps, ncd->Bit, ncd->Parity, ncd->StopBit}), QStringList({"4800", "8", "なし", "1"}));

  QList<int> without;
  for (int i = 0; i < models.size(); ++i)
    if (!SysStdSettings(models[i])) without << i;
  // Twelve of the 32 models yield no settings, among them entry 0, "なし"; inserting or reordering
  // models shifts these indexes.
  EXPECT_EQ(without, QList<int>({0, 3, 6, 7, 15, 16, 19, 20, 25, 26, 27, 31}));
  // Every standard entry is an entry of its list.
  for (const QString& m : models)
    if (const auto s = SysStdSettings(m)) {
      // Lists 2 to 5 pair with speed, data bits, parity and stop bits, compared as text.
      EXPECT_TRUE(SysCommList(2).contains(s->Bps));
      EXPECT_TRUE(SysCommList(3).contains(s->Bit));
      EXPECT_TRUE(SysCommList(4).contains(s->Parity));
      EXPECT_TRUE(SysCommList(5).contains(s->StopBit));
    }
}
