#include "EntryRoute.h"
#include "entry/CalAuto.h"
#include "entry/SokFields.h"

#include <gtest/gtest.h>

namespace {

QStringList column(const RosData& r, int col) {
  QStringList out;
  for (Long i = 1; i < Long(r.SokData.size()); ++i) out << Sdget(r, i, col);
  return out;
}

} // namespace

// A minus station carries its single distance as a negative added distance, and the next
// station continues from it.
TEST(CalAuto, AddsUpSingleDistances) {
  RosData r = entryRoute();
  addStations(r, {{"NO.", "0", "0.000", ""},
                  {"NO.", "1", "20.000", "99"},
                  {"+", "12.5", "12.500", ""},
                  {"NO.", "2", "7.500", ""},
                  {"-", "3", "4.000", "1"},
                  {"KA.", "", "", ""}});
  const CalAutoCells cells = CalAuto(r, r.SOKCNT);
  EXPECT_EQ(cells.col, ColTuikyo);
  EXPECT_EQ(cells.last, 6);
  EXPECT_EQ(column(r, ColTuikyo), QStringList({"0.000", "20", "32.5", "40", "-4.000", "-4"}));
  EXPECT_EQ(SokCellText(r, 5, ColTuikyo), "-4.000");
  EXPECT_EQ(SokCellText(r, 3, ColTuikyo), "32.500");
}

TEST(CalAuto, PlusStationsCountFromTheRunningValue) {
  RosData r = entryRoute();
  addStations(r, {{"NO.", "0", "", "100"}, {"+", "5", "5", ""}, {"+", "8", "3", ""}, {"NO.", "1", "12", ""}});
  CalAuto(r, r.SOKCNT);
  EXPECT_EQ(column(r, ColTuikyo), QStringList({"100.000", "105", "108", "120"}));
}

TEST(CalAuto, SingleDistancesFromAddedOnes) {
  RosData r = entryRoute();
  r.IPSOK_Ta = 0;
  r.IPSOK_tu = 1;
  addStations(r, {{"NO.", "0", "", "10"}, {"NO.", "1", "", "30.0004"}, {"NO.", "2", "", "50.0009"}});
  // Station 1 first gets 0; station 2 waits for the next run.
  const CalAutoCells first = CalAuto(r, 1);
  EXPECT_EQ(first.col, ColTankyo);
  EXPECT_EQ(column(r, ColTankyo), QStringList({"0", "", ""}));
  CalAuto(r, r.SOKCNT);
  EXPECT_EQ(column(r, ColTankyo), QStringList({"0", "20", "20.001"}));
  EXPECT_EQ(SokCellText(r, 3, ColTankyo), "20.001");
}

// A running sum past the range of a number, or past what the sheets print whole, leaves its
// cell blank: no cell holds "inf" or a figure in exponent form.
TEST(CalAuto, ASumPastTheRangeLeavesTheCellBlank) {
  RosData r = entryRoute();
  addStations(r, {{"NO.", "0", "0", ""}, {"NO.", "1", "1e308", ""}, {"NO.", "2", "1e308", ""}});
  CalAuto(r, r.SOKCNT);
  EXPECT_EQ(column(r, ColTuikyo), QStringList({"0.000", "", ""}));
  r.IPSOK_Ta = 0;
  r.IPSOK_tu = 1;
  for (Long i = 1; i <= 3; ++i) Sdset(r, i, ColTankyo, QString());
  Sdset(r, 1, ColTuikyo, QStringLiteral("-1e308"));
  Sdset(r, 2, ColTuikyo, QStringLiteral("1e308"));
  Sdset(r, 3, ColTuikyo, QStringLiteral("1"));
  CalAuto(r, r.SOKCNT);
  EXPECT_EQ(column(r, ColTankyo), QStringList({"0", "", ""}));
}

TEST(CalAuto, ComputesNothingWhenSwitchedOff) {
  RosData r = entryRoute();
  addStations(r, {{"NO.", "0", "0", ""}, {"NO.", "1", "20", ""}});
  r.AUTOCALKYO = 0;
  EXPECT_EQ(CalAuto(r, 2).col, 0);
  r.AUTOCALKYO = 1;
  r.IPSOK_Ta = 0;
  EXPECT_EQ(CalAuto(r, 2).col, 0);
  EXPECT_EQ(column(r, ColTuikyo), QStringList({"", ""}));
}
