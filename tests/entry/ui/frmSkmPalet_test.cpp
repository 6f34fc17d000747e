/*
 * Checks the palette that lists F1 to F12 with their station name prefixes and writes a picked
 * prefix into the station grid's current row. A click in the palette and a function key in either
 * window lead to the same write, which needs the cursor in column 1 of the station grid and then
 * moves it to column 2. The fixture adds eight stations so that tests can work on rows of their
 * own.
 */
#include "EntryUi.h"
#include "entry/SokFields.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"

namespace {

class Palette : public EntryUi {
protected:
  void SetUp() override {
    EntryUi::SetUp();
    for (int i = 1; i <= 8; ++i) addStations(Ros(), {{"NO.", "", "20.000", ""}});
    Ros().SkmData[1].FUNC = 1; // "NO." on a reserved key
    // F5 already belongs to SP., and the earlier entry keeps the key: the list shows SP. and KE.
    // appears nowhere.
    Ros().SkmData[6].FUNC = 5; // "KE." after "SP." on F5
    g = sok().ss;
    p = &palet();
  }
  SsGrid* g = nullptr;
  frmSkmPalet* p = nullptr;
};

} // namespace

TEST_F(Palette, ListsTheFunctionKeysAndTheirPrefixes) {
  ASSERT_EQ(p->ss->MaxRows(), 12);
  QStringList labels, texts;
  for (int r = 1; r <= 12; ++r) {
    labels << p->ss->text(r, 0);
    texts << p->ss->text(r, 1);
  }
  EXPECT_EQ(labels.first(), "F1");
  EXPECT_EQ(labels.last(), "F12");
  const QString reserved = QStringLiteral("(ｼｽﾃﾑ予約)");
  EXPECT_EQ(texts, QStringList({reserved, reserved, "", "BC.", "SP.", "EC.", "KA.", "", "", reserved, "", ""}));
}

TEST_F(Palette, AClickWritesThePrefixIntoTheCurrentStation) {
  g->setActiveCell(7, 1);
  // Signal arguments are column, then row, so this picks F5.
  emit p->ss->click(1, 5);
  EXPECT_EQ(Sdget(Ros(), 7, 1), "SP.");
  EXPECT_EQ(g->text(7, 1), "SP.");
  EXPECT_EQ(g->ActiveRow(), 7);
  EXPECT_EQ(g->ActiveCol(), 2);
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  // A reserved row does nothing; a click on a key label acts as on its prefix.
  g->setActiveCell(6, 1);
  emit p->ss->click(1, 10);
  EXPECT_EQ(Sdget(Ros(), 6, 1), "NO.");
  emit p->ss->click(0, 4);
  EXPECT_EQ(Sdget(Ros(), 6, 1), "BC.");
  // A row without a prefix writes a blank prefix.
  g->setActiveCell(5, 1);
  emit p->ss->click(1, 3);
  EXPECT_EQ(Sdget(Ros(), 5, 1), "");
}

TEST_F(Palette, OutsideThePrefixColumnNothingIsWritten) {
  g->setActiveCell(3, 3);
  emit p->ss->click(1, 5);
  EXPECT_EQ(Sdget(Ros(), 3, 1), "NO.");
  EXPECT_EQ(Prog().RosChanged, 0);
  // The movement data is marked as broken although nothing was written, because the warning is
  // passed before the column is looked at.
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  withMovementData();
  dialogs.answers = {MsgAnswer::No};
  g->setActiveCell(3, 1);
  emit p->ss->click(1, 5);
  EXPECT_EQ(Sdget(Ros(), 3, 1), "NO.");
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(Ros().IdoDataBroken, 0);
}

TEST_F(Palette, FunctionKeysOfTheStationGridPickPaletteRows) {
  g->setActiveCell(2, 1);
  key(g, Qt::Key_F6);
  EXPECT_EQ(Sdget(Ros(), 2, 1), "EC.");
  EXPECT_EQ(g->ActiveCol(), 2);
  // Keys typed in the palette go to the station grid.
  g->setActiveCell(4, 1);
  key(p->ss, Qt::Key_F7);
  EXPECT_EQ(Sdget(Ros(), 4, 1), "KA.");
  p->hideWindow();
  // With the palette hidden, F6 must leave the prefix as it was.
  g->setActiveCell(8, 1);
  key(g, Qt::Key_F6);
  EXPECT_EQ(Sdget(Ros(), 8, 1), "NO.");
}

TEST_F(Palette, DoubleClickOnAKeyOpensTheStationNameSettings) {
  // Of these two double clicks on row 4, on the prefix and on the key label, one alone opens the
  // settings.
  emit p->ss->dblClick(1, 4);
  emit p->ss->dblClick(0, 4);
  EXPECT_EQ(calls, QStringList({"ipset 1"}));
  EXPECT_EQ(p->frame()->geometry(), QRect(0, 0, 116, 267));
}
