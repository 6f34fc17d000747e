#include "sheets/movement/IKeiOut.h"
#include "sheets/movement/IKeiRows.h"

#include "IKeiRoute.h"
#include "InstalledConditions.h"
#include "output/PageBounds.h"
#include "output/PrintRun.h"
#include "volume/VolDocFixture.h"

#include <cmath>
#include <map>

namespace {

class IKeiPrintTest : public VolDocFixture {
protected:
  IKeiRoute r;

  void SetUp() override {
    VolDocFixture::SetUp();
    PrintOut().TuikyoInit = 0;
    r.ros.IIDOKEI_PRN.PFILE = QStringLiteral("ikei.qxp");
    layout();
  }
  // Block b spans 13 + 3b .. 16 + 3b; its line 1 lies at 14 + 3b.
  void layout(const QStringList& extra = {}, const QString& calcNo = QStringLiteral("15")) const {
    style("ikei.qxp", QStringList{"CALCNO=" + calcNo, "ORGPAPERSIZE=8", "SCALE=0,0,200,40", "FONTNORMALSIZE=9",
                                  "FONTLARGESIZE=14", "FONTSMALLESIZE=7", "SOKPERPAGE=4", "ONESKBLK=1",
                                  "SKBLKPERPAGE=3", "HYODAITOP=2", "MID3TOP=10", "MIDLENGTH=3", "ROSMEITOP=6",
                                  "ROSMEILEFT=0", "ROSMEISTR=路線:", "PAGELEFT=150", "PAGETOP=6", "PAGESTR=頁",
                                  "SOKMEILENGTH=20", "SOKMEILEFT=0", "SOKMEISTR=測点", "SOKKYOLENGTH=10",
                                  "SOKKYOLEFT=20", "KIRILENGTH=15", "KIRILEFT=30", "MORILENGTH=15", "MORILEFT=45",
                                  "ZANDOLENGTH=15", "ZANDOLEFT=60", "FUSOKULENGTH=15", "FUSOKULEFT=75",
                                  "TENRYULENGTH=15", "TENRYULEFT=90", "ONEUNPANLENGTH=20", "UNPANLEFT=105",
                                  "JUNMORILENGTH=15", "JUNMORILEFT=145", "SUTEDOLENGTH=15", "SUTEDOLEFT=160",
                                  "UNPANPERSOK=2", "UNBIKOLEFT=125", "UNBIKOSTR=距離", "METERSTR=m", "SLDTOP=0",
                                  "SLDLFT=1", "SLDRGT=1", "SLDTOP0=0", "SLDLFT0=0", "SYOKEISTR=小計",
                                  "GOUKEISTR=合計", "PLSPLS=1"} +
                          extra);
  }
  Integer run(Long first = 1, Long last = -1) {
    r.install();
    return IKei_Out(first, last < 0 ? r.ros.SOKCNT : last, {}, -1, -1);
  }
  // Each page as its frame's number and the contents of its blocks: a row's station, h a
  // haul continuation, S subtotal, T total, . empty.
  static std::string pages() {
    std::string out;
    for (int p = 1; p <= int(doc().pages.size()); ++p) {
      std::map<int, std::string> blocks;
      std::string frame;
      for (const DocText& t : texts(p)) {
        const int b = int(std::floor((t.y - 13) / 3));
        if (t.text.startsWith(u"頁")) frame += t.text.mid(1).toStdString();
        else if (t.text == u"小計") blocks[b] += "S";
        else if (t.text == u"合計") blocks[b] += "T";
        else if (t.x == 1 && t.text.startsWith(u"NO.")) blocks[b] += t.text.toStdString();
        else if (t.text.endsWith(u'm') && blocks[b].empty()) blocks[b] = "h";
      }
      out += (p > 1 ? " | " : "") + frame + ":";
      for (int b = 0; b < 4; ++b) out += " " + (blocks[b].empty() ? std::string(".") : blocks[b]);
    }
    return out;
  }
};

} // namespace

