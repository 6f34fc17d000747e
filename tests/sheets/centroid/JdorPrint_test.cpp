#include "sheets/centroid/JdorPrint.h"

#include "JdorRoute.h"
#include "sheets/centroid/JdorStyle.h"
#include "sheets/centroid/JdorText.h"
#include "volume/VolDocFixture.h"

#include <QRegularExpression>

namespace {

const QString kSub = QStringLiteral("小　計"), kTotal = QStringLiteral("合　計");

// Layout A: heading 8 units (table top 3), rows 2 units from y = 8; station column 10 wide,
// nine value columns of 10 each, so the volume column of block 1 ends at x = 100.
QStringList styleA(Integer perPage, Integer places = 1) {
  return {"CALCNO=11", "ORGPAPERSIZE=9", "KOUPERPAGE=" + QString::number(places),
          "SOKPERPAGE=" + QString::number(perPage), "SCALE=0,0," + QString::number(10 + 90 * places) + ",48",
          "MIDL1=2", "MIDL2=1", "MIDL3=1", "MIDL4=4", "SOKMEILENGTH=10", "RLENGTH=10", "XLENGTH=10", "RDLENGTH=10",
          "CENJULENGTH=10", "ZUSILENGTH=10", "HEIKYOLENGTH=10", "DANLENGTH=10", "HEIDANLENGTH=10",
          "RISSEKILENGTH=10", "FONTLARGESIZE=14", "FONTNOMALSIZE=8", "SLDRGT=1", "SLDLFT=0.5"};
}

// Layout B: station 10, single distance 10, then 40 per place.
QStringList styleB(Integer perPage, Integer places) {
  return {"CALCNO=31", "ORGPAPERSIZE=9", "KOUPERPAGE=" + QString::number(places),
          "SOKPERPAGE=" + QString::number(perPage), "SCALE=0,0," + QString::number(20 + 40 * places) + ",48",
          "MIDL1=2", "MIDL2=1", "MIDL3=1", "MIDL4=1", "SOKMEILENGTH=10", "KYOLENGTH=10", "HEIKYOLENGTH=10",
          "DANLENGTH=10", "HEIDANLENGTH=10", "RISSEKILENGTH=10", "FONTLARGESIZE=14", "FONTNOMALSIZE=8", "SLDRGT=1",
          "SOKMEI_MID=測点", "TANKYO_MID=単距離", "HEIKYO_MID=平均距離", "DANMEN_MID=断面積", "HEIKIN_MID=平均",
          "RISSEKI_MID=立積", "NORINAGA_MID=法長", "SHIKIHABA_MID=敷幅", "PAGETP=1"};
}

class PrintedSheet : public VolDocFixture {
protected:
  JdorRoute r;
  Long cut = r.item(QStringLiteral("切土"), ShuCut, 1);

