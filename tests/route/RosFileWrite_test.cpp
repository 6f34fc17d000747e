/*
 * Checks the bytes the route writer produces, both in memory through RosFileBytes and on disk
 * through WriteRosFile. Many tests take a sample route, change a few fields, decode the result
 * from code page 932 and look for whole lines or sections with their CR LF ends. The disk tests
 * add temporary folders and, where a write is meant to fail, scripted dialog answers that must be
 * in scope before the write starts. The last test compares a generated route with files kept in
 * the source tree and with a digest, so the generator's sequence of draws is part of the expected
 * result.
 */
#include "route/RosFileWrite.h"

#include "route/RosFileRead.h"
#include "route/common/ScriptedDialogs.h"
#include "route/RosSamples.h"
#include "route/common/Cp932.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Decoding first lets the tests compare Japanese text as ordinary strings. Mode 0 gives the full
// route file, mode 1 the basic-condition file.
QString text(const RosData& r, int mode = 0) { return fromCp932(RosFileBytes(r, mode)); }

// Splits at CR LF only, so a section name after a bare LF would not be seen and the list
// comparison would fail. Any line that begins with "[" counts, a memo line included.
QStringList sectionLines(const QString& file) {
  QStringList out;
  for (const QString& line : file.split(QStringLiteral("\r\n")))
    if (line.startsWith(u'[')) out << line;
  return out;
}

