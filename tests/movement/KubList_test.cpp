/*
 * Checks the path from items to class volumes. Kub_ListSet gathers the correction classes whose
 * items take part in the movement, then Kub_DoryoCalc sums the item volumes per class and station
 * as stage 1 and applies the class rate as stage 2. Both report through scripted dialogs and leave
 * their error state in IdoState, which Ido_RecalcAllowed reads later. The volume tests need the
 * class lists, the usable stations and the item volumes in place before they calculate.
 */
#include "movement/KubList.h"

#include "MoveRoute.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoRecalc.h"

#include <gtest/gtest.h>

namespace {

struct ClassLists : ::testing::Test, MoveRoute {
  ScriptedDialogs dialogs;
  // Declared after dialogs, which it refers to, so it is built later and destroyed earlier.
  ScriptedDialogsScope scope{dialogs};
  Long cutA = 0, cutB = 0, fill = 0;
  void SetUp() override {
    // The classes get numbers 1, 2 and 3 in this order, so the fill class lies between the two cut
    // classes.
    cutA = kub("A", 0);
    fill = kub("C", 1);
    cutB = kub("B", 0);
  }
  std::vector<Long> column(int c) const {
    std::vector<Long> out;
    for (size_t p = 1; p < st.IdoKubList.size(); ++p) out.push_back(st.IdoKubList[p][size_t(c)]);
    return out;
  }
  // Place 0 is skipped because the lists count from 1. KOU must already hold that place, so call
  // this only after Kub_ListSet.
  std::vector<Long> items(Long k) const { return {st.KubKouList[size_t(k)].KOU.begin() + 1, st.KubKouList[size_t(k)].KOU.end()}; }
  using L = std::vector<Long>;
};

} // namespace

TEST_F(ClassLists, EachClassWithMovementItemsOnceInTheColumnOfItsKind) {
  item(ShuCut, cutB, 2);
  item(ShuFill, fill, 3);
  item(ShuCut, cutB, 1);  // a lower movement order, a higher item number
  item(ShuSlope, cutA, 4); // slope lengths and base widths take no part
  item(ShuCut, 9, 5);      // no such class
  // Its area window order is 1 by default, yet it stays out: that order is taken over only when no
  // item at all has a movement order.
  item(ShuCut, cutA, 0);   // no movement order
  ASSERT_TRUE(Kub_ListSet(ros, st));
  EXPECT_EQ(column(1), (L{cutB}));
  EXPECT_EQ(column(2), (L{fill}));
  // Items are listed by item number, not by movement order, which would give 3 before 1.
  EXPECT_EQ(items(cutB), (L{1, 3}));
  EXPECT_EQ(items(cutA), (L{}));
  EXPECT_EQ(st.IdoKubCnt, 2);
  EXPECT_EQ(st.IdoKubErr, 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ClassLists, WithoutAnyMovementOrderTheAreaWindowOrderIsTaken) {
  item(ShuCut, cutA, 0, 2);
  item(ShuCut, cutB, 0, 0);
  item(ShuFill, fill, 0, 1);
  ASSERT_TRUE(Kub_ListSet(ros, st));
  EXPECT_EQ(ros.KouData[1].IDOPJUN, 2);
  EXPECT_EQ(ros.KouData[2].IDOPJUN, 0);
  EXPECT_EQ(column(1), (L{cutA}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("移動計算の項目使用順が登録されていなかったので、\n"
                                                     "「面積・長さ」の使用順を移動計算での使用項目に設定しました\n"
                                                     "変更する場合は[条件]-[路線条件]にて設定してください"));
}

TEST_F(ClassLists, NoClassWithItemsRefusesAndStaysInError) {
  item(ShuCut, 0, 0, 1); // in no class
  EXPECT_FALSE(Kub_ListSet(ros, st));
  EXPECT_EQ(st.IdoKubErr, -1);
  EXPECT_EQ(st.IdoKubCnt, 0);
  EXPECT_EQ(ros.KouData[1].IDOPJUN, 1); // the order taken stays
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text,
            QStringLiteral("補正区分または使用項目が設定されていません\n[条件]-[路線条件]にて設定してください"));
  ros.IDO_PTNCNT = 2;
  EXPECT_FALSE(Ido_RecalcAllowed(ros, st));
  EXPECT_EQ(dialogs.messages.back().text,
            QStringLiteral("項目または補正区分が設定されていません\n[条件]-[路線条件]で設定してください"));
}

TEST_F(ClassLists, AKindWithoutClassRefusesOnlyWhileItsRatesApply) {
  item(ShuFill, fill, 1);
  EXPECT_FALSE(Kub_ListSet(ros, st)); // KIRIHOSE is on
  EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("切土補正区分が設定されていません"));
  EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Critical);
  EXPECT_EQ(st.IdoKubCnt, 0);
  // Unlike a route without any class, a missing kind refuses without setting IdoKubErr.
  EXPECT_EQ(st.IdoKubErr, 0);
  ros.KIRIHOSE = 0;
  ASSERT_TRUE(Kub_ListSet(ros, st));
  EXPECT_EQ(st.IdoKiriCnt, 1);
  // The empty cut column still takes one place holding class 0, so the places count 2 and the fill
  // class comes second.
  EXPECT_EQ(column(1), (L{0}));
  EXPECT_EQ(st.IdoKubCnt, 2);
  EXPECT_EQ(IdoKubAt(st, 1), 0);
  EXPECT_EQ(IdoKubAt(st, 2), fill);

  MoveRoute cutOnly;
  cutOnly.kub("A", 0);
  cutOnly.item(ShuCut, 1, 1);
  cutOnly.ros.MORIHOSE = 1;
  EXPECT_FALSE(Kub_ListSet(cutOnly.ros, cutOnly.st));
  EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("盛土補正区分が設定されていません"));
}

