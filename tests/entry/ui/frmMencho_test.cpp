/*
 * Checks the area window together with the station grid it follows. Moving the cursor in the
 * station grid by key changes Prog().EditSokNo and loads that station's values into the area
 * window. What is typed there stays pending in its grid and is written to the route when the
 * station changes, so tests compare m->ss for the pending state and side() for the committed one.
 * The windows are shared through sok() and mencho(), and the route must have its stations before
 * SetUp moves the cursor.
 */
#include "EntryUi.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"

#include <QAbstractButton>
#include <QImage>

namespace {

class AreaWindow : public EntryUi {
protected:
  void SetUp() override {
    EntryUi::SetUp();
    // Station i holds 1.5 * i in set 1 of item 1 and 10 * i in set 2 of item 2, so station 2 has 3
    // and 20 and a value from a wrong station shows up. STROKE gets two entries for a count of 1
    // because slot 0 is unused.
    for (int i = 1; i <= 3; ++i) {
      const QByteArray no = QByteArray::number(i - 1);
      addStations(Ros(), {{"NO.", no.constData(), "20.000", ""}});
      SokRec& s = Ros().SokData.back();
      s.MENCHO[1].SIDE[1].VALUE = QString::number(i * 1.5);
      s.MENCHO[2].SIDE[2].VALUE = QString::number(i * 10);
      s.MENCHO[1].SIDE[1].STROKE.resize(2);
      s.MENCHO[1].SIDE[1].STROKECNT = 1;
    }
    g = sok().ss;
    m = &mencho();
    // Placing the cursor is followed by real key moves, down to station 3 and back to 2, because
    // it is the keys that the area window follows.
    g->setActiveCell(2, 1);
    key(g, Qt::Key_Down);
    key(g, Qt::Key_Up); // the area window follows to station 2
  }
  QStringList shown() const { return {m->ss->text(1, 1), m->ss->text(1, 2), m->ss->text(2, 1), m->ss->text(2, 2)}; }
  // Reads the route, not the grid, so a pending value does not appear here.
  const MenchoSide& side(Long station, Long item, int set) const {
    return Ros().SokData[std::size_t(station)].MENCHO[std::size_t(item)].SIDE[std::size_t(set)];
  }
  SsGrid* g = nullptr;
  frmMencho* m = nullptr;
};

} // namespace

TEST_F(AreaWindow, ShowsTheStationUnderTheCursor) {
  EXPECT_EQ(Prog().EditSokNo, 2);
  EXPECT_EQ(m->windowTitle(), "面積・長さ [2/3] : NO.1");
  EXPECT_EQ(shown(), QStringList({"3.00", "", "", "20.00"}));
  // Column 3 keeps the value as the route has it, 3, while column 1 shows it with two decimals,
  // 3.00.
  EXPECT_EQ(m->ss->text(1, 3), "3");
  // Keyboard moves in the station grid are followed, with or without the monitor.
  key(g, Qt::Key_Down);
  EXPECT_EQ(Prog().EditSokNo, 3);
  // The entry row shows no station.
  key(g, Qt::Key_Down);
  EXPECT_EQ(m->windowTitle(), "面積・長さ");
  EXPECT_FALSE(m->ss->isEnabled());
  EXPECT_EQ(m->ss->BackColor(1, 1), QColor(192, 192, 192));
  EXPECT_EQ(m->ss->text(1, 3), "");
  key(g, Qt::Key_Up);
  EXPECT_TRUE(m->ss->isEnabled());
  EXPECT_EQ(shown(), QStringList({"4.50", "", "", "30.00"}));
  // Slot 0 plus three stations: passing over the entry row must not add a station.
  EXPECT_EQ(Ros().SokData.size(), 4u); // the greyed grid committed nothing
}

