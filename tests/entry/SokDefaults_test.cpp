/*
 * Tests the values proposed when the cursor enters an empty station cell. SokDefaultFor gets the
 * route, a reader for the cells as displayed, a row and a column, and returns a text with a flag
 * for storing it, or nothing. Most cases append the stations above and then the edited one, so the
 * last station is the row asked about.
 */
#include "EntryRoute.h"
#include "entry/SokDefaults.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// The grid as it shows the stored stations, with cells of the edited row typed over it.
struct Grid {
  const RosData& ros;
  QHash<QPair<Long, int>, QString> typed;
  // Typed cells win over stored ones, as on a screen whose edits have not been saved.
  QString operator()(Long r, int c) const {
    return typed.value({r, c}, SokCellText(ros, r, c));
  }
};

std::optional<QString> proposal(const RosData& ros, Long row, int col, QHash<QPair<Long, int>, QString> typed = {}) {
  const Grid g{ros, std::move(typed)};
  // Passed by reference, so the grid must outlive the call, as the local g does.
  const auto def = SokDefaultFor(ros, SokCells(std::cref(g)), row, col);
  if (!def) return std::nullopt;
  // A proposed prefix is only shown, while numbers and distances are to be stored at once.
  EXPECT_EQ(def->store, col != ColName1);
  return def->text;
}

struct Case {
  const char* what;
  std::initializer_list<SokLine> above;
  SokLine row; // the edited station; its names are also its cells
  int col;
  std::optional<QString> expected;
};

} // namespace

TEST(SokDefaultFor, ProposesNamesAndDistances) {
  // The stake interval is 20. A stake after a plus station gets the remainder, 20 - 12.5 = 7.5,
  // and one after a minus station gets that station's own number, 6. Between two plus or two minus
  // stations the difference counts: 12.5 - 5 = 7.5 and 12 - 5 = 7. Added distances build on the
  // last stake above, passing over other prefixes: 20 + 12.5 = 32.5, not 23 + 12.5. An empty
  // expected value means that no proposal is made.
  const Case cases[] = {
      {"prefix of a new row", {}, {"", "", "", ""}, ColName1, "NO."},
      {"first stake number", {}, {"NO.", "", "", ""}, ColName2, "0"},
      {"next stake number", {{"NO.", "3", "0", "0"}, {"+", "5", "5", "5"}}, {"NO.", "", "", ""}, ColName2, "4"},
      {"number without a stake above", {{"KA.", "1", "0", "0"}}, {"NO.", "", "", ""}, ColName2, "0"},
      {"number of another prefix", {{"NO.", "3", "0", "0"}}, {"KA.", "", "", ""}, ColName2, std::nullopt},
      {"stake on row 1", {}, {"NO.", "0", "", ""}, ColTankyo, "0"},
      {"stake below a stake", {{"NO.", "0", "0", "0"}}, {"NO.", "1", "", ""}, ColTankyo, "20.000"},
      {"stake below a plus station",
       {{"NO.", "0", "0", "0"}, {"+", "12.5", "12.5", "12.5"}},
       {"NO.", "1", "", ""},
       ColTankyo,
       "7.5"},
      {"stake without a stake above", {{"KA.", "1", "4", "4"}}, {"NO.", "1", "", ""}, ColTankyo, "16"},
      {"stake below a minus station", {{"-", "6", "0", "0"}}, {"NO.", "1", "", ""}, ColTankyo, "6"},
      {"stake below a minus station without number", {{"-", "x", "0", "0"}}, {"NO.", "1", "", ""}, ColTankyo, std::nullopt},
      {"first plus station", {{"NO.", "0", "0", "0"}}, {"+", "12.5", "", ""}, ColTankyo, "12.5"},
      {"plus below a plus", {{"NO.", "0", "0", "0"}, {"+", "5", "5", "5"}}, {"+", "12.5", "", ""}, ColTankyo, "7.5"},
      {"minus on row 1", {}, {"-", "5", "", ""}, ColTankyo, "0"},
      {"minus below a minus", {{"-", "12", "0", "0"}}, {"-", "5", "", ""}, ColTankyo, "7"},
      {"minus below a stake", {{"NO.", "1", "0", "0"}}, {"-", "5", "", ""}, ColTankyo, std::nullopt},
      {"added distance of a stake", {{"NO.", "0", "0", "0"}, {"NO.", "1", "20", "40"}}, {"NO.", "2", "", ""}, ColTuikyo, "60"},
      {"added distance without a stake", {}, {"NO.", "0", "", ""}, ColTuikyo, "20.000"},
      {"added distance of a plus station",
       {{"NO.", "1", "0", "20.000"}, {"KA.", "", "3", "23"}},
       {"+", "12.5", "", ""},
       ColTuikyo,
       "32.5"},
      {"added distance of a minus station", {}, {"-", "5", "", ""}, ColTuikyo, "-5"},
      {"a row without a name, curve prefixes unset", {{"NO.", "0", "0", "0"}}, {"", "", "", ""}, ColTankyo, std::nullopt},
  };
  for (const Case& c : cases) {
    RosData r = entryRoute();
    addStations(r, c.above);
    addStations(r, {c.row});
    EXPECT_EQ(proposal(r, r.SOKCNT, c.col), c.expected) << c.what;
  }
}

