#include "sheets/movement/ISyuCalc.h"
#include "sheets/movement/IKeiOut.h"
#include "sheets/movement/ISyuOut.h"

#include "IKeiRoute.h"
#include "InstalledConditions.h"
#include "output/PageBounds.h"
#include "output/PrintRun.h"
#include "route/common/Cp932.h"
#include "volume/VolDocFixture.h"

namespace {

// Four stations; hauls of 10 m (2), 60 m (5 + 1) and 60.5 m (2); haul methods A up to 60 m
// and B beyond.
IKeiRoute SummaryRoute() {
  IKeiRoute r;
  r.ros.ISYUKEI_PRN.HYODAI = QStringLiteral("移動計算集計表");
  r.ros.AUTOKUIKYO = QStringLiteral("20");
  r.add("NO.", "1", "0", {.cut = 10, .zan = 4, .fukaKiri = 1});
  r.add("NO.", "2", "60", {.fill = 6, .fus = 0.5, .fukaMori = 0.5});
  r.add("NO.", "3", "0.5", {.cut = 3, .fill = 2});
  r.add("NO.", "4", "10");
  r.op(2, ActReceive, 1, 5);
  r.op(2, ActReceive, 1, 1);
  r.op(3, ActReceive, 1, 2);
  r.op(4, ActReceive, 3, 2);
  r.ros.IDO_PTNCNT = 2;
  r.ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("A"), 60}, IdoPtnRec{QStringLiteral("B"), 99999999.0f}};
  return r;
}

const QStringList kLabels = {"ROSMEISTR=路線:", "SOKMEISTR=範囲:", "TUIKYOSTR=追加:", "NOKUISTR=杭:", "KIRIGSTR=切:",
                             "MORIGSTR=盛:", "TENRYUSTR=流:", "JUNMORISTR=純:", "SUTEDOSTR=捨:", "UNDOM1STR=方法",
                             "UNDOMKSTR=距離", "UNDOMDSTR=土量", "UNGOUDSTR=合計", "KYODOGSTR=積", "HEIUNSTR=平均"};

class ISyuTest : public VolDocFixture {
protected:
  IKeiRoute r = SummaryRoute();
  QString path;

  void SetUp() override {
    VolDocFixture::SetUp();
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
    PrintOut().TuikyoInit = 100;
    path = QDir(makeTempDir()).filePath(QStringLiteral("isyu.txt"));
    style("I_SYU01f.QXP", QStringList{"SCALE=0,0,120,70", "UNDOPERPAGE1=45", "UNDOPERPAGE=60"} + kLabels);
    r.ros.ISYUKEI_PRN.PFILE = QStringLiteral("isyu.qxp");
  }
  Integer out(const QString& dest) {
    Prog().PrnDest = dest;
    r.install();
    return ISyu_Out(1, r.ros.SOKCNT, path);
  }
  QString text() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? fromCp932(f.readAll()) : QString();
  }
};

struct Recorder : ISyuListing {
  QStringList rows;
  void method(const QString& name) override { rows << "M" + name; }
  void kyoriClass(const ISyuKyoriRec& c) override { rows << QStringLiteral("%1:%2").arg(c.Kyori).arg(c.Ryo); }
  void group(double v, double p, double a) override { rows << QStringLiteral("G%1/%2/%3").arg(v).arg(p).arg(a); }
};

} // namespace

