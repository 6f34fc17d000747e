/*
 * Checks how stations are inserted, removed and blanked in the 1-based station list, and how the
 * station numbers held as text in CL_STN follow. Each test builds the same ten stations, sets
 * references where it needs them, makes one call and reads the list again. Station i starts with
 * the name i, so a name tells which old station a slot now holds.
 */
#include "route/SokAry.h"

#include <gtest/gtest.h>

namespace {

// Ten stations named 1..10, each with a cell value, an operation and curve type 2.
RosData tenStations() {
  RosData r;
  InitRosData(r);
  r.KOUCNT = 1;
  r.SOKCNT = 10;
  r.SokData.resize(11);
  for (std::size_t i = 1; i <= 10; ++i) {
    SokRec& s = r.SokData[i];
    s.NAME2 = QString::number(i);
    s.TANKYO = QStringLiteral("20");
    // Three cells, one more than a blank station has, so that a reset to two shows.
    s.MENCHO.resize(3);
    s.MENCHO[1].SIDE[1].VALUE = QString::number(i * 10);
    s.CL_CTYPE = 2;
    s.ACTCNT = 1;
    // Operations also count from 1; the first ActRec only fills slot 0.
    s.ACTION = {ActRec{}, ActRec{-1, ActSend, Long(i), 1, 5, QString()}};
    s.JOGAI = 1;
    s.IDOFUNO = -1;
  }
  return r;
}

void setRef(RosData& r, std::size_t station, const char* ref) { r.SokData[station].CL_STN = QString::fromLatin1(ref); }

} // namespace

TEST(SokAry_Insert, OpensEmptyStationsAndShiftsReferences) {
  RosData r = tenStations();
  setRef(r, 1, "7");
  setRef(r, 2, "3");
  setRef(r, 3, "2");
  setRef(r, 4, "12");
  // Opens slots 3 and 4. References from 3 up to the old count of 10 grow by 2, so "7" becomes "9"
  // and "3" becomes "5", while "2" lies before the gap and stays.
  SokAry_Insert(r, 3, 2);
  ASSERT_EQ(r.SokData.size(), 13u);
  for (std::size_t i = 5; i <= 12; ++i) EXPECT_EQ(r.SokData[i].NAME2, QString::number(i - 2));
  EXPECT_EQ(r.SokData[12].MENCHO[1].SIDE[1].VALUE, QStringLiteral("100"));
  for (std::size_t j : {3u, 4u}) {
    const SokRec& s = r.SokData[j];
    EXPECT_TRUE(s.NAME2.isEmpty());
    EXPECT_EQ(s.MENCHO.size(), 2u);
    EXPECT_TRUE(s.MENCHO[1].SIDE[1].VALUE.isEmpty());
    // An inserted station starts empty: no curve type and no operations.
    EXPECT_EQ(s.CL_CTYPE, 0);
    EXPECT_EQ(s.ACTCNT, 0);
    EXPECT_TRUE(s.ACTION.empty());
  }
  EXPECT_EQ(r.SokData[1].CL_STN, QStringLiteral("9"));
  EXPECT_EQ(r.SokData[2].CL_STN, QStringLiteral("5"));
  EXPECT_EQ(r.SokData[5].CL_STN, QStringLiteral("2"));  // old station 3
  EXPECT_EQ(r.SokData[6].CL_STN, QStringLiteral("12")); // beyond the old count
  EXPECT_EQ(r.SOKCNT, 10); // the caller sets the count
}

TEST(SokAry_Insert, BehindTheLastStation) {
  RosData r = tenStations();
  setRef(r, 2, "10");
  // Position 11 is one past the last station, so this appends: nothing moves and the reference to
  // 10 keeps its number.
  SokAry_Insert(r, 11, 1);
  ASSERT_EQ(r.SokData.size(), 12u);
  EXPECT_EQ(r.SokData[2].CL_STN, QStringLiteral("10"));
  EXPECT_EQ(r.SokData[10].NAME2, QStringLiteral("10"));
  EXPECT_EQ(r.SokData[11].ACTCNT, 0);
}

TEST(SokAry_Delete, RemovesAndRenumbers) {
  RosData r = tenStations();
  // The station is the referring one before the call, after is its slot once stations 5 and 6 are
  // gone. A reference to 7 drops by 2 to 5. A reference to the removed 5 becomes 3 when station 2
  // holds it, but 4, the holder's own number, when station 4 does. Numbers beyond the count,
  // blanks and other text stay as they are.
  struct Ref {
    std::size_t station;
    const char* before;
    std::size_t after;
    const char* expected;
  } refs[] = {{1, "7", 1, "5"}, {2, "5", 2, "3"}, {4, "5", 4, "4"}, {3, "4", 3, "4"},
              {7, "12", 5, "12"}, {8, "", 6, ""}, {9, "x", 7, "x"}};
  for (const Ref& f : refs) setRef(r, f.station, f.before);
  SokAry_Delete(r, 5, 2, true);
  ASSERT_EQ(r.SokData.size(), 9u);
  for (std::size_t i = 5; i <= 8; ++i) EXPECT_EQ(r.SokData[i].NAME2, QString::number(i + 2));
  for (const Ref& f : refs) EXPECT_EQ(r.SokData[f.after].CL_STN, QString::fromLatin1(f.expected)) << f.before;
}

// Even with all ten stations removed, slot 1 remains beside the unused slot 0, hence size 2.
TEST(SokAry_Delete, RemovingEveryStationKeepsSlotOne) {
  RosData r = tenStations();
  SokAry_Delete(r, 1, 10, true);
  EXPECT_EQ(r.SokData.size(), 2u);
}

TEST(SokAry_Delete, BlankingKeepsCurveTypeAndOperations) {
  RosData r = tenStations();
  setRef(r, 1, "3");
  // With false the stations are emptied in place: the list keeps its 11 slots, station 5 does not
  // move and the reference to the emptied station 3 stays.
  SokAry_Delete(r, 3, 2, false);
  ASSERT_EQ(r.SokData.size(), 11u);
  for (std::size_t j : {3u, 4u}) {
    const SokRec& s = r.SokData[j];
    EXPECT_TRUE(s.NAME2.isEmpty() && s.TANKYO.isEmpty() && s.CL_STN.isEmpty());
    EXPECT_EQ(s.JOGAI, 0);
    EXPECT_EQ(s.IDOFUNO, 0);
    EXPECT_EQ(s.MENCHO, CellList(2));
    EXPECT_EQ(s.CL_CTYPE, 2);
    EXPECT_EQ(s.ACTCNT, 1);
  }
  EXPECT_EQ(r.SokData[1].CL_STN, QStringLiteral("3"));
  EXPECT_EQ(r.SokData[5].NAME2, QStringLiteral("5"));
}
