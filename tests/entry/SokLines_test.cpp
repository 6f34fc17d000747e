#include "EntryRoute.h"
#include "entry/SokFields.h"
#include "entry/SokLines.h"

#include <gtest/gtest.h>

namespace {

// Stations named 1..n with curve references to themselves, an entry row typed "E".
RosData numbered(Long n) {
  RosData r = entryRoute();
  for (Long i = 1; i <= n; ++i) {
    const QByteArray no = QByteArray::number(i);
    addStations(r, {{"NO.", no.constData(), "20.000", ""}});
    r.SokData.back().CL_STN = QString::number(i);
  }
  Sdset(r, n + 1, ColName1, QStringLiteral("E"));
  return r;
}

QStringList names(const RosData& r) {
  QStringList out;
  for (Long i = 1; i <= r.SOKCNT; ++i) out << Sdget(r, i, ColName2);
  return out;
}

} // namespace

TEST(SokInsertLines, OpensBlankStationsAndKeepsTheEntryRow) {
  RosData r = numbered(10);
  SokInsertLines(r, 5, 3);
  EXPECT_EQ(r.SOKCNT, 13);
  EXPECT_EQ(names(r), QStringList({"1", "2", "3", "4", "", "", "", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(r.SokData[8].CL_STN, "8");
  EXPECT_EQ(r.SokData[13].CL_STN, "13");
  EXPECT_EQ(r.SokData[5].MENCHO.size(), 3u);
  EXPECT_EQ(Sdget(r, 14, ColName1), "E");
  // Past the last station the stations are appended; an empty route gets its first ones.
  SokInsertLines(r, 99, 1);
  EXPECT_EQ(r.SOKCNT, 14);
  EXPECT_EQ(Sdget(r, 15, ColName1), "E");
  RosData e = entryRoute();
  SokInsertLines(e, 1, 2);
  EXPECT_EQ(e.SOKCNT, 2);
  SokInsertLines(e, 1, 0);
  EXPECT_EQ(e.SOKCNT, 2);
}

TEST(SokDeleteLines, RemovesOnlyStationsThatExist) {
  RosData r = numbered(5);
  EXPECT_EQ(SokDeleteLines(r, 2, 2, false), 2);
  EXPECT_EQ(names(r), QStringList({"1", "4", "5"}));
  EXPECT_EQ(Sdget(r, 4, ColName1), "E");
  // A block reaching into the entry row removes the stations and empties the entry row.
  EXPECT_EQ(SokDeleteLines(r, 3, 5, true), 1);
  EXPECT_EQ(names(r), QStringList({"1", "4"}));
  EXPECT_EQ(Sdget(r, 3, ColName1), "");
  // Deleting every station leaves no stale station behind the empty entry row.
  EXPECT_EQ(SokDeleteLines(r, 1, 3, true), 2);
  EXPECT_EQ(r.SOKCNT, 0);
  EXPECT_EQ(Sdget(r, 1, ColName2), "");
  EXPECT_EQ(SokDeleteLines(r, 1, 1, true), 0);
}

TEST(SokBlankLines, KeepsTheCountAndClearsTheMarks) {
  RosData r = numbered(4);
  SokJogaiSet(r, 2, 9, true);
  EXPECT_EQ(JogaiLabel(r, 4), "(4)");
  EXPECT_EQ(JogaiLabel(r, 5), "5");
  EXPECT_EQ(SokBlankLines(r, 3, 5, true), 2);
  EXPECT_EQ(r.SOKCNT, 4);
  EXPECT_EQ(names(r), QStringList({"1", "2", "", ""}));
  EXPECT_EQ(JogaiLabel(r, 2), "(2)");
  EXPECT_EQ(JogaiLabel(r, 3), "3");
  EXPECT_EQ(Sdget(r, 5, ColName1), "");
  SokJogaiSet(r, 1, 2, false);
  EXPECT_EQ(JogaiLabel(r, 2), "2");
}
