/*
 * Fills a route with leftover values, runs InitRosData over it and checks which fields are
 * emptied, which take defaults and which survive.
 */
#include "route/RosData.h"

#include <gtest/gtest.h>

// SOKCNT, SokData, IdoDataFlag and COLUPDOWN start off their expected values, so those checks fail
// if the call leaves them alone. Patterns count from index 1, so IDO_PTNCNT 2 needs size 3; the
// ASSERTs guard the indexing after them.
TEST(InitRosData, EmptiesArraysAndSetsDefaults) {
  RosData r;
  r.SOKCNT = 5;
  r.SokData.resize(6);
  r.JJUDANKETA = 2;
  r.IMACV_PRN.MVCALON = 1;
  r.JUDOR_PRN.COLUPDOWN = 1;
  r.IdoDataFlag = -1;
  InitRosData(r);
  EXPECT_EQ(r.SOKCNT, 0);
  EXPECT_TRUE(r.SokData.empty());
  EXPECT_EQ(r.KOUCNT, 0);
  EXPECT_EQ(r.KUBCNT, 0);
  EXPECT_EQ(r.SKMCNT, 0);
  ASSERT_EQ(r.IDO_PTNCNT, 2);
  ASSERT_EQ(r.IdoPtn.size(), 3u);
  EXPECT_EQ(r.IdoPtn[2].IDO_KYORI, 9999999.0f);
  EXPECT_EQ(r.IdoPtn[1].IDO_NAME, QStringLiteral("ブルドーザ"));
  EXPECT_EQ(r.JJUDANKETA, 2); // not reset
  EXPECT_EQ(r.IMACV_PRN.MVCALON, 1);
  EXPECT_EQ(r.JUDOR_PRN.COLUPDOWN, 2);
  EXPECT_EQ(r.DANKKOU, 999);
  EXPECT_EQ(r.RosInf.BACKFILE, -1);
  EXPECT_EQ(r.IdoDataFlag, 0);
  EXPECT_EQ(r.DOR_PRN.HEAD[1], QStringLiteral("土　量　計　算　表"));
  EXPECT_EQ(r.JUDOR_PRN.HYODAI[8], QStringLiteral("土 量 計 算 表"));
  EXPECT_EQ(r.JUDOR_PRN.HYODAI[2], QStringLiteral("面 積 計 算 表"));
  EXPECT_EQ(r.JUDOR_PRN.HYODAI[7], QStringLiteral("土量・面積計算表"));
  EXPECT_EQ(r.DSK_PRN.PAPERSIZE, 8);
  EXPECT_EQ(r.IDO_PRN.HEIKO2DS, 3);
  EXPECT_EQ(r.AUTOKUIKYO, QStringLiteral("20.000"));
}