TEST(SokDefaultFor, SwitchesAndCellsDecide) {
  RosData r = entryRoute();
  r.AUTOSKM = 0;
  EXPECT_EQ(proposal(r, 1, ColName1), std::nullopt);
  r.AUTOINC = 0;
  addStations(r, {{"NO.", "", "", ""}});
  EXPECT_EQ(proposal(r, 1, ColName2), std::nullopt);
  // The prefix shown but not yet stored is what the number column goes by.
  RosData e = entryRoute();
  // Makes room for row 1 without a stored prefix, so the typed cell is the only source of "NO.".
  e.SokData.resize(2);
  EXPECT_EQ(proposal(e, 1, ColName2, {{{1, ColName1}, QStringLiteral("NO.")}}), "0");
}

TEST(SokDefaultFor, EndOfCurveMirrorsTheMiddleStake) {
  RosData r = entryRoute();
  // These settings are prefix numbers that mark the beginning, middle and end stakes of a curve.
  r.KUIBC = 2;
  r.KUISP = 3;
  r.KUIEC = 4;
  // The middle stake lies 15 beyond the beginning; the end stake 15 beyond the middle one.
  addStations(r, {{"BC.", "", "0", "100"}, {"SP.", "", "15", "115"}, {"", "", "5", "120"}, {"EC.", "", "", ""}});
  // The end stake must lie 15 beyond the middle one and 5 are already used, which leaves 10. The
  // added distance follows as 120 + 10 = 130.
  EXPECT_EQ(proposal(r, 4, ColTankyo), "10");
  EXPECT_EQ(proposal(r, 4, ColTuikyo), "130");

  RosData s = entryRoute();
  s.KUIBC = 2;
  s.KUISP = 3;
  s.KUIEC = 4;
  // Here the first half is split, 4 + 11 = 15, so the distances between the two stakes have to be
  // summed; the end stake again gets 15 - 5 = 10.
  addStations(s, {{"BC.", "", "0", "100"}, {"", "", "4", "104"}, {"SP.", "", "11", "115"}, {"", "", "5", "120"}, {"EC.", "", "", ""}});
  EXPECT_EQ(proposal(s, 5, ColTankyo), "10");

  // An earlier end stake, or no beginning stake above the middle one, proposes nothing.
  RosData t = entryRoute();
  t.KUIBC = 2;
  t.KUISP = 3;
  t.KUIEC = 4;
  addStations(t, {{"SP.", "", "15", "115"}, {"EC.", "", "", ""}});
  EXPECT_EQ(proposal(t, 2, ColTankyo), std::nullopt);
  addStations(t, {{"SP.", "", "5", "5"}, {"EC.", "", "", ""}});
  EXPECT_EQ(proposal(t, 4, ColTankyo), std::nullopt);
}
