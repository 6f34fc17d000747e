#include "route/RosFileRead.h"

#include "route/common/ScriptedDialogs.h"
#include "route/RosHooks.h"
#include "route/RosSamples.h"
#include "route/ControlCharFile.h"
#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"
#include "support/AddressSpaceLimit.h"
#include "support/TestEnv.h"

#include <QFile>
#include <algorithm>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads a file given as text with LF line ends; every question is answered Yes.
RosData readText(const QString& text, const QString& name = QStringLiteral("t.MOK"), bool* ok = nullptr) {
  RosData r;
  const bool done = ReadRosFile(r, writeTempFile(name, crlfBytes(text)));
  if (ok) *ok = done;
  return r;
}

} // namespace

TEST(ReadRosFile, RoundTripOfEveryKindOfRecord) {
  const RosData original = fullRoute();
  const QByteArray first = RosFileBytes(original);
  RosData read;
  read.JJUDANKETA = 7; // values the file holds replace what the route had
  ASSERT_TRUE(ReadRosFile(read, writeTempFile("full.MOK", first)));
  EXPECT_EQ(read, original);
  EXPECT_EQ(RosFileBytes(read), first);
}

TEST(ReadRosFile, RoundTripOfTheBasicConditionFile) {
  RosData original = fullRoute();
  original.IdoDataFlag = 0; // a basic-condition file brings no movement data
  const QByteArray din = RosFileBytes(original, 1);
  RosData read;
  ASSERT_TRUE(ReadRosFile(read, writeTempFile("b.DIN", din)));
  EXPECT_EQ(RosFileBytes(read, 1), din);
  EXPECT_EQ(read.SOKCNT, 0);
  EXPECT_EQ(read.KouData, original.KouData);
  EXPECT_EQ(read.RosInf.ORGDATE, QString());
}

// A file of format version 2.00 with the older section and key names.
TEST(ReadRosFile, OlderVersionWithOldNames) {
  RosData r = readText(QStringLiteral(
      "/*MOK FOR WINDOWS DATA FILE*/\nFILEVER=2.00\n[USER]\nROSNAME=旧路線\nMEMO=memo\nBACKFILE=True\n"
      "[DORYO]\nKEIHOU=2\nDANKETA=2\n[DOR_PRN]\nPFILE=DOR012.QXP\n[MCV_PRN]\nPLSOUT=0\nPFILE=mcv11.qxp\n"
      "[IIDOKEI_PRN]\nPFILE=i_kei01.qxp\n[IMACV_PRN]\nPFILE=I_MCV13.QXP\n[JUDOR_PRN]\nHYODAI=題\n"
      "[MENSET]\nMEMBA=1\nUSEMENCHO=0\n[SOKSET]\nSKMCNT=1\nSNAME=NO.,\nAUTOSKMIDX=0\n"
      "[SOKUDATA]\nSOKCNT=1\nNAME1=NO.,\nNAME2=0,\n[KOUMOKU]\nKOUCNT=2\nKNAME=切土,盛土,\nUSE=1,1,\nKETA=1\n"
      "[MENDATA]\n1=1,3.5,4.5,\n"));
  EXPECT_EQ(r.RosInf.ROSNAME, QStringLiteral("旧路線"));
  EXPECT_EQ(r.RosInf.BACKFILE, -1);
  EXPECT_EQ(r.KEIHOU, 2);
  EXPECT_EQ(r.DANKKOU, 0); // not in the file
  EXPECT_EQ(r.DOR_PRN.ROSNAMEPRN, 1); // not in the file, style DOR012.QXP
  EXPECT_EQ(r.MCV_PRN.PFILE, QStringLiteral("MCV21.QXP"));
  EXPECT_EQ(r.DSK_PRN.PLSOUT, 1);
  EXPECT_EQ(r.IIDOKEI_PRN.PFILE, QStringLiteral("I_KEI11.QXP"));
  EXPECT_EQ(r.IMACV_PRN.PFILE, QStringLiteral("I_MCV23.QXP"));
  EXPECT_EQ(r.JUDOR_PRN.HYODAI[1], QStringLiteral("題"));
  EXPECT_EQ(r.MENBA, 1);
  EXPECT_EQ(r.USEMENCHO, 1);
  EXPECT_EQ(r.SKMCNT, 1);
  EXPECT_EQ(r.SkmData[1].SNAME, QStringLiteral("NO."));
  EXPECT_EQ(r.AUTOSKMIDX, 1);
  EXPECT_EQ(r.SokData[1].MENCHO[2].SIDE[1].VALUE, QStringLiteral("4.5"));
  EXPECT_EQ(r.KouData[1].KETA, 2); // DANKETA for the item after the short KETA list
  EXPECT_EQ(r.JusinDataRead, 0);
  EXPECT_EQ(r.IdoDataFlag, 0);
}

