/*
 * Drives the station entry grid through cell edits, keys and grid signals, then compares the
 * stored station fields, the text in the cells and the active cell. Stored and shown text are
 * checked apart because they can differ: an added distance is kept as "20" but shown as "20.000".
 * Order matters: tests that need stored rows add them to the route before they call sok(), and
 * dialog answers are queued before the edit that asks for them. Later expectations in a test build
 * on the state left by its earlier edits.
 */
#include "EntryUi.h"
#include "entry/SokFields.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/Ini.h"
#include "route/common/ui/SsGrid.h"

namespace {

using StationWindow = EntryUi;

// Reads station i from the route itself, not from the grid; together with rowCells it shows
// whether an edit reached both places.
QStringList station(Long i) {
  return {Sdget(Ros(), i, 1), Sdget(Ros(), i, 2), Sdget(Ros(), i, 3), Sdget(Ros(), i, 4)};
}

QStringList rowCells(SsGrid* g, int r) { return {g->text(r, 1), g->text(r, 2), g->text(r, 3), g->text(r, 4)}; }

std::pair<int, int> active(SsGrid* g) { return {g->ActiveRow(), g->ActiveCol()}; }

} // namespace

TEST_F(StationWindow, TypesStationsWithAutomaticNamesAndDistances) {
  SsGrid* g = sok().ss;
  // An empty route still has one row, because an entry row follows the counted stations: 0
  // stations give 1 row, 1 station gives 2.
  ASSERT_EQ(g->MaxRows(), 1);
  // Each Enter stores the proposed value and moves on; the last open cell counts the row.
  for (int col = 1; col <= 3; ++col) edit(g, 1, col);
  EXPECT_EQ(Ros().SOKCNT, 1);
  EXPECT_EQ(station(1), QStringList({"NO.", "0", "0.000", "0.000"}));
  EXPECT_EQ(g->MaxRows(), 2);
  EXPECT_EQ(active(g), std::pair(2, 1));
  for (int col = 1; col <= 3; ++col) edit(g, 2, col);
  // The proposals continue from the row above: NO. 0 is followed by NO. 1, and the single distance
  // of 20 makes the added distance 0 + 20 = 20.
  EXPECT_EQ(station(2), QStringList({"NO.", "1", "20.000", "20"}));
  EXPECT_EQ(rowCells(g, 2), QStringList({"NO.", "1", "20.000", "20.000"}));
  // "+12.5" splits into prefix and number; Enter skips to the single distance it proposes.
  edit(g, 3, 1, QStringLiteral("+12.5"));
  EXPECT_EQ(rowCells(g, 3).mid(0, 2), QStringList({"+", "12.5"}));
  EXPECT_EQ(active(g), std::pair(3, 3));
  edit(g, 3, 3);
  for (int col = 1; col <= 3; ++col) edit(g, 4, col);
  EXPECT_EQ(Ros().SOKCNT, 4);
  // The added distance is 20 + 12.5 = 32.5. NO. 2 then lies at 40, so the distance proposed for it
  // is the rest, 40 - 32.5 = 7.5.
  EXPECT_EQ(station(3), QStringList({"+", "12.5", "12.500", "32.5"}));
  EXPECT_EQ(station(4), QStringList({"NO.", "2", "7.500", "40"}));
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_TRUE(calls.contains("commands on"));
}

TEST_F(StationWindow, RefusedEditsShowTheStoredValueAgain) {
  addStations(Ros(), {{"NO.", "1", "20.000", "20.000"}});
  SsGrid* g = sok().ss;
  struct Case {
    int col;
    const char* typed;
  } cases[] = {{1, "A,B"}, {2, "1,5"}, {3, "-5"}, {3, "x"}, {3, ""}, {3, "1e400"}};
  // A comma is refused in the prefix and the number; the distance also refuses a negative value,
  // text, nothing at all and a number beyond the range of a double. The cursor has to stay on the
  // refused cell, and no box appears.
  for (const Case& c : cases) {
    edit(g, 1, c.col, QString::fromUtf8(c.typed));
    EXPECT_EQ(station(1), QStringList({"NO.", "1", "20.000", "20.000"})) << c.typed;
    EXPECT_EQ(rowCells(g, 1), QStringList({"NO.", "1", "20.000", "20.000"})) << c.typed;
    EXPECT_EQ(active(g), std::pair(1, c.col)) << c.typed;
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StationWindow, DecliningTheMovementWarningLeavesTheStationAsItWas) {
  addStations(Ros(), {{"NO.", "0", "0", "0"}, {"NO.", "", "", ""}});
  withMovementData();
  SsGrid* g = sok().ss;
  dialogs.answers = {MsgAnswer::No};
  edit(g, 2, 2); // opening proposes and stores "1"
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "移動計算データに関係するデータ・条件が変更されます。\n続行しますか？");
  EXPECT_EQ(Sdget(Ros(), 2, 2), "");
  EXPECT_EQ(g->text(2, 2), "");
  EXPECT_EQ(Ros().IdoDataBroken, 0);
  EXPECT_EQ(Prog().RosChanged, 0);
  dialogs.answers = {MsgAnswer::Yes};
  edit(g, 2, 2);
  EXPECT_EQ(Sdget(Ros(), 2, 2), "1");
  // Accepting the warning stores the value and marks the movement data as broken; operations are
  // cleared before boundaries. The list holds just these two calls, so the declined edit made
  // none.
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  EXPECT_EQ(calls, QStringList({"clear operations", "clear boundaries"}));
}

