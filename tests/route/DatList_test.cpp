/*
 * Sends single key lines to DatList_Set and cell lines to DatList_SetValues, then looks at the
 * RosData they filled. Element n of a plain line belongs to entry n, and the counts set beforehand
 * decide how many elements are taken. Lines build on one another: ACTCNT is sent before the SA
 * operation lines, and a station line before the cells of SSOK. A RosReadBudget, where one is
 * passed, limits what a line may make.
 */
#include "route/DatList.h"

#include <gtest/gtest.h>

namespace {

// Sets the counts alone; making the entries is left to the lines under test.
RosData route(Long sok, Long kou) {
  RosData r;
  InitRosData(r);
  r.DANKKOU = 0;
  r.SOKCNT = sok;
  r.KOUCNT = kou;
  return r;
}

} // namespace

TEST(DatList_Set, ElementsEndAtTheirCommaAndTheCount) {
  RosData r = route(2, 2);
  DatList_Set(r, u"SD", u"NAME1", u"A,B");
  // Entries are numbered from 1, so a count of 2 gives a size of 3. Station 2 is made even though
  // it takes no text.
  ASSERT_EQ(r.SokData.size(), 3u);
  EXPECT_EQ(r.SokData[1].NAME1, QStringLiteral("A"));
  EXPECT_EQ(r.SokData[2].NAME1, QString()); // no comma after B

  DatList_Set(r, u"KOU", u"SHU", u"1,2,3,");
  ASSERT_EQ(r.KouData.size(), 3u); // the third element is beyond the count
  EXPECT_EQ(r.KouData[1].SHU, 1);
  EXPECT_EQ(r.KouData[2].SHU, 2);

  DatList_Set(r, u"SD", u"NAME2", u" a b ,,");
  EXPECT_EQ(r.SokData[1].NAME2, QStringLiteral(" a b ")); // blanks kept
}

TEST(DatList_Set, StationConversions) {
  RosData r = route(3, 1);
  RosRefused refused;
  DatList_Set(r, u"SD", u"JOGAI", u"1,300,x,", nullptr, &refused);
  DatList_Set(r, u"SD", u"CL_CTYPE", u"2, 3 ,x,");
  DatList_Set(r, u"SD", u"IDOFUNO", u"-1,2.5,3.5,");
  DatList_Set(r, u"SD", u"ACTCNT", u"2,,-1,");
  EXPECT_EQ(r.SokData[1].JOGAI, 1);
  EXPECT_EQ(r.SokData[2].JOGAI, 0); // beyond a byte: refused
  // A refusal is listed with station, field and the text as written. The x of station 3 is no
  // number and leaves 0 without being listed.
  EXPECT_EQ(refused.lines(), QStringList{u"測点 (2) JOGAI=300"_qs});
  EXPECT_EQ(r.SokData[3].JOGAI, 0);
  EXPECT_EQ(r.SokData[1].CL_CTYPE, 2);
  EXPECT_EQ(r.SokData[2].CL_CTYPE, 3);
  EXPECT_EQ(r.SokData[3].CL_CTYPE, 0); // not a number: left alone
  EXPECT_EQ(r.SokData[2].IDOFUNO, 2); // halves to the even neighbour
  EXPECT_EQ(r.SokData[3].IDOFUNO, 4);
  EXPECT_EQ(r.SokData[1].ACTCNT, 2);
  EXPECT_TRUE(r.SokData[1].ACTION.empty()); // made by the operation lines, or the fit to the count
  EXPECT_EQ(r.SokData[3].ACTCNT, -1);
}

TEST(DatList_Set, Operations) {
  RosData r = route(2, 1);
  DatList_Set(r, u"SD", u"ACTCNT", u",2,");
  // The first element names the station, the rest are its operations. With ACTCNT 2 the empty
  // element gives operation 1 the text "0", 5.5 goes to operation 2, and 7 is dropped.
  DatList_Set(r, u"SA", u"ETC", u"2,,5.5,7,");
  DatList_Set(r, u"SA", u"RYO", u"2,1.25,-3,");
  DatList_Set(r, u"SA", u"MAN", u"1,-1,"); // station 1 has no operations
  DatList_Set(r, u"SA", u"SOK", u"9,1,"); // no such station
  ASSERT_EQ(r.SokData[2].ACTION.size(), 3u);
  EXPECT_EQ(r.SokData[2].ACTION[1].ETC, QStringLiteral("0"));
  EXPECT_EQ(r.SokData[2].ACTION[2].ETC, QStringLiteral("5.5"));
  EXPECT_EQ(r.SokData[2].ACTION[1].RYO, 1.25);
  EXPECT_EQ(r.SokData[2].ACTION[2].RYO, -3);
  EXPECT_TRUE(r.SokData[1].ACTION.empty());
}

