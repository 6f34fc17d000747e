/*
 * Computes item volumes per station under the different calculation methods and checks the texts
 * stored in the volume table, then covers the list of usable stations and the station names. The
 * fixture is itself a route: each test changes the method, an exclusion or a cell text, runs
 * Ido_KouDoryo on its ros and st, and reads the table back. The same st can be filled repeatedly,
 * so a run must also clear what the previous one left.
 */
#include "movement/IdoKouVol.h"

#include "MoveRoute.h"

#include <gtest/gtest.h>

namespace {

// One area item and one deduction item over four stations 20 m apart; station 3 excluded.
struct ItemVolumes : ::testing::Test, MoveRoute {
  Long area = 0, deduct = 0;
  void SetUp() override {
    kub("cut", 0);
    area = item(ShuCut, 1);
    deduct = item(ShuCutDeduct, 1);
    no(1, "0", {"10", "0"});
    no(2, "20", {"20", "12.345"});
    no(3, "20", {"30", "5"});
    no(4, "20", {"40", ""});
    ros.SokData[3].JOGAI = 1;
  }
  // Station 0 is left out, so the first text belongs to station 1.
  std::vector<QString> texts(Long k, Integer s = 1) {
    std::vector<QString> out;
    for (Long t = 1; t <= ros.SOKCNT; ++t) out.push_back(st.IdoKouVol.text(s, k, t));
    return out;
  }
  using Texts = std::vector<QString>;
};

} // namespace

TEST_F(ItemVolumes, AverageEndAreaCountsAnExcludedStationAsZero) {
  ASSERT_TRUE(Ido_KouDoryo(ros, st));
  // Each stretch is the mean of its two end areas times 20: (10 + 20) / 2 gives 300, (20 + 0) / 2
  // gives 200 and (0 + 40) / 2 gives 400. Station 1 has no stretch before it.
  EXPECT_EQ(texts(area), (Texts{"0", "300", "200", "400"}));
  EXPECT_EQ(st.IdoKouVol.cell(1, area, 0), std::nullopt);
}

TEST_F(ItemVolumes, AverageDistanceLeavesAnExcludedStationEmpty) {
  ros.KEIHOU = 2;
  ASSERT_TRUE(Ido_KouDoryo(ros, st));
  // Each area is multiplied by half the distance on both sides: 10 × 10, 20 × 20 and 40 × 10. The
  // excluded neighbour does not shorten station 2's share.
  EXPECT_EQ(texts(area), (Texts{"100", "400", "", "400"}));
}

TEST_F(ItemVolumes, DeductionItemsHoldTheirOwnRoundedVolume) {
  for (Integer keihou : {1, 2}) {
    ros.KEIHOU = keihou;
    ASSERT_TRUE(Ido_KouDoryo(ros, st));
    // 12.345 is rounded to one decimal and not multiplied by any distance, so both methods agree.
    EXPECT_EQ(texts(deduct), (Texts{"", "12.3", "", ""})) << keihou; // station 3 is excluded
  }
  // This method gives the area item no volumes. The texts of the previous pass must be gone, not
  // left standing.
  ros.KEIHOU = 3;
  ASSERT_TRUE(Ido_KouDoryo(ros, st));
  EXPECT_EQ(texts(area), (Texts{"", "", "", ""}));
}

TEST_F(ItemVolumes, ATextThatIsNoNumberFallsBackOnTheMenbaValueSet) {
  ros.KEIHOU = 2;
  ros.MENBA = 1;
  // Station 1 falls back on 8 and gets 8 × 10 = 80. For station 2 the fallback "7x" is read as far
  // as its digits go: 7 × 20 = 140.
  ros.SokData[1].MENCHO[area].SIDE[1].VALUE = "abc";
  ros.SokData[1].MENCHO[area].SIDE[2].VALUE = "8";
  ros.SokData[2].MENCHO[area].SIDE[1].VALUE = "abc";
  ros.SokData[2].MENCHO[area].SIDE[2].VALUE = "7x";
  ASSERT_TRUE(Ido_KouDoryo(ros, st));
  EXPECT_EQ(st.IdoKouVol.text(1, area, 1), "80");
  EXPECT_EQ(st.IdoKouVol.text(1, area, 2), "140");
  EXPECT_EQ(st.IdoKouVol.text(2, area, 2), "140");
}

