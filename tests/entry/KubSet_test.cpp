/*
 * Exercises the editing of a route's correction classes, from the edited rows to the stored
 * records and the questions asked on the way. Rows come from KubRows or are built by hand, then go
 * to KubSetApply, which writes them, or to KubSetOk, which first runs its checks. Each row's Old
 * number ties it to the class it came from, and items are renumbered by it. Fixture tests work on
 * the shared route behind Ros() with scripted dialog answers.
 */
#include "entry/KubSet.h"

#include "CondFixture.h"

namespace {

// Dropping rows by Old imitates deletions in the list; the default rows at the end stand for new
// classes that no item belongs to yet.
std::vector<KubRow> rowsWithout(const RosData& ros, std::initializer_list<Long> deleted, int added = 0) {
  std::vector<KubRow> rows;
  for (const KubRow& r : KubRows(ros))
    if (std::find(deleted.begin(), deleted.end(), r.Old) == deleted.end()) rows.push_back(r);
  for (int i = 0; i < added; ++i) rows.push_back(KubRow{});
  return rows;
}

std::vector<Long> kubun(const RosData& ros) {
  std::vector<Long> v;
  for (Long i = 1; i <= ros.KOUCNT; ++i) v.push_back(ros.KouData[std::size_t(i)].KUBUN);
  return v;
}

class KubSetOkTest : public CondFixture {};

} // namespace

