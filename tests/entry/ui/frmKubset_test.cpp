/*
 * Exercises the correction class dialog: a test fills Ros(), opens the dialog, edits its grid or
 * check boxes and presses cmdOkCancel[0]. The route is then compared with what the grid showed, or
 * found untouched where the input was refused. Deletions need an answer queued in dialogs.answers
 * beforehand.
 */
#include "entry/ui/frmKubset.h"

#include "entry/CondFixture.h"
#include "entry/ui/DialogTest.h"
#include "route/common/ui/SsGrid.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

namespace {

class KubsetDialog : public CondFixture {
protected:
  std::unique_ptr<frmKubset> open() {
    auto d = std::make_unique<frmKubset>();
    d->show();
    return d;
  }
};

} // namespace

TEST_F(KubsetDialog, BackfillCellsFollowTheKind) {
  CondRoute(Ros(), 0, 2, 0);
  Ros().KubData[1].UME_MODOSHI = 1;
  // Row 2 becomes a fill class, which gets a locked grey cell in the backfill column, while row 1
  // keeps a check box there.
  Ros().KubData[2].SHU = 1;
  Ros().KubData[2].RITU = "0.9";
  auto d = open();
  SsGrid* ss = d->ss;
  EXPECT_EQ(ss->text(2, KubColShu), "盛土区分");
  EXPECT_EQ(ss->text(2, KubColRitu), "0.9");
  EXPECT_TRUE(ss->ColHidden(KubColOld));
  EXPECT_EQ(ss->CellType(1, KubColUme), SsCellType::CheckBox);
  EXPECT_EQ(ss->value(1, KubColUme), "1");
  EXPECT_EQ(ss->CellType(2, KubColUme), SsCellType::Edit);
  EXPECT_TRUE(ss->Lock(2, KubColUme));
  EXPECT_EQ(ss->BackColor(2, KubColUme), QColor(192, 192, 192));
  // Making the backfill class a fill class clears its mark.
  TypeCell(ss, 1, KubColShu, "盛土区分");
  EXPECT_EQ(ss->CellType(1, KubColUme), SsCellType::Edit);
  EXPECT_EQ(ss->text(1, KubColUme), "");
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Ros().KubData[1].SHU, 1);
  EXPECT_EQ(Ros().KubData[1].UME_MODOSHI, 0);
}

TEST_F(KubsetDialog, DeletingTheOnlyRowLeavesAnEmptyClass) {
  CondRoute(Ros(), 1, 1, 0);
  auto d = open();
  d->ss->setActiveCell(1, 1);
  dialogs.answers = {MsgAnswer::Ok};
  d->cmdAddDel[1]->click();
  EXPECT_EQ(dialogs.messages[0].text, KubDelMsg(1, "K1"));
  EXPECT_EQ(dialogs.messages[0].defaultButton, 2);
  // The grid never drops to zero rows here: deleting the last class leaves one blank row, so
  // KUBCNT stays 1. The item that belonged to K1 gets KUBUN -1, no class.
  EXPECT_EQ(d->ss->MaxRows(), 1);
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Ros().KUBCNT, 1);
  EXPECT_EQ(Ros().KubData[1], KubRec{});
  EXPECT_EQ(Ros().KouData[1].KUBUN, -1);
}

TEST_F(KubsetDialog, ABadRateKeepsTheDialogOnItsCell) {
  CondRoute(Ros(), 0, 2, 0);
  auto d = open();
  // A division by zero yields no usable rate, so OK stops before the route is written and puts the
  // cursor on the cell.
  TypeCell(d->ss, 2, KubColRitu, "1/0");
  d->cmdOkCancel[0]->click();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->ss->ActiveRow(), 2);
  EXPECT_EQ(d->ss->ActiveCol(), KubColRitu);
  EXPECT_EQ(messages(), QStringList{KubRituMsg()});
  EXPECT_EQ(Ros().KubData[2].RITU, "");
}

TEST_F(KubsetDialog, OneCorrectionSwitchStaysOn) {
  Ros().KIRIHOSE = 1;
  Ros().MORIHOSE = 0;
  auto d = open();
  // Clearing the one switch that is on turns the other on, so 1/0 becomes 0/1 and never 0/0.
  d->chkHosShu[0]->click();
  EXPECT_FALSE(d->chkHosShu[0]->isChecked());
  EXPECT_TRUE(d->chkHosShu[1]->isChecked());
  d->cmdOkCancel[0]->click();
  EXPECT_EQ(Ros().KIRIHOSE, 0);
  EXPECT_EQ(Ros().MORIHOSE, 1);
}
