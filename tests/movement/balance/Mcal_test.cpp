/*
 * Checks the haul balance table, from the wrapping of its distance expression to its rows on the
 * page. The fixture supplies two haul methods and a small style with plain markers, so each
 * printed text can be found by its exact wording and its row compared. Tests build areas by hand,
 * pass them to Mcal_PrintDoc and look at the recorded pages. The style values are shared state and
 * are emptied before each test.
 */
#include "movement/MoveRoute.h"
#include "movement/balance/McalSheet.h"
#include "route/RosHooks.h"
#include "volume/VolDocFixture.h"

TEST(BalanceTable, ExpressionLinesWrapAfterSixAndTwelveTerms) {
  const auto terms = [](int n) {
    McalExpression e;
    for (int i = 1; i <= n; ++i) e.add(QStringLiteral("n%1").arg(i), QStringLiteral("d%1").arg(i), "+");
    return e;
  };
  EXPECT_EQ(terms(1).numerator, QStringList{"n1"});
  // The numerator wraps after six terms, the denominator after twelve, so thirteen terms still
  // give only two denominator lines.
  EXPECT_EQ(terms(6).numerator, (QStringList{"n1+n2+n3+n4+n5+n6", ""})); // filled exactly: an empty line follows
  EXPECT_EQ(terms(7).numerator, (QStringList{"n1+n2+n3+n4+n5+n6", "+n7"}));
  EXPECT_EQ(terms(13).denominator.size(), 2);
  EXPECT_EQ(terms(13).denominator[1], "+d13");
}

namespace {

class BalanceTableSheet : public VolDocFixture {
protected:
  MoveRoute r;
  void SetUp() override {
    VolDocFixture::SetUp();
    r.ros.DORKETA = 1;
    r.ros.SOKKETA = 1;
    for (int i = 1; i <= 10; ++i) r.no(i, "10");
    r.ros.IDO_PTNCNT = 2;
    // Methods count from 1, so element 0 is a filler; area() refers to them by PTNNO.
    r.ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{"A", 60}, IdoPtnRec{"B", 500}};
    // Without this, keys read by an earlier test could still be in force here.
    McalStyleValues() = {};
  }
  void sheetStyle(const QStringList& extra = {}) {
    style("I_MCAL01.QXP", QStringList{"SCALE=0,0,100,40", "ORGPAPERSIZE=9", "ORGORIENT=1", "FONTNOMALSIZE=9",
                                      "FONTLARGESIZE=14", "MIDASHI=T", "DATATOP=3", "LCPPAGE=40", "AREALEFT=2",
                                      "AREASEP=~", "RYOMID=V", "RYOLEFT=30", "KYOMID=L", "KYOLEFT=40",
                                      "RYOXKYOMID=VL", "RYOXKYOLEFT=50", "GOUKEIMID=SUM", "RYOXKYO2MID=AVG",
                                      "ANAMEH1A=(", "CHRM=)", "ANAMEH3A=(rest)", "CHRPLUS=+", "CHRX=x",
                                      "CALH1A=[", "CALH1B=/|", "CALH1C=]", "CALH2A=<", "CALH2B=/", "CALH3A=:"} +
          extra);
  }
  // The row of the first text equal to `text`; -1 when there is none.
  static double row(int page, const QString& text) {
    const auto found = find(page, text);
    return found.empty() ? -1 : found[0].y;
  }
  static McalAreaRec area(Long low, Long high, Long ptn, std::initializer_list<std::tuple<Long, Long, float, float>> hauls) {
    // Each haul tuple is from, to, distance, volume; the four lists must stay equally long because
    // HAULCNT is taken from the tuple count.
    McalAreaRec a;
    a.SOK_LOW = low;
    a.SOK_HIGH = high;
    a.PTNNO = ptn;
    for (const auto& [from, to, kyori, ryo] : hauls) {
      a.FROMS.push_back(from);
      a.TOS.push_back(to);
      a.KYORIS.push_back(kyori);
      a.RYOS.push_back(ryo);
    }
    a.HAULCNT = Long(hauls.size());
    return a;
  }
};

} // namespace

