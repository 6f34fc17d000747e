/*
 * Runs ParsePcData on five tables held in memory and compares the route it fills in, or the error
 * and table name it reports. The tests start from standardSet() and either change its routes and
 * stations and call build() again, or alter the finished bytes, which must come after build()
 * because it rewrites them. Routes are numbered from 1 for the parser but from 0 in set.routes and
 * set.stations. The tables are taken in a fixed order, ROSPARA.INI, Item.Tbl, RosStr.Tbl, Sc.Tbl
 * and Si.Tbl, and the first that fails is the one named.
 */
#include "route/PcData.h"

#include "PcFixture.h"

#include <gtest/gtest.h>

using namespace pcfixture;

namespace {

PcLoadResult parse(const PcDataFiles& files, int route, RosData& ros) {
  InitRosData(ros);
  return ParsePcData(files, route, ros);
}

} // namespace

TEST(PcData, ImportsTheChosenRoute) {
  const Set set = standardSet();
  RosData ros;
  // Route 2 is not at the start of its tables, so a wrong offset shows up as the values of a
  // neighbour.
  PcLoadResult result = parse(set.files(), 2, ros);
  ASSERT_EQ(result.error, PcOk) << result.problem.toStdString();
  EXPECT_TRUE(result.renamed.isEmpty());

  // The fixture writes the name with two trailing blanks, which are dropped here.
  EXPECT_EQ(ros.RosInf.ROSNAME, QStringLiteral("第二路線"));
  EXPECT_EQ(ros.KEIHOU, 2);
  EXPECT_EQ(ros.DIGIUSE, 1);
  EXPECT_EQ(ros.DOR_PRN.SOKUPDOWN, 2);
  EXPECT_EQ(ros.DSK_PRN.SOKUPDOWN, 2);
  EXPECT_EQ(ros.XYLOG, 0);
  // Kept as text, so the three decimals of the quoted value survive.
  EXPECT_EQ(ros.AUTOKUIKYO, "20.000");
  EXPECT_EQ((std::vector<int>{ros.SOKKETA, ros.DANKETA, ros.HEIKETA, ros.DORKETA, ros.ZAKETA}),
            (std::vector<int>{2, 3, 1, 2, 3}));
  EXPECT_EQ(ros.HEIRUD, 5);
  EXPECT_EQ(ros.DORRUD, 6);
  EXPECT_EQ(ros.XSCALE, 200);
  EXPECT_EQ(ros.YSCALE, 50.5);
  EXPECT_EQ(ros.DSK_PRN.PLSOUT, 0);
  EXPECT_EQ(ros.JUKEI, 2);
  for (Integer zero : {ros.DOR_PRN.ZEROMODE, ros.DRS_PRN.ZEROMODE, ros.DSK_PRN.ZEROMODE, ros.MCV_PRN.ZEROMODE})
    EXPECT_EQ(zero, 1);
  EXPECT_EQ(ros.KIRIHOSE, 1);
  EXPECT_EQ(ros.MORIHOSE, 0);
  EXPECT_EQ(ros.DANKKOU, 0);
  EXPECT_EQ(ros.MCV_PRN.PLOTTYPE, 2);

  ASSERT_EQ(ros.KUBCNT, 12);
  ASSERT_EQ(ros.KubData.size(), 13u);
  // A class text is the rate padded to six columns, then the name: "0.9   盛12" parts into 0.9 and
  // 盛12.
  EXPECT_EQ(ros.KubData[1].RITU, "1/1.2");
  EXPECT_EQ(ros.KubData[1].DKNAME, QStringLiteral("切土Ａ"));
  EXPECT_EQ(ros.KubData[12].RITU, "0.9");
  EXPECT_EQ(ros.KubData[12].DKNAME, QStringLiteral("盛12"));
  for (int c = 1; c <= 12; ++c) {
    // The split falls where the fixture's class names change from 切 to 盛.
    EXPECT_EQ(ros.KubData[c].SHU, c <= 6 ? 0 : 1);
    EXPECT_EQ(ros.KubData[c].RYU_FUKA, 0);
    EXPECT_EQ(ros.KubData[c].UME_MODOSHI, 0);
  }

  ASSERT_EQ(ros.KOUCNT, 51);
  ASSERT_EQ(ros.KouData.size(), 52u);
  for (int i = 1; i <= 51; ++i) {
    const KouRec& kou = ros.KouData[i];
    // A line of Item.Tbl has 51 values of two characters, 50 commas and a line end, 102 + 50 + 2 =
    // 154 bytes. Item 1 of route 2 has the order 3.
    EXPECT_EQ(kou.YJUN, itemOrder(2, i)) << i; // read from byte 154 of Item.Tbl
    // The file holds one order for an item, and the nine sheets share it.
    for (int s = 1; s <= 9; ++s) EXPECT_EQ(kou.PJUN[s], itemOrder(2, i));
    EXPECT_TRUE(kou.KNAME2.isEmpty());
    EXPECT_EQ(kou.KETA, 0);
    EXPECT_EQ(kou.IDOPJUN, 0);
  }
  // The kind is told by the start of the item text, and the first character is then taken off the
  // name: 盛土2 becomes 土2 with ShuFill. The trailing blanks of item 6 are dropped too.
  struct Kind { int item; const char* name; Integer shu; Long kubun; } kinds[] = {
      {1, "土2", ShuCut, 0}, {2, "土2", ShuFill, 6}, {3, "長2", ShuSlope, 0},
      {4, "幅2", ShuBase, 0}, {5, "除2", ShuCutDeduct, 0}, {6, "項目6", ShuCut, 0}};
  for (const Kind& k : kinds) { // from record 52 of RosStr.Tbl on
    EXPECT_EQ(ros.KouData[k.item].KNAME, QString::fromUtf8(k.name));
    EXPECT_EQ(ros.KouData[k.item].SHU, k.shu);
    EXPECT_EQ(ros.KouData[k.item].KUBUN, k.kubun);
  }

  ASSERT_EQ(ros.SKMCNT, 6);
  const char* prefixes[] = {"NO.", "BC.", "SP.", "EC.", "KA.", "KE."};
  // The third value grows with the prefix, from 3 for NO. to 8 for KE.
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(ros.SkmData[n], (SkmRec{QString::fromLatin1(prefixes[n - 1]), 1, Integer(n + 2), 3}));
  EXPECT_EQ(ros.AUTOSKM, 1);
  EXPECT_EQ(ros.AUTOSKMIDX, 1);
  EXPECT_EQ(ros.AUTOINC, 1);
  EXPECT_EQ(ros.AUTOCALKYO, 1);

  ASSERT_EQ(ros.SOKCNT, 3);
  ASSERT_EQ(ros.SokData.size(), 4u);
  // Value blocks of stations 1 to 3, out of order so that reading Si.Tbl straight through would
  // fail.
  const int blocks[] = {2, 3, 1};
  for (int i = 1; i <= 3; ++i) {
    const SokRec& sok = ros.SokData[i];
    ASSERT_EQ(sok.MENCHO.size(), 52u);
    for (int j = 1; j <= 51; ++j) {
      // Station 1 uses block 2, so its item 1 is 2 * 1000 + 1 + 0.125, stored as "2001.125". The
      // fraction is exact in binary, so three decimals lose nothing.
      EXPECT_EQ(sok.MENCHO[j].SIDE[1].VALUE, QString::number(siValue(blocks[i - 1], j), 'f', 3));
      EXPECT_EQ(sok.MENCHO[j].SIDE[1].STROKECNT, 0);
      EXPECT_EQ(sok.MENCHO[j].SIDE[2], MenchoSide{});
    }
  }
  EXPECT_EQ(ros.SokData[1].NAME1, "NO.");
  EXPECT_EQ(ros.SokData[1].NAME2, "0");
  // The distance keeps the blanks that pad it to seven characters.
  EXPECT_EQ(ros.SokData[1].TANKYO, "  0.000");
  EXPECT_EQ(ros.SokData[2].NAME1, "+");
  EXPECT_EQ(ros.SokData[2].NAME2, "20.5");
  EXPECT_EQ(ros.SokData[2].TANKYO, " 20.500");
}