TEST_F(ItemVolumes, OneStationGivesAreasNoVolume) {
  ros.SokData.resize(3);
  ros.SOKCNT = 2;
  for (Integer keihou : {1, 2}) {
    ros.KEIHOU = keihou;
    // The range is limited to station 2, so there is no neighbour to measure a distance to. The
    // area gives 0, while the deduction keeps its own volume.
    ASSERT_TRUE(Ido_KouDoryo(ros, st, 2, 2));
    EXPECT_EQ(st.IdoKouVol.text(1, area, 2), "0");
    EXPECT_EQ(st.IdoKouVol.text(1, deduct, 2), "12.3");
  }
}

TEST_F(ItemVolumes, CentroidCorrectionUsesTheCorrectedDistancesFromTheFirstStation) {
  ros.JUDOR_PRN.JUSIN_TYPE = 1;
  // The distance of the first station now counts: (0 + 10) / 2 × 20 = 100, where the uncorrected
  // run gives 0. The excluded station becomes empty instead of 200.
  ros.SokData[1].TANKYO = "20";
  ASSERT_TRUE(Ido_KouDoryo(ros, st));
  EXPECT_EQ(texts(area), (Texts{"100", "300", "", "400"})); // an excluded station has no distance
}

TEST_F(ItemVolumes, AStationWhoseDistancesCannotBeCorrectedLeavesTheTableEmpty) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  ros.JUDOR_PRN.JUSIN_TYPE = 1;
  ros.SokData[2].JUSIN_R = "0";
  EXPECT_FALSE(Ido_KouDoryo(ros, st));
  // Station 1 comes before the bad radius, yet its volume is missing too: a failure leaves no
  // partly filled table.
  EXPECT_EQ(texts(area), (Texts{"", "", "", ""}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("曲線半径が０")));
}

TEST(UsableStations, NoStakesInAnyCaseAndTheLastStation) {
  MoveRoute r;
  r.station("NO.", "1", "0");
  r.station("no.", "2", "20");
  r.station("+", "5", "5");
  r.station("+", "9", "5");
  Ido_NoKuiList(r.ros, r.st);
  // Entry 0 is a filler that the count leaves out. The plus station at 3 is skipped, but the one
  // at 4 is kept as the end of the route. A lookup answers 0 for a station not in the list.
  EXPECT_EQ(r.st.NoKuiList, (std::vector<Long>{0, 1, 2, 4}));
  EXPECT_EQ(r.st.NoKuiCnt, 3);
  EXPECT_EQ(Ido_NoKuiIndex(r.st, 2), 2);
  EXPECT_EQ(Ido_NoKuiIndex(r.st, 3), 0);
  EXPECT_EQ(Ido_NoKuiIndex(r.st, 4), 3);
  EXPECT_EQ(Ido_NoKuiIndex(r.st, 9), 0);
  Ido_AllSokList(r.st);
  EXPECT_EQ(r.st.NoKuiCnt, 0);
  EXPECT_EQ(Ido_NoKuiIndex(r.st, 1), 0);

  r.ros.AUTOSKMIDX = 5; // no prefix registered there
  Ido_NoKuiList(r.ros, r.st);
  EXPECT_EQ(r.st.NoKuiList, (std::vector<Long>{0, 4}));
}

TEST(SokName, APlusStationFollowsTheNoStakeBeforeIt) {
  MoveRoute r;
  r.station("+", "3", "0");
  r.station("NO.", "1", "20");
  r.station("+", "5", "5");
  r.station("no.", "2", "20");
  r.station("+", "7", "5");
  EXPECT_EQ(Ido_SokName(r.ros, 1), "+3");
  EXPECT_EQ(Ido_SokName(r.ros, 2), "NO.1");
  // The "no." at station 4 is passed over and the name goes back to NO.1, although the usable list
  // accepts either case.
  EXPECT_EQ(Ido_SokName(r.ros, 3), "NO.1+5");
  EXPECT_EQ(Ido_SokName(r.ros, 5), "NO.1+7"); // the comparison keeps letter case
}
