#include "sheets/movement/IKeiOut.h"

#include "IKeiRoute.h"
#include "output/PrintRun.h"
#include "route/common/Cp932.h"
#include "volume/VolDocFixture.h"

namespace {

class IKeiTextTest : public VolDocFixture {
protected:
  IKeiRoute r;
  QString path;

  void SetUp() override {
    VolDocFixture::SetUp();
    Prog().PrnDest = QStringLiteral("FILE");
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
    PrintOut().TuikyoInit = 0;
    PrintOut().Explor_Folder.clear();
    path = QDir(makeTempDir()).filePath(QStringLiteral("ikei.txt"));
    layout({"UNBIKOSTR=距離", "UNBIKOSTR=測点"});
  }
  void layout(const QStringList& extra) const {
    style("I_KEI01f.QXP", QStringList{"ROSMEISTR=路線:", "SOKMEISTR=測点", "SOKKYOSTR=距離", "KIRISTR=切", "MORISTR=盛",
                                      "ZANDOSTR=残", "FUSOKUSTR=不足", "TENRYUSTR=転", "UNPANSTR=運", "JUNMORISTR=純",
                                      "SUTEDOSTR=捨", "UNPANPERSOK=2", "METERSTR=m", "SYOKEISTR=小計",
                                      "GOUKEISTR=合計", "SCALE=0,0,400,280", "SOKPERPAGE=17"} +
                              extra);
  }
  Integer write(Long rows = 10, Long first = 1, Long last = -1) {
    r.install();
    return IKei_Out(first, last < 0 ? r.ros.SOKCNT : last, path, rows, -1);
  }
  QString text() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? fromCp932(f.readAll()) : QString();
  }
  // The file as blocks: t title and route lines, H a caption line, r a station, S subtotal, T total.
  QString shape() const {
    QStringList l = text().split(QStringLiteral("\r\n"));
    l.removeLast();
    QString out;
    for (qsizetype i = 0; i < l.size(); ++i) {
      if (i == 0 && l[i] == u"土量移動計算表") {
        out += u't';
        ++i;
      } else if (l[i].startsWith(u"\"測点\"")) {
        out += u'H';
      } else if (l[i].startsWith(u"\"小計\"")) {
        out += u'S';
      } else if (l[i].startsWith(u"\"合計\"")) {
        out += u'T';
      } else {
        out += u'r';
        i += 2;
      }
    }
    return out;
  }
};

} // namespace

// Rows, names, operation texts, hauls cut to the block's width, sums from the initial
// added distance, byte for byte.
TEST_F(IKeiTextTest, RowsHaulsAndTotalByteForByte) {
  PrintOut().TuikyoInit = 100;
  r.add("NO.", "0", "0", {.cutRaw = 10, .cut = 9, .zan0 = 9, .zan = 5});
  r.add("+", "5", "5", {.fillRaw = 4, .fill = 4, .fus0 = 4});
  r.add("NO.", "1", "15", {.fillRaw = 6, .fill = 6, .fus0 = 6, .zan = 1, .fus = 0.5, .fukaMori = 0.5});
  r.op(2, ActReceive, 1, 4);
  r.op(3, ActReceive, 1, 3);
  r.op(3, ActReceive, 2, 1);
  r.op(3, ActReceive, 1, 0.5);
  r.op(3, ActNetFill, 0, 2);
  r.op(3, ActWaste, 0, 1);
  EXPECT_EQ(write(), -1);
  const QStringList expected = {
      "土量移動計算表",
      R"x("路線:","本線")x",
      R"x("測点","距離","切","盛","残","不足","転","運","距離","純","捨",)x",
      R"x("","","","","","","","","測点","","",)x",
      R"x("NO.0","0.0","(10.0)","(0.0)","9.0","0.0","0.0","","","0.0","5.0")x",
      R"x("",""," 9.0 "," 0.0 ","","","","","","","")x",
      R"x("","","","","","","","","","","")x",
      R"x("NO.0+5","5.0","(0.0)","(4.0)","0.0","4.0","0.0","5.0m","","0.0","0.0")x",
      R"x("",""," 0.0 "," 4.0 ","","","","NO.0","","","")x",
      R"x("","","","","","","","4.0","","","")x",
      R"x("NO.1","15.0","(0.0)","(6.0)","1.0","6.0","0.0","20.0m","15.0m","1.0","1.0")x",
      R"x("",""," 0.0 "," 6.0 ","[+2.0]","","","NO.0","NO.0+5","","")x",
      R"x("","","","","[-1.0]","","","3.0","1.0","","")x",
      R"x("合計",120.0,9.0,10.0,10.0,10.0,0.0,"","",1.0,6.0,)x",
      ""};
  EXPECT_EQ(text(), expected.join(QStringLiteral("\r\n")));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(u"テキスト出力が正常に行われました"));
  EXPECT_EQ(PrintOut().Explor_Folder, path);
}