TEST(PcData, SetsClassRatesAndPlotByTheirValues) {
  // Among these rates only 2 sets MORIHOSE; 0, 1 and 7 set KIRIHOSE. Plot 0 and 99 give types 0
  // and 2 with width 10, while 5 and 1 give type 1 and are themselves the width.
  struct Case { int rates, plot; Integer kiri, mori, type, width; } cases[] = {
      {0, 0, 1, 0, 0, 10}, {1, 99, 1, 0, 2, 10}, {2, 5, 0, 1, 1, 5}, {7, 1, 1, 0, 1, 1}};
  for (const Case& c : cases) {
    Set set = standardSet();
    set.routes[0].classRates = c.rates;
    set.routes[0].plot = c.plot;
    set.build(3);
    RosData ros;
    ASSERT_EQ(parse(set.files(), 1, ros).error, PcOk);
    EXPECT_EQ(ros.KIRIHOSE, c.kiri) << c.rates;
    EXPECT_EQ(ros.MORIHOSE, c.mori) << c.rates;
    EXPECT_EQ(ros.MCV_PRN.PLOTTYPE, c.type) << c.plot;
    EXPECT_EQ(ros.MCV_PRN.PLOTWIDTH, c.width) << c.plot;
  }
}

TEST(PcData, SplitsStationNamesByTheirFirstDot) {
  // The dot is searched for in name and distance together. For BP with 20.5 it lies past the
  // name's eight characters, so NAME1 is empty and BP goes to NAME2; with no dot NAME1 takes the
  // eight characters, blanks included. A leading + is a NAME1 of its own, although 20.5 has a dot.
  struct Case { QString text; const char* name1; const char* name2; const char* tankyo; } cases[] = {
      {scText("+20.5", "   20.5", 1), "+", "20.5", "   20.5"},
      {scText("NO.12", "20.000", 1), "NO.", "12", " 20.000"},
      {scText("BP", "  20.5", 1), "", "BP", "   20.5"},   // the first dot is in the distance
      {scText("BP", "     20", 1), "BP      ", "", "     20"}, // no dot at all
      {scText("NO.", "     20", 1), "NO.", "", "     20"},
      {scText(QStringLiteral("ＮＯ.３"), "1", 1), "ＮＯ.", "３", "      1"}}; // characters, not bytes
  for (const Case& c : cases) {
    Set set = standardSet();
    set.stations[0] = {c.text};
    set.build(3);
    RosData ros;
    ASSERT_EQ(parse(set.files(), 1, ros).error, PcOk) << c.text.toStdString();
    EXPECT_EQ(ros.SokData[1].NAME1, QString::fromUtf8(c.name1)) << c.text.toStdString();
    EXPECT_EQ(ros.SokData[1].NAME2, QString::fromUtf8(c.name2)) << c.text.toStdString();
    EXPECT_EQ(ros.SokData[1].TANKYO, QString::fromUtf8(c.tankyo)) << c.text.toStdString();
  }
}