TEST(DatList_Set, StationLines) {
  RosData r = route(2, 3);
  DatList_Set(r, u"SD", u"NAME1", u",,");
  // The key is the station; the first element is the side and the rest are items 1, 2 and 3.
  DatList_Set(r, u"SSOK", u"2", u"1,12.5,,3.0,");
  // m refers into station 2 and is read again after the next call, so that call must not
  // reallocate SokData.
  const auto& m = r.SokData[2].MENCHO;
  // Three items give five cells: entry 0, the items and one more.
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[1].SIDE[1].VALUE, QStringLiteral("12.5"));
  EXPECT_EQ(m[2].SIDE[1].VALUE, QString());
  EXPECT_EQ(m[3].SIDE[1].VALUE, QStringLiteral("3.0"));
  DatList_Set(r, u"SSOK", u"2", u"1,  ,9,");
  EXPECT_EQ(m[1].SIDE[1].VALUE, QStringLiteral("12.5")); // an empty element leaves the cell

  DatList_Set(r, u"SSOK", u"1", u"2,1,");
  DatList_Set(r, u"JUKEI_X", u"1", u"2, 4.5 ,,");
  DatList_Set(r, u"JUKEI_Y", u"1", u"2,-1,,");
  const MenchoSide& side = r.SokData[1].MENCHO[1].SIDE[2];
  // The X line makes stroke 1 and the Y line fills the same one, so the size is 2 and not 3. The
  // blanks around 4.5 are dropped.
  ASSERT_EQ(side.STROKE.size(), 2u);
  EXPECT_EQ(side.STROKE[1].JUSIN.X, QStringLiteral("4.5"));
  EXPECT_EQ(side.STROKE[1].JUSIN.Y, QStringLiteral("-1"));
  EXPECT_TRUE(r.SokData[1].MENCHO[2].SIDE[2].STROKE.empty()); // an empty centroid needs no stroke

  // Lines the writer never writes change nothing.
  const RosData before = r;
  // With two stations, station 3 is past the count, x is no number, side 3 does not exist, and
  // station 0 is below the first entry.
  DatList_Set(r, u"SSOK", u"3", u"1,5,");
  DatList_Set(r, u"SSOK", u"x", u"1,5,");
  DatList_Set(r, u"SSOK", u"1", u"3,5,");
  DatList_Set(r, u"JUKEI_X", u"0", u"1,5,");
  EXPECT_EQ(r, before);
}

TEST(DatList_SetValues, CountsTheElementsUpToTheItemsWhetherOrNotTheLineStores) {
  // The count tells a cut line from a whole one; a line that stores nothing still counts.
  struct Case {
    Long items;
    const char16_t* station;
    const char16_t* value;
    // Elements that end in a comma, the side number included, up to items + 1. With 3 items a line
    // of six gives 4, with no items the side alone gives 1, and -5 items give 0.
    std::int64_t elements;
  } cases[] = {
      {3, u"1", u"1,5,6,7,", 4},  {3, u"1", u"1,5,6,7,8,9,", 4}, {3, u"2", u"2,5,", 2},
      {3, u"9", u"1,5,6,7,", 4},  {3, u"x", u"1,5,", 2},         {3, u"1", u"3,5,6,7,", 4},
      {3, u"1", u"1,5,6,7", 3},   {0, u"1", u"1,", 1},           {-5, u"1", u"1,5,", 0},
      {-5, u"9", u"1,5,", 0},     {3, u"1", u"", 0},
  };
  for (const Case& c : cases) {
    RosData r = route(2, c.items);
    // Makes both stations, so that the cases naming 1 or 2 have somewhere to store.
    DatList_Set(r, u"SD", u"NAME1", u",,");
    RosReadBudget budget{1 << 20};
    EXPECT_EQ(DatList_SetValues(r, c.station, c.value, budget), c.elements) << c.items << ' ' << QStringView(c.value).toString().toStdString();
  }
  RosData r = route(2, 3);
  DatList_Set(r, u"SD", u"NAME1", u",,");
  RosReadBudget room{1 << 20};
  // Side 2 takes 5, 6 and 7 for items 1 to 3; the 8 is past the item count and is not counted.
  ASSERT_EQ(DatList_SetValues(r, u"1", u"2,5,6,7,8,", room), 4);
  EXPECT_EQ(r.SokData[1].MENCHO[3].SIDE[2].VALUE, "7");
  RosReadBudget none{0};
  // Station 2 has no cells yet, so the call has to make them. The -1 sets a spent budget apart
  // from a line of 0 elements.
  EXPECT_EQ(DatList_SetValues(r, u"2", u"1,5,6,7,", none), -1); // no room for the station's cells
}

