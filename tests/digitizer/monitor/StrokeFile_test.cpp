// The stroke files: the writer byte by byte, the reader's edge cases, failures of both.
#include "../DigiFixture.h"

#include "digitizer/monitor/StrokeFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {

class StrokeFiles : public DigiTest {
protected:
  void SetUp() override {
    DigiTest::SetUp();
    dir = makeTempDir();
  }
  QByteArray saved(const RosData& ros, Integer v) {
    const QString path = dir + "/r.DZ1";
    EXPECT_TRUE(SaveZahyo(ros, path, v));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  QString file(const QByteArray& bytes) {
    const QString path = dir + QStringLiteral("/in%1.DZ1").arg(++files);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  // Reads the text (lines joined by CR LF) into a fresh route of 2 stations and 2 items; the
  // reader gives `result`.
  RosData read(const QByteArray& text, int result = 0) {
    RosData ros = route(2, {1, 3});
    EXPECT_EQ(LoadZahyo(ros, file(text), 1), result) << text.constData();
    return ros;
  }
  QString dir;
  int files = 0;
};

} // namespace

TEST_F(StrokeFiles, TheWriterWritesStationsItemsAndBothCoordinateParts) {
  RosData ros = route(2, {1, 1, 1, 1, 3});
  setStrokes(ros, 1, 2, 1, {{{"10.5", "100"}, {"11.25", "101"}, {"12", "102.5"}}, {{"20", "200"}, {"21", "201"}}});
  setStrokes(ros, 1, 5, 1, {{{" 3", "7 "}, {"4", "8"}, {"5", "9"}}});
  setStrokes(ros, 2, 1, 2, {{{"1", "1"}}}); // the other value set
  EXPECT_EQ(saved(ros, 1), "S1\r\nX2\r\n10.5,11.25,12\r\n20,21\r\nY2\r\n100,101,102.5\r\n200,201\r\n"
                           "X5\r\n3,4,5\r\nY5\r\n7,8,9\r\nS2\r\n");
  EXPECT_EQ(saved(ros, 2), "S1\r\nS2\r\nX1\r\n1\r\nY1\r\n1\r\n");
  EXPECT_EQ(saved(route(0, {1}), 1), "");
}

TEST_F(StrokeFiles, StrokesWithoutPointsAreLeftOut) {
  RosData ros = route(1, {1, 1});
  setStrokes(ros, 1, 1, 1, {{}, {{"1", "2"}}, {}});
  setStrokes(ros, 1, 2, 1, {{}}); // nothing to write: no head lines either
  EXPECT_EQ(saved(ros, 1), "S1\r\nX1\r\n1\r\nY1\r\n2\r\n");
}

TEST_F(StrokeFiles, WrittenStrokesComeBackTheSame) {
  RosData ros = route(3, {1, 3, 5});
  Stroke long99;
  for (int p = 1; p <= 99; ++p) long99.emplace_back(QString::number(p * 0.125), QString::number(-p));
  setStrokes(ros, 1, 1, 1, {{{"1.5", "2"}}, {{"0", "-0.001"}, {"1E-05", "1.5E+15"}}, long99});
  setStrokes(ros, 3, 2, 1, {{{"123456.789", "0.333"}, {"7", "8"}}});
  setStrokes(ros, 2, 3, 2, {{{"4", "5"}}});
  ros.SokData[1].MENCHO[1].SIDE[1].STROKE[1].JUSIN = {"103", "4"};
  const QString path = dir + "/t.DZ1", path2 = dir + "/t.DZ2";
  ASSERT_TRUE(SaveZahyo(ros, path, 1));
  ASSERT_TRUE(SaveZahyo(ros, path2, 2));
  RosData back = route(3, {1, 3, 5});
  back.SokData[1].MENCHO[1].SIDE[1].STROKE.assign(2, StrokeRec{});
  back.SokData[1].MENCHO[1].SIDE[1].STROKE[1].JUSIN = {"103", "4"};
  ASSERT_EQ(LoadZahyo(back, path, 1), 0);
  ASSERT_EQ(LoadZahyo(back, path2, 2), 0);
  for (Long i = 1; i <= 3; ++i)
    for (Long k = 1; k <= 3; ++k)
      for (Integer v = 1; v <= 2; ++v) EXPECT_EQ(strokesOf(back, i, k, v), strokesOf(ros, i, k, v)) << i << k << v;
  EXPECT_EQ(side(back, 1, 1, 1).STROKE[1].JUSIN, (JusinRec{"103", "4"}));
}

TEST_F(StrokeFiles, OddlyTypedCoordinatesAreHeldAsNumbersAndWrittenInTheirTextForm) {
  // Typed by hand: a trailing zero, a negative zero, an exponent, a plus, blanks, hexadecimal.
  RosData ros = read("S1\r\nX1\r\n1.50,-0,1e-05\r\nY1\r\n+2, 3 ,&H10\r\nS2\r\n");
  const StrokeRec& s = side(ros, 1, 1, 1).STROKE[1];
  ASSERT_EQ(s.PNTCNT, 3);
  EXPECT_EQ(s.PNT[1], (PointRec{1.5, 2}));
  EXPECT_EQ(s.PNT[2], (PointRec{0, 3}));
  EXPECT_FALSE(std::signbit(s.PNT[2].X)); // "-0" is held as 0
  EXPECT_EQ(s.PNT[3], (PointRec{1e-05, 16}));
  const QByteArray written = saved(ros, 1);
  EXPECT_EQ(written, "S1\r\nX1\r\n1.5,0,1E-05\r\nY1\r\n2,3,16\r\nS2\r\n");
  // Reopened: the same numbers, the same file.
  const RosData back = read(written);
  EXPECT_EQ(back, ros);
  EXPECT_EQ(saved(back, 1), written);
}

TEST_F(StrokeFiles, AFileReadIsWrittenBackAsTheWriterWritesIt) {
  const struct {
    QByteArray in, out;
  } cases[] = {
      {"S1\r\nX1\r\n1.5,2\r\n3\r\nY1\r\n4,5\r\n6\r\nS2\r\n", ""}, // as written: unchanged
      {"S1\r\nX1\r\n12.50, 1.0,\r\nY1\r\n,,\r\nS2\r\n", "S1\r\nX1\r\n12.5,1\r\nY1\r\n0,0\r\nS2\r\n"},
      {"S1\r\nX1\r\n1,2,3\r\nY1\r\n7\r\nS2\r\n", "S1\r\nX1\r\n1\r\nY1\r\n7\r\nS2\r\n"}, // fewer Y values
      {"S1\r\nX1\r\n1,2\r\nY1\r\n7,8,9\r\nS2\r\n", "S1\r\nX1\r\n1,2\r\nY1\r\n7,8\r\nS2\r\n"}, // more
      {"S1\r\nX1\r\n1,2\r\n3\r\nY1\r\n5,6\r\nS2\r\n", "S1\r\nX1\r\n1,2\r\n3\r\nY1\r\n5,6\r\n\r\nS2\r\n"}, // a Y list short
      {"S1\r\nX1\r\n1,2\r\nY1\r\n5,6\r\nX1\r\n3\r\nY1\r\nS2\r\n", "S1\r\nX1\r\n3\r\nY1\r\n5\r\nS2\r\n"}, // again, X only
      {"S1\r\nX1\r\n100000000000000,0.0001,0.00001,1234567890123456\r\nY1\r\n-0.5,-0.0,1e15,0.1\r\nS2\r\n",
       "S1\r\nX1\r\n100000000000000,0.0001,1E-05,1.23456789012346E+15\r\nY1\r\n-0.5,0,1E+15,0.1\r\nS2\r\n"},
  };
  for (const auto& c : cases) {
    const RosData ros = read(c.in);
    EXPECT_EQ(saved(ros, 1), c.out.isEmpty() ? c.in : c.out) << c.in.constData();
  }
}

TEST_F(StrokeFiles, DecimalsOfOtherToolsAreHeldAsNumbersAndWrittenInTheirTextForm) {
  const struct {
    QByteArray x, y, outX, outY;
  } cases[] = {
      {"263.50,7.500,-147.0", "12.50,+3,007", "263.5,7.5,-147", "12.5,3,7"},
      {"1.5,2,3.50,4", "0.5,1.25,2,4.0", "1.5,2,3.5,4", "0.5,1.25,2,4"}, // the line changes midway
      {"1.50,1e3,2.0", "1,2D1,3", "1.5,1000,2", "1,20,3"},               // texts that need formatting
      {".5,-.25,5.,-0.0", "00.25,-007.10,100.000,0.00010", "0.5,-0.25,5,0", "0.25,-7.1,100,0.0001"},
      {"0.50,1.0,", "2,3.0,", "0.5,1", "2,3"},                    // trailing commas
      {"1,2,3", "7.0,8.0,9.0,10.0", "1,2,3", "7,8,9"},              // more Y values than points
      {"1.0,2.0,3.0", "7.5", "1", "7.5"},                           // fewer
  };
  for (const auto& c : cases) {
    const RosData ros = read("S1\r\nX1\r\n" + c.x + "\r\nY1\r\n" + c.y + "\r\nS2\r\n");
    const QByteArray written = saved(ros, 1);
    EXPECT_EQ(written, "S1\r\nX1\r\n" + c.outX + "\r\nY1\r\n" + c.outY + "\r\nS2\r\n") << c.x.constData();
    // The numbers are those of the text form: read again, the same points and the same file.
    const RosData back = read(written);
    EXPECT_EQ(strokesOf(back, 1, 1, 1), strokesOf(ros, 1, 1, 1)) << c.x.constData();
    EXPECT_EQ(saved(back, 1), written);
  }
}

TEST_F(StrokeFiles, ALargeFileReadsAsItsBytesDo) {
  // Over a megabyte: read whole into memory of its own, and given back the same.
  QByteArray x, y;
  for (int j = 1; j <= 12000; ++j) {
    for (int p = 0; p < 10; ++p) {
      x += QByteArray::number(j * 10 + p) + (p < 9 ? "," : "\r\n");
      y += QByteArray::number(-0.25 * (j + p)) + (p < 9 ? "," : "\r\n");
    }
  }
  const QByteArray text = "S1\r\nX2\r\n" + x + "Y2\r\n" + y + "S2\r\n";
  ASSERT_GT(text.size(), 1 << 20);
  RosData fromBytes = route(2, {1, 3});
  ASSERT_EQ(ReadStrokes(fromBytes, text, 1), 0);
  const RosData ros = read(text);
  EXPECT_EQ(ros, fromBytes);
  ASSERT_EQ(side(ros, 1, 2, 1).STROKECNT, 12000);
  EXPECT_EQ(side(ros, 1, 2, 1).STROKE[12000].PNT[10], (PointRec{120009, -0.25 * 12009}));
  EXPECT_EQ(saved(ros, 1), text);
}

TEST_F(StrokeFiles, ALargeFileReadInPiecesReadsAsItsBytesDo) {
  // Line ends at the 1 MB pieces the reader reads, an X part longer than a piece, a line
  // longer than two pieces, a lone CR, a lone LF, a last line without its end.
  QByteArray text = "S1\r\nX1\r\n";
  // A blank line whose CR is the last byte of the piece the text has reached.
  const auto lineEndAtPieceEnd = [&](const char* end) {
    const qsizetype piece = 1 << 20, cr = (text.size() / piece + 1) * piece - 1;
    text += QByteArray(cr - text.size(), ' ') + end;
  };
  for (int j = 1; j <= 40000; ++j)
    text += QByteArray::number(j) + ".50," + QByteArray::number(j % 97) + ",3.25," + QByteArray::number(j % 13) +
            ".0,-" + QByteArray::number(j % 7) + ".10,7\r\n";
  ASSERT_GT(text.size(), 1 << 20);
  text += "Y1\r\n";
  for (int j = 1; j <= 40000; ++j) text += "-" + QByteArray::number(j % 89) + ",2.0,0.125,4,5,6.5\r\n";
  lineEndAtPieceEnd("\r\n");
  text += "X2\r\n";
  lineEndAtPieceEnd("\r");
  lineEndAtPieceEnd("\n");
  QByteArray longLine = "1";
  for (int p = 2; p <= 400000; ++p) longLine += "," + QByteArray::number(p % 1000) + ".5";
  text += longLine + "\rY2\n" + longLine + "\r\nS2\r\nX1\r\n7.0\r\nY1\r\n8";
  ASSERT_GT(longLine.size(), 2 << 20);
  for (const QByteArray& bytes : {text, text + "\r\nS1\r\nX3\r\n\x82\xa0" "1,2\r\nY3\r\n1,2\r\n"}) { // ASCII or not
    RosData fromBytes = route(2, {1, 3, 1});
    ASSERT_EQ(ReadStrokes(fromBytes, bytes, 1), 0);
    RosData ros = route(2, {1, 3, 1});
    ASSERT_EQ(LoadZahyo(ros, file(bytes), 1), 0);
    EXPECT_EQ(ros, fromBytes);
    EXPECT_EQ(side(ros, 1, 1, 1).STROKECNT, 40000);
    EXPECT_EQ(side(ros, 1, 2, 1).STROKE[1].PNTCNT, 400000);
    EXPECT_EQ(side(ros, 2, 1, 1).STROKE[1].PNT[1], (PointRec{7, 8}));
    EXPECT_EQ(saved(ros, 1), saved(fromBytes, 1));
  }
}

TEST_F(StrokeFiles, ALargeCp932FileReadsInPiecesAsTheWholeFileDecoded) {
  // Bytes that a piece of 1 MB ends inside: a character split between its two bytes (one
  // whose second byte is a backslash), a CR LF split, a lead byte that takes the CR or LF after
  // it (or is split from it), a control byte the code page moves, a lone lead byte last.
  const struct {
    QByteArray before, after; // the piece ends between them
  } cases[] = {
      {"1.5,2\x82", "\xa0" "3,4"}, {"7,8\x95", "\\9,1"}, {"4,5\r", "\n6,7\x82\xa0"},
      {"6,\x81\r", "\n8,9"},       {"6,\x81", "\r\n8,9"}, {"\x7f" "1,2\r\n3\x1a,4\x82", "\xa0\r\n5"},
      {"1\x82\xa0\n2,", "3\r\n4\x81"}, {"6,\x81\n", "8,9"}, {"6,\x81", "\n8,9"},
  };
  const qsizetype piece = 1 << 20;
  // Lists, then blank lines (passed over, and cheap to read) up to the piece's end.
  QByteArray lists;
  for (int j = 0; lists.size() < 8000; ++j) lists += QByteArray::number(j % 1000) + ".25," + QByteArray::number(j) + "\r\n";
  while (lists.size() < piece) lists += QByteArray(62, ' ') + "\r\n";
  for (const auto& c : cases) {
    const QByteArray head = "S1\r\nX1\r\n", tail = "\r\nY1\r\n" + lists.left(4000) + "S2\r\nX2\r\n" + c.after;
    QByteArray text = head + lists;
    text.truncate(piece - c.before.size());
    text = text.left(text.lastIndexOf('\n') + 1).leftJustified(piece - c.before.size(), ' ') + c.before;
    ASSERT_EQ(text.size(), piece);
    text += c.after + tail;
    // Its last X part has no Y part: read to the end, but not whole.
    RosData whole = route(2, {1, 3});
    ASSERT_EQ(ReadStrokes(whole, text, 1), kStrokesPassedOver);
    RosData ros = route(2, {1, 3});
    ASSERT_EQ(LoadZahyo(ros, file(text), 1), kStrokesPassedOver);
    EXPECT_EQ(strokesOf(ros, 1, 1, 1), strokesOf(whole, 1, 1, 1)) << c.before.toHex().constData();
    EXPECT_EQ(strokesOf(ros, 2, 2, 1), strokesOf(whole, 2, 2, 1)) << c.before.toHex().constData();
    EXPECT_EQ(saved(ros, 1), saved(whole, 1)) << c.before.toHex().constData();
  }
}

TEST_F(StrokeFiles, ACrLfALoneCrOrALoneLfEndsALine) {
  // Files of other tools end their lines with LF alone, or mix the ends. Small files are read
  // whole, large ones (after a megabyte of blank lines) in pieces.
  const QByteArray crLf = "S1\r\nX1\r\n1,2\r\n3\r\nY1\r\n4,5\r\n6\r\nS2\r\n";
  const std::vector<Stroke> strokes{{{"1", "4"}, {"2", "5"}}, {{"3", "6"}}};
  const QByteArray texts[] = {
      crLf,
      QByteArray(crLf).replace("\r\n", "\r"),
      QByteArray(crLf).replace("\r\n", "\n"),
      QByteArray(crLf).replace("\r\n", "\n\r"), // a blank line between
      "S1\r\nX1\r1,2\n3\r\nY1\n4,5\r6\r\nS2\n",
      "S1\r\nX1\r\n1,2\r\n3\nY1\r\n4,5\r\n6\r\nS2\r\n", // one lone LF in a CR LF file
  };
  const QByteArray blank = "S1\r\n" + QByteArray(" \r\n").repeated(400'000);
  for (const QByteArray& before : {QByteArray(), blank, QByteArray(blank).replace("\r\n", "\n")}) {
    for (const QByteArray& text : texts) {
      RosData ros = route(2, {1, 3});
      EXPECT_EQ(LoadZahyo(ros, file(before + text), 1), 0) << text.toHex().constData();
      EXPECT_EQ(strokesOf(ros, 1, 1, 1), strokes) << text.toHex().constData();
    }
  }
}

TEST_F(StrokeFiles, ALargeFileOverTheBudgetChangesNothing) {
  RosData ros = route(1, {1});
  setStrokes(ros, 1, 1, 1, {{{"1", "1"}}});
  const RosData before = ros;
  const QByteArray ones = "1" + QByteArray(",1").repeated(9'999'999);
  EXPECT_EQ(LoadZahyo(ros, file("S1\r\nX1\r\n" + ones + "\r\n" + ones + "\r\nY1\r\n1\r\n"), 1), kStrokesOverBudget);
  EXPECT_EQ(ros, before);
}

TEST_F(StrokeFiles, ListLinesReadTheirValues) {
  struct Case {
    QByteArray list;
    Stroke points;
  } cases[] = {
      {"1.5,2.5,", {{"1.5", "1.5"}, {"2.5", "2.5"}}}, // a trailing comma adds nothing
      {",,", {{"0", "0"}, {"0", "0"}}},
      {"1,,2", {{"1", "1"}, {"0", "0"}, {"2", "2"}}},
      {" 12.50 , -3 ", {{"12.5", "12.5"}, {"-3", "-3"}}},
      {"1e3,2D-2,&H1F,&o17,x", {{"1000", "1000"}, {"0.02", "0.02"}, {"31", "31"}, {"15", "15"}, {"0", "0"}}},
  };
  for (const Case& c : cases) {
    const RosData ros = read("S1\r\nX1\r\n" + c.list + "\r\nY1\r\n" + c.list + "\r\n");
    EXPECT_EQ(strokesOf(ros, 1, 1, 1), std::vector<Stroke>{c.points}) << c.list.constData();
  }
}

TEST_F(StrokeFiles, LinesOutsideTheRouteChangeNothing) {
  const QByteArray head = "1,2\r\nX1\r\n9\r\nY1\r\n9\r\n"; // before any station line
  const RosData ros = read(head + "S0\r\nX1\r\n9\r\nY1\r\n9\r\n" // station 0
                                  "S3\r\nX1\r\n9\r\nY1\r\n9\r\n" // beyond the last station
                                  "S99999999999\r\nX1\r\n9\r\nY1\r\n9\r\n" // does not fit: no station
                                  "S1\r\nX3\r\n9\r\nY3\r\n9\r\n" // beyond the last item
                                  "S2\r\nX2\r\n5\r\nY2\r\n6\r\n",
                           kStrokesPassedOver);
  EXPECT_EQ(ros, [] {
    RosData expected = route(2, {1, 3});
    setStrokes(expected, 2, 2, 1, {{{"5", "6"}}});
    return expected;
  }());
}

TEST_F(StrokeFiles, ANumberThatDoesNotFitDropsItsSectionNotTheStationBefore) {
  const RosData ros = read("S1\r\nX1\r\n1\r\nY1\r\n2\r\n"
                           "S99999999999\r\nX2\r\n5\r\nY2\r\n6\r\n" // not station 1
                           "S2\r\nX1\r\n7\r\nY1\r\n8\r\n"
                           "X-99999999999\r\n9\r\nY-99999999999\r\n9\r\n", // not item 1
                           kStrokesPassedOver);
  RosData expected = route(2, {1, 3});
  setStrokes(expected, 1, 1, 1, {{{"1", "2"}}});
  setStrokes(expected, 2, 1, 1, {{{"7", "8"}}});
  EXPECT_EQ(ros, expected);
}

// A file with lines that went nowhere is read to its end but not whole: small or read in
// pieces, the reader says so, and the strokes it read are in.
TEST_F(StrokeFiles, LinesThatGoNowhereAreReported) {
  const struct {
    QByteArray text;
    int result;
  } cases[] = {
      {"S1\r\nX1\r\n1,2\r\n3\r\nY1\r\n4,5\r\n6\r\nS2\r\n", 0},
      {"\r\nS1\r\n  \r\nX1\r\ns1,2\r\nY1\r\n4,5\r\nS2\r\nS3\r\n", 0}, // blank, lower case, no strokes beyond
      {"POINT,1,10.5,20.5\r\nPOINT,2,11,21\r\n", kStrokesPassedOver},         // another tool's layout
      {"X1\r\nS1\r\nX1\r\n1\r\nY1\r\n4\r\n", kStrokesPassedOver},          // a head line before any station
      {"S3\r\nX1\r\n1\r\nY1\r\n4\r\n", kStrokesPassedOver},                // beyond the last station
      {"S1\r\nX3\r\n1\r\nY3\r\n4\r\n", kStrokesPassedOver},                // beyond the last item
      {"S1\r\nX1\r\n1\r\nS2\r\n", kStrokesPassedOver},                        // an X part without its Y part
      {"S1\r\nX1\r\n1\r\nY1\r\n4\r\n5\r\n", kStrokesPassedOver},           // more Y lists than strokes
  };
  const QByteArray blank = QByteArray(" \r\n").repeated(400'000); // read in pieces after it
  for (const auto& c : cases) {
    for (const QByteArray& before : {QByteArray(), blank}) {
      RosData fromBytes = route(2, {1, 3});
      EXPECT_EQ(ReadStrokes(fromBytes, before + c.text, 1), c.result) << c.text.constData();
      const RosData ros = read(before + c.text, c.result);
      EXPECT_EQ(ros, fromBytes);
    }
  }
  EXPECT_EQ(strokesOf(read("S1\r\nX1\r\n1\r\nY1\r\n4\r\n5\r\n", kStrokesPassedOver), 1, 1, 1),
            (std::vector<Stroke>{{{"1", "4"}}}));
}

TEST_F(StrokeFiles, TheBudgetGrowsWithTheFileSBytes) {
  // 45 MB of ordinary coordinates fit; 40 MB of one-character values in one stroke do not.
  QByteArray block = "X1\r\n";
  for (int j = 0; j < 3; ++j) block += "100.125,101.25,102.375,103.5,104.625,105.75,106.875,107\r\n";
  block += "Y1\r\n";
  for (int j = 0; j < 3; ++j) block += "-20,-19.9,-19.8,-19.7,-19.6,-19.5,-19.4,-19.3\r\n";
  EXPECT_TRUE(StrokesWithinBudget("S1\r\n" + block.repeated(45'000'000 / int(block.size()))));
  const QByteArray ones = "1" + QByteArray(",1").repeated(9'999'999);
  EXPECT_FALSE(StrokesWithinBudget("S1\r\nX1\r\n" + ones + "\r\nY1\r\n" + ones + "\r\n"));
  EXPECT_TRUE(StrokesWithinBudget("S1\r\nY1\r\n" + ones + "\r\n" + ones + "\r\n")); // Y values make no points
  // A list whose first byte is a NUL is a list all the same.
  EXPECT_FALSE(StrokesWithinBudget("S1\r\nX1\r\n" + QByteArray(1, '\0') + "," + ones + "\r\nY1\r\n" + ones + "\r\n"));
  RosData ros = route(1, {1});
  EXPECT_EQ(ReadStrokes(ros, "S1\r\nX1\r\n" + ones + "\r\n" + ones + "\r\nY1\r\n1\r\n", 1), kStrokesOverBudget);
  EXPECT_EQ(ros, route(1, {1}));
}

TEST_F(StrokeFiles, BlankAndLowerCaseLinesAndCrAloneEndingLines) {
  // Lower-case letters start list lines, whose first value then reads as 0.
  const RosData ros = read("\r\nS1\r\n   \r\nX1\rs1,2\r\n\r\nx3\r\nY1\r\n5,6\r\ny7\r\nS2");
  EXPECT_EQ(strokesOf(ros, 1, 1, 1), (std::vector<Stroke>{{{"0", "5"}, {"2", "6"}}, {{"0", "0"}}}));
}

TEST_F(StrokeFiles, MismatchedPartsStayWithinThePointsAndStrokesHeld) {
  // An X part without a Y line leaves the stroke count as it was.
  RosData ros = read("S1\r\nX1\r\n1,2\r\n", kStrokesPassedOver);
  EXPECT_EQ(side(ros, 1, 1, 1).STROKECNT, 0);
  // Fewer Y values than X values: the smaller count; more: the extra ones are dropped.
  ros = read("S1\r\nX1\r\n1,2,3\r\n4,5\r\nY1\r\n7\r\n8,9,10\r\n11\r\n", kStrokesPassedOver);
  EXPECT_EQ(strokesOf(ros, 1, 1, 1), (std::vector<Stroke>{{{"1", "7"}}, {{"4", "8"}, {"5", "9"}}}));
  // A Y head line with no X part before it, and more Y lists than strokes.
  ros = read("S1\r\nY1\r\n1\r\n2\r\nS2\r\nX1\r\n1\r\n2\r\nY1\r\n3\r\n4\r\n5\r\nS1\r\nY1\r\n", kStrokesPassedOver);
  EXPECT_TRUE(side(ros, 1, 1, 1).STROKE.empty());
  EXPECT_EQ(side(ros, 1, 1, 1).STROKECNT, 0);
  EXPECT_EQ(strokesOf(ros, 2, 1, 1), (std::vector<Stroke>{{{"1", "3"}}, {{"2", "4"}}}));
  // List lines after a station line but before its head line go nowhere.
  ros = read("S1\r\nX1\r\n1\r\nY1\r\n2\r\nS2\r\n3\r\n", kStrokesPassedOver);
  EXPECT_EQ(strokesOf(ros, 1, 1, 1), (std::vector<Stroke>{{{"1", "2"}}}));
  EXPECT_TRUE(side(ros, 2, 1, 1).STROKE.empty());
}

TEST_F(StrokeFiles, AnItemSideTheFileMentionsIsReplacedOthersKeepTheirStrokes) {
  RosData ros = route(2, {1, 3});
  setStrokes(ros, 1, 1, 1, {{{"1", "1"}, {"2", "2"}, {"3", "3"}}, {{"4", "4"}}});
  setStrokes(ros, 2, 2, 1, {{{"9", "9"}}});
  ASSERT_EQ(LoadZahyo(ros, file("S1\r\nX1\r\n5,6\r\nY1\r\n7,8\r\n"), 1), 0);
  EXPECT_EQ(strokesOf(ros, 1, 1, 1), (std::vector<Stroke>{{{"5", "7"}, {"6", "8"}}}));
  EXPECT_EQ(side(ros, 1, 1, 1).STROKE.size(), 2u);
  EXPECT_EQ(strokesOf(ros, 2, 2, 1), (std::vector<Stroke>{{{"9", "9"}}}));
}

TEST_F(StrokeFiles, AFileThatCannotBeReadChangesNothing) {
  RosData ros = route(1, {1});
  setStrokes(ros, 1, 1, 1, {{{"1", "1"}}});
  const RosData before = ros;
  EXPECT_NE(LoadZahyo(ros, dir + "/missing.DZ1", 1), 0);
  EXPECT_NE(LoadZahyo(ros, dir, 1), 0); // a folder
  EXPECT_EQ(ros, before);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StrokeFiles, AFileThatCannotBeWrittenIsReportedAndNeverHalfReplaced) {
  RosData ros = route(1, {1});
  setStrokes(ros, 1, 1, 1, {{{"1", "1"}}});
  // The folder is missing: Cancel gives up with nothing written.
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(SaveZahyo(ros, dir + "/sub/r.DZ1", 1));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(dialogs.messages[0].caption, Prog().AppTitle);
  EXPECT_FALSE(QFile::exists(dir + "/sub/r.DZ1"));
  // Retry once the cause is gone writes the whole file.
  struct MakeFolderThenRetry : MessageBoxes {
    QString folder;
    MsgAnswer show(const MsgRequest&) override {
      QDir().mkpath(folder);
      return MsgAnswer::Retry;
    }
  } fix;
  fix.folder = dir + "/sub";
  {
    DialogsScope scope(&fix, &dialogs, &dialogs);
    EXPECT_TRUE(SaveZahyo(ros, dir + "/sub/r.DZ1", 1));
  }
  QFile f(dir + "/sub/r.DZ1");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "S1\r\nX1\r\n1\r\nY1\r\n1\r\n");
}

TEST_F(StrokeFiles, ALoadedRouteRedrawsTheOpenMonitor) {
  Ros() = route(1, {1});
  identityMap(1);
  RecordingSurface pic;
  Digi().MonPic = &pic;
  bool open = false;
  Hooks().MonitorMenuChecked = [&] { return open; };
  ASSERT_EQ(LoadZahyo(Ros(), file("S1\r\nX1\r\n1,2\r\nY1\r\n3,4\r\n"), 1), 0);
  StrokesLoaded();
  EXPECT_TRUE(pic.ops.isEmpty());
  open = true;
  StrokesLoaded();
  EXPECT_EQ(pic.drawn(), QStringList({"pset 3 1", "lineto 4 2"})); // the last stroke left open
}
