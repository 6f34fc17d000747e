/*
 * Runs Dor_TxtOut on small routes and checks the file it leaves. Each test fills the fixture's
 * `ros`, and write() copies it into the global Ros() right before the call, so later edits count
 * only from the next write(). The file is read back as CP932 text and compared by bytes, by lines,
 * or by shape(), which gives one letter per block. Message boxes are answered and recorded by
 * `dialogs`, so refusals and file errors can be checked too.
 */
#include "volume/calc_sheet/DorTxtOut.h"
#include "volume/calc_sheet/DorPrintOut.h"

#include "RouteFixture.h"
#include "output/PrintRun.h"
#include "route/common/Cp932.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Headings, stations and totals each take two lines in the file, an upper and a lower one. On the
// first page l[2] is therefore the upper line of the first station and l[4] that of the second.
class DorTxtOutTest : public ::testing::Test, public RouteFixture {
protected:
  ScriptedDialogs dialogs;
  // Built from `dialogs`, so it must be declared after it; it is then also destroyed first.
  ScriptedDialogsScope scope{dialogs};
  QString path = makeTempDir() + QStringLiteral("/dor.txt");

  DorTxtOutTest() {
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
    Prog().PrnUdType = 0;
    digits(3);
  }

  // Two items, three stations (the figures of the average end area example).
  void smallRoute() {
    item(QStringLiteral("切土"), ShuCut, 1);
    item(QStringLiteral("盛土"), ShuFill, 2);
    // Each inner pair holds value sets 1 and 2 of one item. The empty fill area at NO.1 counts as
    // 0, which gives means of (5 + 0) / 2 = 2.5 and (0 + 4) / 2 = 2.
    no(0, {}, {{"10", ""}, {"5", ""}});
    no(1, QStringLiteral("20"), {{"12.5", ""}, {"", ""}});
    no(2, QStringLiteral("20"), {{"13.25", ""}, {"4", ""}});
  }

  Integer write(Long first, Long last, Long perGroup, Long rows) {
    Ros() = ros;
    return Dor_TxtOut(first, last, path, perGroup, rows);
  }
  QByteArray bytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList lines() const {
    QStringList l = fromCp932(bytes()).split(QStringLiteral("\r\n"));
    // The closing line end leaves one empty piece after the split. Only that one goes, so an empty
    // line that ends a page stays and shows as `e`.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
  }
  // The file as a sequence of blocks: H heading, r station, S subtotal, T total, e empty line.
  QString shape() const {
    const QStringList l = lines();
    QString out;
    for (qsizetype i = 0; i < l.size(); ++i) {
      if (l[i].isEmpty()) {
        out += u'e';
        continue;
      }
      // Joins the two lines of a block, and the extra ++i steps over the lower one. An empty line
      // between pages is a block of one line and is handled above.
      const QString pair = l[i] + u'\n' + (i + 1 < l.size() ? l[i + 1] : QString());
      ++i;
      out += pair.contains(QStringLiteral("測点番号")) ? u'H'
             : pair.contains(QStringLiteral("小　計")) ? u'S'
             : pair.contains(QStringLiteral("合　計")) ? u'T'
                                                       : u'r';
    }
    return out;
  }
};

