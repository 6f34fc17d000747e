/*
 * Checks that the calculation method and the item kinds on a sheet select a form or a refusal, and
 * what text the refusal carries.
 */
#include "volume/calc_sheet/YoshikiCheck.h"

#include "DrsDatRoute.h"

#include <gtest/gtest.h>

using namespace testroute;

TEST(YoshikiCheck, TheMethodThenTheKindsInOutputOrderChooseTheForm) {
  struct Case {
    std::vector<Integer> kinds; // kinds at positions 1, 2, ... (0: no item there)
    YosikiChoice choice;
  };
  // The first conflicting position decides: a slope at 3 gives Mixed despite the deduction at 4,
  // while a deduction at 3 beats the slope after it.
  const Case cases[] = {
      {{ShuCut, ShuFill}, YosikiChoice::Form14},
      {{ShuSlope, 0, ShuBase}, YosikiChoice::Form16},
      {{ShuCut, ShuFill, ShuSlope, ShuCutDeduct}, YosikiChoice::Mixed},
      {{ShuCut, ShuFill, ShuFillDeduct, ShuSlope}, YosikiChoice::Deduction},
      {{ShuCutDeduct}, YosikiChoice::Deduction},
      {{}, YosikiChoice::NoItem},
  };
  for (const Case& c : cases) {
    RosData r = make();
    for (size_t i = 0; i < c.kinds.size(); ++i)
      if (c.kinds[i] != 0) addItem(r, c.kinds[i], 2, Integer(i + 1));
    // If this counted, the empty case would give Deduction instead of NoItem.
    addItem(r, ShuCutDeduct, 1, 1); // on another sheet only
    EXPECT_EQ(Dor_YosikiChoice(r), c.choice) << c.kinds.size();
    // The method outranks the items, even when there are none.
    r.KEIHOU = 2;
    EXPECT_EQ(Dor_YosikiChoice(r), YosikiChoice::NotAverageEndArea);
  }
  EXPECT_EQ(Dor_YosikiRefusalMsg(YosikiChoice::Mixed),
            u"出力項目に面と長が混在している為出力出来ません\n出力項目を再設定して下さい"_qs);
  EXPECT_TRUE(Dor_YosikiRefusalMsg(YosikiChoice::NoItem).isEmpty());
}