TEST_F(ISyuTest, TextByteForByte) {
  EXPECT_EQ(out(QStringLiteral("FILE")), -1);
  const QStringList expected = {
      R"x("移動計算集計表")x", R"x("路線:","本線")x", R"x("範囲:"," ( NO.1～ NO.4)")x", R"x("追加:",170.5)x",
      R"x("杭:",20.0)x", R"x("切:",13.0)x", R"x("盛:",8.0)x", R"x("流:",2.0)x", R"x("純:",1.0)x", R"x("捨:",5.0)x",
      R"x("方法","（A）")x", R"x("距離",10.0,"土量",2.0)x", R"x("距離",60.0,"土量",6.0)x", R"x("","","合計",8.0)x",
      R"x("積",380.0)x", R"x(平均,47.5)x", R"x("方法","（B）")x", R"x("距離",60.5,"土量",2.0)x",
      R"x("","","合計",2.0)x", R"x("積",121.0)x", R"x(平均,60.5)x", ""};
  EXPECT_EQ(text(), expected.join(QStringLiteral("\r\n")));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(PrintOut().Explor_Folder, path);
}

// A group total just below a half as a double (0.15 + 0.3) reads as the rows above it add up.
TEST_F(ISyuTest, GroupTotalAtAHalf) {
  r = IKeiRoute();
  r.ros.ISYUKEI_PRN.HYODAI = QStringLiteral("移動計算集計表");
  r.ros.ISYUKEI_PRN.PFILE = QStringLiteral("isyu.qxp");
  r.add("NO.", "1", "0", {.cut = 1});
  r.add("NO.", "2", "10");
  r.add("NO.", "3", "10");
  r.op(2, ActReceive, 1, 0.15);
  r.op(3, ActReceive, 1, 0.3);
  r.ros.IDO_PTNCNT = 1;
  r.ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("A"), 60}};
  EXPECT_EQ(out(QStringLiteral("FILE")), -1);
  const QString rows = R"x("距離",10.0,"土量",0.2)x" "\r\n" R"x("距離",20.0,"土量",0.3)x" "\r\n" R"x("","","合計",0.5)x";
  EXPECT_TRUE(text().contains(rows)) << text().toStdString();
}

TEST_F(ISyuTest, MissingLabelsWriteNoFile) {
  QFile::remove(QDir(Prog().Scrdir).filePath(QStringLiteral("I_SYU01f.QXP")));
  EXPECT_EQ(out(QStringLiteral("FILE")), 0);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("パラメータファイル読み込み時に異常が発生しました"));

  // Labels cut short (no extent, no haul rows) write none either, and are named.
  style("I_SYU01f.QXP", kLabels);
  dialogs.messages.clear();
  EXPECT_EQ(out(QStringLiteral("FILE")), 0);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("I_SYU01f.QXP に誤りがあります")));
}

// The walk by haul method: limits inclusive, an empty method still totalled, distances past
// the last limit left out, no heading after the last class.
TEST(ISyuWalk, Methods) {
  struct Case {
    std::vector<float> limits;
    std::vector<ISyuKyoriRec> classes;
    const char* rows;
  } cases[] = {
      {{60, 99999999.0f}, {{0, 1}, {60, 2}, {60.5, 4}}, "MA|0:1|60:2|G3/120/40|MB|60.5:4|G4/242/60.5"},
      {{10, 20, 30}, {{25, 2}}, "MA|G0/0/0|MB|G0/0/0|MC|25:2|G2/50/25"},
      {{60, 9999999.0f}, {{70, 1}, {10000000, 5}}, "MA|G0/0/0|MB|70:1|G1/70/70|MC"},
      {{}, {{10, 1}}, ""},
      {{60}, {}, ""},
  };
  for (const Case& c : cases) {
    RosData ros;
    InitRosData(ros);
    ros.SOKKETA = ros.DORKETA = 1;
    ros.IdoPtn = {IdoPtnRec{}};
    for (std::size_t m = 0; m < c.limits.size(); ++m)
      ros.IdoPtn.push_back({QString(QChar(u'A' + int(m))), c.limits[m]});
    ros.IDO_PTNCNT = Long(c.limits.size());
    Recorder rec;
    ISyu_Walk(ros, c.classes, rec);
    QString want = QString::fromUtf8(c.rows);
    if (want.endsWith(u"|MC")) want.chop(3); // no heading once every listed class is out
    EXPECT_EQ(rec.rows.join(u'|').toStdString(), want.toStdString());
  }
}