TEST_F(DorTxtOutTest, AverageEndAreaFileByteForByte) {
  smallRoute();
  ASSERT_EQ(write(1, 3, 2, 5), -1);
  // A volume is the mean of two neighbouring areas times the distance: (10 + 12.5) / 2 × 20 = 225,
  // then 12.875 × 20 = 257.5, together 482.5. NO.0 has no interval before it, so its mean and
  // volume are 0.
  const QString expected = QStringLiteral(
      "\"\",\"\",\"切土\",\"\",\"\",\"盛土\",\"\",\"\"\r\n"
      "\"測点番号\",\"距　離\",\"面積\",\"平  均\",\"数　量\",\"面積\",\"平  均\",\"数　量\"\r\n"
      "\"NO.0\",0.000,10.000,0.000,0.000,5.000,0.000,0.000\r\n"
      "\"\",\"\"\r\n"
      "\"NO.1\",20.000,12.500,11.250,225.000,0.000,2.500,50.000\r\n"
      "\"\",\"\"\r\n"
      "\"NO.2\",20.000,13.250,12.875,257.500,4.000,2.000,40.000\r\n"
      "\"\",\"\"\r\n"
      "\"合　計\",40.000,\"\",\"\",482.500,\"\",\"\",90.000\r\n"
      "\"\",\r\n");
  EXPECT_EQ(bytes(), toCp932(expected));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("テキスト出力が正常に行われました\nファイル名は ") + path +
                                          QStringLiteral(" です"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("QX-MOK 土量計算システム"));
  EXPECT_EQ(PrintOut().Explor_Folder, path);
}

TEST_F(DorTxtOutTest, AverageDistanceFileByteForByte) {
  smallRoute();
  // Here each area is multiplied by half the sum of the distances on both sides of its station: (0
  // + 20) / 2 = 10 at NO.0, 20 at NO.1 and 10 at NO.2. The last cut volume is 13.25 × 10 = 132.5.
  ros.KEIHOU = 2;
  Prog().StrDquo = 1;    // texts bare
  Prog().Datakugiri = 1; // Tab
  ASSERT_EQ(write(1, 3, 2, 5), -1);
  const QString expected = QStringLiteral(
      "\t\t\t切土\t\t盛土\t\r\n"
      "測点番号\t距　離\t平均距離\t面積\t数　量\t面積\t数　量\r\n"
      "NO.0\t0.000\t10.000\t10.000\t100.000\t5.000\t50.000\r\n"
      "\t\t\r\n"
      "NO.1\t20.000\t20.000\t12.500\t250.000\t0.000\t0.000\r\n"
      "\t\t\r\n"
      "NO.2\t20.000\t10.000\t13.250\t132.500\t4.000\t40.000\r\n"
      "\t\t\r\n"
      "合　計\t40.000\t\t\t482.500\t\t90.000\r\n"
      "\t\t\r\n");
  EXPECT_EQ(bytes(), toCp932(expected));
}

TEST_F(DorTxtOutTest, Paging) {
  item(QStringLiteral("切土"), ShuCut, 1);
  for (int i = 0; i < 10; ++i) no(i, QStringLiteral("20"), {{"1", ""}});
  // A page of 5 rows holds four stations and keeps the fifth row for the subtotal. If the whole
  // run fits on one page, the total takes that row instead. An empty line follows a full page, but
  // not a last page with room left.
  struct Case {
    Long last, rows;
    const char* shape;
  } cases[] = {
      {10, 5, "HrrrrSeHrrrrSeHrrST"}, // the last page: its subtotal, then the total
      {8, 5, "HrrrrSeHrrrrSeHT"},      // the last station closes a page: the total on its own
      {4, 5, "HrrrrTe"},               // one page exactly
      {3, 5, "HrrrT"},
      {2, 1, "HrSeHrSeHT"},            // fewer than 2 rows per page count as 2
      {1, -3, "HrTe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    ASSERT_EQ(write(1, c.last, 1, c.rows), -1);
    EXPECT_EQ(shape(), QString::fromUtf8(c.shape));
  }
}

TEST_F(DorTxtOutTest, GroupsAndEmptyPositions) {
  for (int pos : {1, 2, 3, 4, 5, 7, 9})
    item(QStringLiteral("項目%1").arg(pos), ShuCut, static_cast<Integer>(pos));
  for (int i = 0; i < 3; ++i) no(i, QStringLiteral("10"), {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"7", ""}, {"9", ""}});
  ASSERT_EQ(write(1, 3, 3, 5), -1);
  // Each group repeats all stations under its own heading and total, and an empty line parts it
  // from the next even when rows are left. That makes 5 × 2 + 1 = 11 lines, so the later headings
  // start at l[11] and l[22].
  EXPECT_EQ(shape(), QStringLiteral("HrrrTeHrrrTeHrrrT"));
  const QStringList l = lines();
  // Group 2 holds positions 4 to 6 (6 empty), group 3 positions 7 to 9 (8 empty).
  EXPECT_EQ(l[11], QStringLiteral("\"\",\"\",\"項目4\",\"\",\"\",\"項目5\",\"\",\"\""));
  EXPECT_EQ(l[22], QStringLiteral("\"\",\"\",\"項目7\",\"\",\"\",\"項目9\",\"\",\"\""));
  // Each area equals its item's position, so the figures show which items were printed: position 8
  // takes no columns, and 9.000 follows the columns of 7.
  EXPECT_EQ(l[24], QStringLiteral("\"NO.0\",0.000,7.000,0.000,0.000,9.000,0.000,0.000"));
}

