/*
 * Covers inserting, deleting, blanking and excluding stations from the station grid. A test
 * selects rows, queues the answer of the count dialog with answerSokId() and then calls
 * Insert_AddLine(), Insert_DelLine() or JogaiSet(); numbers() reads the result from the route and
 * headers() from the grid. The grid has one entry row below the last station, so its row count is
 * SOKCNT + 1.
 */
#include "EntryUi.h"
#include "entry/SokFields.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"

#include <QItemSelectionModel>

namespace {

class StationLines : public EntryUi {
protected:
  void SetUp() override {
    EntryUi::SetUp();
    for (int i = 1; i <= 10; ++i) {
      const QByteArray no = QByteArray::number(i);
      addStations(Ros(), {{"NO.", no.constData(), "20.000", ""}});
      Ros().SokData.back().MENCHO[1].SIDE[1].VALUE = QString::number(i);
    }
    g = sok().ss;
  }
  // Selects whole rows r1..r2 with the cursor on r1.
  void selectRows(int r1, int r2) {
    // The cursor is set first, since moving it may replace the selection, while select() leaves
    // the cursor on r1. Model indexes count from 0, so 0 to 3 spans four columns.
    g->setActiveCell(r1, 1);
    const QItemSelection rows(g->cells()->index(r1 - 1, 0), g->cells()->index(r2 - 1, 3));
    g->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  }
  QStringList numbers() const {
    QStringList out;
    for (Long i = 1; i <= Ros().SOKCNT; ++i) out << Sdget(Ros(), i, 2);
    return out;
  }
  QStringList headers() const {
    QStringList out;
    for (int r = 1; r <= g->MaxRows(); ++r) out << g->cells()->headerData(r - 1, Qt::Vertical, Qt::DisplayRole).toString();
    return out;
  }
  SsGrid* g = nullptr;
};

} // namespace

TEST_F(StationLines, InsertsBlankStationsAboveTheSelection) {
  // An excluded station has its number in brackets. Station 6 becomes 9 after three insertions
  // above it, so the mark must move along and show as (9).
  Ros().SokData[6].JOGAI = 1;
  sok().setsok();
  selectRows(5, 7);
  // The count comes first, then the way: for insertion 1 is above and 2 below; for deletion 1
  // removes and 2 blanks.
  answerSokId(QStringLiteral("3"), 1);
  sok().Insert_AddLine();
  EXPECT_EQ(Ros().SOKCNT, 13);
  EXPECT_EQ(g->MaxRows(), 14);
  EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4", "", "", "", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(g->text(5, 2), "");
  EXPECT_EQ(g->text(8, 2), "5");
  EXPECT_EQ(headers().mid(7, 3), QStringList({"8", "(9)", "10"}));
  EXPECT_FALSE(g->IsBlockSelected());
  // Insertion marks the route as changed.
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_EQ(Ros().IdoDataBroken, -1);
}

TEST_F(StationLines, InsertsBelowTheCursorAndAtTheEnd) {
  g->setActiveCell(4, 1);
  answerSokId(QStringLiteral("1"), 2);
  sok().Insert_AddLine();
  EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4", "", "5", "6", "7", "8", "9", "10"}));
  // Above the entry row: appended, and what was typed there stays in the entry row.
  g->setText(12, 1, QStringLiteral("typed"));
  // Row 12 is the entry row below eleven stations. Two new stations take rows 12 and 13, so the
  // half-typed text must move to row 14 without becoming a station.
  g->setActiveCell(12, 1);
  answerSokId(QStringLiteral("2"), 1);
  sok().Insert_AddLine();
  EXPECT_EQ(Ros().SOKCNT, 13);
  EXPECT_EQ(g->text(14, 1), "typed");
  EXPECT_EQ(g->text(12, 1), "");
}

TEST_F(StationLines, CancelOrNoChangesNoStation) {
  answerSokId(QStringLiteral("2"), 1, false);
  sok().Insert_AddLine();
  EXPECT_EQ(Ros().SOKCNT, 10);
  // The warning comes before the count dialog, so a cancel there leaves this mark set although no
  // station changed.
  EXPECT_EQ(Ros().IdoDataBroken, -1); // the warning had passed
  EXPECT_EQ(Prog().RosChanged, 0);
  withMovementData();
  dialogs.answers = {MsgAnswer::No};
  sok().Insert_DelLine();
  EXPECT_EQ(Ros().SOKCNT, 10);
  EXPECT_EQ(Ros().IdoDataBroken, 0);
}