// KUBUN counts classes from 0 while Old counts from 1, and -1 means no class. Deleting class 2 of
// three leaves item 1 at 0, sets item 2 to -1 and moves item 3 from 2 to 1. A new row inherits no
// items, even in the place of a deleted class.
TEST(KubSet, ItemsFollowTheirClass) {
  struct Case {
    std::initializer_list<Long> deleted;
    int added;
    std::vector<Long> want;
  };
  const Case cases[] = {
      {{2}, 0, {0, -1, 1}},
      {{3}, 0, {0, 1, -1}},
      {{1, 2, 3}, 1, {-1, -1, -1}},
      {{}, 2, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    RosData ros;
    CondRoute(ros, 3, 3, 0);
    KubSetApply(ros, rowsWithout(ros, c.deleted, c.added), 1, 0, 3);
    EXPECT_EQ(kubun(ros), c.want) << c.deleted.size() << ' ' << c.added;
  }
}

TEST(KubSet, ItemsWithoutOrBeyondTheFilledClassesKeepTheirValue) {
  RosData ros;
  CondRoute(ros, 3, 2, 0);
  ros.KouData[1].KUBUN = -1;
  ros.KouData[2].KUBUN = 6;
  ros.KouData[3].KUBUN = 1;
  // Value 1 meant class 2, which moves up to first place once class 1 is gone, hence 0. With two
  // classes filled before the edit, -1 and 6 refer to none of them.
  KubSetApply(ros, rowsWithout(ros, {1}, 2), 0, 1, 2);
  EXPECT_EQ(kubun(ros), (std::vector<Long>{-1, 6, 0}));
}

TEST(KubSet, ClassesFromTheRows) {
  RosData ros;
  CondRoute(ros, 0, 0, 0);
  const std::vector<KubRow> rows = {{"切", 0, "0.9", 0, true, true}, {"盛", 1, "1/1.2", 0, false, true}, {}};
  KubSetApply(ros, rows, 1, 0, 0);
  EXPECT_EQ(ros.KUBCNT, 3);
  EXPECT_EQ(ros.KIRIHOSE, 1);
  EXPECT_EQ(ros.MORIHOSE, 0);
  EXPECT_EQ(ros.KubData[1], (KubRec{"切", 0, "0.9", 1, 1}));
  EXPECT_EQ(ros.KubData[2], (KubRec{"盛", 1, "1/1.2", 0, 0})); // a fill class is never backfill
  EXPECT_EQ(ros.KubData[3], KubRec{}); // no kind: a cut class
}

TEST(KubSet, ChecksAndQuestions) {
  const std::vector<KubRow> rows = {{"a", 0, "1/3", 1, false, true}, {"b", 1, "1.25", 2, false, true},
                                    {"c", -1, "1/x", 0, false, true}, {"d", 0, "2/3", 0, false, false}};
  // Rows a and c count: b is a fill class, d has no Ume, and kind -1 is treated as cut.
  EXPECT_EQ(KubBackfillCount(rows), 2);
  EXPECT_EQ(KubFirstBadRate(rows), 3);
  EXPECT_EQ(KubDelMsg(2, "盛土"), "区分 「盛土」を削除します\n\nこの補正区分を使用していた項目の区分を再度設定して下さい");
  EXPECT_EQ(KubDelMsg(4, ""), "区分No.4を削除します\n\nこの補正区分を使用していた項目の区分を再度設定して下さい");
}

TEST_F(KubSetOkTest, TwoBackfillClassesStopBeforeTheWarning) {
  CondRoute(Ros(), 1, 2, 1);
  // Movement data would bring up the warning, so finding only the backfill message proves that
  // this check runs first.
  CondMovementData(Ros());
  std::vector<KubRow> rows = KubRows(Ros());
  rows[0].Ume = rows[1].Ume = true;
  const RosData before = Ros();
  int bad = -1;
  EXPECT_FALSE(KubSetOk(rows, 1, 1, 2, false, bad));
  EXPECT_EQ(messages(), QStringList{"埋め戻しは切土区分の中で１つしか設定できません"});
  EXPECT_EQ(dialogs.messages[0].caption, "補正区分");
  EXPECT_EQ(Ros(), before);
}

TEST_F(KubSetOkTest, ABadRateIsRefusedWithAMessageAfterTheWarning) {
  CondRoute(Ros(), 1, 2, 1);
  CondMovementData(Ros());
  std::vector<KubRow> rows = KubRows(Ros());
  rows[1].RITU = "2/3";
  // Yes gets past the movement data warning to the rate check. IdoDataBroken stays set although OK
  // then fails, while the classes remain unwritten.
  dialogs.answers = {MsgAnswer::Yes};
  int bad = 0;
  EXPECT_FALSE(KubSetOk(rows, 1, 1, 2, false, bad));
  EXPECT_EQ(bad, 2);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text, KubRituMsg());
  EXPECT_EQ(Ros().IdoDataBroken, -1); // the warning was accepted
  EXPECT_EQ(Ros().KubData[2].RITU, "");
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(KubSetOkTest, NonReusableNoticeOnlyWithoutAnEarlierBackfillClass) {
  for (bool hadBackfill : {false, true}) {
    // The notice from the first pass must be gone, or the second would find it.
    SetUp();
    CondRoute(Ros(), 1, 1, 1);
    std::vector<KubRow> rows = KubRows(Ros());
    rows[0].Ryu = true;
    int bad = 0;
    EXPECT_TRUE(KubSetOk(rows, 1, 0, 1, hadBackfill, bad));
    EXPECT_EQ(messages().contains("流用不可となっている区分は移動マスカーブでは出力されません"), !hadBackfill);
    EXPECT_EQ(Prog().RosChanged, -1);
    EXPECT_EQ(Ros().IdoDataBroken, -1);
  }
}

TEST_F(KubSetOkTest, MovementModeRebuildsAndDiscardsEveryOperation) {
  CondRoute(Ros(), 1, 1, 1);
  Prog().ModeCode = "IDO";
  kubListSet = false; // its refusal does not stop the rebuild
  int bad = 0;
  EXPECT_TRUE(KubSetOk(KubRows(Ros()), 1, 0, 1, false, bad));
  // Comparing the whole list fixes the order as well: automatic operations are cleared before
  // Ido_ZanFusCalc, all of them after it.
  EXPECT_EQ(calls, QStringList({"Kub_ListSet", "Kub_DoryoCalc", "Kou_Window_Set", "Sok_Window_Set",
                                "Kou_Data_set", "Kub_Data_set", "Ido_SagyoClearAuto", "Ido_ZanFusCalc",
                                "Ido_SagyoClearAll", "Set_ZanFusRui", "ss_KeyUp 13 0"}))
      << str(calls);
  EXPECT_EQ(messages(), QStringList{"作業内容を手動（固定）で設定された物を含め初期化します。"});
}