TEST_F(AreaWindow, TypedValuesAreRoundedAndCommittedOnAStationChange) {
  struct Case {
    const char* typed;
    // Halves round away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13. A sum is worked out
    // first, 1.5+2.25 to 3.75; in 1+x the letter adds nothing and 1.00 remains; blanks clear the
    // cell.
    const char* stored;
  } cases[] = {{"0.125", "0.13"}, {"-0.125", "-0.13"}, {"1.5+2.25", "3.75"}, {"1+x", "1.00"}, {"  ", ""}};
  for (const Case& c : cases) {
    edit(m->ss, 1, 1, QString::fromUtf8(c.typed), Qt::Key_Tab);
    EXPECT_EQ(m->ss->text(1, 3), c.stored) << c.typed;
    EXPECT_EQ(m->ss->text(1, 1), c.stored) << c.typed;
  }
  // Refused letters bring back the value before them, which is the empty one left by the last
  // case, not the 3.00 of the start.
  edit(m->ss, 1, 1, QStringLiteral("abc"), Qt::Key_Tab);
  EXPECT_EQ(m->ss->text(1, 1), "");
  EXPECT_EQ(side(2, 1, 1).VALUE, "3"); // pending until the station changes
  key(g, Qt::Key_Down);
  EXPECT_EQ(side(2, 1, 1).VALUE, "");
  EXPECT_EQ(Prog().RosChanged, -1);
}

TEST_F(AreaWindow, ValuesPastTheRangeAreRefusedAsLettersAre) {
  // A sum such as 1e308+1e308 exceeds the largest double, about 1.8e308, and 1e400 does so by
  // itself. Such input must leave both the old value and its strokes, not store an infinity.
  for (const char* typed : {"abc", "1e308+1e308", "-1e308+-1e308", "1e400", "1e400+1", "1+1e400"}) {
    edit(m->ss, 1, 1, QString::fromUtf8(typed), Qt::Key_Tab);
    EXPECT_EQ(m->ss->text(1, 1), "3.00") << typed;
    EXPECT_EQ(m->ss->text(1, 3), "3") << typed;
  }
  key(g, Qt::Key_Down);
  EXPECT_EQ(side(2, 1, 1).VALUE, "3");
  EXPECT_EQ(side(2, 1, 1).STROKECNT, 1);
}

TEST_F(AreaWindow, EnterOnTheLastRowGoesToTheNextStation) {
  edit(m->ss, 1, 1, QStringLiteral("9"));
  EXPECT_EQ(m->ss->ActiveRow(), 2);
  // Row 2 is the last item row, so this entry commits both typed values to station 2 and opens
  // station 3 on row 1.
  edit(m->ss, 2, 1, QStringLiteral("8"));
  EXPECT_EQ(Prog().EditSokNo, 3);
  EXPECT_EQ(g->ActiveRow(), 3);
  EXPECT_EQ(m->ss->ActiveRow(), 1);
  EXPECT_EQ(side(2, 1, 1).VALUE, "9.00");
  EXPECT_EQ(side(2, 2, 1).VALUE, "8.00");
  // The strokes of the value typed over go, at the station it was typed for only.
  EXPECT_EQ(side(2, 1, 1).STROKECNT, 0);
  EXPECT_EQ(side(3, 1, 1).STROKECNT, 1);
  edit(m->ss, 1, 1); // closing without a change keeps the strokes
  EXPECT_EQ(side(3, 1, 1).STROKECNT, 1);
}

