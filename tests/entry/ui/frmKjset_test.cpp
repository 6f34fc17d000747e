/*
 * Opens the output order dialog on the grid of the item dialog and checks how items are placed on
 * the sheets. The dialog reads the order numbers from that grid and writes them back there on OK,
 * not to Ros(), so results are read with orderColumn(). One grid lists the items and the other the
 * order on each sheet, with the name columns of the sheets at 1, 3, 5 up to 15. Clicks are made by
 * calling ss_Click with the grid, the column and the row; row 0 isn't used here.
 */
#include "entry/ui/frmKjset.h"

#include "entry/CondFixture.h"
#include "entry/ui/frmKouSet.h"
#include "route/common/ui/SsGrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

class KjsetDialog : public CondFixture {
protected:
  void SetUp() override {
    CondFixture::SetUp();
    CondRoute(Ros(), 3, 0, 1);
    // Item 2 becomes a slope length, which some sheets can't take, and item 3 gets place 5, which
    // leaves places 3 and 4 empty.
    Ros().KouData[2].SHU = ShuSlope;
    Ros().KouData[3].YJUN = 5;
    // The item dialog is created last because its grid has to show the changes made to the route
    // above.
    kou = std::make_unique<frmKouSet>();
  }
  std::unique_ptr<frmKjset> open() {
    auto d = std::make_unique<frmKjset>(kou->ss, kou.get());
    d->show();
    return d;
  }
  QStringList orderColumn(int col) const {
    QStringList c;
    for (int r = 1; r <= kou->ss->MaxRows(); ++r) c << kou->ss->text(r, col);
    return c;
  }
  std::unique_ptr<frmKouSet> kou;
};

} // namespace

TEST_F(KjsetDialog, OpensOnTheItemGridAndOkClosesTheGaps) {
  auto d = open();
  SsGrid* order = d->ss[1];
  EXPECT_EQ(d->ss[0]->text(2, 1), "B");
  // The rows run to the highest place in use, 5, and not to the number of items, 3.
  EXPECT_EQ(order->MaxRows(), 5);
  EXPECT_EQ(order->text(5, 1), "C");
  EXPECT_EQ(order->text(3, 1), "");
  EXPECT_EQ(order->text(0, 3), "ﾃﾞｰﾀﾘｽﾄ");
  EXPECT_EQ(d->windowTitle(), "出力順[面積・長さ]");
  EXPECT_EQ(d->lblkjset[1]->text(), "使用順");
  EXPECT_EQ(d->ss[0]->BackColor(1, 1), QColor(128, 255, 128));
  EXPECT_EQ(order->BackColor(1, 1), QColor(128, 255, 128));
  EXPECT_EQ(order->BackColor(1, 3), QColor(192, 192, 192));
  d->cmdOkCancel[0]->click();
  // The gap closes while the order is kept: places 1, 2 and 5 become 1, 2 and 3.
  EXPECT_EQ(orderColumn(KouColYjun), QStringList({"1", "2", "3"}));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(KjsetDialog, ChoosingASheetAndAppendingItems) {
  auto d = open();
  d->ss_Click(1, 9, 1); // "ﾏｽｶｰﾌﾞ"
  // The sheet number is half of the name column less one: column 9 is sheet 4 and column 11 is
  // sheet 5.
  EXPECT_EQ(d->KjCurSheet, 4);
  EXPECT_EQ(d->windowTitle(), "出力順[土積計算表]");
  d->ss_Click(1, 11, 1);
  EXPECT_EQ(d->windowTitle(), "出力順[ﾏｽｶｰﾌﾞ]");
  EXPECT_EQ(d->lblkjset[1]->text(), "出力項目");
  EXPECT_FALSE(d->cmdFunc[0]->isEnabled());
  EXPECT_FALSE(d->cmdFunc[2]->isEnabled());
  EXPECT_FALSE(d->cmdFunc[3]->isEnabled());
  d->ss_Click(0, 1, 3);
  d->ss_Click(0, 1, 2); // a slope-length item
  d->ss_Click(0, 1, 3); // already used: nothing
  d->ss_Click(0, 1, 1);
  // C took place 1 and B place 2, and the second click on C added nothing, so A is third.
  EXPECT_EQ(d->ss[1]->text(3, 11), "A");
  EXPECT_EQ(d->ss[0]->BackColor(2, 1), QColor(128, 255, 128));
  d->ss_Click(1, 3, 1); // "ﾃﾞｰﾀﾘｽﾄ": its own use
  // The colour shows use on the chosen sheet only: B is on the previous sheet but not on this one.
  EXPECT_EQ(d->ss[0]->BackColor(2, 1), QColor(255, 255, 255));
  EXPECT_TRUE(d->cmdFunc[0]->isEnabled());
  d->cmdOkCancel[0]->click();
  // The slope length B is taken out on OK and the places close up, so C stays first and A moves
  // from 3 to 2.
  EXPECT_EQ(orderColumn(KouColPjun1 + 4), QStringList({"2", "", "1"}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "対応していない計算表に法長・敷幅の項目が\n含まれていましたので、削除しました。");
  EXPECT_EQ(dialogs.messages[0].caption, "出力順");
}

TEST_F(KjsetDialog, CancelLeavesTheItemGrid) {
  auto d = open();
  d->ss_Click(1, 3, 1);
  d->ss_Click(0, 1, 1);
  d->cmdOkCancel[1]->click();
  EXPECT_EQ(orderColumn(KouColPjun1), QStringList({"", "", ""}));
  EXPECT_EQ(orderColumn(KouColYjun), QStringList({"1", "2", "5"}));
}

TEST_F(KjsetDialog, SynchronisationAndClearing) {
  auto d = open();
  d->ss_Click(1, 3, 1);
  d->chkSync_Mencho->setChecked(true);
  EXPECT_EQ(d->KjCurSheet, 0);
  // Turning synchronisation on copies the order of the first sheet to the others, gap included, so
  // C stands in row 5 of the last sheet too.
  EXPECT_EQ(d->ss[1]->text(5, 15), "C");
  EXPECT_EQ(d->ss[1]->BackColor(1, 5), QColor(128, 255, 128));
  d->ss_Click(1, 7, 2); // leads to the first sheet
  EXPECT_EQ(d->KjCurSheet, 0);
  dialogs.answers = {MsgAnswer::Cancel};
  d->cmdFunc[1]->click();
  // Cancel keeps the order. The count is 5 because it includes the two empty places.
  EXPECT_EQ(d->order().Count(3), 5);
  EXPECT_EQ(dialogs.messages[0].text, "この計算表の設定は全てクリアされます");
  dialogs.answers = {MsgAnswer::Ok};
  d->cmdFunc[1]->click();
  // While the sheets are synchronised, clearing one clears them all.
  for (int j = 0; j < kKjSheets; ++j) EXPECT_EQ(d->order().Count(j), 0) << j;
  EXPECT_EQ(d->ss[1]->MaxRows(), 0);
}

TEST_F(KjsetDialog, NameColumnsShareOneWidth) {
  auto d = open();
  // The header counts its sections from 0, so section 2 is column 3. Resizing it as a user would
  // must carry the width to the other name columns, while column 4 between them stays at zero
  // width.
  d->ss[1]->horizontalHeader()->resizeSection(2, 150); // column 3
  for (int c = 1; c <= 15; c += 2) EXPECT_NEAR(d->ss[1]->ColWidth(c), d->ss[1]->ColWidth(3), 0.01) << c;
  EXPECT_EQ(d->ss[1]->ColWidth(4), 0);
}
