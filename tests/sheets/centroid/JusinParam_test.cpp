#include "sheets/centroid/JusinParam.h"

#include "JdorRoute.h"

#include <gtest/gtest.h>

namespace {

const QString kStart = QStringLiteral("単ｶｰﾌﾞ始"), kEnd = QStringLiteral("ｸﾛｿｲﾄﾞ終");

ClCalcRow row(double tuikyo, int dir = 0, int endSel = 0, const QString& a1 = {}, const QString& r = {},
              const QString& a2 = {}) {
  return {QString::number(tuikyo), dir, endSel, a1, r, a2};
}

TEST(CenterR, AClothoidGivesASquaredOverTheDistanceFromItsStart) {
  // Row 1: KA.→KE. with A1 = 60 and ＋; row 2 seven metres on.
  const std::vector<ClCalcRow> rows{row(100, 1, 1, "60"), row(107)};
  EXPECT_EQ(CenterR_Calc(rows, 3), (QStringList{"", "514.286"}));
  EXPECT_EQ(CenterR_Calc(rows, 2), (QStringList{"", "514.29"}));
}

TEST(CenterR, TheWorkedCurveRunsClothoidArcClothoid) {
  // KA.→KE. at row 1 ending at row 3; arc R 200 from row 3 to row 5; KE.→KA. from row 5 to 7.
  std::vector<ClCalcRow> rows{row(0, 1, 2, "100"), row(20), row(40, 1, 2, {}, "200"), row(60),
                              row(80, 1, 2, {}, {}, "100"), row(100), row(120)};
  EXPECT_EQ(CenterR_Calc(rows, 3),
            (QStringList{"", "500.000", "200.000", "200.000", "200.000", "500.000", kEnd}));
}

TEST(CenterR, TheSignComesFromTheRowAboveAndRByItsSize) {
  // An arc entered with R −150 and － on its own row: the first row takes the sign of the row
  // above (none), the next row −150.
  std::vector<ClCalcRow> rows{row(0), row(10, 2, 2, {}, "-150"), row(20), row(30)};
  EXPECT_EQ(CenterR_Calc(rows, 3), (QStringList{"", kStart, "-150.000", "-150.000"}));
}

TEST(CenterR, ALoneArcOnTheLastRowIsOnlyAMark) {
  EXPECT_EQ(CenterR_Calc({row(0), row(10, 0, 0, {}, "300")}, 3), (QStringList{"", kStart}));
  // A KE.→KA. first row repeats the (blank) text of the row above.
  EXPECT_EQ(CenterR_Calc({row(0, 1, 1, {}, {}, "80"), row(10)}, 3).first(), "");
}

TEST(CenterR, NonNumericParametersCountByTheirLeadingNumber) {
  // Full-width digits are narrowed; "abc" counts as 0.
  EXPECT_EQ(CenterR_Calc({row(0, 1, 1, u"６０"_qs), row(7, 0, 0, "abc")}, 3), (QStringList{"", "514.286"}));
}

TEST(Ka2ke, EndsAreFoundByPrefixAndNumber) {
  JdorRoute r;
  r.station("KA.", "1", "0");
  r.station("BC.", "2", "0");
  r.station(u"ＫＥ．"_qs, "1", "0"); // full-width, narrowed
  r.station("KE.", "01", "0");
  r.station("EC.", "2", "0");
  r.station("KE.", "3", "0");
  EXPECT_EQ(ka2ke(r.ros, 1), 3);
  EXPECT_EQ(ka2ke(r.ros, 2), 5);
  EXPECT_EQ(ka2ke(r.ros, 4), -1); // KE. 01 finds no KA. 01
  EXPECT_EQ(ka2ke(r.ros, 6), -1);
  EXPECT_EQ(ka2ke(r.ros, 5), 0);  // EC. stations end nothing
  EXPECT_EQ(ClEndList(r.ros, 5), (QStringList{" ", "6:KE.3"}));
}

TEST(JusinPara, RestorePutsBackTheSavedFields) {
  JdorRoute r;
  r.no(0, "0");
  r.ros.SokData[1].CL_CTYPE = 2;
  r.ros.SokData[1].CL_R = "150";
  const auto saved = JusinParaSave(r.ros);
  r.ros.SokData[1].CL_CTYPE = 1;
  r.ros.SokData[1].CL_R.clear();
  r.ros.SokData[1].CL_STN = "1";
  JusinParaRestore(r.ros, saved);
  EXPECT_EQ(r.ros.SokData[1].CL_CTYPE, 2);
  EXPECT_EQ(r.ros.SokData[1].CL_R, "150");
  EXPECT_EQ(r.ros.SokData[1].CL_STN, "");
}

} // namespace
