#include "route/common/Lookups.h"

#include <gtest/gtest.h>

namespace {

// Appends an empty record to a route array numbered from 1 and counts it.
template <typename Rec, typename Count>
Rec& append(std::vector<Rec>& list, Count& count) {
  if (list.empty()) list.resize(1);
  list.emplace_back();
  count = static_cast<Count>(list.size() - 1);
  return list.back();
}

void addPrefix(RosData& r, const QString& name, Integer keta, Byte autofit) {
  SkmRec& s = append(r.SkmData, r.SKMCNT);
  s.SNAME = name;
  s.AUTOFIT = autofit;
  s.KETA = keta;
}

void addStation(RosData& r, const QString& name1, const QString& name2) {
  SokRec& s = append(r.SokData, r.SOKCNT);
  s.NAME1 = name1;
  s.NAME2 = name2;
}

KouRec& addItem(RosData& r, const QString& name1, const QString& name2) {
  KouRec& k = append(r.KouData, r.KOUCNT);
  k.KNAME = name1;
  k.KNAME2 = name2;
  return k;
}

class Prefixes : public ::testing::Test {
protected:
  void SetUp() override {
    addPrefix(r, "NO.", 3, 1);
    addPrefix(r, "BC.", 0, 1);
    addPrefix(r, "SP.", 2, 0);
    addPrefix(r, "sp.", 2, 1); // a later duplicate of SP. after matching
    addPrefix(r, u"ｶｰﾌﾞ"_qs, 2, 1);
    r.AUTOSKMIDX = 1;
  }
  RosData r;
};

} // namespace

TEST_F(Prefixes, SokNameMakePadsTheNumberWithBlanks) {
  struct Case { QString prefix, text, expected; };
  const Case cases[] = {
      {"NO.", "12", "NO. 12"},
      {"NO.", "5", "NO.  5"},
      {"NO.", "12.5", "NO. 12.5"},
      {"NO.", "1234", "NO.1234"},
      {"NO.", "A1", "NO.A1"},
      {"NO.", "", "NO."},
      {"NO.", " 12", "NO. 12"},           // composing again gives the same name
      {"NO.", "  5", "NO.  5"},
      {"NO.", u"\u30005"_qs, "NO.  5"},   // an ideographic blank belongs to the number part
      {"NO.", "   ", "NO.   "},           // blanks alone are not a number
      {"NO.", "1 2", "NO.1 2"},           // nor two numbers
      {"NO.", "1 2+", "NO. 12+"},         // with a rest the digits read as one number
      {"NO.", " .5", "NO.  0.5"},         // no digit reads as 0
      {"NO.", "007", "NO.  7"},
      {"+", "12.5", "+12.5"},             // not registered
      {"BC.", "3", "BC.3"},               // registered with no digits
      {"no.", "12", "no.12"},             // the prefix is matched exactly
      {"NO. ", "12", "NO. 12"},
  };
  for (const auto& c : cases) EXPECT_EQ(SokName_Make(r, c.prefix, c.text), c.expected) << (c.prefix + "|" + c.text).toStdString();
}

// A station as messages name it; a name holding "%1" is shown as it stands.
TEST_F(Prefixes, SokPlaceNamesTheStationAsItStands) {
  addStation(r, "NO.", "2");
  addStation(r, "", "");
  addStation(r, "A%1", "%2");
  EXPECT_EQ(SokPlace(r, 1), "測点 NO.  2 (1)");
  EXPECT_EQ(SokPlace(r, 2), "測点 (2)");
  EXPECT_EQ(SokPlace(r, 3), "測点 A%1%2 (3)");
  EXPECT_EQ(SokPlace(r, 9), "測点 (9)"); // not a station of the route
}

TEST_F(Prefixes, SkmNameMatchNarrowsAndStopsAtTheFirstMatch) {
  EXPECT_EQ(SkmNameMatch(r, u"ｎｏ．"_qs), "NO.");
  EXPECT_EQ(SkmNameMatch(r, " no. "), "NO.");
  EXPECT_EQ(SkmNameMatch(r, "Sp."), "Sp."); // first match SP. has AUTOFIT 0
  EXPECT_EQ(SkmNameMatch(r, u"カーブ"_qs), u"ｶｰﾌﾞ"_qs);
  EXPECT_EQ(SkmNameMatch(r, "KA."), "KA.");
  RosData empty;
  EXPECT_EQ(SkmNameMatch(empty, "no."), "no.");
}

TEST_F(Prefixes, GetLastAutoSokNamesTheLastNoStakeBefore) {
  addStation(r, "NO.", "0");
  addStation(r, "+", "10.5");
  addStation(r, "no.", "1");
  addStation(r, "+", "5");
  addStation(r, "BC.", "");
  EXPECT_EQ(GetLastAutoSok(r, 1), "");
  EXPECT_EQ(GetLastAutoSok(r, 2), "NO.  0");
  EXPECT_EQ(GetLastAutoSok(r, 5), "no.1"); // matched upper-cased, composed as stored
  EXPECT_EQ(GetLastAutoSok(r, 99), "no.1");
  r.AUTOSKMIDX = 9; // not a prefix
  EXPECT_EQ(GetLastAutoSok(r, 5), "");
}

