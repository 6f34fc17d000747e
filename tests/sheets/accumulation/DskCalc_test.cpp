#include "sheets/accumulation/DskCalc.h"

#include "DskRoute.h"

#include <gtest/gtest.h>

namespace {

// The computation over a whole route, keeping the figures of every printed row.
struct Walk {
  struct Row {
    Long n;
    double kyori, tuikyo, kiri, ume, mori, zan, fusoku, rui;
    std::vector<double> kubVol, hoseVol; // (1,1), (1,2), .. (2,1), ..
  };
  DskColumns cols;
  std::vector<Row> rows;
  McvData mcv;
  double gokeiRyu = 0;

  Walk(const RosData& ros, bool ume = true, Long first = 1, Long last = -1, double ruiInit = 0) {
    EXPECT_FALSE(Dsk_Group(ros, 4, cols));
    DskCalcSetup s;
    s.first = first;
    s.last = last < 0 ? ros.SOKCNT : last;
    s.ume = ume;
    s.McvRuiInit = ruiInit;
    DskCalc calc(ros, cols, s);
    for (Long n = s.first; n <= s.last; ++n) {
      calc.station(n);
      if (!calc.printed) continue;
      Row r{n, calc.DskRowKyori, calc.McvKyoriSum, calc.DskKiriSum, calc.DskUmeSum, calc.DskMoriSum, calc.zan,
            calc.fusoku, calc.McvRuiInit, {}, {}};
      for (Integer g = 1; g <= 2; ++g)
        for (Integer j = 1; j <= cols.visited(g); ++j) {
          r.kubVol.push_back(calc.DskKubVol(g, j));
          r.hoseVol.push_back(calc.DskHoseVol(g, j));
        }
      rows.push_back(r);
    }
    mcv = calc.mcv;
    gokeiRyu = calc.DskGokeiRyu;
  }
};

} // namespace