// Equal distances of different stations form one class; classes ascend.
TEST(ISyuKyori, ClassesByDistance) {
  IKeiRoute r = SummaryRoute();
  r.install();
  const std::vector<ISyuKyoriRec> classes = ISyu_KyoriSet(r.ros, r.st, 1, 4);
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_EQ(classes[0].Kyori, 10);
  EXPECT_EQ(classes[1].Kyori, 60);
  EXPECT_EQ(classes[1].Ryo, 6);
  EXPECT_DOUBLE_EQ(classes[2].Kyori, 60.5);
  const ISyuSum printed = ISyu_SumSet(r.ros, r.st, 2, 2, false, 100), text = ISyu_SumSet(r.ros, r.st, 2, 2, true, 100);
  EXPECT_EQ(printed.Tuikyo, 0); // a range of one station
  EXPECT_EQ(text.Tuikyo, 160);
}

// The head on page 1, the listing running on to page 2 at its own top without a repeated head,
// volume units with a raised 3.
TEST_F(ISyuTest, PrintedPages) {
  style("isyu.qxp", QStringList{"CALCNO=1", "SCALE=0,0,100,40", "FONTNORMALSIZE=10", "FONTLARGESIZE=16",
                                "FONTRIPPOUSIZE=6", "HYODAILEFT=0", "HYODAITOP=1", "HYODAILENGTH=100",
                                "KIRIGLEFT=10", "KIRIGTOP=5", "KIRIGLENGTH=40", "METERSTR=m", "METERRSTR=m3",
                                "UNDOTOP1=20", "UNDOPERPAGE1=4", "UNDOTOP=3", "UNDOPERPAGE=10", "UNDOM1LEFT=5",
                                "UNDOMKLEFT=10", "UNDOMKLENGTH=20", "UNDOMDLEFT=40", "UNDOMDLENGTH=20",
                                "UNGOULEFT=40", "UNGOULENGTH=20", "KYODOGLEFT=10", "KYODOGLENGTH=20",
                                "HEIUNLEFT=40", "HEIUNLENGTH=20"} +
                        kLabels);
  r.ros.IdoPtn[1].IDO_KYORI = 30; // one class (10 m) in A, the two others in B
  EXPECT_EQ(out(QStringLiteral("DSP")), 0);
  ASSERT_EQ(shownPages, 2);
  EXPECT_EQ(find(1, QStringLiteral("移動計算集計表")).size(), 1u);
  EXPECT_EQ(find(1, QStringLiteral("方法（A）")).at(0).y, 20);
  EXPECT_EQ(find(1, QStringLiteral("積")).at(0).y, 23);
  EXPECT_EQ(find(1, QStringLiteral("平均")).at(0).y, 23);
  EXPECT_EQ(find(2, QStringLiteral("方法（B）")).at(0).y, 3);
  EXPECT_EQ(find(2, QStringLiteral("移動計算集計表")).size(), 0u);
  EXPECT_EQ(find(2, QStringLiteral("60.0 m")).at(0).y, 4);
  EXPECT_EQ(find(2, QStringLiteral("60.5 m")).at(0).y, 5);
  const DocText value = find(1, QStringLiteral("13.0 m")).at(0), three = find(1, QStringLiteral("3")).at(0);
  EXPECT_EQ(three.y, value.y);
  EXPECT_GT(three.x, value.x);
  EXPECT_EQ(three.size, 6);
}

