/*
 * Checks how Dat_ValueText turns one station's item value into text: which decimals and rounding
 * apply, when the bar text replaces the value, and when another value set fills in for an empty
 * one.
 */
#include "volume/data_list/DatValue.h"

#include "DrsDatRoute.h"

#include <gtest/gtest.h>

using namespace testroute;

TEST(DatValue, FormatsByKindAndDecimals) {
  RosData r = make();
  addStations(r, 1);
  const Long area = addItem(r, ShuCut, 1, 1);
  const Long deduct = addItem(r, ShuFillDeduct, 1, 2);
  // The area takes DANKETA, the deduction DORKETA with the rounding of DORRUD: 12.345 becomes
  // 12.35, but 7.79 is cut to 7.7.
  r.DANKETA = 2;
  r.DORKETA = 1;
  r.DORRUD = 0; // truncates
  setValue(r, 1, area, 1, "12.345");
  setValue(r, 1, deduct, 1, "7.79");
  EXPECT_EQ(Dat_ValueText(r, 1, area, 1, false, "-").text, "12.35");
  const DatValue d = Dat_ValueText(r, 1, deduct, 1, false, "-");
  EXPECT_EQ(d.text, "7.7");
  EXPECT_EQ(d.decimals, 1);

  // From here the item's own KETA overrides DANKETA.
  r.DANKKOU = 1;
  r.KouData[area].KETA = 0;
  const DatValue own = Dat_ValueText(r, 1, area, 1, false, "-");
  EXPECT_EQ(own.text, "12");
  EXPECT_TRUE(own.itemKeta0);
  r.KouData[area].KETA = 3;
  EXPECT_EQ(Dat_ValueText(r, 1, area, 1, false, "-").text, "12.345");
  EXPECT_EQ(Dat_ValueText(r, 1, area, 1, false, "-").decimals, 3);
}

TEST(DatValue, ZeroOrEmptyPrintsTheBarAndFillTakesTheMenbaSet) {
  RosData r = make();
  addStations(r, 1);
  const Long area = addItem(r, ShuCut, 1, 1);
  const Long deduct = addItem(r, ShuCutDeduct, 1, 2);
  setValue(r, 1, area, 1, "4.5");
  setValue(r, 1, deduct, 1, "0");
  EXPECT_TRUE(Dat_ValueText(r, 1, deduct, 1, true, "--").bar);
  EXPECT_EQ(Dat_ValueText(r, 1, area, 2, false, "--").text, "--");
  // Set 2 is empty, so filling takes the 4.5 of set 1; MENBA picks the source set.
  EXPECT_EQ(Dat_ValueText(r, 1, area, 2, true, "--").text, "4.500");
  r.MENBA = 1; // the fallback set is the empty one
  EXPECT_EQ(Dat_ValueText(r, 1, area, 2, true, "--").text, "--");
  r.MENBA = 5; // no fallback: the own text stays
  EXPECT_EQ(Dat_ValueText(r, 1, area, 2, true, "--").text, "--");
  EXPECT_EQ(Dat_ValueText(r, 1, 9, 1, true, "--").text, "--"); // a cell the station does not hold
}