TEST_F(DorTxtOutTest, ZeroModes) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(0, QStringLiteral("5"), {{"0", ""}});
  no(1, QStringLiteral("0"), {{"2", ""}});
  no(2, QStringLiteral("10"), {{"0", ""}});
  ros.SOKKETA = 2;
  // ZEROMODE 0 prints zeros, 1 leaves them blank and 2 prints dashes, but the first station's
  // distance stays 0.00. With KEIHOU 1 the areas up to NO.1 average 1, yet the interval has no
  // length, so the mean counts as zero as well. With KEIHOU 2 its mean distance is (0 + 10) / 2 =
  // 5 and its volume 2 × 5 = 10.
  struct Case {
    Integer keihou, mode;
    const char *first, *zeroDistance, *last;
  } cases[] = {
      {1, 0, "\"NO.0\",0.00,0.000,0.000,0.000", "\"NO.1\",0.00,2.000,0.000,0.000", "\"NO.2\",10.00,0.000,1.000,10.000"},
      {1, 1, "\"NO.0\",0.00,\"\",,\"\"", "\"NO.1\",,2.000,,\"\"", "\"NO.2\",10.00,\"\",1.000,10.000"},
      {1, 2, "\"NO.0\",0.00,\"---\",\"---\",\"---\"", "\"NO.1\",\"---\",2.000,\"---\",\"---\"",
       "\"NO.2\",10.00,\"---\",1.000,10.000"},
      {2, 0, "\"NO.0\",0.00,0.000,0.000,0.000", "\"NO.1\",0.00,5.000,2.000,10.000", "\"NO.2\",10.00,5.000,0.000,0.000"},
      {2, 1, "\"NO.0\",0.00,\"\",\"\",\"\"", "\"NO.1\",\"\",5.000,2.000,10.000", "\"NO.2\",10.00,5.000,\"\",\"\""},
      {2, 2, "\"NO.0\",0.00,\"---\",\"---\",\"---\"", "\"NO.1\",\"---\",5.000,2.000,10.000",
       "\"NO.2\",10.00,5.000,\"---\",\"---\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "KEIHOU " << c.keihou << " ZEROMODE " << c.mode);
    ros.KEIHOU = c.keihou;
    ros.DOR_PRN.ZEROMODE = c.mode;
    ASSERT_EQ(write(1, 3, 1, 10), -1);
    const QStringList l = lines();
    EXPECT_EQ(l[2], QString::fromUtf8(c.first));
    EXPECT_EQ(l[4], QString::fromUtf8(c.zeroDistance));
    EXPECT_EQ(l[6], QString::fromUtf8(c.last));
  }
}