TEST_F(StationWindow, ArrowKeysCountACompleteEntryRowAndClicksDoNot) {
  addStations(Ros(), {{"NO.", "0", "0.000", "0.000"}});
  SsGrid* g = sok().ss;
  edit(g, 2, 1);
  edit(g, 2, 3, QStringLiteral("5"), Qt::Key_Tab);
  EXPECT_EQ(Ros().SOKCNT, 1); // Tab is no arrow key
  g->setActiveCell(2, 2);
  key(g, Qt::Key_F2);
  editor(g)->setText(QStringLiteral("7"));
  // Closing the editor without a key stores the text but does not count the row; the same value
  // left with the Up key below does.
  g->setEditMode(false); // as a click elsewhere closes it
  EXPECT_EQ(Ros().SOKCNT, 1);
  EXPECT_EQ(Sdget(Ros(), 2, 2), "7"); // stored in the entry row all the same
  edit(g, 2, 2, QStringLiteral("7"), Qt::Key_Up);
  EXPECT_EQ(Ros().SOKCNT, 2);
  EXPECT_EQ(g->MaxRows(), 3);
  // The added distance waits for the next recalculation.
  EXPECT_EQ(station(2), QStringList({"NO.", "7", "5.000", ""}));
}

TEST_F(StationWindow, HeaderClickSwitchesTheTypedDistanceWithoutMarkingTheRoute) {
  SsGrid* g = sok().ss;
  EXPECT_TRUE(g->Lock(1, 4));
  // The signal carries the column before the row, the reverse of Lock and BackColor, so this is
  // the header of column 4.
  emit g->click(4, 0);
  EXPECT_EQ(Ros().IPSOK_Ta, 0);
  EXPECT_EQ(Ros().IPSOK_tu, 1);
  EXPECT_TRUE(g->Lock(1, 3));
  EXPECT_EQ(g->BackColor(1, 3), QColor(192, 192, 192));
  EXPECT_FALSE(g->Lock(1, 4));
  EXPECT_EQ(g->BackColor(1, 4), QColor(255, 255, 255));
  EXPECT_EQ(active(g).second, 4);
  EXPECT_EQ(Prog().RosChanged, 0);
  emit g->dblClick(2, 1);
  EXPECT_TRUE(calls.isEmpty());
  emit g->dblClick(0, 1);
  EXPECT_EQ(calls, QStringList({"ipset 0"}));
}

TEST_F(StationWindow, RefreshShowsStoredStationsAndKeepsTheEntryRow) {
  // Shown text is normalised: "no." appears in capitals, 60.0004 is rounded to three decimals and
  // a blank prefix appears empty.
  addStations(Ros(), {{"no.", "3", "20", "60.0004"}, {" ", "", "", ""}});
  SsGrid* g = sok().ss;
  EXPECT_EQ(rowCells(g, 1), QStringList({"NO.", "3", "20.000", "60.000"}));
  EXPECT_EQ(rowCells(g, 2), QStringList({"", "", "", ""}));
  g->setText(3, 1, QStringLiteral("typed"));
  sok().Refresh_Sheet();
  EXPECT_EQ(g->text(3, 1), "typed");
  // Writing beyond the end enlarges the array to index 5, six elements with the unused element 0,
  // while the station count stays 2. Reading beyond the end gives an empty text.
  sok().Sdset(5, 2, QStringLiteral("x"));
  EXPECT_EQ(Ros().SokData.size(), 6u);
  EXPECT_EQ(Ros().SOKCNT, 2);
  EXPECT_EQ(sok().Sdget(9, 1), "");
  EXPECT_FALSE(sok().SaveSok());
}

TEST_F(StationWindow, RectangleAndColumnWidthsComeFromTheSettingsFile) {
  PutIni(Prog().IniFile, QStringLiteral("SokkyuWin"), QStringLiteral("Top"), QStringLiteral("-300"));
  PutIni(Prog().IniFile, QStringLiteral("SokkyuWin"), QStringLiteral("ColWidth2"), QStringLiteral("abc"));
  frmSokKyo& w = sok();
  // A Left of 1800 in the settings file stands for 120 pixels, 15 units to the pixel. The Top of
  // -300 would be 20 pixels above the screen and becomes 0.
  EXPECT_EQ(w.frame()->geometry(), QRect(120, 0, 353, 268));
  EXPECT_EQ(w.ss->ColWidth(1), 10);
  EXPECT_EQ(w.ss->ColWidth(2), 1);
  // A column is never narrower than 6 characters.
  w.ss->setColWidth(3, 2);
  emit w.ss->colWidthChange(3, 3);
  EXPECT_EQ(w.ss->ColWidth(3), 6);
  w.Form_Unload();
  EXPECT_EQ(GetIni(Prog().IniFile, QStringLiteral("SokkyuWin"), QStringLiteral("Left"), QString()), "1800");
  EXPECT_EQ(GetIni(Prog().IniFile, QStringLiteral("SokkyuWin"), QStringLiteral("ColWidth3"), QString()), "6");
}