TEST(ReadRosFile, AbsentValuesGetTheirDefaults) {
  RosData r = readText(QStringLiteral("/*MOK FOR WINDOWS DATA FILE*/\n[DOR_PRN]\nPFILE=dor01.QXP\n"));
  EXPECT_EQ(r.DANKKOU, 0);
  EXPECT_EQ(r.DOR_PRN.ROSNAMEPRN, 1);
  ASSERT_EQ(r.SKMCNT, 6);
  const char* names[] = {"NO.", "BC.", "SP.", "EC.", "KA.", "KE."};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(r.SkmData[std::size_t(i)], (SkmRec{QString::fromLatin1(names[i - 1]), 1, Integer(i + 2), 3}));
  }
  EXPECT_EQ(r.DIGIUSE, 0);
  EXPECT_EQ(readText(QStringLiteral("[DOR_PRN]\nPFILE=x.qxp\n")).DOR_PRN.ROSNAMEPRN, 0);
  EXPECT_EQ(readText(QStringLiteral("[DOR_PRN]\nROSNAMEPRN=x\n")).DOR_PRN.ROSNAMEPRN, 1);
  EXPECT_EQ(readText(QStringLiteral("[DOR_PRN]\nROSNAMEPRN= 0 \n")).DOR_PRN.ROSNAMEPRN, 0);
}

TEST(ReadRosFile, LineRules) {
  RosData r = readText(QStringLiteral(
      "[USER]\nMEMO=一\n\n三\nCOMPANY=会社\n[CALCSET]\nkeihou=2\n SOKKETA=1\n[DAT_PRN]\nHYODAI=A=B\n"
      "[ dsk_prn ]\nZEROMODE=2\n[dsk_prn]\nZEROMODE=1\nZEROMODE=2\n[SOKUDATA]\nNAME1=a,\nSOKCNT=1\n"
      "[SKMSET]\nipsok_ta=0\n[UNKNOWN]\nKEIHOU=1\n"));
  EXPECT_EQ(r.RosInf.MEMO, QStringLiteral("一\r\n\r\n三"));
  EXPECT_EQ(r.RosInf.COMPANY, QStringLiteral("会社"));
  EXPECT_EQ(r.KEIHOU, 2);
  EXPECT_EQ(r.SOKKETA, 3); // a key with a blank before it is not recognised
  EXPECT_EQ(r.DAT_PRN.HYODAI, QStringLiteral("A=B"));
  EXPECT_EQ(r.DSK_PRN.ZEROMODE, 2);
  EXPECT_EQ(r.SokData[1].NAME1, QString()); // the list came before its count
  EXPECT_EQ(r.IPSOK_Ta, 0);
}

// A file written elsewhere with a tab or another control character in a name: it reads as the
// blank the writer writes for it, so a save and a reopen change nothing.
TEST(ReadRosFile, AControlCharacterReadsAsABlank) {
  const RosData r = readText(QStringLiteral("[USER]\nROSNAME=第一\t工区\nMEMO=一\t\n二\x01\n[SOKUDATA]\nSOKCNT=2\n"
                                            "NAME1=NO.,+\t,\nNAME2=0\x7f,1\t2,\n[KOUMOKU]\nKOUCNT=1\nKNAME=切\t土,\n"));
  EXPECT_EQ(r.RosInf.ROSNAME, "第一 工区");
  EXPECT_EQ(r.RosInf.MEMO, "一 \r\n二 ");
  ASSERT_EQ(r.SOKCNT, 2);
  EXPECT_EQ(QStringList({r.SokData[1].NAME2, r.SokData[2].NAME1, r.SokData[2].NAME2}).join('|'), "0 |+ |1 2");
  EXPECT_EQ(r.KouData[1].KNAME, "切 土");
  RosData again;
  ASSERT_TRUE(ReadRosFile(again, writeTempFile("again.MOK", RosFileBytes(r))));
  EXPECT_EQ(again.RosInf, r.RosInf);
  EXPECT_EQ(again.SokData, r.SokData);
  EXPECT_EQ(again.KouData, r.KouData);
}