// Shortages of 1e308 at two stations overflow the net-fill total: neither the file nor the
// printed sheet is made, and the message names the total's label; what stood at the path stays.
TEST_F(ISyuTest, AnOverflowedTotalIsRefusedNamingItsLabel) {
  r.vols[2].fus = r.vols[3].fus = 1e308;
  PrintOut().Explor_Folder.clear();
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_EQ(out(QStringLiteral("FILE")), 0);
  EXPECT_EQ(text(), u"old"_qs);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"オーバーフローしました。\n純:"_qs);
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::Ok);
  EXPECT_TRUE(PrintOut().Explor_Folder.isEmpty());

  style("isyu.qxp", QStringList{"CALCNO=1", "SCALE=0,0,100,40", "UNDOPERPAGE1=4", "UNDOPERPAGE=10"} + kLabels);
  dialogs.messages.clear();
  out(QStringLiteral("DSP"));
  expectNothing(u"オーバーフローしました。\n純:"_qs);
}

TEST_F(ISyuTest, Refusals) {
  struct Case {
    const char* pfile;
    QStringList lines;
    const char* message;
  } cases[] = {
      {"", {}, "様式"},
      {"none.qxp", {}, "様式"},
      {"bad.qxp", {"SCALE=0,0,100,40"}, "に誤りがあります"},
      {"ten.qxp", {"CALCNO=10", "SCALE=0,0,100,40"}, "ten.qxp に誤りがあります"},
      {"cut.qxp", {"CALCNO=1", "SCALE=0,0,100,40"}, "cut.qxp に誤りがあります"},
  };
  for (const Case& c : cases) {
    if (!c.lines.isEmpty()) style(QString::fromUtf8(c.pfile), c.lines);
    r.ros.ISYUKEI_PRN.PFILE = QString::fromUtf8(c.pfile);
    dialogs.messages.clear();
    EXPECT_EQ(out(QStringLiteral("DSP")), 0);
    expectNothing(QString::fromUtf8(c.message));
  }
}

TEST_F(ISyuTest, InstalledStylesPrintAndWrite) {
  installStyle("i_SYU01.qxp");
  QFile::remove(QDir(Prog().Scrdir).filePath(QStringLiteral("I_SYU01f.QXP")));
  installStyle("I_SYU01f.QXP");
  r.ros.ISYUKEI_PRN.PFILE = QStringLiteral("i_SYU01.qxp");
  out(QStringLiteral("DSP"));
  ASSERT_EQ(shownPages, 1);
  EXPECT_GT(renderPage1("isyu01"), 500);
  EXPECT_EQ(out(QStringLiteral("FILE")), -1);
  EXPECT_EQ(text().count(QStringLiteral("\r\n")), 21);
}

// The installed styles and print settings on a printer that loses a quarter inch at every
// edge: every line and text stays on the printable page.
TEST_F(ISyuTest, TheInstalledSettingsKeepThePageOnThePrintablePage) {
  installStyle("i_SYU01.qxp");
  QuarterInchPrinter printer;
  for (const RosData& din : InstalledConditions()) {
    r.ros.ISYUKEI_PRN = din.ISYUKEI_PRN;
    out(QStringLiteral("DSP"));
    ASSERT_EQ(doc().PageCount(), 1);
    EXPECT_EQ(ItemsOutside(doc(), 1, PrevVp().PrintableRect()), "");
  }
}

// The output run reaches both sheets by their names once the entries are installed.
TEST_F(ISyuTest, TheOutputRunReachesBothSheets) {
  const SheetEntries saved = Sheets();
  IKei_Install();
  ISyu_Install();
  installStyle("I_KEI11.QXP");
  r.ros.IIDOKEI_PRN.PFILE = QStringLiteral("I_KEI11.QXP");
  r.install();
  Prog().PrnDest = QStringLiteral("DSP");
  CallSheet(QStringLiteral("移動計算表"), 1, 4, {}, -1, -1);
  EXPECT_EQ(shownPages, 1);
  Prog().PrnDest = QStringLiteral("FILE");
  CallSheet(QStringLiteral("移動集計表"), 1, 4, path, -1, -1);
  EXPECT_TRUE(text().startsWith(u"\"移動計算集計表\""));
  Sheets() = saved;
}