namespace {

// Class volumes over five stations of which 1, 4 and 5 are usable; item volumes by hand.
struct ClassVolumes : ClassLists {
  Long a1 = 0, a2 = 0;
  void SetUp() override {
    ClassLists::SetUp();
    a1 = item(ShuCut, cutA, 1);
    a2 = item(ShuCut, cutA, 2);
    no(1);
    station("+", "1", "5");
    station("+", "2", "5");
    no(2, "10");
    no(3);
    ASSERT_TRUE(Kub_ListSet(ros, st));
    Ido_NoKuiList(ros, st);
    st.IdoKouVol.reset(ros.KOUCNT, ros.SOKCNT);
    // Station t gets 10t + t = 11t in value set 1 and 100t in value set 2, so a carried sum shows
    // which stations went into it.
    for (Long t = 1; t <= 5; ++t) {
      st.IdoKouVol.set(1, a1, t, 10.0 * t);
      st.IdoKouVol.set(1, a2, t, 1.0 * t);
      st.IdoKouVol.set(2, a1, t, 100.0 * t);
    }
  }
  std::vector<QString> stage(Long k, Integer n, Integer s = 1) const {
    std::vector<QString> out;
    for (Long e = 1; e <= ros.SOKCNT; ++e) out.push_back(st.IdoKubVol.text(e, k, s, n));
    return out;
  }
  using T = std::vector<QString>;
};

} // namespace

TEST_F(ClassVolumes, UnusedStationsCarryTheirVolumesToTheNextUsableOne) {
  ASSERT_TRUE(Kub_DoryoCalc(ros, st));
  // Stations 2 and 3 are unused, so station 4 holds 22 + 33 + 44 = 99.
  EXPECT_EQ(stage(cutA, 1), (T{"11", "0", "0", "99", "55"}));
  EXPECT_EQ(stage(cutA, 2), (T{"11", "0", "0", "99", "55"}));
  EXPECT_EQ(stage(cutA, 1, 2), (T{"100", "0", "0", "900", "500"}));
  EXPECT_EQ(stage(fill, 1), (T{"", "", "", "", ""}));
  EXPECT_EQ(stage(fill, 2), (T{"0", "0", "0", "0", "0"}));

  // The station list from SetUp is not rebuilt here; the switch alone stops the carrying.
  ros.DSK_PRN.PLSOUT = 1;
  ASSERT_TRUE(Kub_DoryoCalc(ros, st));
  EXPECT_EQ(stage(cutA, 1), (T{"11", "22", "33", "44", "55"}));
}

TEST_F(ClassVolumes, RatesApplyWhileTheSwitchOfTheirKindIsOn) {
  ros.DSK_PRN.PLSOUT = 1;
  struct Case {
    const char* ritu;
    Integer kirihose;
    const char* want; // stage 2 of station 1 (raw 11)
  };
  // A rate with a slash divides by the figure after it: 11 / 3 gives 3.7, and 2/4 gives 11 / 4 =
  // 2.75, shown as 2.8. A blank rate leaves the volume as it is, and with the switch off even 1/0
  // raises no error.
  for (const Case& c : {Case{"1/3", 1, "3.7"}, Case{"2/4", 1, "2.8"}, Case{"0.9", 1, "9.9"}, Case{"", 1, "11"},
                        Case{"  ", 1, "11"}, Case{"0.5", 0, "11"}, Case{"1/0", 0, "11"}}) {
    ros.KubData[cutA].RITU = c.ritu;
    ros.KIRIHOSE = c.kirihose;
    ASSERT_TRUE(Kub_DoryoCalc(ros, st));
    EXPECT_EQ(st.IdoKubVol.text(1, cutA, 1, 2), c.want) << c.ritu;
    EXPECT_EQ(st.IdoKubErr, 0) << c.ritu;
  }
  ros.KubData[cutA].RITU = "1/3";
  ros.KIRIHOSE = 1;
  // The two items now sum to 100. A rate first rounded to 0.33 would give 33.0 instead of 33.3.
  st.IdoKouVol.set(1, a1, 1, 100);
  st.IdoKouVol.set(1, a2, 1, 0);
  ASSERT_TRUE(Kub_DoryoCalc(ros, st));
  EXPECT_EQ(st.IdoKubVol.text(1, cutA, 1, 2), "33.3");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ClassVolumes, ARateDividingByZeroIsNamedAndRefusesTheRecalculation) {
  ros.KubData[cutA].RITU = "1/0";
  ros.KubData[cutB].RITU = "1/x"; // no item takes part in B
  // The calculation still returns true here, so a caller learns of the bad rate only from
  // IdoKubErr and IdoRituErr, which holds the class number.
  ASSERT_TRUE(Kub_DoryoCalc(ros, st));
  const QString msg = QStringLiteral("補正区分「A」の補正率「1/0」は使用できません\n[条件]-[路線条件]で設定してください");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, msg);
  EXPECT_EQ(st.IdoKubErr, -1);
  EXPECT_EQ(st.IdoRituErr, cutA);
  EXPECT_EQ(stage(cutA, 2), (T{"0", "0", "0", "0", "0"}));
  EXPECT_FALSE(Ido_RecalcAllowed(ros, st));
  EXPECT_EQ(dialogs.messages.back().text, msg);

  ros.KubData[cutA].RITU = "1/2";
  // Each run sets the error state anew, so a corrected rate lifts the refusal without rebuilding
  // the class lists.
  ASSERT_TRUE(Kub_DoryoCalc(ros, st));
  EXPECT_EQ(st.IdoKubErr, 0);
  EXPECT_EQ(st.IdoRituErr, 0);
  EXPECT_TRUE(Ido_RecalcAllowed(ros, st));
}