// A control character reads as a blank wherever the reading parts the file: in the last name
// of the line that ends its first piece, at the start of the next piece, beside Japanese
// characters, as a byte the code page's converter decodes (0x1A, 0x1C, DEL), in one piece while
// the other holds none. The next save writes the blanks and reads back the same.
TEST(ReadRosFile, AControlCharacterReadsAsABlankWhereverTheReadingPartsTheFile) {
  const struct {
    const char* where;
    const char* firstPieceEnd; // the line that ends the first piece
    std::function<void(RosData&)> mark;
  } cases[] = {
      {"on both sides of the pieces' end", "NAME1=",
       [](RosData& r) {
         r.SokData[2].NAME1 = "+<09>";
         r.SokData[1].NAME2 = "<01>0";
         r.SokData[2].NAME2 = "1<7F>2";
         r.RosInf.ROSNAME = "第一<09>工区";
       }},
      {"in the second piece only, as converted bytes", "NAME2=",
       [](RosData& r) {
         r.KouData[1].KNAME = "切<1A>土";
         r.KouData[2].KNAME = "盛土<1C>";
       }},
      {"in the first piece only, ending it", "NAME2=", [](RosData& r) { r.SokData[2].NAME2 = "1<09>"; }},
      {"as the first byte of the second piece", "MEMO=", [](RosData& r) { r.RosInf.MEMO = "一行目\r\n<09>二行目"; }},
  };
  const auto texts = [](const RosData& r) {
    QStringList t{r.RosInf.ROSNAME, r.RosInf.MEMO};
    for (Long s = 1; s <= r.SOKCNT; ++s) t << r.SokData[std::size_t(s)].NAME1 << r.SokData[std::size_t(s)].NAME2;
    for (Long k = 1; k <= r.KOUCNT; ++k) t << r.KouData[std::size_t(k)].KNAME;
    return t;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    RosData marked = exampleRoute();
    c.mark(marked);
    const QByteArray file = EndFirstPieceAt(WithControls(RosFileBytes(marked)), c.firstPieceEnd);
    ASSERT_EQ(file.indexOf('\n', file.indexOf(c.firstPieceEnd)) + 1, kReadPiece);
    RosData read;
    ASSERT_TRUE(ReadRosFile(read, writeTempFile("c.MOK", file)));
    QStringList expected = texts(marked);
    for (QString& t : expected) t = MarkersAsBlanks(t);
    EXPECT_EQ(texts(read), expected);
    const QByteArray saved = RosFileBytes(read);
    EXPECT_FALSE(std::any_of(saved.begin(), saved.end(), [](char b) { return IsControlChar(QChar(b)) && b != '\r' && b != '\n'; }));
    RosData again;
    ASSERT_TRUE(ReadRosFile(again, writeTempFile("again.MOK", saved)));
    EXPECT_EQ(texts(again), expected);
  }
}

TEST(ReadRosFile, MemoRunsOnUntilTheNextUserKey) {
  // A memo line with "=" ends the memo; a memo line in brackets becomes a section.
  RosData a = readText(QStringLiteral("[USER]\nMEMO=a\nb=c\nd\n"));
  EXPECT_EQ(a.RosInf.MEMO, QStringLiteral("a"));
  RosData b = readText(QStringLiteral("[USER]\nMEMO=a\n[x]\ny\n[USER]\nMAKER=m\nz\n"));
  EXPECT_EQ(b.RosInf.MEMO, QStringLiteral("a\r\ny"));
  // As the last key of [USER] the memo takes every later line without "=".
  RosData c = readText(QStringLiteral("[USER]\nMEMO=a\n\n[CALCSET]\nKEIHOU=2\n\n[MENSET]\n"));
  EXPECT_EQ(c.RosInf.MEMO, QStringLiteral("a\r\n\r\n"));
  EXPECT_EQ(c.KEIHOU, 2);
}

