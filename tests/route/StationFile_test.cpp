/*
 * Hands byte arrays to ParseSima and ParseCsv and compares the StationList they return: stations,
 * route name, end state and the lines whose distance was not a number. SIMA records carry running
 * distances, which the parser turns into single distances by subtracting the last one read, and
 * they count only between H00 and H99. CSV rows carry single distances and end at the first blank
 * name. In both, a leading "NO." goes to NAME1 and the rest of the name to NAME2.
 */
#include "route/StationFile.h"

#include "route/common/Cp932.h"

#include <gtest/gtest.h>

namespace {

// The parsers take raw CP932 bytes, so the literals are encoded first.
QByteArray file(const QString& text) { return toCp932(text); }

struct Station {
  const char* name1;
  const char* name2;
  const char* tankyo;
};

// expected[i] is compared with slot i + 1, as slot 0 is unused. The running distance TUIKYO must
// stay blank even for SIMA files, which supply one.
void expectStations(const StationList& list, std::vector<Station> expected) {
  ASSERT_EQ(list.SOKCNT, Long(expected.size()));
  ASSERT_EQ(list.SokData.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const SokRec& sok = list.SokData[i + 1];
    EXPECT_EQ(sok.NAME1, QString::fromUtf8(expected[i].name1)) << "station " << i + 1;
    EXPECT_EQ(sok.NAME2, QString::fromUtf8(expected[i].name2)) << "station " << i + 1;
    EXPECT_EQ(sok.TANKYO, QString::fromUtf8(expected[i].tankyo)) << "station " << i + 1;
    EXPECT_TRUE(sok.TUIKYO.isEmpty() && sok.MENCHO.empty() && sok.ACTION.empty());
  }
}

} // namespace

TEST(Sima, ReadsOneBlockIntoSingleDistances) {
  StationList list = ParseSima(file(QStringLiteral(
      "G00,01,x\r\nH00,01,第一工区\r\nH01,NO.0,0\r\nH01,NO.1,20\r\nH01,NO.1+5.5,25.5\r\nH99,\r\n")));
  EXPECT_EQ(list.state, SimaState::Ended);
  EXPECT_EQ(list.ROSNAME, QStringLiteral("第一工区"));
  expectStations(list, {{"NO.", "0", "0"}, {"NO.", "1", "20"}, {"NO.", "1+5.5", "5.5"}});
  EXPECT_TRUE(list.badLines.empty());
}

TEST(Sima, KeepsOnlyTheBlockBeforeTheEndRecord) {
  // A station before the first block, a restarted block, records in the wrong case or with
  // blanks, and lines after the end record.
  StationList list = ParseSima(file(QStringLiteral(
      "H01,NO.9,5\r\nH00,,A\r\nH01,NO.0,0\r\nH00,,B\r\nH01,NO.0,100\r\nh01,NO.7,1\r\n"
      " H01,NO.8,1\r\nH01,BP,120\r\nH01,NO.,140.1\nH99\r\nH01,NO.5,200\r\nH00,,C\r\n")));
  EXPECT_EQ(list.state, SimaState::Ended);
  EXPECT_EQ(list.ROSNAME, "B");
  // Only block B counts: 100 from a start of 0, then 120 - 100 = 20 and 140.1 - 120 = 20.1. A name
  // without "NO.", such as BP, goes to NAME1 whole. The bare LF before H99 ends a line just as CR
  // LF does.
  expectStations(list, {{"NO.", "0", "100"}, {"BP", "", "20"}, {"NO.", "", "20.1"}});
}

TEST(Sima, ReportsWhereTheFileLeftTheReader) {
  // The last record has no line end and must still be read.
  StationList open = ParseSima(file(QStringLiteral("H00,,R\r\nH01,NO.0,0\r\nH01,NO.1,40.1")));
  EXPECT_EQ(open.state, SimaState::InBlock);
  expectStations(open, {{"NO.", "0", "0"}, {"NO.", "1", "40.1"}});

  for (const char* text : {"", "H01,NO.0,0\r\nH99\r\n", "\xFF\xFE\x00\x81"}) {
    StationList none = ParseSima(QByteArray(text, qsizetype(strlen(text))));
    EXPECT_EQ(none.state, SimaState::NoBlock);
    EXPECT_EQ(none.SOKCNT, 0);
  }
}

