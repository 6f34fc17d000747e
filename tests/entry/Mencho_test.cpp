/*
 * Tests the entry of areas and lengths per station. Typed text passes through MenchoTyped, which
 * evaluates and rounds it; MenChoSv and MenChoEd then move whole screens of text between display
 * rows and the items of a station.
 */
#include "EntryRoute.h"
#include "entry/Mencho.h"

#include <gtest/gtest.h>

TEST(MenchoTyped, RoundsToTheRowsDecimals) {
  RosData r = entryRoute(); // row 1: an item with 2 decimals
  struct Case {
    const char* typed;
    Integer keta;
    std::optional<QString> stored;
  } cases[] = {
      {"0.125", 2, "0.13"}, {"-0.125", 2, "-0.13"}, {"2.5", 0, "3"},     {"1.5+2.25", 2, "3.75"},
      {"1+x", 2, "1.00"},   {"   ", 2, ""},          {"abc", 2, std::nullopt}, {" 7 ", 2, "7.00"},
      {"1..2", 2, std::nullopt}, {"1e308+1e308", 2, std::nullopt}, {"1e400", 2, std::nullopt},
  };
  // Halves round away from zero, so 0.125 becomes 0.13 and -0.125 becomes -0.13. Blank input is a
  // valid empty value, whereas text without a number and results too large for a double are
  // refused.
  for (const Case& c : cases) {
    r.KouData[1].KETA = Byte(c.keta);
    EXPECT_EQ(MenchoTyped(r, 1, QString::fromUtf8(c.typed)), c.stored) << c.typed;
  }
}

TEST(MenchoKeta, DeductionsTakeTheVolumeDecimals) {
  RosData r = entryRoute();
  // The three decimal settings differ, 2 for the item, 1 and 4 for the route, so each result tells
  // which one was used.
  r.DANKETA = 1;
  r.DORKETA = 4;
  r.DANKKOU = 1;
  EXPECT_EQ(MenchoKeta(r, 1), 2);
  r.KouData[1].SHU = ShuCutDeduct;
  EXPECT_EQ(MenchoKeta(r, 1), 4);
  r.DANKKOU = 0;
  EXPECT_EQ(MenchoKeta(r, 2), 1);
  EXPECT_EQ(MenchoShow(r, 2, QStringLiteral("2.25")), "2.3");
  EXPECT_EQ(MenchoShow(r, 2, QStringLiteral(" ")), "");
}

TEST(MenChoSv, StoresRowsByDisplayOrderAndCreatesMissingCells) {
  RosData r = entryRoute();
  r.KOUCNT = 3;
  r.KouData.resize(4);
  r.KouData[2].YJUN = 3; // rows 1 and 3; row 2 stays empty, item 3 is not shown
  addStations(r, {{"NO.", "0", "0", "0"}});
  EXPECT_EQ(MenchoRowCount(r), 3);
  MenchoTexts t(4);
  t[1][1] = QStringLiteral("1.00");
  t[2][1] = QStringLiteral("never");
  t[3][2] = QStringLiteral("3.00");
  // Display row 3 holds item 2 through its YJUN, so its text lands in MENCHO[2]; the text of row 2
  // has no item and is dropped. Storage grows to reach station 3, but SOKCNT stays 1.
  MenChoSv(r, 3, t); // station 3 does not exist yet
  EXPECT_EQ(r.SOKCNT, 1);
  ASSERT_GE(r.SokData.size(), 4u);
  EXPECT_EQ(r.SokData[3].MENCHO[1].SIDE[1].VALUE, "1.00");
  EXPECT_EQ(r.SokData[3].MENCHO[2].SIDE[2].VALUE, "3.00");
  const MenchoTexts back = MenChoEd(r, 3, 3);
  EXPECT_EQ(back[1][1], "1.00");
  EXPECT_EQ(back[2][1], "");
  EXPECT_EQ(back[3][2], "3.00");
  EXPECT_EQ(MenChoEd(r, 9, 3)[1][1], "");
}

TEST(MenchoDiscardStrokes, KeepsOnlyElementZero) {
  RosData r = entryRoute();
  addStations(r, {{"NO.", "0", "0", "0"}});
  MenchoSide& s = r.SokData[1].MENCHO[1].SIDE[2];
  s.STROKE.resize(3);
  s.STROKECNT = 2;
  // Side 1 is discarded first to show that side 2 keeps its strokes.
  MenchoDiscardStrokes(r, 1, 1, 1);
  EXPECT_EQ(s.STROKECNT, 2);
  MenchoDiscardStrokes(r, 1, 1, 2);
  EXPECT_EQ(s.STROKE.size(), 1u);
  EXPECT_EQ(s.STROKECNT, 0);
  MenchoDiscardStrokes(r, 5, 1, 2); // no such station: nothing happens
  EXPECT_EQ(r.SokData.size(), 2u);
}

TEST(MenchoCaption, NamesTheStation) {
  EXPECT_EQ(MenchoCaption(3, 12, QStringLiteral("NO."), QStringLiteral("2")), "面積・長さ [3/12] : NO.2");
}
