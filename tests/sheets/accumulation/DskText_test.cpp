#include "sheets/accumulation/DskOutput.h"
#include "sheets/accumulation/DskStyle.h"
#include "sheets/accumulation/DskText.h"

#include "DskRoute.h"
#include "output/PrintRun.h"
#include "route/common/Cp932.h"
#include "volume/VolDocFixture.h"

namespace {

class DskTextTest : public VolDocFixture {
protected:
  DskRoute r;
  QString path;

  void SetUp() override {
    VolDocFixture::SetUp();
    Prog().PrnDest = QStringLiteral("FILE");
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
    PrintOut().SheetKind = 4;
    PrintOut().TuikyoInit = 0;
    PrintOut().McvRuiInit = 0;
    path = QDir(makeTempDir()).filePath(QStringLiteral("dsk.txt"));
    r.ros.DSK_PRN.PFILE = QStringLiteral("dsk.qxp");
    style("dsk.qxp", {"CALCNO=1", "SCALE=0,0,400,70", "KUBPERPAGE=8", "SOKPERPAGE=30", "UMEMODOSHI=0", "DORBAR=---",
                      "DORBAR2=-", "RYUBAR=="});
  }

  void write(Long rows = 10, Long first = 1, Long last = -1) {
    Ros() = r.ros;
    DosekiOutput(first, last < 0 ? r.ros.SOKCNT : last, path, rows, -1);
  }
  QByteArray bytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The file as blocks: H heading, r station row, S subtotal, T total, e empty line.
  QString shape() const {
    QStringList l = fromCp932(bytes()).split(QStringLiteral("\r\n"));
    l.removeLast();
    QString out;
    for (qsizetype i = 0; i < l.size(); ++i) {
      if (l[i].isEmpty()) {
        out += u'e';
        continue;
      }
      const QString pair = l[i] + l[i + 1];
      out += pair.contains(u"測点番号"_qs) ? u'H' : pair.contains(u"小　計"_qs) ? u'S' : pair.contains(u"合　計"_qs) ? u'T' : u'r';
      ++i;
    }
    return out;
  }
};

} // namespace

// The text file of a route with a rated cut class, a backfill class and a fill class, byte
// for byte; the first-station texts are those of the style the print settings name.
TEST_F(DskTextTest, ThreeClassesByteForByte) {
  r.threeClasses();
  r.ros.KIRIHOSE = 1;
  r.no(0, "0", {"10", "2", "4"});
  r.no(1, "20", {"20", "2", "6"});
  r.no(2, "20", {"0", "0", "10"});
  write();
  const QStringList expected = {
      R"x("","","","土砂","","埋戻","差引土量","盛土",)x",
      R"x("測点番号","距　離","追加距離","C= 0.90",補正切土量,"","(流用可能土)","",盛土量,断面流用量,残土量,不足土量,累加土量)x",
      R"x("NO.0","0.0","0.0","(--- )",,"(--- )","",,)x",
      R"x("","","","---","-","-","-","---","-","=","","","0.0")x",
      R"x("NO.1","20.0","20.0","(300.0)",,"","",,)x",
      R"x("","","","270.0","270.0","40.0","230.0","100.0","100.0","100.0","130.0","","130.0")x",
      R"x("NO.2","20.0","40.0","(200.0)",,"","",,)x",
      R"x("","","","180.0","180.0","20.0","160.0","160.0","160.0","160.0","","","130.0")x",
      R"x("合　計","","40.0",)x",
      R"x("","","","450.0","450.0","60.0","390.0","260.0","260.0","260.0","130.0","0.0","130.0",)x",
      ""};
  EXPECT_EQ(fromCp932(bytes()), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(u"テキスト出力が正常に行われました"_qs));
}