// A page holds three blocks and a subtotal; hauls past a block line go on in the next block
// and the next page; the total once; the preview told the pages made, none of them empty.
TEST_F(IKeiPrintTest, PageStructure) {
  struct Case {
    int stations;
    std::vector<Long> usable; // PLSOUT 0 with these usable stations
    Long first, last;
    std::map<Long, int> hauls; // receiving station: hauls from station 1
    const char* pages;
  } cases[] = {
      {2, {}, 1, 2, {}, "1: NO.1 NO.2 . T"},
      {3, {}, 1, 3, {}, "1: NO.1 NO.2 NO.3 T"},
      {4, {1, 2, 3}, 1, 4, {}, "1: NO.1 NO.2 NO.3 S | 2: . . . T"},
      {4, {}, 1, 4, {}, "1: NO.1 NO.2 NO.3 S | 2: NO.4 . S T"},
      {6, {}, 1, 6, {}, "1: NO.1 NO.2 NO.3 S | 2: NO.4 NO.5 NO.6 S | 3: . . . T"},
      {3, {}, 1, 3, {{2, 5}}, "1: NO.1 NO.2 h S | 2: h NO.3 S T"},
      {2, {}, 1, 2, {{2, 5}}, "1: NO.1 NO.2 h S | 2: h . S T"},
      {3, {1, 3}, 2, 2, {}, "1: . . . T"},
  };
  for (const Case& c : cases) {
    r = IKeiRoute{};
    r.ros.IIDOKEI_PRN.PFILE = QStringLiteral("ikei.qxp");
    r.stations(c.stations);
    if (!c.usable.empty()) r.usable(c.usable);
    for (const auto& [to, n] : c.hauls)
      for (int k = 0; k < n; ++k) r.op(to, ActReceive, 1, 1);
    shownPages = -1;
    run(c.first, c.last);
    EXPECT_EQ(pages(), c.pages) << c.stations << " stations";
    EXPECT_EQ(shownPages, double(doc().pages.size())) << c.pages;
  }
}

// The values of a row where the layout puts them, the residual and shortage a unit further
// left, the sums with the initial added distance.
TEST_F(IKeiPrintTest, RowTextsAndSums) {
  PrintOut().TuikyoInit = 50;
  r.add("NO.", "1", "7", {.cutRaw = 10, .cut = 9, .zan0 = 10});
  r.add("NO.", "2", "20", {.fillRaw = 3, .fill = 3, .fus0 = 1, .fus = 2, .fukaMori = 1});
  r.op(1, ActNetFill, 0, 5);
  r.op(1, ActWaste, 0, 20);
  r.op(2, ActReceive, 1, 3);
  run();
  ASSERT_EQ(shownPages, 1);
  const auto at = [](const QString& text) {
    const std::vector<DocText> t = find(1, text);
    return t.empty() ? std::pair<double, double>{-1, -1} : std::pair<double, double>{t[0].x, t[0].y};
  };
  // Residual 0, shortage 5 more than before the moves.
  EXPECT_EQ(find(1, QStringLiteral("[+5.0]")).at(0).y, 14);
  EXPECT_EQ(find(1, QStringLiteral("[-20.0]")).at(0).y, 13);
  EXPECT_EQ(find(1, QStringLiteral("5.0")).at(0).y, 15);        // shortage
  EXPECT_EQ(find(1, QStringLiteral("(10.0)")).at(0).y, 14);     // raw cut
  EXPECT_EQ(find(1, QStringLiteral(" 9.0 ")).at(0).y, 15);      // corrected cut
  EXPECT_EQ(at(QStringLiteral("20.0m")).second, 16);            // haul distance, block 1's top line
  EXPECT_EQ(at(QStringLiteral("NO.1")), (std::pair<double, double>{1, 14}));
  EXPECT_EQ(find(1, QStringLiteral("NO.1")).size(), 2u);        // the row and the partner
  EXPECT_EQ(at(QStringLiteral("70.0")).second, 23);             // distance total 50 + 20
  EXPECT_EQ(at(QStringLiteral("9.0 ")).second, 23);             // cut total with its blank
  // Shortage "1.0" of NO.2 against its net-fill value "3.0": one unit further left.
  EXPECT_NEAR((90 - at(QStringLiteral("1.0")).first) - (160 - at(QStringLiteral("3.0")).first), 1, 1e-3);
  EXPECT_EQ(find(1, QStringLiteral("頁1")).size(), 1u);
  EXPECT_EQ(find(1, QStringLiteral("路線:本線")).size(), 1u);
}