// A tab or another control character comes in as a blank, silently: only a changed "," is told.
TEST(PcData, StoresCommasOfNamesAsTheRouteFileDoes) {
  Set set = standardSet();
  set.routes[0].firstClass = QStringLiteral("1,2   切,盛");
  set.routes[0].stations = 2;
  set.stations[0] = {scText("NO.1,2", "  1,5", 1), scText("NO.3\t4", "  2.5", 2)};
  set.build(3);
  // Overwrites the first 32-byte record, item 1 of route 1. The leading 切 is taken as the kind and
  // does not reach KNAME.
  set.rosStr.replace(0, 32, record(QStringLiteral("切A,\tB"), 32));
  RosData ros;
  PcLoadResult result = parse(set.files(), 1, ros);
  ASSERT_EQ(result.error, PcOk);
  EXPECT_EQ(ros.KubData[1].RITU, QStringLiteral("1，2"));
  EXPECT_EQ(ros.KubData[1].DKNAME, QStringLiteral("切，盛"));
  EXPECT_EQ(ros.KouData[1].KNAME, QStringLiteral("A， B"));
  EXPECT_EQ(ros.SokData[1].NAME2, QStringLiteral("1，2"));
  // The distance was padded to seven characters before its comma changed, so four blanks stay in
  // front.
  EXPECT_EQ(ros.SokData[1].TANKYO, QStringLiteral("    1，5"));
  ASSERT_EQ(ros.SOKCNT, 2);
  EXPECT_EQ(ros.SokData[2].NAME2, QStringLiteral("3 4"));
  // Rate, class name, item name, NAME2 and distance of station 1; station 2 had just a tab and is
  // not listed.
  EXPECT_EQ(result.renamed.size(), 5);
  EXPECT_TRUE(result.renamed.contains(QStringLiteral("項目 1: A, B")));
}