// Rates on the cut classes, the backfill class apart from the corrected cut, reuse and
// surplus, and the first station of the average end area method without corrected volumes.
TEST(DskCalc, RatedCutBackfillAndFill) {
  DskRoute r;
  r.threeClasses();
  r.ros.KIRIHOSE = 1;
  r.no(0, "0", {"10", "2", "4"});
  r.no(1, "20", {"20", "2", "6"});
  r.no(2, "20", {"0", "0", "10"});
  const Walk w(r.ros);
  ASSERT_EQ(w.rows.size(), 3u);
  EXPECT_EQ(w.rows[0].hoseVol, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(w.rows[1].kubVol, (std::vector<double>{300, 40, 100}));
  EXPECT_EQ(w.rows[1].hoseVol, (std::vector<double>{270, 40, 100}));
  EXPECT_EQ(w.rows[1].kiri, 270);
  EXPECT_EQ(w.rows[1].ume, 40);
  EXPECT_EQ(w.rows[1].zan, 130);
  EXPECT_EQ(w.rows[1].rui, 130);
  EXPECT_EQ(w.rows[2].kiri - w.rows[2].ume, w.rows[2].mori); // 160 both: neither surplus nor shortage
  EXPECT_EQ(w.rows[2].zan + w.rows[2].fusoku, 0);
  EXPECT_EQ(w.rows[2].rui, 130);
  EXPECT_EQ(w.rows[2].tuikyo, 40);
  EXPECT_EQ(w.gokeiRyu, 260);
  EXPECT_EQ(w.mcv.McvMax, 130);
  EXPECT_EQ(w.mcv.McvMin, 0);
}

// The worked row: rate 1/2 on cut 100, backfill 30, fill 45.5: shortage 25.50.
TEST(DskCalc, WorkedRowOfTheAverageDistanceMethod) {
  DskRoute r;
  r.ros.KEIHOU = 2;
  r.ros.DORKETA = 2;
  r.ros.KIRIHOSE = 1;
  r.kub("C", 0, "1/2");
  r.kub("U", 0, {}, 1);
  r.kub("F", 1);
  r.item("c", ShuCutDeduct, 1);
  r.item("u", ShuCutDeduct, 2);
  r.item("f", ShuFillDeduct, 3);
  r.no(0, "0", {"100", "30", "45.5"});
  const Walk w(r.ros, true, 1, 1, 1000);
  ASSERT_EQ(w.rows.size(), 1u);
  EXPECT_EQ(w.rows[0].hoseVol, (std::vector<double>{50, 30, 45.5}));
  EXPECT_EQ(w.rows[0].fusoku, 25.5);
  EXPECT_EQ(w.rows[0].zan, 0);
  EXPECT_EQ(w.rows[0].rui, 974.5);
}

TEST(DskCalc, AverageIsRoundedBeforeItIsMultiplied) {
  for (const auto& [heiketa, volume] : {std::pair{1, 228.0}, std::pair{2, 227.6}}) {
    DskRoute r;
    r.ros.HEIKETA = Integer(heiketa);
    r.ros.DANKETA = 2;
    r.item("c", ShuCut, r.kub("C", 0));
    r.no(0, "0", {"10.25"});
    r.no(1, "20.0", {"12.50"});
    const Walk w(r.ros, false);
    EXPECT_DOUBLE_EQ(w.rows[1].kubVol[0], volume) << heiketa;
  }
}

// Plus stations with PLSOUT 0 carry their distance and volumes into the next row; the last
// station always has a row; carried stations keep 0 for the mass curve.
TEST(DskCalc, PlusStationsCarryIntoTheNextRow) {
  DskRoute r;
  r.ros.DSK_PRN.PLSOUT = 0;
  r.item("c", ShuCut, r.kub("C", 0));
  r.no(0, "0", {"10"});
  r.plus("5", "5", {"10"});
  r.plus("8", "3", {"10"});
  r.no(1, "12", {"10"});
  r.plus("4", "4", {"20"});
  const Walk w(r.ros, false);
  ASSERT_EQ(w.rows.size(), 3u);
  EXPECT_EQ(w.rows[1].n, 4);
  EXPECT_EQ(w.rows[1].kyori, 20);
  EXPECT_EQ(w.rows[1].kubVol[0], 200);
  EXPECT_EQ(w.rows[2].n, 5);
  EXPECT_EQ(w.rows[2].kubVol[0], 60);
  EXPECT_EQ(w.mcv.McvRuiVol, (std::vector<double>{0, 0, 0, 0, 200, 260}));
}

// An excluded station reads 0 for cut classes only; a blank shown side takes the MENBA side;
// a deduction adds its own volume with its sign even at the first station.
TEST(DskCalc, ExclusionMenbaSideAndDeductions) {
  DskRoute r;
  const Long c = r.kub("C", 0), f = r.kub("F", 1);
  r.item("c", ShuCut, c);
  r.item("d", ShuCutDeduct, c);
  r.item("f", ShuFill, f);
  r.no(0, "0", {"10", "-5", "10"});
  r.no(1, "10", {"10", "0", "10"}, 1);
  r.no(2, "10", {"", "0", "10"});
  r.ros.SokData[3].MENCHO[1].SIDE[2].VALUE = "30";
  r.ros.MENBA = 1;
  const Walk w(r.ros, false);
  EXPECT_EQ(w.rows[0].kubVol, (std::vector<double>{-5, 0}));
  EXPECT_EQ(w.rows[1].kubVol, (std::vector<double>{50, 100})); // (10 + 0) / 2 × 10
  EXPECT_EQ(w.rows[2].kubVol, (std::vector<double>{150, 100})); // (0 + 30) / 2 × 10
}

// The average distance method: half of each neighbouring distance, whatever lies outside.
TEST(DskCalc, AverageDistanceMethodUsesHalfDistancesInsideTheRange) {
  DskRoute r;
  r.ros.KEIHOU = 2;
  r.item("c", ShuCut, r.kub("C", 0));
  r.no(0, "0", {"10"});
  r.no(1, "20", {"10"});
  r.no(2, "40", {"10"});
  r.no(3, "60", {"10"});
  const Walk w(r.ros, false, 2, 3);
  ASSERT_EQ(w.rows.size(), 2u);
  EXPECT_EQ(w.rows[0].kubVol[0], 200); // (0 + 40) / 2 × 10
  EXPECT_EQ(w.rows[1].kubVol[0], 200); // (40 + 0) / 2 × 10
}