TEST_F(AreaWindow, TheAKeyCopiesFromTheStationBeforeTheOneShown) {
  m->ss->setActiveCell(1, 1);
  key(m->ss, Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(m->ss->text(1, 3), "1.50");
  // The strokes go as soon as the value is copied, while the value itself reaches the route with
  // the later change of station.
  EXPECT_EQ(side(2, 1, 1).STROKECNT, 0);
  EXPECT_EQ(m->ss->ActiveRow(), 2);
  EXPECT_EQ(m->LastKeyCode, 65);
  EXPECT_FALSE(m->ss->isEditing());
  // On station 1 there is nothing to copy.
  key(m->ss, Qt::Key_PageUp);
  EXPECT_EQ(Prog().EditSokNo, 1);
  EXPECT_EQ(side(2, 1, 1).VALUE, "1.50");
  m->ss->setActiveCell(1, 1);
  key(m->ss, Qt::Key_A, QStringLiteral("a"));
  // The text is still 1.5 and not the 1.50 a copy would have written, which shows that the cell
  // was left alone.
  EXPECT_EQ(m->ss->text(1, 3), "1.5");
}

TEST_F(AreaWindow, PagesAndTabMoveBetweenWindowsAndStations) {
  key(m->ss, Qt::Key_PageDown);
  EXPECT_EQ(Prog().EditSokNo, 3);
  EXPECT_EQ(m->ss->ActiveRow(), 1);
  // F and R page forward and back like the page keys, and must not open the cell editor as other
  // typed characters would.
  key(m->ss, Qt::Key_F, QStringLiteral("f"));
  EXPECT_EQ(Prog().EditSokNo, 3); // the last station
  key(m->ss, Qt::Key_R, QStringLiteral("r"));
  EXPECT_EQ(Prog().EditSokNo, 2);
  EXPECT_EQ(g->ActiveRow(), 2);
  EXPECT_FALSE(m->ss->isEditing());
}

TEST_F(AreaWindow, DecliningTheMovementWarningRestoresTheCell) {
  withMovementData();
  // Declining must undo the typed 5 in both columns, and keep the strokes as well as the movement
  // data.
  dialogs.answers = {MsgAnswer::No};
  edit(m->ss, 1, 1, QStringLiteral("5"));
  EXPECT_EQ(m->ss->text(1, 1), "3.00");
  EXPECT_EQ(m->ss->text(1, 3), "3");
  EXPECT_EQ(Ros().IdoDataBroken, 0);
  EXPECT_EQ(side(2, 1, 1).STROKECNT, 1);
}

TEST_F(AreaWindow, HeaderClickChoosesTheValueSetWithoutMarkingTheRoute) {
  EXPECT_TRUE(m->ss->Lock(1, 2));
  // Column comes before row and row 0 is the heading: this picks value set 2, which unlocks column
  // 2 and locks column 1.
  emit m->ss->click(2, 0);
  EXPECT_EQ(Ros().IPMENCHO, 2);
  EXPECT_TRUE(m->ss->Lock(1, 1));
  EXPECT_EQ(m->ss->BackColor(1, 1), QColor(192, 192, 192));
  EXPECT_FALSE(m->ss->Lock(1, 2));
  EXPECT_EQ(m->ss->BackColor(1, 2), QColor(255, 255, 255));
  EXPECT_EQ(Prog().RosChanged, 0);
  // A double click on a value heading asks for the settings, one on an item name for the item
  // dialog.
  emit m->ss->dblClick(1, 0);
  emit m->ss->dblClick(0, 1);
  EXPECT_EQ(calls, QStringList({"ipset 2", "kouset"}));
}

TEST_F(AreaWindow, RowsFollowTheDisplayOrder) {
  Ros().KOUCNT = 3;
  Ros().KouData.resize(4);
  // YJUN is the row an item is shown on. With item 2 on row 3, row 2 stays without a name, so the
  // grid has three rows for two items in use.
  Ros().KouData[2].YJUN = 3;
  frmMencho::SetKoumei();
  EXPECT_EQ(m->ss->MaxRows(), 3);
  EXPECT_EQ(Prog().KouUseCnt, 2);
  EXPECT_EQ(m->ss->cells()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "盛土");
  EXPECT_EQ(m->ss->cells()->headerData(1, Qt::Vertical, Qt::DisplayRole).toString().trimmed(), "");
}

TEST_F(AreaWindow, ARouteReadTakesNoValuesOfTheRouteBefore) {
  edit(m->ss, 1, 1, QStringLiteral("9"), Qt::Key_Tab); // pending for station 2
  RosData fresh = entryRoute();
  addStations(fresh, {{"KA.", "", "", ""}, {"KA.", "", "", ""}, {"KA.", "", "", ""}});
  fresh.SokData[2].MENCHO[1].SIDE[1].VALUE = QStringLiteral("1");
  // The route is replaced while 9 is still pending for station 2. The rebuilt grid must forget it,
  // or the next move would write it over the new route's 1.
  Ros() = fresh;
  sok().setsok();
  g->setActiveCell(2, 1);
  key(g, Qt::Key_Down);
  EXPECT_EQ(Ros().SokData[2].MENCHO[1].SIDE[1].VALUE, "1");
  EXPECT_EQ(m->ss->text(1, 3), "");
}

TEST(AreaWindowPlace, OpensInTheBottomRightCorner) {
  // Created before the client area has its size, it is placed when it first shows.
  QMdiArea area;
  // The hook is global and holds a reference to the local area, so it is reset at the end, after
  // the windows that were placed in it are unloaded.
  EntryHook().Place = [&](QWidget* w) { area.addSubWindow(w); };
  frmMencho::SetKoumei();
  MenchoWin().hideWindow();
  area.resize(1200, 900);
  area.show();
  MenchoWin().showWindow();
  // The window is 293 pixels square and touches the far corner: 1200 - 293 = 907 across and 900 -
  // 293 = 607 down.
  EXPECT_EQ(MenchoWin().frame()->geometry(), QRect(1200 - 293, 900 - 293, 293, 293));
  UnloadEntryWindows();
  EntryHook() = EntryHooks{};
}

// A window whose rows were just built shows no station yet: a station change commits
// nothing over the station's values.
TEST_F(EntryUi, AFreshAreaWindowCommitsNothing) {
  addStations(Ros(), {{"NO.", "0", "0", "0"}, {"NO.", "1", "20", "20"}});
  Ros().SokData[1].MENCHO[1].SIDE[1].VALUE = QStringLiteral("4");
  SsGrid* g = sok().ss;
  frmMencho::SetKoumei();
  MenchoWin().showWindow();
  g->setActiveCell(1, 1);
  key(g, Qt::Key_Down);
  EXPECT_EQ(Prog().EditSokNo, 2);
  EXPECT_EQ(Ros().SokData[1].MENCHO[1].SIDE[1].VALUE, "4");
}

TEST_F(EntryUi, HeadingsStayAfterARouteWithoutItems) {
  Ros().KOUCNT = 0;
  Ros().KouData.resize(1);
  frmMencho& m = mencho();
  Ros() = entryRoute();
  frmMencho::SetKoumei();
  m.MenChoEd(1);
  ASSERT_EQ(m.ss->MaxRows(), 2);
  // Column 0 asks for section -1, which lies outside the model and gives an empty text; its
  // heading is read as cell (0, 0) below.
  for (int c = 0; c <= 2; ++c)
    EXPECT_EQ(m.ss->cells()->headerData(c - 1, Qt::Horizontal, Qt::DisplayRole).toString(),
              (QStringList{"", "変更前", "変更後"}[c]))
        << c;
  EXPECT_EQ(m.ss->text(0, 0), "項目名");
}

// The corner above the item names shows its heading, drawn as the other headings are.
TEST_F(EntryUi, TheCornerAboveTheItemNamesShowsItsHeading) {
  frmMencho& m = mencho();
  m.showWindow();
  // Qt's table view draws the corner as a button that is its direct child and offers no accessor
  // for it, hence the search.
  auto* corner = m.ss->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(corner);
  ASSERT_GT(corner->width(), 8);
  const QImage heading = corner->grab().toImage();
  m.ss->setText(0, 0, QString());
  // Pictures are compared because the text alone would not prove that the heading is drawn;
  // restoring it must give the same picture again.
  EXPECT_NE(corner->grab().toImage(), heading);
  m.ss->setText(0, 0, QStringLiteral("項目名"));
  EXPECT_EQ(corner->grab().toImage(), heading);
}

TEST_F(EntryUi, TheCaptionNamesAStationWhileTheWindowShowsOne) {
  SsGrid* g = sok().ss;
  frmMencho& m = mencho();
  EXPECT_EQ(m.windowTitle(), "面積・長さ"); // no station yet
  for (int r = 1; r <= 2; ++r)
    for (int col = 1; col <= 3; ++col) edit(g, r, col);
  ASSERT_EQ(Ros().SOKCNT, 2);
  g->setActiveCell(2, 1);
  key(g, Qt::Key_Up);
  key(g, Qt::Key_Down);
  key(g, Qt::Key_Up);
  EXPECT_EQ(m.windowTitle(), "面積・長さ [1/2] : NO.0");
  // Every station deleted (the empty row with them): no station to name.
  answerSokId(QStringLiteral("3"), 1);
  sok().Insert_DelLine();
  ASSERT_EQ(Ros().SOKCNT, 0);
  EXPECT_EQ(m.windowTitle(), "面積・長さ");
  EXPECT_FALSE(m.ss->isEnabled());
}
