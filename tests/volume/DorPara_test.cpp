/*
 * Checks Dor_ReadPara, which loads a style file into the global DorParams(). The tests write small
 * style files to temporary folders, set the fields that choose a key's suffix, read the file and
 * compare the results. Some fields keep their value from an earlier read, so every test starts
 * from a fresh DorPara.
 */
#include "volume/calc_sheet/DorPara.h"

#include "RouteFixture.h"
#include "route/common/Cp932.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A style line: the key padded to 20 columns, "=" and the value.
QString styleLine(const QString& key, const QString& value) {
  return key.leftJustified(20, u' ') + u'=' + value;
}

QString writeStyle(const QString& name, const QList<std::pair<QString, QString>>& keys) {
  const QString path = makeTempDir() + u'/' + name;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  for (const auto& [k, v] : keys) f.write(toCp932(styleLine(k, v)) + kCrLf);
  return path;
}

class DorParaTest : public ::testing::Test, public RouteFixture {
protected:
  void SetUp() override { DorParams() = DorPara{}; }
};

TEST_F(DorParaTest, SuffixOfTheLayoutFamily) {
  const QString path = writeStyle(QStringLiteral("s.qxp"), {
      {QStringLiteral("SOKMEILENGTH"), QStringLiteral("5")},
      {QStringLiteral("SOKMEILENGTH1"), QStringLiteral("11")},
      {QStringLiteral("sokmeilength2"), QStringLiteral("12")},
      {QStringLiteral("SOKMEILENGTH14"), QStringLiteral("14")},
      {QStringLiteral("KOUPERPAGE2"), QStringLiteral("3.5")}, // 16-bit: halves to even
      {QStringLiteral("DANBAR2"), QStringLiteral(" -- ")},
  });
  // CALCNO 5 and 0 take the key whose suffix is KEIHOU, 15 takes the plain key, and 25 the one
  // whose suffix is FormNo. The suffix 2 key is written in lower case and must still be found.
  struct Case {
    Integer calcNo, keihou, formNo;
    float sokMei;
  } cases[] = {{5, 2, 0, 12}, {0, 1, 0, 11}, {15, 2, 0, 5}, {25, 2, 14, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calcNo);
    DorParams().CALCNO = c.calcNo;
    DorParams().FormNo = c.formNo;
    ros.KEIHOU = c.keihou;
    EXPECT_EQ(Dor_ReadPara(ros, path), -1);
    EXPECT_EQ(DorParams().SOKMEILENGTH, c.sokMei);
  }
  // The loop ended with CALCNO 25, so the suffix 2 keys need 5 again; FormNo is still 14 and must
  // not matter here. 3.5 becomes 4, and the blanks around the dashes are kept.
  DorParams().CALCNO = 5;
  ros.KEIHOU = 2;
  Dor_ReadPara(ros, path);
  EXPECT_EQ(DorParams().KOUPERPAGE, 4);
  EXPECT_EQ(DorParams().DANBAR, QStringLiteral(" -- "));
}

TEST_F(DorParaTest, DefaultsAndValuesKeptFromAnEarlierFile) {
  const QString first = writeStyle(QStringLiteral("a.qxp"), {
      {QStringLiteral("SCALE"), QStringLiteral("0,0,200,100")},
      {QStringLiteral("SLDTOP"), QStringLiteral("0.3")},
      {QStringLiteral("SLDTOP1"), QStringLiteral("0.1")},
      {QStringLiteral("PLSPLS"), QStringLiteral("1")},
      {QStringLiteral("MIDL1"), QStringLiteral("4")},
      {QStringLiteral("MIDL1"), QStringLiteral("5")},
  });
  // Read over the first file, this one separates three rules for a missing key: fall back to
  // SLDTOP, reset to 0, or keep the old value.
  const QString second = writeStyle(QStringLiteral("b.qxp"), {{QStringLiteral("SLDTOP"), QStringLiteral("0.4")}});
  DorParams().CALCNO = 11;
  ASSERT_EQ(Dor_ReadPara(ros, first), -1);
  EXPECT_FLOAT_EQ(DorParams().SLDTOP1, 0.1f);
  EXPECT_EQ(DorParams().PLSPLS, 1);
  EXPECT_EQ(DorParams().MIDL1, 5); // the last line of a key wins
  EXPECT_EQ(DorParams().SCALE[2], 200);

  ASSERT_EQ(Dor_ReadPara(ros, second), -1);
  EXPECT_FLOAT_EQ(DorParams().SLDTOP1, 0.4f); // without SLDTOP1: SLDTOP
  EXPECT_EQ(DorParams().PLSPLS, 0);           // without PLSPLS: 0
  EXPECT_EQ(DorParams().MIDL1, 5);            // kept from the first file
  EXPECT_EQ(DorParams().SCALE[3], 100);

  // A missing file returns 0 instead of -1.
  EXPECT_EQ(Dor_ReadPara(ros, makeTempDir() + QStringLiteral("/missing.qxp")), 0);
  EXPECT_FLOAT_EQ(DorParams().SLDTOP, 0.4f); // nothing changed
}

} // namespace