TEST_F(DorTxtOutTest, ValueSetsShowWhatDiffers) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(0, {}, {{"10", "10"}});
  no(1, QStringLiteral("20"), {{"12", "14"}});
  // Set 1 prints on the upper line and set 2 on the lower. When both are on and the areas agree,
  // the area prints once: above with MENBA 0, below with MENBA 1. PrnUdType 1 prints it on both
  // lines.
  struct Case {
    Integer prn1, prn2, udType, menba;
    const char *upper1, *lower1;
  } cases[] = {
      {1, 1, 0, 0, "\"NO.0\",0.000,10.000,0.000,0.000", "\"\",\"\",\"\",0.000,0.000"},
      {1, 1, 1, 0, "\"NO.0\",0.000,10.000,0.000,0.000", "\"\",\"\",10.000,0.000,0.000"},
      {1, 1, 0, 1, "\"NO.0\",0.000,\"\",0.000,0.000", "\"\",\"\",10.000,0.000,0.000"},
      {0, 1, 0, 0, "\"NO.0\",0.000", "\"\",\"\",10.000,0.000,0.000"}, // value set 2 alone: every value
      {1, 0, 0, 1, "\"NO.0\",0.000,\"\",0.000,0.000", "\"\",\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prn1 << c.prn2 << c.udType << c.menba);
    ros.DOR_PRN.KOUPRN[1] = c.prn1;
    ros.DOR_PRN.KOUPRN[2] = c.prn2;
    Prog().PrnUdType = c.udType;
    ros.MENBA = c.menba;
    ASSERT_EQ(write(1, 2, 1, 10), -1);
    const QStringList l = lines();
    EXPECT_EQ(l[2], QString::fromUtf8(c.upper1));
    EXPECT_EQ(l[3], QString::fromUtf8(c.lower1));
  }
  // Values that differ show on both lines, and each value set sums its own volumes.
  const QStringList l = lines();
  EXPECT_EQ(l[4], QStringLiteral("\"NO.1\",20.000,12.000,11.000,220.000"));
  // Set 2 now adds its own mean (10 + 14) / 2 = 12, volume 12 × 20 = 240 and total.
  ros.DOR_PRN.KOUPRN[1] = ros.DOR_PRN.KOUPRN[2] = 1;
  ASSERT_EQ(write(1, 2, 1, 10), -1);
  EXPECT_EQ(lines().mid(4), (QStringList{QStringLiteral("\"NO.1\",20.000,12.000,11.000,220.000"),
                                         QStringLiteral("\"\",\"\",14.000,12.000,240.000"),
                                         QStringLiteral("\"合　計\",20.000,\"\",\"\",220.000"),
                                         QStringLiteral("\"\",,\"\",\"\",240.000")}));
}

TEST_F(DorTxtOutTest, DeductionsAndExcludedStations) {
  item(QStringLiteral("切土"), ShuCut, 1);
  // The deduction's values enter the volume column as they are, with no mean or distance applied:
  // 3 + 6 = 9 in total.
  item(QStringLiteral("控除"), ShuCutDeduct, 2);
  no(0, {}, {{"10", ""}, {"3", ""}});
  // The trailing 1 excludes a station: its area counts as 0, but its distance stays in the sum of
  // 60. NO.1 gets (10 + 0) / 2 × 20 = 100 and NO.3 gets (0 + 40) / 2 × 20 = 400.
  no(1, QStringLiteral("20"), {{"20", ""}, {"4", ""}}, 1);
  no(2, QStringLiteral("20"), {{"30", ""}, {"5", ""}}, 1);
  no(3, QStringLiteral("20"), {{"40", ""}, {"6", ""}});
  ASSERT_EQ(write(1, 4, 2, 10), -1);
  EXPECT_EQ(lines().mid(2).filter(QStringLiteral("NO.")) + lines().filter(QStringLiteral("合")),
            (QStringList{QStringLiteral("\"NO.0\",0.000,10.000,0.000,0.000,,,3.000"),
                         QStringLiteral("\"NO.1\",20.000,,5.000,100.000,,,0.000"),
                         QStringLiteral("\"NO.2\",20.000,,"), // an excluded interval: values only
                         QStringLiteral("\"NO.3\",20.000,40.000,20.000,400.000,,,6.000"),
                         QStringLiteral("\"合　計\",60.000,\"\",\"\",500.000,\"\",\"\",9.000")}));

  ros.KEIHOU = 2;
  ASSERT_EQ(write(1, 4, 2, 10), -1);
  EXPECT_EQ(lines().mid(2).filter(QStringLiteral("NO.")) + lines().filter(QStringLiteral("合")),
            (QStringList{QStringLiteral("\"NO.0\",0.000,10.000,10.000,100.000,\"\",3.000"),
                         QStringLiteral("\"NO.1\",20.000,20.000"),
                         QStringLiteral("\"NO.2\",20.000,20.000"),
                         QStringLiteral("\"NO.3\",20.000,10.000,40.000,400.000,\"\",6.000"),
                         QStringLiteral("\"合　計\",60.000,\"\",\"\",500.000,\"\",9.000")}));
}