// Pages of N lines: N - 1 rows and a subtotal; the total once, after a new heading when the
// last page was closed; title and route lines only at the top.
TEST_F(IKeiTextTest, PageStructure) {
  layout({"UNBIKOSTR=距離"});
  struct Case {
    int stations;
    Long rows;
    std::vector<Long> usable; // PLSOUT 0 with these usable stations
    Long first, last;
    const char* shape;
  } cases[] = {
      {3, 10, {}, 1, 3, "tHrrrT"},
      {2, 3, {}, 1, 2, "tHrrT"},
      {4, 3, {}, 1, 4, "tHrrSHrrSHT"},
      {3, 3, {1, 2}, 1, 3, "tHrrSHT"},
      {1, 1, {}, 1, 1, "tHrT"},
      {2, 1, {}, 1, 2, "tHrSHrSHT"},
      {5, 3, {}, 1, 5, "tHrrSHrrSHrST"},
      {3, 10, {1, 3}, 2, 2, "T"},
  };
  for (const Case& c : cases) {
    r = IKeiRoute{};
    r.stations(c.stations);
    if (!c.usable.empty()) r.usable(c.usable);
    dialogs.messages.clear();
    write(c.rows, c.first, c.last);
    EXPECT_EQ(shape().toStdString(), c.shape) << c.stations << " stations, " << c.rows << " rows";
  }
}

// A layout without legend lines still ends its caption line; other separators and bare fields.
TEST_F(IKeiTextTest, LayoutWithoutLegendAndOtherSeparators) {
  layout({});
  r.stations(1);
  Prog().StrDquo = 1;
  Prog().Datakugiri = 1;
  write();
  const QStringList l = text().split(QStringLiteral("\r\n"));
  ASSERT_GE(l.size(), 4);
  EXPECT_EQ(l[2], QStringLiteral("測点\t距離\t切\t盛\t残\t不足\t転\t運\t\t純\t捨\t"));
  EXPECT_EQ(l[3], QStringLiteral("NO.1\t0.0\t(0.0)\t(0.0)\t0.0\t0.0\t0.0\t\t\t0.0\t0.0"));
}

TEST_F(IKeiTextTest, AMissingLayoutWritesNoFile) {
  QFile::remove(QDir(Prog().Scrdir).filePath(QStringLiteral("I_KEI01f.QXP")));
  r.stations(2);
  EXPECT_EQ(write(), 0);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("パラメータファイル読み込み時に異常が発生しました"));

  // One cut short (no extent, no page rows) writes none either, and is named.
  style("I_KEI01f.QXP", {"ROSMEISTR=路線:", "UNPANPERSOK=2"});
  dialogs.messages.clear();
  EXPECT_EQ(write(), 0);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("I_KEI01f.QXP に誤りがあります")));
}

// The installed layout file gives a caption line for each legend line and the haul columns.
TEST_F(IKeiTextTest, InstalledLayout) {
  QFile::remove(QDir(Prog().Scrdir).filePath(QStringLiteral("I_KEI01f.QXP")));
  installStyle("I_KEI01f.QXP");
  r.stations(2);
  EXPECT_EQ(write(), -1);
  const QStringList l = text().split(QStringLiteral("\r\n"));
  ASSERT_GE(l.size(), 6);
  EXPECT_EQ(l[2].count(u','), 5 + 9);
  EXPECT_EQ(l[5].count(u','), 5 + 8);
}

// Net fills of 1e308 at two stations overflow the residual total, and a balance that is not a
// number (what a haul pair of 1e308 leaves after a recalculation) spoils its station's row:
// the file is refused naming the total's label or the station, with OK alone (a second try
// would fail alike); what stood at the path stays and nothing is praised.
TEST_F(IKeiTextTest, AFigureThatIsNotFiniteIsRefusedNamingItsPlace) {
  r.add("NO.", "1", "0");
  r.add("NO.", "2", "20");
  r.add("NO.", "3", "20");
  r.op(2, ActNetFill, 0, 1e308);
  r.op(3, ActNetFill, 0, 1e308);
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  dialogs.answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
  EXPECT_EQ(write(), 0);
  EXPECT_EQ(text(), u"old"_qs);
  EXPECT_EQ(messageTexts(), QStringList(1, u"オーバーフローしました。\n合計"_qs));
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::Ok);
  EXPECT_TRUE(PrintOut().Explor_Folder.isEmpty());

  r.ros.SokData[3].ACTION.resize(1);
  r.ros.SokData[3].ACTCNT = 0;
  r.vols[2].zan = std::nan("");
  dialogs.messages.clear();
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_EQ(write(), 0);
  EXPECT_EQ(messageTexts(), QStringList{u"オーバーフローしました。\nNO.2"_qs});
  // The same route without the bad figures is written.
  r.vols[2].zan = 0;
  r.ros.SokData[2].ACTION[1].RYO = 5;
  EXPECT_EQ(write(), -1);
  EXPECT_FALSE(text().contains(u"inf"_qs));
}