TEST_F(BalanceTableSheet, SectionsPerHaulMethodWithAreasTotalsAndTheExpression) {
  sheetStyle();
  HeikouData d;
  d.McalArea.push_back(area(1, 5, 1, {{1, 5, 40, 100}, {2, 4, 20, 50}}));
  d.McalArea.push_back(area(6, 10, 2, {{6, 10, 40, 10}}));
  d.McalAreaCnt = 2;
  Mcal_PrintDoc(r.ros, d);
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(row(1, "A(60)"), 4); // DATATOP + 1
  EXPECT_EQ(row(1, "NO.1~NO.5"), 6);
  EXPECT_EQ(row(1, "NO.1"), 7);
  EXPECT_EQ(find(1, "4000.0").size(), 1u); // V×L of the first haul
  EXPECT_EQ(row(1, "SUM"), 9);
  EXPECT_EQ(find(1, "150.0").size(), 1u);
  // 100×40 + 50×20 = 5000. The expression below goes on with the rounded 33.3, hence 4995.0 and
  // not 5000.0.
  EXPECT_EQ(row(1, "33.3"), 10); // 5000 / 150
  // The bar in CALH1B=/| marks a line break, so the divisor lands one row lower.
  EXPECT_EQ(row(1, "[150.0x33.3/"), 12);
  EXPECT_EQ(row(1, "|150.0]"), 13);
  EXPECT_EQ(find(1, "<4995.0/150.0").size(), 1u); // 150 × 33.3
  EXPECT_EQ(find(1, ":33.3").size(), 1u);
  // The last method is headed with the ANAMEH3A text instead of its limit of 500.
  EXPECT_EQ(row(1, "B(rest)"), 17);
}

TEST_F(BalanceTableSheet, RowsPastTheLastRowOfAPageGoOnTheNextPageAtRowZero) {
  // This later LCPPAGE has to win over the 40 in the common style, or everything would fit on one
  // page.
  sheetStyle({"LCPPAGE=14"});
  HeikouData d;
  d.McalArea.push_back(area(1, 5, 1, {{1, 5, 40, 100}, {2, 4, 20, 50}, {3, 4, 10, 5}}));
  d.McalAreaCnt = 1;
  QStringList states;
  const auto saved = Hooks().ShowState;
  // The lambda refers to the local list, so the saved hook must be back before the test ends.
  Hooks().ShowState = [&](const QString& t) { states << t; };
  Mcal_PrintDoc(r.ros, d);
  Hooks().ShowState = saved;
  ASSERT_EQ(shownPages, 2);
  EXPECT_EQ(row(1, "SUM"), 10);
  // 4000 + 1000 + 50 = 5050, and 5050 / 155 rounds to 32.6.
  EXPECT_EQ(row(2, "<5053.0/155.0"), 0); // 155 × 32.6, on the row that broke the page
  EXPECT_TRUE(states.contains("002Page"));
}

TEST_F(BalanceTableSheet, AStyleThatCannotBeReadDrawsNothing) {
  HeikouData d;
  // No style was set up, so the error message is the whole result.
  Mcal_PrintDoc(r.ros, d);
  expectNothing(u"パラメータファイル読み込み時に異常が発生しました"_qs);
}

TEST_F(BalanceTableSheet, InstalledStyleDrawsTheTable) {
  installStyle("I_MCAL01.QXP");
  HeikouData d;
  d.McalArea.push_back(area(1, 5, 1, {{1, 5, 40, 100}}));
  d.McalAreaCnt = 1;
  Mcal_PrintDoc(r.ros, d);
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, u"平衡線計算表"_qs).size(), 1u);
  EXPECT_GT(renderPage1("balance-table"), 0);
}