TEST(ReadRosFile, VersionQuestion) {
  const QByteArray newer = crlfBytes(QStringLiteral("/*MOK FOR WINDOWS DATA FILE*/\nFILEVER=2.07\n[CALCSET]\nKEIHOU=2\n"));
  ScriptedDialogs dialogs;
  dialogs.answers = {MsgAnswer::No};
  ScriptedDialogsScope scope(dialogs);
  RosData r = fullRoute();
  const RosData before = r;
  RosReadFailure why{};
  EXPECT_FALSE(ReadRosFile(r, writeTempFile("n.MOK", newer), {}, true, &why));
  EXPECT_EQ(why, RosReadFailure::Declined);
  EXPECT_EQ(r, before);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("このファイルは本プログラム(2.06)より新しいバージョン(2.07)で作成されています。\n"
                           "このまま続行すると、以下の様な制限が発生する事があります\n\n"
                           "　　・一部データ、条件が使用できません\n"
                           "　　・プログラムが正常に動作しない事があります\n\n"
                           "このデータを保存すると新バージョンで追加された内容は失われます\n\n続行しますか？"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("QX-MOK 土量計算システム"));

  EXPECT_TRUE(ReadRosFile(r, writeTempFile("n.MOK", newer))); // answered Yes
  EXPECT_EQ(r.KEIHOU, 2);
  EXPECT_TRUE(ReadRosFile(r, writeTempFile("n.din", newer)));
  EXPECT_TRUE(ReadRosFile(r, writeTempFile("o.MOK", crlfBytes(QStringLiteral("FILEVER=2.06\n")))));
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST(ReadRosFile, MovementDataQuestion) {
  const QByteArray file = crlfBytes(QStringLiteral("/*MOK FOR WINDOWS DATA FILE*/\nFILEVER=2.06\nIDOCALC= 2\n[USER]\nROSNAME=x\n"));
  ScriptedDialogs dialogs;
  dialogs.answers = {MsgAnswer::No};
  ScriptedDialogsScope scope(dialogs);
  RosData r;
  InitRosData(r);
  RosData before = r;
  EXPECT_FALSE(ReadRosFile(r, writeTempFile("m.mok", file)));
  EXPECT_EQ(r, before);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("このファイルは移動計算モードで追加された作業情報・条件を含んでいます\n"
                           "本プログラムで以下の作業を行うと、移動計算に関する情報の一部が削除されることがあります\n\n"
                           "　　・測点・面積の追加や削除を含む変更\n　　・項目・補正区分の追加や削除\n\n続行しますか？"));

  EXPECT_TRUE(ReadRosFile(r, writeTempFile("m.MOK", file)));
  EXPECT_EQ(r.IdoDataFlag, -1);
  EXPECT_EQ(dialogs.messages.size(), 2u);

  // A preview read asks nothing; a basic-condition file asks nothing and carries no
  // movement data into the route.
  RosData p;
  InitRosData(p);
  EXPECT_TRUE(ReadRosFile(p, writeTempFile("m.MOK", file), QStringLiteral("[USER]"), false));
  RosData d;
  d.IdoDataFlag = -1;
  EXPECT_TRUE(ReadRosFile(d, writeTempFile("m.DIN", file)));
  EXPECT_EQ(d.IdoDataFlag, 0);
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST(ReadRosFile, PreviewReadTouchesOnlyTheReadBuffer) {
  RosData r = fullRoute();
  RosData expected = r;
  expected.RosInfRead = RosInfRec{QStringLiteral("試験路線"), QStringLiteral("20240315"), QString(), QString(),
                                  QStringLiteral("一行目\r\n二行目"), -1};
  ASSERT_TRUE(ReadRosFile(r, writeTempFile("p.MOK", RosFileBytes(exampleRoute())), QStringLiteral(" [user] "), false));
  EXPECT_EQ(r, expected);
}

TEST(ReadRosFile, UnreadableFiles) {
  RosReadFailure why{};
  RosData r;
  EXPECT_FALSE(ReadRosFile(r, makeTempDir() + "/none.MOK", {}, true, &why));
  EXPECT_EQ(why, RosReadFailure::Unreadable);
  EXPECT_FALSE(ReadRosFile(r, writeTempFile("empty.MOK", {}), {}, true, &why));
  EXPECT_EQ(why, RosReadFailure::Unreadable);
  // Counts that no file of this size can fill.
  for (const char* text : {"[SOKUDATA]\nSOKCNT=2000000000\nNAME1=a,\n", "[IDO_CALC]\nIDO_PTNCNT=99999999\n",
                           "[SOKUDATA]\nSOKCNT=1\nACTCNT=2000000000,\n", "[KOUMOKU]\nKOUCNT=90000000\n"}) {
    bool ok = true;
    readText(QString::fromLatin1(text), QStringLiteral("big.MOK"), &ok);
    EXPECT_FALSE(ok) << text;
  }
}

TEST(ReadRosFile, ArraysHoldWhatTheirCountsName) {
  RosData r = readText(QStringLiteral("[SOKUDATA]\nSOKCNT=3\nACTCNT=,2,\n[KOUMOKU]\nKOUCNT=2\n[KUBUN]\nKUBCNT=-4\n"));
  ASSERT_EQ(r.SokData.size(), 4u);
  for (std::size_t s = 1; s <= 3; ++s) EXPECT_EQ(r.SokData[s].MENCHO.size(), 4u);
  // A count of operations that no line holds makes none.
  EXPECT_EQ(r.SokData[2].ACTCNT, 0);
  EXPECT_EQ(r.SokData[2].ACTION.size(), 1u);
  EXPECT_EQ(r.KouData.size(), 3u);
  EXPECT_EQ(r.KUBCNT, 0);
}

TEST(ReadRosFile, WindowsHiddenAndRestored) {
  QStringList calls;
  RosHooks& hooks = Hooks();
  const RosHooks saved = hooks;
  hooks.StationGridVisible = [&](bool on) { calls << (on ? "grid on" : "grid off"); };
  hooks.EnableMainWindow = [&](bool on) { calls << (on ? "enable" : "disable"); };
  hooks.BusyCursor = [&](bool on) { calls << (on ? "busy" : "idle"); };
  RosData r;
  readText(QStringLiteral("[USER]\n"));
  EXPECT_EQ(calls, QStringList({"busy", "grid off", "grid on", "enable", "idle"}));
  calls.clear();
  ReadRosFile(r, writeTempFile("e.MOK", {}));
  EXPECT_EQ(calls, QStringList({"busy", "grid off", "idle", "grid on"}));
  hooks = saved;
}

TEST(IsRosFile, ChecksTheFirstLine) {
  struct Case {
    const char* bytes;
    bool is;
  } cases[] = {{"/*MOK FOR WINDOWS DATA FILE*/\r\n", true},
               {"/*mok for windows data file*/", true},
               {"  /*MOK FOR WINDOWS DATA FILE*/", false},
               {"/*MOK FOR WINDOWS DATA FILE", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsRosFile(writeTempFile("h.MOK", c.bytes)), c.is) << c.bytes;
  EXPECT_FALSE(IsRosFile(makeTempDir() + "/none.MOK"));
  EXPECT_TRUE(IsRosFile(writeTempFile("h.txt", "abc x"), QStringLiteral("ABC")));
}

// The sample route shipped with the program reads and writes back byte for byte.
TEST(ReadRosFile, SampleRoute) {
  const QString path = QStringLiteral(QXMOK_SOURCE_DIR "/samples/sample.MOK");
  RosData r;
  bool incomplete = true;
  ASSERT_TRUE(ReadRosFile(r, path, {}, true, nullptr, &incomplete));
  EXPECT_FALSE(incomplete);
  EXPECT_EQ(r.SOKCNT, 8);
  EXPECT_EQ(r.KOUCNT, 4);
  EXPECT_EQ(r.SokData[3].NAME1, QStringLiteral("+"));
  EXPECT_EQ(r.SokData[5].CL_CTYPE, 2);
  EXPECT_EQ(r.SokData[4].MENCHO[2].SIDE[2].VALUE, QStringLiteral("1.30"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(RosFileBytes(r), file.readAll());
}

namespace {

// A route of stations × items, every value empty: the leanest file the program writes.
RosData emptyValues(Long stations, Long items) {
  RosData r = exampleRoute();
  r.KOUCNT = items;
  r.KouData.assign(std::size_t(items) + 1, KouRec{});
  r.SOKCNT = stations;
  r.SokData.assign(std::size_t(stations) + 1, SokRec{});
  for (SokRec& s : r.SokData) s.MENCHO.resize(std::size_t(items) + 2);
  return r;
}

} // namespace

TEST(ReadRosFile, MemoryIsBoundByWhatTheFileCanFill) {
  // 300000 stations cannot stand in a file of 1 MB: refused before the stations are made.
  const QByteArray padding = "[X]\r\n" + QByteArray(1 << 20, 'x') + "\r\n";
  RosData r;
  RosReadFailure why{};
  EXPECT_FALSE(ReadRosFile(r, writeTempFile("lie.MOK", "[SOKUDATA]\r\nSOKCNT=300000\r\n" + padding), {}, true, &why));
  EXPECT_EQ(why, RosReadFailure::Unreadable);
  EXPECT_LT(r.SokData.size(), 300000u);
  // Nor when a value line names the last of them.
  EXPECT_FALSE(ReadRosFile(r, writeTempFile("far.MOK", "[SOKUDATA]\r\nSOKCNT=300000\r\n[MENDATA]\r\n300000=1,5,\r\n" + padding)));
  EXPECT_LT(r.SokData.size(), 300000u);

  // Every file the program writes fits, also without its centroid sections.
  QByteArray lean = RosFileBytes(emptyValues(300, 400));
  lean.truncate(lean.indexOf("[JUSINDATA_X]"));
  lean += "[KOUJOTBL]\r\n";
  bool incomplete = true;
  ASSERT_TRUE(ReadRosFile(r, writeTempFile("lean.MOK", lean), {}, true, &why, &incomplete));
  EXPECT_EQ(r.SOKCNT, 300);
  EXPECT_EQ(r.SokData[300].MENCHO.size(), 402u);
  EXPECT_FALSE(incomplete);
}

TEST(ReadRosFile, CountsGetNoMoreThanTheFileHolds) {
  // Counts that claim 500 stations of 1800 items (58 MB of cells) in a file of some 1.5 MB:
  // lines that fill nothing, one line over and over, and elements past a count buy no
  // memory. The claim is refused, naming the count, before anything is made for it.
  QByteArray head = "/*MOK FOR WINDOWS DATA FILE*/\r\n[SOKUDATA]\r\nSOKCNT=500\r\nNAME1=";
  for (int s = 0; s < 500; ++s) head += "NO.,";
  head += "\r\n[KOUMOKU]\r\nKOUCNT=1800\r\nKNAME=" + QByteArray(1800, ',') + "\r\n";
  const auto times = [](const QByteArray& line, int n) { return line.repeated(n); };
  const QByteArray valueLine = "1=1," + QByteArray(1800, ',') + "\r\n";
  const struct {
    const char* what;
    QByteArray rest;
  } cases[] = {
      {"lines without a key", times(QByteArray(78, 'x') + "\r\n", 20000)},
      {"keys that no section knows", "[X]\r\n" + times("A=" + QByteArray(76, '1') + "\r\n", 20000)},
      {"one value line over and over", "[MENDATA]\r\n" + times(valueLine, 800)},
      {"elements past the count", "[KOUMOKU]\r\nKNAME2=" + QByteArray(1600000, ',') + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = writeTempFile("claim.MOK", head + c.rest);
    RosData r;
    RosReadFailure why{};
    QString problem;
    EXPECT_FALSE(ReadRosFile(r, path, {}, true, &why, nullptr, nullptr, &problem));
    EXPECT_EQ(why, RosReadFailure::Unreadable);
    EXPECT_EQ(problem, QStringLiteral("件数 KOUCNT=1800 がファイルの大きさに対して大きすぎます"));
    std::size_t cells = 0;
    for (const SokRec& s : r.SokData) cells += s.MENCHO.size();
    EXPECT_LT(cells, 10000u); // one station's at most
  }

  // The same counts with every station's value lines: the file holds them.
  QByteArray whole = head + "[MENDATA]\r\n";
  for (int s = 1; s <= 500; ++s)
    for (int v = 1; v <= 2; ++v) whole += QByteArray::number(s) + '=' + QByteArray::number(v) + ',' + QByteArray(1800, ',') + "\r\n";
  RosData r;
  ASSERT_TRUE(ReadRosFile(r, writeTempFile("whole.MOK", whole)));
  EXPECT_EQ(r.SokData[500].MENCHO.size(), 1802u);
}

// A read that runs out of memory (the address space limited to about 20 MB above what the
// process holds) is refused as such, naming no count, and the next read of the file, with the
// limit lifted, reads it whole: 9999 stations of 200 items, some 130 MB of cells.
TEST(ReadRosFile, AReadAfterOneThatRanOutOfMemoryWorks) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  QByteArray bytes = "/*MOK FOR WINDOWS DATA FILE*/\r\n[SOKUDATA]\r\nSOKCNT=9999\r\nNAME1=" + QByteArray("NO.,").repeated(9999) +
                     "\r\n[KOUMOKU]\r\nKOUCNT=200\r\nKNAME=" + QByteArray("a,").repeated(200) + "\r\n[MENDATA]\r\n";
  for (int s = 1; s <= 9999; ++s) bytes += QByteArray::number(s) + "=1," + QByteArray("1.5,").repeated(200) + "\r\n";
  const QString path = writeTempFile("large.MOK", bytes);
  EXPECT_EQ(InChild([&] {
              {
                AddressSpaceLimit limit(std::size_t(20) << 20);
                RosData r;
                RosReadFailure why{};
                QString problem = "none";
                if (ReadRosFile(r, path, {}, true, &why, nullptr, nullptr, &problem) ||
                    why != RosReadFailure::OutOfMemory || problem != "none")
                  return 1;
              }
              RosData r;
              if (!ReadRosFile(r, path)) return 2;
              return r.SokData[9999].MENCHO[200].SIDE[1].VALUE == "1.5" ? 0 : 3;
            }),
            "exit 0");
#endif
}

TEST(ReadRosFile, ALongLineCostsWhatItsBytesCost) {
  // The same 8 MB as one line and as lines of 64 bytes: each block is searched once for a
  // line end, so the long line costs about what the short ones cost.
  const QByteArray head = "/*MOK FOR WINDOWS DATA FILE*/\r\nFILEVER=2.06\r\nIDOCALC= 1\r\n[USER]\r\nMEMO=";
  const QByteArray memo(8 << 20, 'm');
  QByteArray lines;
  for (qsizetype i = 0; i < memo.size(); i += 64) lines += memo.sliced(i, 64) + "\r\n";
  lines.chop(2);
  // The processor time the read takes, which the other work of a busy machine leaves alone.
  const auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  };
  const auto readTime = [&](const QByteArray& text, qsizetype memoSize) {
    const QString path = writeTempFile("long.MOK", head + text + "\r\n");
    const qint64 start = cpuMs();
    RosData r;
    EXPECT_TRUE(ReadRosFile(r, path));
    const qint64 ms = cpuMs() - start;
    EXPECT_EQ(r.RosInf.MEMO.size(), memoSize);
    return ms;
  };
  const qint64 shortLines = readTime(lines, lines.size());
  const qint64 longLine = readTime(memo, memo.size());
  EXPECT_LT(longLine, 3 * shortLines + 100) << longLine << " ms against " << shortLines << " ms";
}

TEST(ReadRosFile, ACutFileIsToldIncomplete) {
  const QByteArray whole = RosFileBytes(exampleRoute());
  const auto at = [&](const char* mark) { return whole.indexOf(mark); };
  const qsizetype values = at("[MENDATA]");
  // The file with the line of the key replaced.
  const auto withLine = [&](const char* key, const char* line) {
    const qsizetype from = whole.indexOf("\n" + QByteArray(key)) + 1;
    return QByteArray(whole).replace(from, whole.indexOf('\r', from) - from, line);
  };
  struct Case { const char* what; QByteArray bytes; bool incomplete; } cases[] = {
      {"whole", whole, false},
      {"inside a line", whole + "[X]\r\nA=1", true},
      {"after the first station's value lines", whole.first(whole.indexOf("2=1,", values)), true},
      {"before the value lines", whole.first(values), true},
      {"short station list", withLine("NAME2=", "NAME2=a,"), true},
      {"short item list", withLine("KNAME=", "KNAME=a,"), true},
      {"short value line", withLine("2=1,", "2=1,8.30,"), true},
      // the decimals list may end early: the items after it take the area decimals
      {"short decimals list", QByteArray(whole).replace("KETA=2,2,", "KETA=2,"), false},
  };
  for (const Case& c : cases) {
    RosData r;
    bool incomplete = !c.incomplete;
    EXPECT_TRUE(ReadRosFile(r, writeTempFile("cut.MOK", c.bytes), {}, true, nullptr, &incomplete)) << c.what;
    EXPECT_EQ(incomplete, c.incomplete) << c.what;
  }
}

TEST(ReadRosFile, DigitCountsAreHeldToTheDialogsRanges) {
  const RosData r = readText(QStringLiteral("[CALCSET]\nSOKKETA=500\nDANKETA=-3\nHEIKETA=2\nDORKETA=32767\n"
                                            "[SKMSET]\nSKMCNT=2\nKETA=500,7,\n"));
  EXPECT_EQ(r.SOKKETA, 3);
  EXPECT_EQ(r.DANKETA, 0);
  EXPECT_EQ(r.HEIKETA, 2);
  EXPECT_EQ(r.DORKETA, 3);
  EXPECT_EQ(r.SkmData[1].KETA, 10);
  EXPECT_EQ(r.SkmData[2].KETA, 7);
}

TEST(ReadRosFile, CorrectionSwitchesOtherThan0CountAs1) {
  const RosData on = readText(QStringLiteral("[KUBUN]\nKIRIHOSE=2\nMORIHOSE=-1\n"));
  EXPECT_EQ(on.KIRIHOSE, 1);
  EXPECT_EQ(on.MORIHOSE, 1);
  const RosData off = readText(QStringLiteral("[KUBUN]\nKIRIHOSE=0\nMORIHOSE=0\n"));
  EXPECT_EQ(off.KIRIHOSE, 0);
  EXPECT_EQ(off.MORIHOSE, 0);
}
// Reads of a route with movement operations at 3000 stations, the address space limited from
// nothing to 2 MB above what the process holds, in 64 KB steps, each in a fresh child whose
// spare is given up already (memory short once more, met by nothing else): each read
// either reads the route or is refused as out of memory, whatever it was doing when memory ran
// out, and leaves the pointer and the station grid as they were; the next read, with the limit
// lifted, reads every operation.
TEST(ReadRosFile, AReadShortOfMemoryWhileItNotesTheMovementLinesIsToldSo) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  constexpr int n = 3000;
  QByteArray bytes = "/*MOK FOR WINDOWS DATA FILE*/\r\n[SOKUDATA]\r\nSOKCNT=" + QByteArray::number(n) +
                     "\r\nNAME1=" + QByteArray("NO.,").repeated(n) + "\r\nACTCNT=" + QByteArray("1,").repeated(n) +
                     "\r\n[KOUMOKU]\r\nKOUCNT=2\r\nKNAME=a,b,\r\n[MENDATA]\r\n";
  for (int s = 1; s <= n; ++s) bytes += QByteArray::number(s) + "=1,1.5,2.5,\r\n";
  bytes += "[SOK_ACTION]\r\n";
  for (const char* list : {"MAN", "ACT", "SOK", "KOU", "RYO", "ETC"})
    for (int s = 1; s <= n; ++s) bytes += QByteArray(list) + '=' + QByteArray::number(s) + ",1,\r\n";
  const QString path = writeTempFile("moves.MOK", bytes);
  int told = 0;
  for (int kb = 0; kb <= 2048; kb += 64) {
    SCOPED_TRACE(std::to_string(kb) + " KB");
    const std::string ended = InChild([&] {
      bool busy = false, gridShown = true;
      Hooks().BusyCursor = [&](bool on) { busy = on; };
      Hooks().StationGridVisible = [&](bool shown) { gridShown = shown; };
      int outcome = 10;
      {
        RosData r;
        RosReadFailure why{};
        TakeFreeHeap(); // what earlier reads left free
        const SpareGoneLimit limit(kb << 10);
        if (!ReadRosFile(r, path, {}, true, &why)) outcome = why == RosReadFailure::OutOfMemory ? 11 : 1;
      }
      if (busy || !gridShown) return 4;
      RosData r;
      if (!ReadRosFile(r, path)) return 2;
      return r.SokData[n].ACTCNT == 1 && r.SokData[n].ACTION.size() == 2 ? outcome : 3;
    });
    EXPECT_TRUE(ended == "exit 10" || ended == "exit 11") << ended;
    told += ended == "exit 11";
  }
  EXPECT_GT(told, 0);
#endif
}