  void SetUp() override {
    VolDocFixture::SetUp();
    JdorStyleValues() = JdorStyle{}; // keys a style leaves out keep what an earlier read set
    r.ros.JUDOR_PRN.PFILE = QStringLiteral("jdor.qxp");
    // The test's styles fill their extent to its edges: a margin would push them off the page.
    r.ros.JUDOR_PRN.TOPMAR = r.ros.JUDOR_PRN.LFTMAR = 0;
  }
  void stations(int count, const QString& radius = {}) {
    for (int i = 0; i < count; ++i) {
      r.no(i, "10", radius);
      r.value(r.ros.SOKCNT, cut, 1, "1");
    }
  }
  void run() {
    Ros() = r.ros;
    Jdor_PrintOut(1, Ros().SOKCNT, {}, -1, -1);
  }
  // The y of the first text equal to `text` on the page, -1 when there is none.
  double yOf(int page, const QString& text) {
    const auto found = find(page, text);
    return found.empty() ? -1 : found[0].y;
  }
};

TEST_F(PrintedSheet, LayoutAPagesEndWithSubtotalsAndTheLastWithTheTotal) {
  style("jdor.qxp", styleA(20));
  struct Case {
    int stations, pages;
    double subOnLast, totalOnLast; // y of the last page's subtotal and total, -1 for none
  };
  // The total stands in the last slot (y 46 + 1 on the lower line); a last page's subtotal
  // two units above it.
  for (const Case c : {Case{19, 1, -1, 47}, Case{20, 2, 45, 47}, Case{38, 3, -1, 47}}) {
    r.ros.SokData.resize(1);
    stations(c.stations);
    run();
    ASSERT_EQ(shownPages, c.pages) << c.stations;
    EXPECT_EQ(yOf(c.pages, kSub), c.subOnLast) << c.stations;
    EXPECT_EQ(yOf(c.pages, kTotal), c.totalOnLast) << c.stations;
    if (c.pages > 1) {
      EXPECT_EQ(yOf(1, kSub), 47);
    }
    EXPECT_EQ(find(c.pages, u"No.  %1"_qs.arg(c.pages)).size(), 1u);
  }
  // 38 stations: page 2 is full, the total stands alone on page 3.
  EXPECT_TRUE(find(3, "NO.37").empty());
  EXPECT_EQ(find(3, "375.000").size(), 1u);
  EXPECT_EQ(find(2, "NO.37")[0].y, 45);
}

TEST_F(PrintedSheet, LayoutAPlacesEveryValueOfARow) {
  style("jdor.qxp", styleA(20));
  r.ros.JUDOR_PRN.SOKUPDOWN = 1;
  r.no(0, "0", "200");
  r.value(1, cut, 1, "10", "3.5");
  r.no(1, "20", "200");
  r.value(2, cut, 1, "14", "2.0");
  run();
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, "NO.1")[0].y, 10); // upper line of slot 1
  for (const auto& [text, line] : std::vector<std::pair<const char*, double>>{
           {"202.000", 11}, {"20.00", 11}, {"20.350", 10}, {"20.200", 11}, {"20.275", 11}, {"243.300", 11}})
    EXPECT_EQ(yOf(1, text), line) << text;
  EXPECT_EQ(find(1, "200.000").size(), 2u); // R once per station
  EXPECT_EQ(find(1, u"切土"_qs).size(), 1u);
  EXPECT_EQ(find(1, u"土 量 計 算 表"_qs).size(), 1u);
  EXPECT_EQ(find(1, u"① (R)半径"_qs).size(), 1u);
  EXPECT_EQ(yOf(1, kTotal), 46); // station names on the upper line
  EXPECT_GT(renderPage1(QStringLiteral("jdor_a")), 0);
}

TEST_F(PrintedSheet, PageNumbersCountTheWholeDocument) {
  style("jdor.qxp", styleA(20) << "PAGETP=1");
  r.item(QStringLiteral("盛土"), ShuFill, 2);
  stations(39);
  run();
  ASSERT_EQ(shownPages, 6);
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(find(p, u" %1/ 6"_qs.arg(p)).size(), 1u) << p;
  EXPECT_EQ(find(4, u"盛土"_qs).size(), 1u);
}

TEST_F(PrintedSheet, LayoutAWithSeveralPlacesGivesEachItemItsBlockAndSkipsEmptyGroups) {
  style("jdor.qxp", styleA(20, 2));
  const Long fill = r.item(QStringLiteral("盛土"), ShuFill, 2);
  r.item(QStringLiteral("外"), ShuFill, 0);
  r.ros.KouData[size_t(cut)].PJUN[8] = 1;
  r.ros.KouData[size_t(fill)].PJUN[8] = 5; // positions 3 and 4 hold nothing
  r.no(0, "10");
  r.value(1, cut, 1, "2");
  r.value(1, fill, 1, "4");
  run();
  ASSERT_EQ(shownPages, 2); // group 1-2 and group 5; group 3-4 is not drawn
  const auto v = find(1, "10.000"); // the cut's volume in block 1
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(find(2, u"盛土"_qs)[0].x, 20); // block 1 of the second group
  EXPECT_EQ(find(2, "20.000").size(), 2u);  // its volume and total
  EXPECT_TRUE(find(1, u"盛土"_qs).empty());
}