// A shortage row leaves its surplus field bare; the average distance method writes values
// at the first station; rows go on the lower line with SOKUPDOWN 2, and plain texts
// without quotes separated by tabs.
TEST_F(DskTextTest, ShortageRowLowerLineAndTabs) {
  r.ros.KEIHOU = 2;
  r.ros.DSK_PRN.SOKUPDOWN = 2;
  r.item("c", ShuCut, r.kub("C", 0));
  r.item("f", ShuFill, r.kub("F", 1));
  r.no(0, "0", {"1", "2"});
  r.no(1, "10", {"1", "2"});
  write();
  QStringList l = fromCp932(bytes()).split(QStringLiteral("\r\n"));
  EXPECT_EQ(l[2], R"x("","","",,,,)x");
  EXPECT_EQ(l[3], R"x("NO.0","0.0","0.0","5.0","5.0","10.0","10.0","5.0",,"5.0","-5.0")x");
  EXPECT_EQ(l[6], QString());
  EXPECT_EQ(l[7], R"x("合　計","","10.0","10.0","10.0","20.0","20.0","10.0","0.0","10.0","-10.0",)x");

  Prog().StrDquo = 1;
  Prog().Datakugiri = 1;
  write();
  l = fromCp932(bytes()).split(QStringLiteral("\r\n"));
  EXPECT_EQ(l[3], u"NO.0\t0.0\t0.0\t5.0\t5.0\t10.0\t10.0\t5.0\t\t5.0\t-5.0"_qs);
}

// Pages of N rows: N - 1 station rows and a subtotal, an empty line after each page.
TEST_F(DskTextTest, PagesOfTheFile) {
  r.item("c", ShuCut, r.kub("C", 0));
  for (int n = 0; n < 9; ++n) r.no(n, "10", {"1"});
  const std::pair<Long, const char*> cases[] = {
      {9, "HrrrrSeHrrrrSeHrSTe"},
      {4, "HrrrrTe"},
      {8, "HrrrrSeHrrrrSeHTe"},
  };
  for (const auto& [last, blocks] : cases) {
    write(5, 1, last);
    EXPECT_EQ(shape(), QString::fromLatin1(blocks)) << last;
  }
  write(1, 1, 3); // a count below 2 counts as 2
  EXPECT_EQ(shape(), QStringLiteral("HrSeHrSeHrSeHTe"));
}

// The subtotal's cut figure keeps its 11-character padding and loses no digit when the
// figure fills its 12 characters.
TEST_F(DskTextTest, SubtotalCutFigureKeepsEveryDigit) {
  r.ros.DORKETA = 3;
  r.item("c", ShuCutDeduct, r.kub("C", 0));
  r.no(0, "0", {"12.5"});
  r.no(1, "10", {"12345678.5"});
  r.no(2, "10", {"0"});
  write(2);
  const QStringList l = fromCp932(bytes()).split(QStringLiteral("\r\n"));
  EXPECT_TRUE(l[5].startsWith(u"\"\",\"\",\"\",\"12.500\",\"     12.500\","_qs)) << l[5].toStdString();
  EXPECT_TRUE(l[12].startsWith(u"\"\",\"\",\"\",\"12345678.500\",\"12345678.500\","_qs)) << l[12].toStdString();
}

// The backfill columns follow the route, not a layout read before: a table printed with a
// backfill layout leaves no backfill column in a later text file without a backfill class.
TEST_F(DskTextTest, BackfillColumnsFollowTheRouteAndBarsTheNamedStyle) {
  r.item("c", ShuCut, r.kub("C", 0));
  r.no(0, "0", {"1"});
  DskStyleValues().UMEMODOSHI = -1;
  DskStyleValues().DORBAR = "old";
  write();
  const QStringList l = fromCp932(bytes()).split(QStringLiteral("\r\n"));
  EXPECT_EQ(l[0], R"x("","","","C",,)x");
  EXPECT_EQ(l[3], R"x("","","","---","-","-","=","","","0.0")x");
}

// Refusals write nothing: no method, a style that cannot be read, no class.
TEST_F(DskTextTest, RefusalsWriteNothing) {
  r.item("c", ShuCut, r.kub("C", 0));
  r.no(0, "0", {"1"});
  const auto refused = [&](const char* message) {
    dialogs.messages.clear();
    write();
    EXPECT_FALSE(QFile::exists(path)) << message;
    ASSERT_EQ(dialogs.messages.size(), 1u) << message;
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(message));
  };
  r.ros.KEIHOU = 3;
  refused("土量の計算方法が正しく設定されていません");
  r.ros.KEIHOU = 1;
  r.ros.DSK_PRN.PFILE = "missing.qxp";
  refused("パラメータファイル読み込み時に異常が発生しました");
  r.ros.DSK_PRN.PFILE = "dsk.qxp";
  r.ros.KouData[1].PJUN[4] = 0;
  refused("補正区分が設定されていません");
  EXPECT_EQ(Ros(), r.ros);
}