TEST(Sima, TakesFifteenDigitDistances) {
  StationList list = ParseSima(file(QStringLiteral(
      "H00,,R\r\nH01,NO.0,000000000000.000\r\nH01,NO.1,         20.000\r\n"
      "H01,NO.2,40.1\r\nH01,NO.3,60.15\r\nH01,NO.4,123456789012.345\r\nH99\r\n")));
  // Leading zeros and padding blanks are accepted. The differences must come out as plain
  // decimals, for example 60.15 - 40.1 = 20.05, without the rounding tail that a binary
  // subtraction can leave.
  expectStations(list, {{"NO.", "0", "0"},
                        {"NO.", "1", "20"},
                        {"NO.", "2", "20.1"},
                        {"NO.", "3", "20.05"},
                        {"NO.", "4", "123456788952.195"}});
}

TEST(Sima, KeepsStationsWhoseDistanceIsNotANumber) {
  // The station stays with a blank distance; the next one measures from the last distance read.
  StationList list = ParseSima(file(QStringLiteral(
      "H00,,R\r\nH01,NO.0,0\r\nH01,NO.1,2O.5\r\nH01,NO.2,\r\nH01,NO.3,60\r\nH99\r\n")));
  // Neither "2O.5" nor the blank distance moves the starting point, so NO.3 gives 60 - 0 = 60.
  expectStations(list, {{"NO.", "0", "0"}, {"NO.", "1", ""}, {"NO.", "2", ""}, {"NO.", "3", "60"}});
  ASSERT_EQ(list.badLines.size(), 2u);
  // Lines count from 1 and include the H00 record.
  EXPECT_EQ(list.badLines[0].line, 3);
  EXPECT_EQ(list.badLines[0].text, "H01,NO.1,2O.5");
  EXPECT_EQ(list.badLines[1].line, 4);
}

TEST(Csv, SkipsTheHeaderLineUnlessTheFirstRowIsData) {
  const QByteArray bytes = file(QStringLiteral("NO.0,0\r\nNO.1,20.000,x\r\n\"NO.2\",40.10\r\n"));
  // Quotes have no special meaning and stay in the name, so "NO. is not taken apart before the
  // quote but after the dot. Trailing zeros are dropped, 40.10 giving 40.1, and a third field is
  // ignored.
  expectStations(ParseCsv(bytes, false), {{"NO.", "1", "20"}, {"\"NO.", "2\"", "40.1"}});
  expectStations(ParseCsv(bytes, true), {{"NO.", "0", "0"}, {"NO.", "1", "20"}, {"\"NO.", "2\"", "40.1"}});
}

TEST(Csv, StopsAtTheFirstBlankName) {
  StationList list = ParseCsv(file(QStringLiteral("測点,単距離\r\nＢＰ,0\r\nNO. 1 ,20\r\n  ,5\r\nNO.3,10\r\n")), false);
  // The name of two blanks ends the reading, so NO.3 is not reached. Blanks around the number in
  // "NO. 1 " are trimmed.
  expectStations(list, {{"ＢＰ", "", "0"}, {"NO.", "1", "20"}});
  EXPECT_EQ(ParseCsv(QByteArray(), true).SOKCNT, 0);
}

TEST(Csv, ListsDistancesThatAreNotNumbers) {
  StationList list = ParseCsv(file(QStringLiteral("NO.0,\r\nNO.1,\"20\"\r\nNO.2,1,5\r\nNO.3,abc\r\nNO.4,1e3")), true);
  // In "NO.2,1,5" the distance is 1 and the 5 is just another field, so that line is not bad. An
  // exponent is accepted: 1e3 gives 1000.
  expectStations(list, {{"NO.", "0", ""}, {"NO.", "1", ""}, {"NO.", "2", "1"}, {"NO.", "3", ""}, {"NO.", "4", "1000"}});
  std::vector<Long> lines;
  for (const ImportLine& bad : list.badLines) lines.push_back(bad.line);
  EXPECT_EQ(lines, (std::vector<Long>{1, 2, 4}));
}

// A tab or another control character in a name of the file comes in as a blank, as it would
// from the keyboard.
TEST(StationFiles, AControlCharacterInANameBecomesABlank) {
  // The literal is split after \x01 because the C would otherwise be read as a further hex digit.
  const StationList sima = ParseSima(file(QStringLiteral("H00,01,第一\t工区\r\nH01,NO.\t0,0\r\nH01,B\x01" "C,20\r\nH99,\r\n")));
  EXPECT_EQ(sima.ROSNAME, QStringLiteral("第一 工区"));
  expectStations(sima, {{"NO.", "0", "0"}, {"B C", "", "20"}});
  const StationList csv = ParseCsv(file(QStringLiteral("NO.\t0,0\r\n\x7f" "A,20\r\n")), true);
  // The blank made from the tab after "NO." is trimmed away, but the one made from the leading
  // \x7f stays in NAME1.
  expectStations(csv, {{"NO.", "0", "0"}, {" A", "", "20"}});
}