TEST_F(PrintedSheet, LayoutBPutsItemsSideBySideWithCaptionsFromTheStyle) {
  style("jdor.qxp", styleB(20, 2));
  const Long slope = r.item(QStringLiteral("法長"), ShuSlope, 2);
  r.item(QStringLiteral("C"), ShuCut, 3);
  r.item(QStringLiteral("D"), ShuCut, 4);
  r.item(QStringLiteral("E"), ShuCut, 5);
  r.no(0, "0");
  r.no(1, "20", {}, 1);
  r.no(2, "10");
  r.value(1, slope, 1, "3");
  r.value(3, slope, 1, "5");
  run();
  ASSERT_EQ(shownPages, 3);
  EXPECT_EQ(find(1, u"土量・面積計算表"_qs).size(), 1u); // HYODAI(4)
  EXPECT_EQ(find(1, u"法長"_qs).size(), 2u);             // the item and its area caption
  EXPECT_EQ(find(1, u"単距離"_qs).size(), 1u);
  EXPECT_EQ(find(1, "20.00").size(), 1u); // the excluded station's single distance
  EXPECT_EQ(find(1, "40.000").size(), 2u); // 10 × (3 + 5) / 2 on the row and the total
  EXPECT_EQ(find(1, " 1/ 3").size(), 1u);
  EXPECT_EQ(find(3, u"E"_qs).size(), 1u);
  EXPECT_TRUE(find(3, u"立積"_qs).size() == 1u); // only the first place has captions
  EXPECT_GT(renderPage1(QStringLiteral("jdor_b")), 0);
}

TEST_F(PrintedSheet, PlusStationsJoinTheirNoStakeAsPlsplsSays) {
  r.ros.JUDOR_PRN.SOKUPDOWN = 3;
  r.ros.JUDOR_PRN.COLUPDOWN = 1;
  r.no(0, "0");
  r.station("+", "5", "5");
  r.value(2, cut, 1, "2");
  style("jdor.qxp", styleA(20) << "PLSPLS=0");
  run();
  EXPECT_EQ(yOf(1, "NO.0"), 8);
  EXPECT_EQ(find(1, "NO.0").size(), 2u);
  EXPECT_EQ(yOf(1, "+5"), 11); // the plus station's own name on the lower line of slot 1
  EXPECT_EQ(yOf(1, "2.000"), 10); // values on the upper line
  style("jdor.qxp", styleA(20) << "PLSPLS=1");
  run();
  EXPECT_EQ(yOf(1, "NO.0+5"), 10);
  EXPECT_EQ(yOf(1, kTotal), 46);
  EXPECT_EQ(yOf(1, "2.000"), 10);
}

TEST_F(PrintedSheet, UnusableStylesAndMethodsAreRefused) {
  stations(3);
  for (const QString& bad : {QStringLiteral("KOUPERPAGE=0"), QStringLiteral("SOKPERPAGE=1")}) {
    style("jdor.qxp", styleA(20) << bad);
    dialogs.messages.clear();
    run();
    expectNothing(QStringLiteral("jdor.qxp に誤りがあります"));
  }
  style("jdor.qxp", styleA(20));
  r.ros.KEIHOU = 2;
  dialogs.messages.clear();
  run();
  expectNothing(QStringLiteral("重心土量計算表は平均断面法でのみ出力可能です"));
}

TEST_F(PrintedSheet, TheEntryChoosesTheLayoutByCalcNo) {
  stations(2);
  struct Case {
    const char* calcNo;
    const char* mark; // a text only that layout draws, "" for a number that names no layout
  };
  for (const Case c : {Case{"11", "名　称"}, Case{"35", "単距離"}, Case{"29.5", "単距離"}, Case{"9", ""},
                       Case{"40", ""}, Case{"abc", ""}}) {
    QStringList lines = styleB(20, 1);
    lines.replaceInStrings(QRegularExpression("^CALCNO=.*"), QStringLiteral("CALCNO=") + c.calcNo);
    style("jdor.qxp", lines);
    shownPages = -1;
    PrevVp().KillDoc();
    run();
    const bool drawn = *c.mark != 0;
    EXPECT_EQ(shownPages, drawn ? 1 : -1) << c.calcNo;
    if (drawn) {
      EXPECT_EQ(find(1, QString::fromUtf8(c.mark)).size(), 1u) << c.calcNo;
    }
    if (drawn) EXPECT_TRUE(dialogs.messages.empty()) << c.calcNo;
    else EXPECT_EQ(messageTexts(), QStringList{"パラメータファイル " + Prog().Scrdir + "/jdor.qxp に誤りがあります"}) << c.calcNo;
    dialogs.messages.clear();
  }
}