// The output dialog reaches the table through its sheet entry.
TEST_F(DskTextTest, TheOutputDialogWritesTheTable) {
  struct Guard {
    ~Guard() { Sheets().DosekiOutput = {}; }
  } guard;
  Dsk_Install();
  r.item("c", ShuCut, r.kub("C", 0));
  r.no(0, "0", {"1"});
  Ros() = r.ros;
  CallSheet(QStringLiteral("土積計算表"), 1, 1, path, 10, -1);
  EXPECT_EQ(bytes().count("\r\n"), 7);
}

// Plus stations carried into the next row with PLSOUT 0, an excluded station, a last plus
// station joined to its No. stake, and the initial added distance and cumulative volume.
TEST_F(DskTextTest, CarriesExclusionJoinedNameAndInitialValues) {
  r.ros.DSK_PRN.PLSOUT = 0;
  r.ros.DSK_PRN.SOKUPDOWN = 3;
  PrintOut().TuikyoInit = 100;
  PrintOut().McvRuiInit = 50;
  r.item("c", ShuCut, r.kub("C", 0));
  r.no(0, "0", {"10"});
  r.plus("5", "5", {"10"});
  r.no(1, "15", {"10"}, 1);
  r.plus("8", "8", {"10"});
  write();
  const QStringList expected = {
      R"x("","","","C",,)x",
      R"x("測点番号","距　離","追加距離","",切土量,盛土量,断面流用量,残土量,不足土量,累加土量)x",
      R"x("NO.0","0.0","100.0",,,)x",
      R"x("","","","---","-","-","=","","","50.0")x",
      R"x("NO.1","20.0","120.0",,,)x",
      R"x("","","","125.0","125.0","0.0","0.0","125.0","","175.0")x",
      R"x("NO.1+8","8.0","128.0",,,)x",
      R"x("","","","40.0","40.0","0.0","0.0","40.0","","215.0")x",
      R"x("合　計","","128.0",)x",
      R"x("","","","165.0","165.0","0.0","0.0","165.0","0.0","215.0",)x",
      ""};
  EXPECT_EQ(fromCp932(bytes()), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// With centroid correction the intervals take the corrected distances; a curve station
// without a radius refuses the output.
TEST_F(DskTextTest, CentroidCorrectedDistances) {
  r.ros.JUDOR_PRN.JUSIN_TYPE = 1;
  r.ros.JHANKETA = r.ros.JCZUSIKETA = r.ros.JZUSIKETA = r.ros.JJUDANKETA = r.ros.JHEIKYOKETA = 3;
  const Long k = r.item("c", ShuCut, r.kub("C", 0));
  for (int n = 0; n < 3; ++n) r.no(n, n == 0 ? "0" : "20", {"10"});
  for (Long st = 1; st <= 3; ++st) {
    MenchoSide& m = r.ros.SokData[std::size_t(st)].MENCHO[std::size_t(k)].SIDE[1];
    m.STROKE.resize(2);
    m.STROKECNT = 1;
    m.STROKE[1].JUSIN.Y = "2";
  }
  r.ros.SokData[2].JUSIN_R = r.ros.SokData[3].JUSIN_R = "200";
  write();
  const QStringList l = fromCp932(bytes()).split(QStringLiteral("\r\n"));
  EXPECT_TRUE(l[5].startsWith(u"\"\",\"\",\"\",\"201.0\","_qs)) << l[5].toStdString(); // 10 × (20 + 20.2) / 2
  EXPECT_TRUE(l[7].startsWith(u"\"\",\"\",\"\",\"202.0\","_qs)) << l[7].toStdString();
  EXPECT_TRUE(l[6].startsWith(u"\"NO.2\",\"20.0\","_qs)); // the row keeps the station distance

  QFile::remove(path);
  r.ros.SokData[3].JUSIN_R = "0";
  dialogs.messages.clear();
  write();
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(u"曲線半径が０"_qs));
}