TEST_F(DorTxtOutTest, PlusStationsJoinTheirNumberedStation) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(0, {}, {{"1", ""}});
  station(QStringLiteral("+"), QStringLiteral("5.0"), QStringLiteral("5"), {{"1", ""}});
  // Modes 3 and 4 put the numbered station's name before "+5.0". Odd modes print name and distance
  // on the upper line, even modes on the lower.
  struct Case {
    Integer mode;
    const char *upper, *lower;
  } cases[] = {
      {3, "\"NO.0+5.0\",5.000,1.000,1.000,5.000", "\"\",\"\""},
      {4, "\"\",\"\",1.000,1.000,5.000", "\"NO.0+5.0\",5.000"},
      {1, "\"+5.0\",5.000,1.000,1.000,5.000", "\"\",\"\""},
      {2, "\"\",\"\",1.000,1.000,5.000", "\"+5.0\",5.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ros.DOR_PRN.SOKUPDOWN = c.mode;
    ASSERT_EQ(write(1, 2, 1, 10), -1);
    EXPECT_EQ(lines()[4], QString::fromUtf8(c.upper));
    EXPECT_EQ(lines()[5], QString::fromUtf8(c.lower));
  }
}

TEST_F(DorTxtOutTest, NothingToWriteIsReportedAndNoFileMade) {
  smallRoute();
  ros.KEIHOU = 3;
  EXPECT_EQ(write(1, 3, 2, 5), 0);
  ros.KEIHOU = 1;
  // Items count from 1. PJUN[2] is the position on this sheet, and 0 takes the item off it.
  for (Long k = 1; k <= ros.KOUCNT; ++k) ros.KouData[k].PJUN[2] = 0;
  EXPECT_EQ(write(1, 3, 2, 5), 0);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  for (const MsgRequest& m : dialogs.messages) {
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.caption, QStringLiteral("印刷"));
  }
}

TEST_F(DorTxtOutTest, GivingUpAfterAFileErrorReturnsZero) {
  smallRoute();
  // The folder does not exist, so opening the file fails and the scripted Cancel ends the attempt.
  // Explor_Folder is cleared first so that the last check shows this call did not set it.
  path = makeTempDir() + QStringLiteral("/missing/dor.txt");
  PrintOut().Explor_Folder.clear();
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_EQ(write(1, 3, 2, 5), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u); // the error box, no completion message
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
  EXPECT_TRUE(PrintOut().Explor_Folder.isEmpty());
}

TEST_F(DorTxtOutTest, TheOutputRunReachesTheSheet) {
  smallRoute();
  // This test goes through CallSheet instead of write(), so the route is copied by hand. The entry
  // is installed before the sheet is called by its name.
  Ros() = ros;
  Dor_InstallEntry();
  Prog().PrnDest = QStringLiteral("FILE");
  CallSheet(QStringLiteral("土量計算表"), 1, 3, path, 2, 5);
  EXPECT_EQ(lines().size(), 10);
}

} // namespace