TEST_F(PrintedSheet, StyleFileFaultsAreReported) {
  stations(2);
  r.ros.JUDOR_PRN.PFILE.clear();
  run();
  expectNothing(QStringLiteral("計算表様式ファイルが設定されていません"));
  dialogs.messages.clear();
  r.ros.JUDOR_PRN.PFILE = QStringLiteral("missing.qxp");
  run();
  expectNothing(QStringLiteral("パラメータファイル読み込み時に異常が発生しました"));
  dialogs.messages.clear();
  style("nocalc.qxp", {"SOKPERPAGE=20"});
  r.ros.JUDOR_PRN.PFILE = QStringLiteral("nocalc.qxp");
  run();
  expectNothing(QStringLiteral(" に誤りがあります"));
}

TEST_F(PrintedSheet, CancellingDiscardsTheDocument) {
  style("jdor.qxp", styleA(20));
  stations(3);
  PrintOut().ExitPrintOut = -1;
  run();
  PrintOut().ExitPrintOut = 0;
  expectNothing({});
}

TEST_F(PrintedSheet, TheInstalledStylesDrawAPage) {
  stations(30, QStringLiteral("150"));
  for (const char* name : {"Jdor11.qxp", "Jdor31.qxp"}) {
    installStyle(QString::fromUtf8(name));
    r.ros.JUDOR_PRN.PFILE = QString::fromUtf8(name);
    shownPages = -1;
    run();
    EXPECT_EQ(shownPages, 2) << name;
    EXPECT_TRUE(dialogs.messages.empty()) << name;
    EXPECT_GT(renderPage1(QString::fromUtf8(name)), 1000) << name;
  }
}

TEST(JdorStyleReader, KeysAreReadAsTheReaderTakesThem) {
  const QString dir = makeTempDir();
  const QString path = QDir(dir).filePath(QStringLiteral("s.qxp"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("sokperpage          =10\r\nSOKPERPAGE          =12\r\nSLDTOP              =0.25\r\n"
          "PAGETP              =1\r\n");
  f.close();
  JdorStyle st;
  st.PLSPLS = 1;
  ASSERT_TRUE(Jdor_ReadPara(path, st));
  EXPECT_EQ(st.SOKPERPAGE, 12);
  EXPECT_FLOAT_EQ(st.SLDTOP1, 0.25f);
  EXPECT_EQ(st.PLSPLS, 0);
  // A file without SOKPERPAGE keeps what the text output set.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("SLDTOP1             =-999\r\n");
  f.close();
  st.SOKPERPAGE = 33;
  ASSERT_TRUE(Jdor_ReadPara(path, st));
  EXPECT_EQ(st.SOKPERPAGE, 33);
  EXPECT_EQ(st.PAGETP, 0);
  EXPECT_FLOAT_EQ(st.SLDTOP1, 0.25f);
  EXPECT_FALSE(Jdor_ReadPara(QDir(dir).filePath(QStringLiteral("none.qxp")), st));
}

TEST(JdorStyleReader, TheInstalledStylesGiveEveryKey) {
  const QStringList keys{"PAGETP",      "ORGPAPERSIZE", "ORGORIENT",      "KOUPERPAGE",   "SOKPERPAGE",
                         "SCALE",       "MIDL1",        "MIDL2",          "MIDL3",        "MIDL4",
                         "SOKMEILENGTH", "KYOLENGTH",   "RLENGTH",        "XLENGTH",      "RDLENGTH",
                         "CENJULENGTH", "ZUSILENGTH",   "HEIKYOLENGTH",   "DANLENGTH",    "HEIDANLENGTH",
                         "RISSEKILENGTH", "FONTLARGESIZE", "SOKMEI_MID",  "TANKYO_MID",   "HEIKYO_MID",
                         "DANMEN_MID",  "HEIKIN_MID",   "RISSEKI_MID",    "NORINAGA_MID", "SHIKIHABA_MID",
                         "FONTSMALLESIZE", "FONTNOMALSIZE", "KETAY",      "SLDTOP",       "SLDLFT",
                         "SLDRGT",      "SLDTOP0",      "SLDLFT0",        "SLDTOP1",      "SLDTOP2",
                         "PLSPLS",      "CALCNO"};
  for (const char* name : {"Jdor11.qxp", "Jdor31.qxp"}) {
    QFile f(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList found;
    for (const QByteArray& line : f.readAll().split('\n')) found << QString::fromLatin1(line.left(20)).trimmed();
    for (const QString& k : keys) EXPECT_TRUE(found.contains(k)) << name << " " << k.toStdString();
  }
}

} // namespace
