// A route typed from scratch, edited, saved and opened again.
#include "EntryUi.h"
#include "entry/SokFields.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "route/RosFileRead.h"
#include "route/RosFileWrite.h"
#include "route/common/ui/SsGrid.h"
#include "support/TestEnv.h"

// Checks the whole way of a route: keys into the grids, grids into Ros(), Ros() into a file, and
// the file into a second, separate route that must hold the same values.
TEST_F(EntryUi, ARouteTypedFromScratchIsSavedAndReopenedUnchanged) {
  SsGrid* g = sok().ss;
  frmMencho& m = mencho();
  EXPECT_FALSE(m.ss->isEnabled()); // no station yet
  // Five stakes, areas typed in both value sets into each.
  for (int r = 1; r <= 5; ++r) {
    // No texts are passed, so the names and distances checked later are the ones the form supplies
    // itself.
    for (int col = 1; col <= 3; ++col) edit(g, r, col);
    key(g, Qt::Key_Up);
    key(g, Qt::Key_Down);
  }
  ASSERT_EQ(Ros().SOKCNT, 5);
  // The next loop doesn't choose a station itself, so it has to start with station 1 as the edited
  // one.
  g->setActiveCell(1, 1);
  key(g, Qt::Key_Down);
  key(g, Qt::Key_Up);
  ASSERT_EQ(Prog().EditSokNo, 1);
  for (int station = 1; station <= 5; ++station) {
    emit m.ss->click(1, 0);
    edit(m.ss, 1, 1, QString::number(station * 1.25));
    // A sum can be typed: for station 2, "2+1" is stored as 3.00.
    edit(m.ss, 2, 1, QStringLiteral("%1+1").arg(station), Qt::Key_Up);
    emit m.ss->click(2, 0);
    edit(m.ss, 1, 2, QString::number(station * 2));
    // The value also shows the rounding to two decimals, since 0.005 is stored as 0.01.
    edit(m.ss, 2, 2, QStringLiteral("0.005")); // Enter on the last row: next station
  }
  // A plus station inserted after stake 2, then the last stake deleted and stake 4 excluded.
  g->setActiveCell(2, 1);
  answerSokId(QStringLiteral("1"), 2);
  sok().Insert_AddLine();
  // The new row follows NO.1, which lies at 20, so a distance of 5.000 gives 25 in total.
  edit(g, 3, 1, QStringLiteral("+5"));
  edit(g, 3, 3);
  // The insertion made six rows, so row 6 is the last stake, NO.4. With it gone, row 5 is NO.3,
  // the station excluded next.
  g->setActiveCell(6, 1);
  answerSokId(QStringLiteral("1"), 1);
  sok().Insert_DelLine();
  g->setActiveCell(5, 1);
  sok().JogaiSet(0);
  MenchoWin().MenChoSv(Prog().EditSokNo); // what Save does first

  EXPECT_EQ(Ros().SOKCNT, 5);
  QStringList names;
  for (Long i = 1; i <= 5; ++i) names << Sdget(Ros(), i, 1) + Sdget(Ros(), i, 2);
  EXPECT_EQ(names, QStringList({"NO.0", "NO.1", "+5", "NO.2", "NO.3"}));
  EXPECT_EQ(Sdget(Ros(), 3, 3), "5.000");
  EXPECT_EQ(Sdget(Ros(), 3, 4), "25");
  EXPECT_EQ(Ros().SokData[1].MENCHO[1].SIDE[1].VALUE, "1.25");
  EXPECT_EQ(Ros().SokData[2].MENCHO[2].SIDE[1].VALUE, "3.00");
  // Station 5 is now the stake that was typed fourth, hence 4 * 2 = 8.00.
  EXPECT_EQ(Ros().SokData[5].MENCHO[1].SIDE[2].VALUE, "8.00");
  EXPECT_EQ(Ros().SokData[5].MENCHO[2].SIDE[2].VALUE, "0.01");
  EXPECT_EQ(Ros().SokData[5].JOGAI, 1);

  const QString path = makeTempDir() + QStringLiteral("/ROUTE.MOK");
  ASSERT_TRUE(WriteRosFile(Ros(), path));
  RosData back;
  InitRosData(back);
  ASSERT_TRUE(ReadRosFile(back, path));
  // Records count from 1 and entry 0 is no station, so five stations need six entries.
  Ros().SokData.resize(std::size_t(Ros().SOKCNT) + 1);
  for (Long i = 1; i <= 5; ++i) {
    const SokRec& a = Ros().SokData[std::size_t(i)];
    const SokRec& b = back.SokData[std::size_t(i)];
    EXPECT_EQ(QStringList({a.NAME1, a.NAME2, a.TANKYO, a.TUIKYO}), QStringList({b.NAME1, b.NAME2, b.TANKYO, b.TUIKYO}));
    EXPECT_EQ(a.JOGAI, b.JOGAI);
    for (std::size_t k = 1; k <= 2; ++k)
      for (std::size_t side = 1; side <= 2; ++side)
        EXPECT_EQ(a.MENCHO[k].SIDE[side].VALUE, b.MENCHO[k].SIDE[side].VALUE) << i << k << side;
  }
}