// The part of the file from the line "name" up to the next section line.
QString section(const QString& file, const QString& name) {
  // Line ends on both sides make the name match a whole line, so the same text inside a value is
  // not taken for the section. The very first line of a file cannot be found this way, as nothing
  // precedes it.
  const qsizetype from = file.indexOf(QStringLiteral("\r\n") + name + QStringLiteral("\r\n"));
  if (from < 0) return QString();
  // The search starts at the name itself, past its own line break. For a section without lines it
  // then finds the break that ends the name line.
  const qsizetype to = file.indexOf(QStringLiteral("\r\n["), from + 2);
  // The length to - from, counted from from + 2, ends just after the CR LF at "to": with from 10
  // and to 50 it takes positions 12 to 51. The last line thus keeps its line end. The last section
  // of a file has no successor and runs to the end.
  return file.mid(from + 2, to < 0 ? -1 : to - from);
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller for which
// that matters has to check for it.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Pins the start and the end of the file. The printing sections between the [DOR_PRN] line and
// [IDO_CALC] are left to the section table in the next test.
TEST(WriteRosFile, WorkedExampleByteForByte) {
  const QByteArray bytes = RosFileBytes(exampleRoute());
  const QByteArray head = crlfBytes(QStringLiteral(
      "/*MOK FOR WINDOWS DATA FILE*/\nFILEVER=2.06\nIDOCALC= 1\n[USER]\nROSNAME=試験路線\nORGDATE=20240315\n"
      "COMPANY=\nMAKER=\nMEMO=一行目\n二行目\nBACKFILE=-1\n\n[CALCSET]\nKEIHOU=1\nSOKKETA=3\nDANKETA=3\n"
      "HEIKETA=3\nDORKETA=3\nZAKETA=3\nDANKKOU=0\nJHANKETA=1\nJCZUSIKETA=1\nJZUSIKETA=1\nJJUDANKETA=3\n"
      "JHEIKYOKETA=3\nHEIRUD=4\nDORRUD=4\n\n[DAT_PRN]\nKOUUPDOWN(1)=1\nKOUUPDOWN(2)=2\nKOUPRN(1)=1\n"
      "KOUPRN(2)=1\nKOUNAME(1)=1\nKOUNAME(2)=0\nKOUNAMEOPT=1\nKOUNAMESPACE=1\nHYODAI=デ ー タ リ ス ト\n"
      "TOPMAR=10\nLFTMAR=12.5\nPAPERSIZE=9\nORIENT=2\nPFILE=dat01.qxp\n\n[DOR_PRN]\n"));
  // The layout is not uniform, and the exceptions count: [IDO_CALC] ends with two blank lines,
  // [JUSINDATA_Y] with none before [KOUJOTBL], and some numbers stand between blanks as in
  // "IPSOK_NO= 1 ". Each list element is followed by a comma, the last one too, so
  // "2=1,8.30,4.10," is station 2, value set 1, then one value per item.
  const QByteArray tail = crlfBytes(QStringLiteral(
      "[IDO_CALC]\nIDO_PTNCNT=2\nIDO_NAME=ブルドーザ,ダンプトラック,\nIDO_KYORI=60,1E+08,\n\n\n[FILE_OUT]\nDAT1=5\n"
      "DAT2=40\nDOR1=4\nDOR2=40\nDRS1=8\nDSK1=6\n\n[MENSET]\nIPMENCHO=1\nUSEMENCHO=1\nMENBA=0\nDIGIUSE=0\n"
      "DIGIBEEP=1\nXYLOG=0\nJUKEI=0\nAFTERRUD=0\nXSCALE=100\nYSCALE=100\n\n[SKMSET]\nSKMCNT=2\n"
      "SNAME=NO.,BC.,\nAUTOFIT=1,1,\nFUNC=3,4,\nKETA=3,3,\nIPSOK_NO= 1 \nIPSOK_Ta= 1 \nIPSOK_tu= 0 \n"
      "AUTOCALKYO= 1 \nAUTOSKM= 1 \nAUTOSKMIDX= 1 \nAUTOINC= 1 \nAUTOKUIKYO=20.000\nKUIBC= 1 \nKUISP= 1 \n"
      "KUIEC= 1 \n\n[SOKUDATA]\nSOKCNT=2\nNAME1=NO.,NO.,\nNAME2=0,1,\nTANKYO=0.000,20.000,\n"
      "TUIKYO=0.000,20.000,\nJOGAI=,,\nJUSIN_R=,,\nCL_CTYPE=0,0,\nCL_MH=,,\nCL_A1=,,\nCL_R=,,\nCL_A2=,,\n"
      "CL_STN=,,\nACTCNT=,,\nIDOFUNO=,,\n\n[SOK_ACTION]\n\n[KOUMOKU]\nKOUCNT=2\nKNAME=切土,盛土,\nKNAME2=,,\n"
      "SHU=1,2,\nKETA=2,2,\nYJUN=1,2,\nKUBUN=0,1,\nPJUN=1,1,2,\nPJUN=2,1,2,\nPJUN=3,1,2,\nPJUN=4,1,2,\n"
      "PJUN=5,,,\nPJUN=6,,,\nPJUN=7,,,\nPJUN=8,,,\nPJUN=9,,,\nIDOPJUN=1,2,\n\n[MENDATA]\n1=1,12.50,,\n"
      "1=2,,,\n2=1,8.30,4.10,\n2=2,,,\n\n[JUSINDATA_X]\n1=1,,,\n1=2,,,\n2=1,,,\n2=2,,,\n\n[JUSINDATA_Y]\n"
      "1=1,,,\n1=2,,,\n2=1,,,\n2=2,,,\n[KOUJOTBL]\nKIRIKJCNT=0\nKIRIKJTBL=\nMORIKJCNT=0\nMORIKJTBL=\n\n"));
  // On failure the message shows just as many bytes as were compared, so it can be laid beside the
  // expected text.
  EXPECT_TRUE(bytes.startsWith(head)) << bytes.left(head.size()).toStdString();
  EXPECT_TRUE(bytes.endsWith(tail)) << bytes.right(tail.size()).toStdString();
}

TEST(WriteRosFile, SectionsInOrderWithTheirKeys) {
  const QString full = text(fullRoute());
  const QStringList order = {"[USER]", "[CALCSET]", "[DAT_PRN]", "[DOR_PRN]", "[DRS_PRN]", "[DSK_PRN]",
                             "[KUBUN]", "[MCV_PRN]", "[ZLT_PRN]", "[JSK_PRN]", "[JUDOR_PRN]", "[IDO_PRN]",
                             "[IOUDAN_PRN]", "[IIDOKEI_PRN]", "[ISYUKEI_PRN]", "[IMACV_PRN]", "[IDO_CALC]",
                             "[FILE_OUT]", "[MENSET]", "[SKMSET]", "[SOKUDATA]", "[SOK_ACTION]", "[KOUMOKU]",
                             "[MENDATA]", "[JUSINDATA_X]", "[JUSINDATA_Y]", "[KOUJOTBL]"};
  // Comparing the whole list catches a missing, an extra and a misplaced section alike.
  EXPECT_EQ(sectionLines(full), order);
  // The nine sections without an entry here ([USER], [CALCSET], [DAT_PRN], [FILE_OUT], [MENSET],
  // [KOUMOKU], [MENDATA] and both centroid sections) are covered by the worked example. Zero
  // counts are written as empty elements: ACTCNT=2,1,,1, goes with operation lines for stations 1,
  // 2 and 4 and none for station 3.
  struct Case {
    const char* name;
    const char* lines;
  } cases[] = {
      {"[DOR_PRN]", "SOKUPDOWN=1\nKOUUPDOWN(1)=1\nKOUUPDOWN(2)=2\nKOUPRN(1)=1\nKOUPRN(2)=0\nKOUNAME(1)=1\n"
                    "KOUNAME(2)=0\nKOUNAMEOPT=1\nKOUNAMESPACE=0\nZEROMODE=0\nHEAD(1)=土　量　計　算　表\n"
                    "HEAD(2)=面　積　計　算　表\nHEAD(3)=題=3\nHEAD(4)=土量・面積計算表\nHEAD(5)=土量・面積計算表\n"
                    "HEAD(6)=面　積　計　算　表\nHEAD(7)=土量・面積計算表\nHEAD(8)=面積\nHEAD(9)=法長\n"
                    "HEAD(10)=敷幅\nROSNAMEPRN=1\nTOPMAR=0.25\nLFTMAR=1\nPAPERSIZE=9\nORIENT=2\nPFILE=dor01.qxp\n\n"},
      {"[DRS_PRN]", "KOUUPDOWN(1)=1\nKOUUPDOWN(2)=2\nKOUPRN(1)=1\nKOUPRN(2)=0\nKOUNAME(1)=1\nKOUNAME(2)=0\n"
                    "KOUNAMEOPT=1\nKOUNAMESPACE=0\nZEROMODE=0\nHYODAI= 集計 \nTOPMAR=1\nLFTMAR=1\nPAPERSIZE=9\n"
                    "ORIENT=2\nPFILE=drs11.qxp\n\n"},
      {"[DSK_PRN]", "SOKUPDOWN=1\nPLSOUT=0\nKOUPRN=1\nZEROMODE=0\nHYODAI=土 積 計 算 表\nTOPMAR=1\nLFTMAR=1\n"
                    "PAPERSIZE=8\nORIENT=2\nPFILE=dsk01.qxp\nKUBLISTON=-1 \n\n"},
      {"[KUBUN]", "KIRIHOSE= 0 \nMORIHOSE= 1 \nKUBCNT= 2 \nDKNAME=土砂,岩,\nSHU=0,1,\nRITU=0.9,1/1.2,\n"
                  "RYU_FUKA=0,1,\nUME_MODOSHI=0,-1,\n\n"},
      {"[MCV_PRN]", "KOUPRN=1\nZEROMODE=0\nPLOTTYPE=2\nPLOTWIDTH=10\nTOPMAR=1\nLFTMAR=1\nPAPERSIZE=8\nORIENT=2\n"
                    "PFILE=MCV22.QXP\n\n"},
      {"[ZLT_PRN]", "KOUNAME(1)=1\nKOUNAME(2)=0\nKOUNAMEOPT=1\nKOUNAMESPACE=2\nTOPMAR=1\nLFTMAR=1\nPAPERSIZE=9\n"
                    "ORIENT=1\nPFILE=zlt01.qxp\n\n"},
      {"[JSK_PRN]", "KOUNAME(1)=1\nKOUNAME(2)=0\nKOUNAMEOPT=1\nKOUNAMESPACE=0\nTOPMAR=1\nLFTMAR=1\nPAPERSIZE=9\n"
                    "ORIENT=1\nPFILE=jsk02.qxp\n\n"},
      {"[JUDOR_PRN]", "SOKUPDOWN=2\nKOUPRN=1\nKOUNAME(1)=1\nKOUNAME(2)=0\nKOUNAMEOPT=1\nKOUNAMESPACE=0\n"
                      "ZEROMODE=0\nHYODAI(1)=土 量 計 算 表\nHYODAI(2)=面 積 計 算 表\nHYODAI(3)=面 積 計 算 表\n"
                      "HYODAI(4)=土量・面積計算表\nHYODAI(5)=土量・面積計算表\nHYODAI(6)=土量・面積計算表\n"
                      "HYODAI(7)=土量・面積計算表\nHYODAI(8)=土 量 計 算 表\nHYODAI(9)=土 量 計 算 表\n"
                      "HYODAI(10)=十\nTOPMAR=1\nLFTMAR=1\nPAPERSIZE=9\nORIENT=1\nPFILE=Jdor11.qxp\n"
                      "JUSIN_TYPE= 1 \n\n"},
      {"[IDO_PRN]", "SOKUPDOWN=1\nZEROMODE=0\nPLOTTYPE=2\nPLOTWIDTH=10\nHEIKO1DS=1\nHEIKO2DS=5\n\n"},
      {"[IOUDAN_PRN]", "HYODAI=横方向流用計算表\nTOPMAR=0\nLFTMAR=3.5\nPAPERSIZE=8\nORIENT=2\nPFILE=i_OUD01.qxp\n\n"},
      {"[IIDOKEI_PRN]", "HYODAI=土量移動計算表\nTOPMAR=0\nLFTMAR=0\nPAPERSIZE=8\nORIENT=2\nPFILE=i_KEI11.qxp\n\n"},
      {"[ISYUKEI_PRN]", "HYODAI=移動計算集計表\nTOPMAR=0\nLFTMAR=0\nPAPERSIZE=8\nORIENT=1\nPFILE=i_SYU01.qxp\n\n"},
      {"[IMACV_PRN]", "TOPMAR=0\nLFTMAR=0\nPAPERSIZE=8\nORIENT=2\nPFILE=i_MCV21.qxp\nMVCALON= 1 \n\n"},
      {"[IDO_CALC]", "IDO_PTNCNT=3\nIDO_NAME=ブルドーザ,ダンプトラック,運搬,\nIDO_KYORI=60,1E+08,250.5,\n\n\n"},
      {"[SKMSET]", "SKMCNT=3\nSNAME=NO.,BC.,SP.,\nAUTOFIT=1,1,,\nFUNC=3,4,,\nKETA=3,3,,\nIPSOK_NO= 1 \n"
                   "IPSOK_Ta= 1 \nIPSOK_tu= 0 \nAUTOCALKYO= 1 \nAUTOSKM= 1 \nAUTOSKMIDX= 1 \nAUTOINC= 1 \n"
                   "AUTOKUIKYO=25.000\nKUIBC= 1 \nKUISP= 1 \nKUIEC= 1 \n\n"},
      {"[SOKUDATA]", "SOKCNT=4\nNAME1=NO.,NO.,+,BC.,\nNAME2=0,1,5.000,2,\nTANKYO=0.000,20.000,5.000,15.000,\n"
                     "TUIKYO=0.000,20.000,25.000,40.000,\nJOGAI=,,1,,\nJUSIN_R=,単ｶｰﾌﾞ始,150,ｸﾛｿｲﾄﾞ終,\n"
                     "CL_CTYPE=0,1,0,3,\nCL_MH=,-1,,,\nCL_A1=,60,,,\nCL_R=,150.5,,,\nCL_A2=,60,,,\nCL_STN=,4,,,\n"
                     "ACTCNT=2,1,,1,\nIDOFUNO=,,-1,,\n\n"},
      {"[SOK_ACTION]", "MAN=1,-1,,\nACT=1,32,256,\nSOK=1,4,,\nKOU=1,1,2,\nRYO=1,123.456,10,\nETC=1,35,,\n"
                       "MAN=2,,\nACT=2,512,\nSOK=2,,\nKOU=2,1,\nRYO=2,0.5,\nETC=2,,\n"
                       "MAN=4,-1,\nACT=4,16,\nSOK=4,1,\nKOU=4,1,\nRYO=4,123.456,\nETC=4,35,\n\n"},
      {"[KOUJOTBL]", "KIRIKJCNT=2\nKIRIKJTBL=a,b,\nMORIKJCNT=1\nMORIKJTBL=x,\n\n"},
  };
  for (const Case& c : cases) {
    QString expected = QString::fromUtf8(c.name) + u'\n' + QString::fromUtf8(c.lines);
    // The table is written with bare LF for legibility. The conversion has to come after the name
    // line is joined on, so that its end is converted as well.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(section(full, QString::fromUtf8(c.name)), expected) << c.name;
  }
}

TEST(WriteRosFile, RouteWithoutStationsOrItems) {
  RosData r;
  InitRosData(r);
  r.RosInf.ORGDATE = QStringLiteral("20240101");
  const QString file = text(r);
  // List keys stay in the file with nothing after "=" when there are no stations, so the section
  // keeps its full set of keys.
  EXPECT_EQ(section(file, "[SOKUDATA]"),
            QStringLiteral("[SOKUDATA]\r\nSOKCNT=0\r\nNAME1=\r\nNAME2=\r\nTANKYO=\r\nTUIKYO=\r\nJOGAI=\r\nJUSIN_R=\r\n"
                           "CL_CTYPE=\r\nCL_MH=\r\nCL_A1=\r\nCL_R=\r\nCL_A2=\r\nCL_STN=\r\nACTCNT=\r\nIDOFUNO=\r\n\r\n"));
  EXPECT_EQ(section(file, "[SOK_ACTION]"), QStringLiteral("[SOK_ACTION]\r\n\r\n"));
  // The PJUN lines are the exception: with items there are nine of them, without items they are
  // left out altogether, while the other keys remain.
  EXPECT_EQ(section(file, "[KOUMOKU]"),
            QStringLiteral("[KOUMOKU]\r\nKOUCNT=0\r\nKNAME=\r\nKNAME2=\r\nSHU=\r\nKETA=\r\nYJUN=\r\nKUBUN=\r\n"
                           "IDOPJUN=\r\n\r\n"));
  EXPECT_EQ(section(file, "[MENDATA]"), QStringLiteral("[MENDATA]\r\n\r\n"));
  EXPECT_EQ(section(file, "[JUSINDATA_Y]"), QStringLiteral("[JUSINDATA_Y]\r\n"));

  // Stations but no items: the station lines hold only the value-set number.
  r.SOKCNT = 1;
  // Stations are numbered from 1 and element 0 is unused, so one station needs two elements. The
  // count and the vector have to be changed together.
  r.SokData.resize(2);
  EXPECT_EQ(section(text(r), "[MENDATA]"), QStringLiteral("[MENDATA]\r\n1=1,\r\n1=2,\r\n\r\n"));
}

TEST(WriteRosFile, MissingCellsAndStrokesAreEmptyElements) {
  RosData r = exampleRoute();
  // Items count from 1 as well, so two elements leave item 1 and drop the cell of item 2. The
  // writer has to print an empty element for it instead of reading past the vector, which turns
  // "2=1,8.30,4.10," into "2=1,8.30,,".
  r.SokData[2].MENCHO.resize(2); // holds item 1 only
  r.SokData[2].MENCHO[1].SIDE[2].STROKE.resize(2);
  // The first stroke, at index 1, carries the centroid that goes to the two JUSINDATA sections.
  // The blanks around 1.25 check that the coordinate is trimmed on writing.
  r.SokData[2].MENCHO[1].SIDE[2].STROKE[1].JUSIN = JusinRec{QStringLiteral(" 1.25 "), QStringLiteral("-3")};
  const QString file = text(r);
  EXPECT_TRUE(file.contains(u"\r\n2=1,8.30,,\r\n2=2,,,\r\n"));
  // Station 2, value set 2, item 1 with its X, then an empty element for the item that has no
  // cell.
  EXPECT_TRUE(section(file, "[JUSINDATA_X]").contains(u"\r\n2=2,1.25,,\r\n"));
  EXPECT_TRUE(section(file, "[JUSINDATA_Y]").contains(u"\r\n2=2,-3,,\r\n"));
}

TEST(WriteRosFile, MovementDataLine) {
  RosData r = exampleRoute();
  struct Case {
    Integer flag, broken;
    // The line reads 2 only when movement data is present and not marked broken. Data that is
    // present but broken is written like no data, with 1.
    const char16_t* line;
  } cases[] = {{0, 0, u"IDOCALC= 1"}, {-1, 0, u"IDOCALC= 2"}, {-1, -1, u"IDOCALC= 1"}};
  for (const Case& c : cases) {
    r.IdoDataFlag = c.flag;
    r.IdoDataBroken = c.broken;
    // Index 2 is the third line, after the heading and FILEVER. Both kinds of file have to carry
    // the same value there.
    EXPECT_EQ(text(r).split(QStringLiteral("\r\n"))[2], QStringView(c.line));
    EXPECT_EQ(text(r, 1).split(QStringLiteral("\r\n"))[2], QStringView(c.line));
  }
}

// A value typed elsewhere may hold a "," or a control character; the file must stay well
// formed.
TEST(WriteRosFile, NeverShiftsOrSplitsAList) {
  RosData r = exampleRoute();
  r.SokData[1].NAME2 = QStringLiteral("0,5");
  r.SokData[2].NAME2 = QStringLiteral("1\t2");
  // The literal is split after \x7f because a hexadecimal escape takes every hex digit that
  // follows, and "A" is one.
  r.KouData[2].KNAME2 = QStringLiteral("\x7f" "A\x01");
  r.RosInf.COMPANY = QStringLiteral("会\t社");
  r.SokData[2].TANKYO = QStringLiteral("20\r\n.000");
  r.KouData[1].KNAME = QStringLiteral("切土\n(A,B)");
  r.SokData[1].MENCHO[1].SIDE[2].VALUE = QStringLiteral("1,5");
  r.DAT_PRN.HYODAI = QStringLiteral("デ\nー");
  // ROSNAME is a single text and not a list, so its comma separates nothing and stays as it is,
  // while the CR LF still has to become a blank.
  r.RosInf.ROSNAME = QStringLiteral("A\r\nB,C");
  const QString file = text(r);
  EXPECT_TRUE(file.contains(u"\r\nNAME2=0，5,1 2,\r\n"));
  // Item 1 has no second name, hence the empty first element. The blanks that replace the control
  // characters stay at the ends, since names are not trimmed.
  EXPECT_TRUE(file.contains(u"\r\nKNAME2=, A ,\r\n"));
  EXPECT_TRUE(file.contains(u"\r\nCOMPANY=会 社\r\n"));
  EXPECT_TRUE(file.contains(u"\r\nTANKYO=0.000,20 .000,\r\n"));
  EXPECT_TRUE(file.contains(u"\r\nKNAME=切土 (A，B),盛土,\r\n"));
  // Station 1, value set 2: the full-width comma keeps "1,5" one element, so the value of item 2
  // does not move to another column.
  EXPECT_TRUE(file.contains(u"\r\n1=2,1，5,,\r\n"));
  EXPECT_TRUE(file.contains(u"\r\nHYODAI=デ ー\r\n"));
  EXPECT_TRUE(file.contains(u"\r\nROSNAME=A B,C\r\n"));
}

// Every character at the start, inside and at the end of a list element, a trimmed element
// and a text: a control character is written as a blank (a CR LF pair as one), a "," of an
// element as "，", any other character as it is.
TEST(WriteRosFile, EachCharacterOfAValueIsWrittenAsItIsOrAsItsBlank) {
  // The pairs hold a character sequence and its written form. In "\r\r\n" the first CR stands
  // alone and the other two form a pair, giving two blanks; "\n\r" is no pair and gives two as
  // well. The ideographic space counts as an ordinary character.
  QList<std::pair<QString, QString>> cases{{"\r\n", " "}, {"\r\r\n", "  "}, {"\n\r", "  "},
                                           {"一", "一"}, {"ｱ", "ｱ"}, {"\u3000", "\u3000"}};
  // Adds the whole ASCII range, NUL and DEL included, so no control character escapes the rule by
  // being left off a list.
  for (char16_t c = 0; c < 0x80; ++c) cases.append({QString(QChar(c)), c < 0x20 || c == 0x7F ? " " : QString(QChar(c))});
  for (const auto& [c, asText] : cases) {
    // The trace shows the bytes in hex because many of these characters would be invisible in a
    // failure message.
    SCOPED_TRACE(c.toUtf8().toHex().toStdString());
    // The copy is needed because replace changes the string in place, and asText is used again
    // below for the name, where the comma stays.
    const QString asElement = QString(asText).replace(u',', u'，');
    // What remains at the ends of a trimmed element: nothing if the written form is blanks only,
    // otherwise all of it. A tab around 20 gives "20", a comma gives "，20，", and the ideographic
    // space is kept. No case mixes blanks with other characters, so partial trimming need not be
    // worked out.
    const QString atEnds = asElement.count(u' ') == asElement.size() ? QString() : asElement;
    RosData r = exampleRoute();
    r.SokData[2].NAME1 = "a" + c;
    r.SokData[1].NAME2 = "a" + c + "b";
    r.SokData[2].NAME2 = c + "b";
    r.RosInf.ROSNAME = c + "a" + c;
    // TANKYO stands for the trimmed elements: station 1 has the character inside, where it must
    // survive, and station 2 has it at both ends.
    r.SokData[1].TANKYO = "1" + c + "2";
    r.SokData[2].TANKYO = c + "20" + c;
    const QString file = text(r);
    EXPECT_TRUE(file.contains("\r\nNAME1=NO.,a" + asElement + ",\r\n"));
    EXPECT_TRUE(file.contains("\r\nNAME2=a" + asElement + "b," + asElement + "b,\r\n"));
    EXPECT_TRUE(file.contains("\r\nROSNAME=" + asText + "a" + asText + "\r\n"));
    EXPECT_TRUE(file.contains("\r\nTANKYO=1" + asElement + "2," + atEnds + "20" + atEnds + ",\r\n"));
  }
}

TEST(WriteRosFile, MemoKeepsItsLines) {
  RosData r = exampleRoute();
  // LF, CR and CR LF each count as one line break, and the tab becomes a blank. The break at the
  // end of the memo is kept too, so together with the line end of the entry it leaves an empty
  // line before BACKFILE.
  r.RosInf.MEMO = QStringLiteral("一\n二\t\r三\r\n");
  EXPECT_TRUE(text(r).contains(u"\r\nMEMO=一\r\n二 \r\n三\r\n\r\nBACKFILE=-1\r\n"));
}

TEST(WriteRosFile, FullWriteStampsAnEmptyCreationDate) {
  const QString dir = makeTempDir();
  RosData r = exampleRoute();
  // Blanks alone count as no date. The stamp must reach the route in memory as well as the file,
  // otherwise a later save would date the route anew.
  r.RosInf.ORGDATE = QStringLiteral("  ");
  ASSERT_TRUE(WriteRosFile(r, dir + "/a.MOK"));
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  EXPECT_EQ(r.RosInf.ORGDATE, today);
  EXPECT_TRUE(fromCp932(readAll(dir + "/a.MOK")).contains(QStringLiteral("\r\nORGDATE=") + today + QStringLiteral("\r\n")));

  // A date that is already set must survive a second save to the same path.
  r.RosInf.ORGDATE = QStringLiteral("19990101");
  ASSERT_TRUE(WriteRosFile(r, dir + "/a.MOK"));
  EXPECT_EQ(r.RosInf.ORGDATE, QStringLiteral("19990101"));
}

// The basic-condition file leaves out the station sections and the creation date, and
// leaves the route in memory as it was.
TEST(WriteRosFile, BasicConditionFileLeavesTheRouteUnchanged) {
  const QString dir = makeTempDir();
  // The full route has stations, operations and table entries, so their absence from the file
  // shows that the mode leaves them out and not that there was nothing to write.
  RosData r = fullRoute();
  const RosData before = r;
  ASSERT_TRUE(WriteRosFile(r, dir + "/b.DIN", 1));
  EXPECT_EQ(r, before);
  const QString file = fromCp932(readAll(dir + "/b.DIN"));
  EXPECT_EQ(sectionLines(file),
            QStringList({"[USER]", "[CALCSET]", "[DAT_PRN]", "[DOR_PRN]", "[DRS_PRN]", "[DSK_PRN]", "[KUBUN]",
                         "[MCV_PRN]", "[ZLT_PRN]", "[JSK_PRN]", "[JUDOR_PRN]", "[IDO_PRN]", "[IOUDAN_PRN]",
                         "[IIDOKEI_PRN]", "[ISYUKEI_PRN]", "[IMACV_PRN]", "[IDO_CALC]", "[FILE_OUT]", "[MENSET]",
                         "[SKMSET]", "[KOUMOKU]"}));
  // The key stays with an empty value. Unlike a full write, this mode neither copies the route's
  // date nor stamps today's.
  EXPECT_TRUE(file.contains(u"\r\nORGDATE=\r\n"));
  EXPECT_TRUE(file.endsWith(u"\r\nIDOPJUN=1,2,,,,,\r\n\r\n"));
}

TEST(WriteRosFile, FailedSaveKeepsThePreviousFile) {
  const QString dir = makeTempDir();
  const QString path = dir + "/route.MOK";
  RosData small = exampleRoute();
  ASSERT_TRUE(WriteRosFile(small, path));
  const QByteArray previous = readAll(path);

  RosData large = fullRoute();
  // The memo alone is far larger than the limit set below, so the write is certain to run into it.
  large.RosInf.MEMO = QString(20000, u'x');
  ScriptedDialogs dialogs;
  dialogs.answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
  {
    ScriptedDialogsScope scope(dialogs);
    // The limit leaves room for the previous content plus 100 bytes, so it is the new content that
    // fails. The block ends before the checks, which read the file and list the folder without the
    // limit or the scripted dialogs.
    FileSizeLimit limit(std::size_t(previous.size()) + 100);
    EXPECT_FALSE(WriteRosFile(large, path));
  }
  ASSERT_EQ(dialogs.messages.size(), 2u); // Retry wrote again and failed again
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("QX-MOK 土量計算システム"));
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("ファイルに書き込めません。\n") + path + QStringLiteral("\nファイルの大きさが上限を超えました"));
  // A writer that truncated the target before knowing that the new content fits would fail here.
  EXPECT_EQ(readAll(path), previous);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"route.MOK"}); // nothing half-written left
}