TEST(PcData, ListsTheNamesOfCompleteRouteBlocks) {
  const Set set = standardSet();
  // Starts as true, so the false below must have been written by the call.
  bool complete = true;
  EXPECT_EQ(PcRouteNames(set.rosPara, &complete),
            QStringList({QStringLiteral("路線Ａ"), QStringLiteral("第二路線"), QStringLiteral("路線Ｃ")}));
  // Three whole blocks are not enough; ten are needed, as the next part shows.
  EXPECT_FALSE(complete);

  QByteArray ten;
  for (int r = 0; r < 10; ++r) ten += toCp932(rosParaBlock({QStringLiteral("R%1").arg(r), 0}));
  EXPECT_EQ(PcRouteNames(ten, &complete).size(), 10);
  EXPECT_TRUE(complete);
  // The last line is "99,0" and a line end, so cutting four bytes leaves "99". Block ten then
  // lacks its last value and its name is left out.
  EXPECT_EQ(PcRouteNames(ten.left(ten.size() - 4), &complete).size(), 9);
  EXPECT_FALSE(complete);
  EXPECT_TRUE(PcRouteNames(QByteArray()).isEmpty());
}

TEST(PcData, RefusesDataSetsThatDoNotHoldTogether) {
  const Set good = standardSet();
  struct Case {
    const char* what;
    // Changes the bytes of a finished set, and build() must not follow. Offsets are counted in
    // records: 51 * 32 is where route 2 starts in RosStr.Tbl, 4 * 21 where it starts in Sc.Tbl,
    // and 51 * 8 where value block 2 starts in Si.Tbl. The count 0x1F is 31, one more than the 30
    // bytes a 32-byte record has after its count.
    std::function<void(Set&)> spoil;
    int route;
    // Tells apart faults of the same field: x is a type mismatch, while 40000 is a number but over
    // 32767 and overflows.
    Integer error;
    const char* file;
  } cases[] = {
      {"missing ROSPARA.INI", [](Set&) {}, 2, PcFileNotFound, "ROSPARA.INI"},
      {"route without block", [](Set&) {}, 4, PcPastEnd, "ROSPARA.INI"},
      {"route number 0", [](Set&) {}, 0, PcBadRecordNumber, "ROSPARA.INI"},
      {"block cut short", [](Set& s) { s.rosPara.chop(30); }, 3, PcPastEnd, "ROSPARA.INI"},
      {"word for a number", [](Set& s) { s.rosPara.replace("2,1,7,", "2,x,7,"); }, 1, PcTypeMismatch, "ROSPARA.INI"},
      {"number beyond 16 bits", [](Set& s) { s.rosPara.replace("2,1,7,", "2,40000,7,"); }, 1, PcOverflow, "ROSPARA.INI"},
      {"negative station count", [](Set& s) { s.rosPara.replace(0, 1, "-1"); }, 1, PcSubscript, "ROSPARA.INI"},
      {"Item.Tbl short", [](Set& s) { s.item.truncate(154 + 40); }, 2, PcPastEnd, "Item.Tbl"},
      {"Item.Tbl without line", [](Set& s) { s.item.truncate(154); }, 2, PcPastEnd, "Item.Tbl"},
      {"RosStr.Tbl count too long", [](Set& s) { s.rosStr.replace(51 * 32 + 64, 2, QByteArray("\x1F\x00", 2)); }, 2, PcBadRecordLength, "RosStr.Tbl"},
      {"RosStr.Tbl cut in a record", [](Set& s) { s.rosStr.truncate(51 * 32 + 5); }, 2, PcPastEnd, "RosStr.Tbl"},
      {"Sc.Tbl count too long", [](Set& s) { s.sc.replace(4 * 21, 2, QByteArray("\xFF\xFF", 2)); }, 2, PcBadRecordLength, "Sc.Tbl"},
      {"more stations than a block", [](Set& s) { s.rosPara.replace("3,2,1,7", "5,2,1,7"); }, 2, PcBadRecordNumber, "Sc.Tbl"},
      {"Sc.Tbl empty", [](Set& s) { s.sc.clear(); }, 2, PcBadRecordNumber, "Sc.Tbl"},
      {"Si.Tbl short", [](Set& s) { s.si.chop(1); }, 2, PcPastEnd, "Si.Tbl"},
      {"Si.Tbl missing", [](Set& s) { s.si.clear(); }, 2, PcPastEnd, "Si.Tbl"},
      {"Si value not finite", [](Set& s) { s.si.replace(51 * 8, 8, doubleBytes(std::nan(""))); }, 2, PcTypeMismatch, "Si.Tbl"},
  };
  for (const Case& c : cases) {
    Set set = good;
    c.spoil(set);
    PcDataFiles files = set.files();
    // A Set cannot lack a table, so this case is made here. An absent table gives PcFileNotFound,
    // whereas the cleared Si.Tbl above is present but empty and gives PcPastEnd.
    if (std::string(c.what) == "missing ROSPARA.INI") files.rosPara.reset();
    RosData ros;
    PcLoadResult result = parse(files, c.route, ros);
    EXPECT_EQ(result.error, c.error) << c.what << ": " << result.problem.toStdString();
    EXPECT_TRUE(result.problem.startsWith(QString::fromLatin1(c.file))) << c.what << ": " << result.problem.toStdString();
  }
}