TEST_F(IKeiPrintTest, Refusals) {
  r.stations(2);
  struct Case {
    const char* pfile;
    QStringList lines;
    const char* message; // "" for none
  } cases[] = {
      {"", {}, "様式"},
      {"none.qxp", {}, "様式"},
      {"bad.qxp", {"SOKPERPAGE=4"}, "に誤りがあります"},
      {"five.qxp", {"CALCNO=5"}, "five.qxp に誤りがあります"},
      {"one.qxp", {"CALCNO=15", "SCALE=0,0,200,40", "SOKPERPAGE=1", "UNPANPERSOK=2"}, "one.qxp に誤りがあります"},
      {"nohaul.qxp", {"CALCNO=15", "SCALE=0,0,200,40", "SOKPERPAGE=4", "UNPANPERSOK=0"}, "nohaul.qxp に誤りがあります"},
  };
  for (const Case& c : cases) {
    if (!c.lines.isEmpty()) style(QString::fromUtf8(c.pfile), c.lines);
    r.ros.IIDOKEI_PRN.PFILE = QString::fromUtf8(c.pfile);
    dialogs.messages.clear();
    EXPECT_EQ(run(), 0);
    expectNothing(QString::fromUtf8(c.message));
  }
}

// Net fills of 1e308 at two stations overflow the residual total: nothing is printed or
// previewed, and the message names the total's label.
TEST_F(IKeiPrintTest, AnOverflowedTotalIsNotPrinted) {
  r.stations(3);
  r.op(2, ActNetFill, 0, 1e308);
  r.op(3, ActNetFill, 0, 1e308);
  EXPECT_EQ(run(), 0);
  expectNothing(u"オーバーフローしました。\n合計"_qs);
  EXPECT_EQ(dialogs.messages.at(0).icon, MsgIcon::Critical);
}

TEST_F(IKeiPrintTest, InstalledStyleRendersAPage) {
  installStyle("I_KEI11.QXP");
  r.ros.IIDOKEI_PRN.PFILE = QStringLiteral("i_kei11.qxp");
  r.stations(5);
  r.op(3, ActReceive, 1, 2);
  run();
  ASSERT_EQ(shownPages, 1);
  EXPECT_GT(renderPage1("ikei11"), 1000);
}

// The installed style and print settings on a printer that loses a quarter inch at every
// edge: every line and text stays on the printable page.
TEST_F(IKeiPrintTest, TheInstalledSettingsKeepThePageOnThePrintablePage) {
  installStyle("I_KEI11.QXP");
  QuarterInchPrinter printer;
  r.stations(5);
  r.op(3, ActReceive, 1, 2);
  for (const RosData& din : InstalledConditions()) {
    r.ros.IIDOKEI_PRN = din.IIDOKEI_PRN;
    run();
    ASSERT_EQ(doc().PageCount(), 1);
    EXPECT_EQ(ItemsOutside(doc(), 1, PrevVp().PrintableRect()), "");
  }
}

// Distances carried over stations that make no row, the first row's distance 0, class-list
// positions naming no class, and the plus sign only with decimals.
TEST(IKeiRows, DistancesClassesAndSigns) {
  IKeiRoute r;
  r.add("NO.", "0", "12", {.cut = 1});
  r.add("+", "5", "5.04");
  r.add("+", "8", "3.04");
  r.add("NO.", "1", "12.04", {.cut = 2, .fill = 4});
  r.usable({1, 4});
  r.st.IdoKubList.push_back({});
  r.st.IdoKiriCnt = 2; // position 2 names no class
  r.install();
  r.op(4, ActNetFill, 0, 12.3456);
  IKeiWalk walk(r.ros, r.st, 1, 4, 0);
  const auto first = walk.visit(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->d, 0);
  EXPECT_FALSE(walk.visit(2));
  EXPECT_FALSE(walk.visit(3));
  const auto last = walk.visit(4);
  ASSERT_TRUE(last);
  EXPECT_DOUBLE_EQ(last->d, 5.0 + 3.0 + 12.0);
  EXPECT_EQ(last->cut, 2);
  EXPECT_EQ(last->fill, 4);
  EXPECT_EQ(last->tenryu, 2);
  EXPECT_EQ(walk.netFillText(*last), QStringLiteral("[+12.3]"));
  r.ros.DORKETA = 0;
  IKeiWalk noDecimals(r.ros, r.st, 4, 4, 0);
  EXPECT_EQ(noDecimals.netFillText(*noDecimals.visit(4)), QStringLiteral("[12]"));
}