TEST(WriteRosFile, ACharacterTheCodePageCannotHoldFailsTheSave) {
  const QString path = makeTempDir() + "/route.MOK";
  RosData r = exampleRoute();
  ASSERT_TRUE(WriteRosFile(r, path));
  const QByteArray previous = readAll(path);
  // Both characters lie outside the 16-bit range and are held as surrogate pairs, so the writer
  // has to treat each pair as one character when it reports them.
  r.RosInf.ROSNAME = QString::fromUtf16(u"国道\U00020BB7号");
  r.SokData[1].NAME2 = QString::fromUtf16(u"\U0001F600");
  ScriptedDialogs dialogs;
  dialogs.answers = {MsgAnswer::Cancel};
  ScriptedDialogsScope scope(dialogs);
  EXPECT_FALSE(WriteRosFile(r, path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // One message names the characters from both fields, in file order. The save therefore does not
  // stop at the first character it cannot encode.
  EXPECT_EQ(dialogs.messages[0].text, Cp932Refusal(QString::fromUtf16(u"\U00020BB7\U0001F600")));
  EXPECT_EQ(readAll(path), previous); // never written with "?" in their place
}

// The box names the file and says why: a missing folder, a folder in the file's place.
TEST(WriteRosFile, AFileThatCannotBeWrittenIsNamedWithWhy) {
  const QString dir = makeTempDir();
  // A folder with the file's own name makes the path exist while it cannot be written as a file.
  QDir().mkpath(dir + "/taken.MOK");
  const struct {
    QString path, why;
  } cases[] = {
      {dir + "/no/such/folder/x.MOK", "保存先のフォルダが見つかりません"},
      {dir + "/taken.MOK", "同じ名前のフォルダがあります"},
  };
  for (const auto& c : cases) {
    // New dialogs for each case keep the message count at one and supply a fresh Cancel. Without
    // that answer the Retry/Cancel box would have no scripted reply.
    ScriptedDialogs dialogs;
    dialogs.answers = {MsgAnswer::Cancel};
    ScriptedDialogsScope scope(dialogs);
    RosData r = exampleRoute();
    EXPECT_FALSE(WriteRosFile(r, c.path));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("ファイルに書き込めません。\n") + c.path + u'\n' + c.why);
  }
}

namespace {

// A route of stations × items holding, spread over it, every kind of text and number the
// writer treats apart: blanks at the ends, "," and line breaks inside, Japanese and half-width
// katakana, texts longer than a cell keeps inline, empty cells, numbers of every form,
// movement operations and stored centroids. The same for the same sizes.
RosData variedRoute(Long stations, Long items) {
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence on
  // every platform. Adding, removing or reordering a draw shifts all later values and so changes
  // the kept files, the size and the digest expected below.
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so the lowest eight are dropped.
    // The result lies in 0 to n - 1, and n must not be 0.
    return (seed >> 8) % n;
  };
  const QString texts[] = {QString(), QStringLiteral("12.50"), QStringLiteral(" 3.5 "), QStringLiteral("1,5"),
                           QStringLiteral("１２．５"), QStringLiteral("12345678901.25"), QStringLiteral("a\r\nb"),
                           QStringLiteral("\n5"), QStringLiteral("ｱｲｳ"), QStringLiteral("-0.000"),
                           QStringLiteral("  "), QStringLiteral("切土,盛土\r"), QStringLiteral("7"),
                           QStringLiteral("1E+15"), QStringLiteral("〜−"), QStringLiteral("x ,")};
  const auto text = [&] { return texts[next(std::size(texts))]; };
  // Out of six draws on average one is empty, one has two decimals up to 999.99, one is a negative
  // fraction down to -0.999 and three are whole numbers below 1000. The switch and the value take
  // separate draws.
  const auto number = [&] {
    switch (next(6)) {
    case 0: return QString();
    case 1: return QString::number(next(100000) / 100.0, 'f', 2);
    case 2: return QString::number(-double(next(1000)) / 1000, 'f', 3);
    default: return QString::number(next(1000));
    }
  };
  // Numbers held as text that the reader keeps as they are written.
  const QString etcs[] = {QString(), QStringLiteral("0"), QStringLiteral(" 35 "), QStringLiteral("abc"),
                          QStringLiteral("12.5"), QStringLiteral("-3"), QStringLiteral("1E+15"),
                          QStringLiteral("1,5"), QStringLiteral("７")};
  const double doubles[] = {0, 123.456, 1e-9, 1e20, -3.5, 0.1 + 0.2, 1e15, 99999999999999.9, -0.5e-4};
  const float singles[] = {0, 0.1f, 1e-5f, 123456.7f, -0.5f, 99999999.0f, 3.4e38f};

  // Starting from the full route keeps the sections that are not varied here filled as well.
  RosData r = fullRoute();
  r.RosInf.ROSNAME = QStringLiteral("国道１号 ,ﾊﾞｲﾊﾟｽ ");
  r.RosInf.COMPANY = QStringLiteral(" A\r\nB,C ");
  r.RosInf.MEMO = QStringLiteral("一\n二\r\r\n三");
  r.DAT_PRN.HYODAI = QStringLiteral("  デ,ー\nタ  ");
  r.AUTOKUIKYO = QStringLiteral(" 20.000 ");
  // Single and double precision fields get values that show how many digits are written for each,
  // such as 123456.7 and 0.00001 here and 0.1 + 0.2 for XSCALE. The largest, 3.4e38 for IDO_KYORI,
  // is close to the limit of a float.
  r.DAT_PRN.TOPMAR = singles[3];
  r.DOR_PRN.LFTMAR = singles[2];
  r.XSCALE = doubles[5];
  r.YSCALE = doubles[7];
  r.KubData[1].RITU = QStringLiteral(" 1/1.25 ");
  r.IdoPtn[1].IDO_NAME = QStringLiteral("ブル,ドーザ\n");
  r.IdoPtn[3].IDO_KYORI = singles[6];

  r.KOUCNT = items;
  r.KouData.resize(std::size_t(items) + 1);
  for (Long k = 1; k <= items; ++k) {
    KouRec& it = r.KouData[std::size_t(k)];
    it.KNAME = k % 7 == 3 ? text() : QStringLiteral("項目%1").arg(k);
    it.KNAME2 = k % 5 == 0 ? text() : QString();
    it.SHU = Integer(next(7));
    it.KETA = Byte(next(4));
    // Items 3, 6, 9 and so on get order 0, the others their own number.
    it.YJUN = Integer(k % 3 == 0 ? 0 : k);
    it.KUBUN = Long(next(3));
    for (std::size_t p = 1; p <= 9; ++p) it.PJUN[p] = Integer(next(3) == 0 ? 0 : k);
    it.IDOPJUN = Long(next(2) * k);
  }
  r.SOKCNT = stations;
  r.SokData.resize(std::size_t(stations) + 1);
  for (Long s = 1; s <= stations; ++s) {
    SokRec& st = r.SokData[std::size_t(s)];
    // Resizing keeps the stations of the full route, so each is cleared first. Otherwise their
    // operations and curve data would remain wherever the code below sets nothing.
    st = SokRec{};
    // The test for 5 comes first, so station 85 is "+" and takes no draw, while stations 17, 34
    // and 51 take a varied text.
    st.NAME1 = s % 5 == 0 ? QStringLiteral("+") : s % 17 == 0 ? text() : QStringLiteral("NO.");
    st.NAME2 = s % 11 == 0 ? text() : QString::number(s);
    st.TANKYO = s % 13 == 0 ? text() : QStringLiteral("20.000");
    st.TUIKYO = QString::number(s * 20.0, 'f', 3);
    st.JOGAI = Byte(s % 23 == 0);
    st.IDOFUNO = s % 29 == 0 ? -1 : 0;
    st.JUSIN_R = s % 7 == 0 ? text() : number();
    st.CL_CTYPE = Integer(next(4));
    // Curve fields are filled for a nonzero type only; other stations keep the empty defaults.
    // This branch also decides how many draws a station uses.
    if (st.CL_CTYPE != 0) {
      st.CL_MH = s % 2 ? QStringLiteral("1") : QStringLiteral("-1");
      st.CL_A1 = number();
      st.CL_R = s % 19 == 0 ? text() : number();
      st.CL_A2 = number();
      st.CL_STN = QString::number(s + 2);
    }
    // Every ninth station gets one to three operations, numbered from 1 like stations and items.
    // SOK may be up to twice the station's number and so may lie past the last station.
    if (s % 9 == 0) {
      st.ACTCNT = Long(1 + next(3));
      st.ACTION.resize(std::size_t(st.ACTCNT) + 1);
      for (Long j = 1; j <= st.ACTCNT; ++j) {
        ActRec& a = st.ACTION[std::size_t(j)];
        a.MAN = next(2) ? -1 : 0;
        a.ACT = Integer(1 << next(10));
        a.SOK = Long(next(3) * s);
        a.KOU = Long(next(std::uint32_t(items) + 1));
        a.RYO = doubles[next(std::size(doubles))];
        a.ETC = etcs[next(std::size(etcs))];
      }
    }
    // One cell more than the items need, since index 0 is unused and the items end at index items.
    // The spare cell stays empty.
    st.MENCHO.resize(std::size_t(items) + 2);
    const bool strokes = s % 4 == 0;
    for (Long k = 1; k <= items; ++k)
      for (std::size_t v = 1; v <= 2; ++v) {
        MenchoSide& side = st.MENCHO[std::size_t(k)].SIDE[v];
        side.VALUE = next(8) == 0 ? text() : number();
        // The condition stops early, so only stations divisible by 4 spend a draw here. About a
        // third of their cells get a centroid.
        if (strokes && next(3) == 0) {
          side.STROKE.resize(2);
          // Braces evaluate their elements from left to right, so X is drawn before Y. In a call
          // with parentheses the order would be open, and the kept bytes could differ between
          // compilers.
          side.STROKE[1].JUSIN = JusinRec{next(4) ? number() : text(), next(4) ? number() : text()};
        }
      }
  }
  r.KIRIKJCNT = 3;
  r.MORIKJCNT = 2;
  // Row 0 is unused like the other first elements. The first column has three entries and the
  // second two, one of them empty, which matches the counts above.
  r.KOUJOTBL = {{}, {QStringLiteral("a,b"), QStringLiteral(" x ")}, {QStringLiteral("切\r\n"), QString()},
                {QStringLiteral("c"), QString()}};
  return r;
}

// The path is built from the source folder set at compile time, so the test does not depend on the
// working directory.
QString writtenFile(const QString& name) { return QStringLiteral(QXMOK_SOURCE_DIR "/tests/route/written/") + name; }

} // namespace