TEST(PcData, RefusesValueBlocksOutsideSiTbl) {
  // build(3) makes blocks 1 to 3, so 0 and 4 lie just outside on either side.
  for (const char* block : {"0", "-3", "4", "99999999999", "x"}) {
    Set set = standardSet();
    // The first 15 characters are name and distance, 8 + 7; the block number after them is
    // replaced.
    set.stations[0] = {scText("BP", "0", 1).left(15) + QString::fromLatin1(block)};
    set.build(3);
    RosData ros;
    PcLoadResult result = parse(set.files(), 1, ros);
    EXPECT_NE(result.error, PcOk) << block;
    // Accepts Sc.Tbl as well as Si.Tbl, since a bad block number may be noticed in the station
    // record or when its values are looked up.
    EXPECT_TRUE(result.problem.startsWith(QStringLiteral("S"))) << block << result.problem.toStdString();
  }
}

TEST(PcData, ReportsTheFirstMissingTableInReadingOrder) {
  const Set set = standardSet();
  const std::pair<std::optional<QByteArray> PcDataFiles::*, const char*> tables[] = {
      {&PcDataFiles::item, "Item.Tbl"}, {&PcDataFiles::rosStr, "RosStr.Tbl"},
      {&PcDataFiles::sc, "Sc.Tbl"}, {&PcDataFiles::si, "Si.Tbl"}};
  for (const auto& [member, name] : tables) {
    PcDataFiles files = set.files();
    (files.*member).reset();
    // Si.Tbl is missing in each round, so for the first three tables two are absent and the
    // earlier one has to be named.
    files.si.reset();
    RosData ros;
    PcLoadResult result = parse(files, 2, ros);
    EXPECT_EQ(result.error, PcFileNotFound) << name;
    EXPECT_TRUE(result.problem.startsWith(QString::fromLatin1(name))) << result.problem.toStdString();
  }
}