TEST(ItemOrder, FindsItemsByPosition) {
  RosData r;
  EXPECT_EQ(GetMaxPjun(r, 2), 0);
  EXPECT_EQ(GetKouByPjun(r, 2, 1), -1);
  KouRec& a = addItem(r, "A", "");
  a.YJUN = 2;
  a.PJUN[2] = 3;
  a.IDOPJUN = 1;
  KouRec& b = addItem(r, "B", "");
  b.YJUN = 1;
  b.PJUN[2] = 0;
  b.PJUN[9] = 4;
  b.IDOPJUN = 2;
  addItem(r, "C", "").PJUN[2] = 1;
  EXPECT_EQ(GetKouByYjun(r, 1), 2);
  EXPECT_EQ(GetKouByYjun(r, 3), -1);
  EXPECT_EQ(GetKouByPjun(r, -1, 2), 1);
  EXPECT_EQ(GetKouByPjun(r, 2, 0), 2); // the first item not on the sheet
  EXPECT_EQ(GetKouByPjun(r, 2, 1), 3);
  EXPECT_EQ(GetKouByPjun(r, 9, 4), 2);
  EXPECT_EQ(GetKouByPjun(r, 13, 2), 2);
  EXPECT_EQ(GetKouByPjun(r, 10, 0), -1); // not a sheet type
  EXPECT_EQ(GetMaxPjun(r, 2), 3);
  EXPECT_EQ(GetMaxPjun(r, -1), 2);
  EXPECT_EQ(GetMaxPjun(r, 14), 2);
  EXPECT_EQ(GetMaxPjun(r, 0), 0);
  r.KOUCNT = 1; // only the counted items are looked at
  EXPECT_EQ(GetKouByPjun(r, 2, 1), -1);
}

TEST(GetKouPrnName, FollowsTheSheetsNameSettingsAndRemembersTheSheet) {
  RosData r;
  addItem(r, "Cut", "A");
  r.DAT_PRN.KOUNAME[1] = 1;
  r.DAT_PRN.KOUNAME[2] = 1;
  r.DAT_PRN.KOUNAMEOPT = 1;
  r.DAT_PRN.KOUNAMESPACE = 2;
  r.DOR_PRN.KOUNAME[2] = 1;
  r.ZLT_PRN.KOUNAME[1] = 1;
  r.JSK_PRN.KOUNAME[2] = 1;
  EXPECT_EQ(GetKouPrnName(r, 1), ""); // nothing remembered yet
  EXPECT_EQ(GetKouPrnName(r, 1, 1), "Cut  A");
  EXPECT_EQ(GetKouPrnName(r, 1), "Cut  A"); // sheet 1 remembered
  r.DAT_PRN.KOUNAMEOPT = 2;
  EXPECT_EQ(GetKouPrnName(r, 1), "A  Cut");
  r.DAT_PRN.KOUNAMEOPT = 3;
  EXPECT_EQ(GetKouPrnName(r, 1), "");
  EXPECT_EQ(GetKouPrnName(r, 1, 2), "A");
  EXPECT_EQ(GetKouPrnName(r, 1, 4), ""); // the earth accumulation sheet has no names
  EXPECT_EQ(GetKouPrnName(r, 1, 6), "Cut");
  EXPECT_EQ(GetKouPrnName(r, 1), ""); // sheets 6 and 7 need the type passed every time
  EXPECT_EQ(GetKouPrnName(r, 1, 7), "A");
  EXPECT_EQ(GetKouPrnName(r, 5, 2), ""); // not an item
}

TEST(GetSheetType, DisplayNames) {
  const std::pair<QString, Integer> cases[] = {
      {u"面積・長さ"_qs, -1}, {u"ﾃﾞｰﾀﾘｽﾄ"_qs, 1},     {u"土量計算表"_qs, 2},          {u"土量集計表"_qs, 3},
      {u"土積計算表"_qs, 4},  {u"ﾏｽｶｰﾌﾞ"_qs, 5},      {u"座標ﾘｽﾄ"_qs, 6},             {u"重心計算表"_qs, 7},
      {u"重心土量計算表"_qs, 8}, {u"横方向土量移動計算表"_qs, 11}, {u"移動計算表"_qs, 12}, {u"移動集計表"_qs, 13},
      {u"移動ﾏｽｶｰﾌﾞ"_qs, 14}, {u"土量計算表 "_qs, -1},  {u"データリスト"_qs, -1},      {QString(), -1},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(GetSheetType(name), code) << name.toStdString();
}

TEST(Menba, ValueSideOfMenba) {
  RosData r;
  const struct { Integer menba, type, side1, side2; } cases[] = {{0, 1, -1, 0}, {1, 2, 0, -1}, {2, 0, 0, 0}};
  for (const auto& c : cases) {
    r.MENBA = c.menba;
    EXPECT_EQ(GetMenbaType(r), c.type) << c.menba;
    EXPECT_EQ(IsMenba(r, 1), c.side1) << c.menba;
    EXPECT_EQ(IsMenba(r, 2), c.side2) << c.menba;
    EXPECT_EQ(IsMenba(r, 0), 0) << c.menba;
  }
  EXPECT_EQ(GetKbType(), "AT");
}