TEST(DatList_Set, ItemsAndOrders) {
  RosData r = route(0, 3);
  // The first element is the sheet, here 3; the orders of items 1 to 3 follow, and the empty one
  // leaves item 2 at 0.
  DatList_Set(r, u"KOU", u"PJUN", u"3,1,,2,");
  EXPECT_EQ(r.KouData[1].PJUN[3], 1);
  EXPECT_EQ(r.KouData[2].PJUN[3], 0);
  EXPECT_EQ(r.KouData[3].PJUN[3], 2);
  DatList_Set(r, u"KOU", u"PJUN", u"10,1,1,1,"); // no such sheet
  DatList_Set(r, u"KOU", u"USE", u"1,1,1,");
  // 70000 does not fit in 16 bits, so IDOPJUN has to be wider than that.
  DatList_Set(r, u"KOU", u"IDOPJUN", u"70000,,");
  EXPECT_EQ(r.KouData[1].IDOPJUN, 70000);
  DatList_Set(r, u"KOU", u"KNAME", u"切土,盛土,法長,");
  EXPECT_EQ(r.KouData[3].KNAME, QStringLiteral("法長"));
}

// Without a DANKKOU before [KOUMOKU], the item after the last KETA element takes DANKETA.
TEST(DatList_Set, ItemDecimalsWithoutDankkou) {
  RosData r = route(0, 3);
  r.DANKKOU = 999;
  r.DANKETA = 4;
  // The 1 has no comma after it and is not taken, so item 1 is the last one filled and item 2 gets
  // DANKETA, 4, in its place.
  DatList_Set(r, u"KOU", u"KETA", u"2,1");
  EXPECT_EQ(r.KouData[1].KETA, 2);
  EXPECT_EQ(r.KouData[2].KETA, 4);
  EXPECT_EQ(r.KouData[3].KETA, 0);
  // With three whole elements no item is left over to take DANKETA.
  DatList_Set(r, u"KOU", u"KETA", u"1,1,1,");
  EXPECT_EQ(r.KouData[3].KETA, 1);
}

TEST(DatList_Set, HaulMethodsClassesPrefixesAndTable) {
  RosData r = route(0, 0);
  DatList_Set(r, u"IDOCALC", u"KYORI", u"60,1E+08,");
  EXPECT_EQ(r.IdoPtn[1].IDO_KYORI, 60.0f);
  EXPECT_EQ(r.IdoPtn[2].IDO_KYORI, 1e8f);
  EXPECT_EQ(r.IdoPtn[0], IdoPtnRec{});

  r.KUBCNT = 2;
  DatList_Set(r, u"KUB", u"SHU", u"1,x,");
  DatList_Set(r, u"KUB", u"RITU", u"1/1.2,0.9,");
  EXPECT_EQ(r.KubData[1].SHU, 1);
  EXPECT_EQ(r.KubData[2].SHU, 0);
  EXPECT_EQ(r.KubData[1].RITU, QStringLiteral("1/1.2"));

  r.SKMCNT = 1;
  DatList_Set(r, u"SKM", u"AUTOFIT", u"1,1,");
  ASSERT_EQ(r.SkmData.size(), 2u);
  EXPECT_EQ(r.SkmData[1].AUTOFIT, 1);

  // The table gets its rows from the larger of the two counts: 3 makes four rows with row 0,
  // although the line is for KIRIKJ, whose count is 1.
  r.KIRIKJCNT = 1;
  r.MORIKJCNT = 3;
  DatList_Set(r, u"KJTBL", u"KIRIKJ", u"a,");
  ASSERT_EQ(r.KOUJOTBL.size(), 4u);
  EXPECT_EQ(r.KOUJOTBL[1][1], QStringLiteral("a"));
}

TEST(DatList_Set, AHugeCountMakesOnlyWhatTheLineFills) {
  // The array grows as far as the line's elements reach; the count's claim is the reader's
  // to make at the end.
  RosData r = route(2000000000, 2000000000);
  RosReadBudget budget = RosReadBudget::forFileSize(100);
  EXPECT_TRUE(DatList_Set(r, u"SD", u"NAME1", u"a,", &budget));
  // Bounds rather than exact sizes leave the growth step free, while an array made from the count
  // would fail at once.
  EXPECT_LT(r.SokData.size(), 5u);
  EXPECT_EQ(r.SokData[1].NAME1, QStringLiteral("a"));
  EXPECT_EQ(DatList_SetValues(r, u"1", u"1,5,", budget), 2);
  EXPECT_LT(r.SokData[1].MENCHO.size(), 10u);
  EXPECT_EQ(r.SokData[1].MENCHO[1].SIDE[1].VALUE, "5");
  RosReadBudget none(0);
  // The items have to be made for this line, and a budget of 0 turns that into a false return.
  EXPECT_FALSE(DatList_Set(r, u"KOU", u"KNAME", u"a,b,", &none));
}