// The bytes of the route files as the writer has always written them: a varied route and its
// basic-condition file kept as files (they also read back and write again the same), and the
// same kind of route at 10,000 stations × 30 items by its size and digest.
TEST(WriteRosFile, VariedRouteAsAlwaysWritten) {
  const RosData r = variedRoute(60, 9);
  for (const auto& [name, mode] : {std::pair{"varied.MOK", 0}, std::pair{"varied.DIN", 1}}) {
    const QByteArray kept = readAll(writtenFile(QString::fromLatin1(name)));
    const QByteArray bytes = RosFileBytes(r, mode);
    // Needed because a missing file reads as empty; stopping here names the file instead of
    // reporting a difference at byte 0.
    ASSERT_FALSE(kept.isEmpty()) << name;
    // The two-range form of mismatch stops at the end of the shorter array, so if one is the start
    // of the other, the position shown is the shorter length.
    EXPECT_EQ(bytes, kept) << name << ": the first difference at byte "
                           << std::mismatch(bytes.begin(), bytes.end(), kept.begin(), kept.end()).first - bytes.begin();
  }
  RosData read;
  ASSERT_TRUE(ReadRosFile(read, writtenFile(QStringLiteral("varied.MOK"))));
  // Compares bytes and not routes: writing trims, blanks and replaces characters, so the route
  // read back differs from the one generated, yet it must give the same file.
  EXPECT_EQ(RosFileBytes(read), readAll(writtenFile(QStringLiteral("varied.MOK"))));

  const QByteArray large = RosFileBytes(variedRoute(10000, 30));
  // The size is checked apart from the digest because it tells at once whether text was gained or
  // lost, which a differing digest cannot show.
  EXPECT_EQ(large.size(), 5469367);
  EXPECT_EQ(QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex().toStdString(),
            "e6f47db23da8f2f45f9f80cf711fa4f31ab04ce6ebba7f6f874d904ffa8559c7");
}