TEST_F(StationLines, DeletesStationsAndTheEntryRowInTheBlock) {
  selectRows(2, 3);
  answerSokId(QStringLiteral("2"), 1);
  sok().Insert_DelLine();
  EXPECT_EQ(numbers(), QStringList({"1", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(g->text(2, 2), "4");
  EXPECT_EQ(Prog().RosChanged, -1);
  // A block reaching into the entry row removes one station fewer than its rows.
  mencho();
  // Eight stations are left, so row 9 is the entry row: the block of three rows takes stations 7
  // and 8, and six remain.
  selectRows(7, 9);
  answerSokId(QStringLiteral("3"), 1);
  sok().Insert_DelLine();
  EXPECT_EQ(Ros().SOKCNT, 6);
  EXPECT_EQ(g->MaxRows(), 7);
  EXPECT_FALSE(mencho().ss->isEnabled());
  EXPECT_EQ(calls.last(), "commands on");
  selectRows(1, 7);
  answerSokId(QStringLiteral("7"), 1);
  sok().Insert_DelLine();
  EXPECT_EQ(Ros().SOKCNT, 0);
  EXPECT_EQ(g->MaxRows(), 1);
  EXPECT_EQ(calls.last(), "commands off");
}

TEST_F(StationLines, BlanksStationsInPlace) {
  sok().JogaiSet(0); // station 1, under the cursor
  selectRows(3, 6);
  sok().JogaiSet(0);
  EXPECT_EQ(headers().mid(0, 7), QStringList({"(1)", "2", "(3)", "(4)", "(5)", "(6)", "7"}));
  // Blanking keeps the stations' places and the count of 10, but also lifts the exclusion marks of
  // 4 and 5, while 3 and 6 keep theirs.
  selectRows(4, 5);
  answerSokId(QStringLiteral("2"), 2);
  sok().Insert_DelLine();
  EXPECT_EQ(Ros().SOKCNT, 10);
  EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "", "", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(headers().mid(2, 4), QStringList({"(3)", "4", "5", "(6)"}));
  EXPECT_EQ(g->text(4, 3), "");
}

TEST_F(StationLines, ExclusionMarksTheRouteAndStopsAtTheLastStation) {
  // Row 11 is the entry row; it lies in the block but has no station to mark.
  selectRows(9, 11);
  sok().JogaiSet(0);
  EXPECT_EQ(headers().mid(8), QStringList({"(9)", "(10)", "11"}));
  EXPECT_EQ(Prog().RosChanged, -1);
  g->setActiveCell(10, 1);
  // An argument of 1 lifts the mark that 0 sets.
  sok().JogaiSet(1);
  EXPECT_EQ(headers().mid(8), QStringList({"(9)", "10", "11"}));
}

// What was typed into the area window is committed before the stations move, so it stays
// with its station.
TEST_F(StationLines, PendingAreaValuesSurviveInsertAndDelete) {
  frmMencho& m = mencho();
  g->setActiveCell(5, 1);
  key(g, Qt::Key_Down);
  key(g, Qt::Key_Up); // the area window follows to station 5
  ASSERT_EQ(Prog().EditSokNo, 5);
  edit(m.ss, 1, 1, QStringLiteral("7.5"));
  ASSERT_EQ(Ros().SokData[5].MENCHO[1].SIDE[1].VALUE, "5"); // still pending
  // The cursor goes to row 2 while 7.5 is still pending for station 5. It must be written before
  // the insertion turns station 5 into 6, or it would land on the wrong station.
  selectRows(2, 2);
  answerSokId(QStringLiteral("1"), 1);
  sok().Insert_AddLine();
  EXPECT_EQ(Ros().SokData[6].MENCHO[1].SIDE[1].VALUE, "7.50");
  EXPECT_EQ(Prog().EditSokNo, 2);
  g->setActiveCell(5, 1);
  key(g, Qt::Key_Down);
  ASSERT_EQ(Prog().EditSokNo, 6);
  edit(m.ss, 2, 1, QStringLiteral("1"));
  selectRows(1, 1);
  // Blanking station 1 shifts nothing, so the value pending for station 6 must be found under the
  // same number.
  answerSokId(QStringLiteral("1"), 2);
  sok().Insert_DelLine();
  EXPECT_EQ(Ros().SokData[6].MENCHO[2].SIDE[1].VALUE, "1.00");
}
