#include "digitizer/device/DigiDecoder.h"

#include "digitizer/device/DigiRecordLog.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Example {
  int device;
  QByteArray bytes;
  QStringList log;
};

std::string text(const QStringList& log) { return log.join(" | ").toStdString(); }

QStringList decode(int device, const QByteArray& bytes, qsizetype chunk = 0) {
  DigiRecordLog sink;
  DigiDecoder d(sink);
  d.setDevice(digiDevice(device));
  if (!chunk) d.feed(bytes);
  for (qsizetype i = 0; chunk && i < bytes.size(); i += chunk) d.feed(bytes.mid(i, chunk));
  return sink.log;
}

QStringList withoutRearms(QStringList log) {
  log.removeAll("R");
  return log;
}

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Example records of every format, each with the records' words and points.
const std::vector<Example>& examples() {
  static const std::vector<Example> list{
      {1, "+000001234.50\r+000000567.25\rTT\r", {"-", "datain 1234.5 567.25", "kend", "R"}},
      {2, "+000001234.50+000000567.25\rST\rCE\r", {"datain 1234.5 567.25", "hend", "back", "R"}},
      {3, "X1.5\rY0.25\rF1\r", {"-", "datain 1500 250", "back", "R"}},
      {4, "0123456\r-012345\rF2\r/\r", {"-", "datain 1234.56 -123.45", "hend", "back", "R"}},
      {5, "01234.56\r-0123.45\r1\r", {"-", "datain 1234.56 -123.45", "kend", "R"}},
      {6, "0123456\r0004500\rZ\rC\rD\r", {"-", "datain 1234.56 45", "back", "kend", "hend", "R"}},
      {7, "12345\r12345#\rAK99AK98AK66\r", {"-", "datain 123.45 -123.45", "kend", "hend", "back", "-"}},
      {8, "000100.00000200.002\r" + QByteArray(18, '0') + "1\r", {"datain 200 100", "back"}},
      {9, "000100.00000200.002\r" + QByteArray(18, '0') + "4\r", {"datain 100 200", "kend"}},
      {10, "112345,67890\r\n1123456,789012\r\n3\r\n2\r\n4\r\n",
       {"datain 678.9 123.45", "datain 7890.12 1234.56", "kend", "back", "hend"}},
      {12, "0012345,0067890,,2\r\n0000000,0000000,,3\r\n", {"datain 678.9 123.45", "back"}},
      {14, "0012345,0067890,,1\r\n0000000,0000000,,4\r\n", {"datain 678.9 123.45", "hend"}},
      {16, "12.5,30.0,1\r\n0,0,8\r\n5,5,2\r\n", {"datain 3 1.25", "hend", "back"}},
      {18, "400,800,1\r\n400,800,4\r\n", {"datain 20 10", "kend"}},
      {20, "400,800,\x03", {"datain 20 10", "R"}},
      {21, "400,800,\x03", {"datain 8 4", "R"}},
      {22, "@C" + hex("44404040") + hex("40414050") + "\rA" + QByteArray(9, '@') + "\r@B" + QByteArray(8, '@') + "\r",
       {"datain 0.05 -6553.2", "kend"}},
      {24, hex("1a03404060414040") + "\r" + hex("1a02404040404040") + "\n", {"datain -3276.8 0.025", "kend"}},
      {28, "A,31234567890\r\nA,2\r\nA,0\r\nA,3123456789012\r\n", {"datain 678.9 123.45", "kend", "back", "datain 7890.12 1234.56"}},
      {30, "X000123.45,000067.89\r\nB\r\n", {"datain 123.45 67.89", "back", "kend", "hend"}},
      {33, "\x02" "C0100002000\x03\x02" "80000000000\x03", {"datain 20 40", "kend"}},
      {34, "012345,067890,3\r000000,000000,2\r", {"datain 678.9 123.45", "kend"}},
      {35, "X123.45, Y567.8\r\n\r\n", {"datain 567.8 123.45"}},
      {36, "Y 123.45mm\r\nX 678.90mm\r\n", {"datain 678.9 123.45"}},
      {37, "X 0001234.5670mm\r\nY 0000567.8900mm\r\n", {"datain 1234.567 567.89"}},
      {38, "200000012340000005678\r3" + QByteArray(20, '0') + "\r", {"datain 567.8 123.4", "kend"}},
      {39, "200000012340000005678\r4" + QByteArray(20, '0') + "\r", {"datain 123.4 567.8", "hend"}},
      {40, "X0000123.45,0000678.90\rX0000123.45,,0000678.90\r\n000012345,000067890\n",
       {"datain 678.9 123.45", "datain 678.9 123.45", "datain 678.9 123.45"}},
      {41, "\x02" "61.5\x03\x02" "20\x03\r\n\x02S\x03\n", {"datain 123 40", "kend", "R"}},
  };
  return list;
}

} // namespace

TEST(DigiDecoder, EveryFormatDecodesItsExamples) {
  QSet<int> formats;
  for (const Example& e : examples()) {
    EXPECT_EQ(text(decode(e.device, e.bytes)), text(e.log)) << "device " << e.device;
    formats << digiDevice(e.device)->Format;
  }
  EXPECT_EQ(formats.size(), 24);
}

TEST(DigiDecoder, RecordsSplitAcrossReadsAreNeitherLostNorMerged) {
  for (const Example& e : examples())
    for (qsizetype chunk : {1, 2, 3, 5, 7}) {
      EXPECT_EQ(text(withoutRearms(decode(e.device, e.bytes, chunk))), text(withoutRearms(e.log)))
          << "device " << e.device << " chunk " << chunk;
    }
}

// Bytes that form no record, and numbers beyond a double, are dropped alone: the valid
// records behind them still arrive.
TEST(DigiDecoder, BadRecordsAreDroppedAlone) {
  const std::vector<Example> cases{
      {2, "12345\r+000001234.50+000000567.25\r", {"-", "datain 1234.5 567.25", "R"}},
      {2, "1E999        +000000567.25\rTT\r", {"kend", "R"}},
      {1, "+1E999       \r+000000001.00\r+000000002.00\r", {"-", "datain 1 2", "R"}},
      {1, "+000000001.00\r+1E999       \r+000000003.00\r+000000004.00\r", {"-", "-", "datain 3 4", "R"}},
      {8, "1\r" + QByteArray(18, '0') + "4\r", {"kend"}},
      {16, "no comma\r\n12.5,30.0,1\r\n", {"datain 3 1.25"}},
      {16, "1E999,1,1\r\n12.5,30.0,1\r\n", {"datain 3 1.25"}},
      {20, "400800\x03" "400,800,\x03", {"datain 20 10", "R"}},
      {22, "@C@@\r@C" + hex("44404040") + hex("40414050") + "\r", {"datain 0.05 -6553.2"}},
      {24, "\r\n" + hex("1a03404060414040") + "\r\n\r" + hex("1a02404040404040") + "\n\r", {"datain -3276.8 0.025", "kend"}},
      {24, hex("1a03404060414040") + "\r" + hex("1a03404060414040") + "\r" + hex("1a02404040404040") + "\r",
       {"datain -3276.8 0.025", "datain -3276.8 0.025", "kend"}},
      {28, "ZZ\r\nA,2\r\n", {"kend"}},
      {30, "QX000123.45,000067.89\r\n", {"datain 123.45 67.89"}},
      {33, "zz\x03\x02" "C01000020\x03junk\x02" "C0100002000\x03", {"datain 20 40"}},
      {35, "Q1 Y2\r\n\r\nX12 3\r\n\r\nX123.45, Y567.8\r\n\r\n", {"datain 567.8 123.45"}},
      {36, "Z 1mm\r\nY 123.45mm\r\nX 678.90mm\r\n", {"datain 678.9 123.45"}},
      {40, "X0000123.45;0000678.900\r000012345,000067890\n", {"datain 678.9 123.45"}},
      {40, "000012345,000067890\r\n000012345,000067890\n\r000012345,000067890\r",
       {"datain 678.9 123.45", "datain 678.9 123.45", "datain 678.9 123.45"}},
      {41, "junk\n\x02" "1\x03\n\x02S\x03\n", {"kend", "R"}},
      {41, "xx\x02" "61.5\x03\x02" "20\x03\n", {"datain 123 40", "R"}},
  };
  for (const Example& e : cases) EXPECT_EQ(text(decode(e.device, e.bytes)), text(e.log)) << "device " << e.device;
}

// A record whose coordinate fields hold a byte that no number holds is line noise: it is
// dropped with its bytes, whatever its key, and the records behind it decode as if it had not come.
TEST(DigiDecoder, NoiseInCoordinateFieldsIsNoRecord) {
  struct Noise {
    int device;
    QByteArray noise, good;
  };
  const std::vector<Noise> cases{
      {16, "zz,qq,2\r\n", "12.5,30.0,1\r\n"},  // KD･KW: would be the back key
      {16, "12.5,3\x01,1\r\n", "12.5,30.0,1\r\n"}, // a control byte: would be a pen press
      {1, "+0000000012zz\r", "+000000001.00\r+000000002.00\r"},  // would open a point
      {2, "+00000123z.50+000000567.25\r", "+000001234.50+000000567.25\r"},
      {3, "Y1.5\r", "X1\rY2\r"},                                   // the second axis first
      {4, "01234z6\r", "0123456\r-012345\r"},
      {6, "01z3456\r", "0123456\r0004500\r"},
      {7, "12a45\r", "12345\r12345#\r"},
      {8, "00010z.00000200.001\r", "000100.00000200.004\r"},     // CX-3000, key "1" back
      {10, "1zzzzz,qqqqq\r\n", "112345,67890\r\n"},             // XLC: would be a point at 0, 0
      {12, "00z2345,0067890,,2\r\n", "0012345,0067890,,4\r\n"},  // ALC
      {14, "0012345,00678\x1b" "0,,1\r\n", "0012345,0067890,,1\r\n"},
      {20, "40\x7f,800,\x03", "400,800,\x03"},                    // GP-GL
      {28, "A,3123z567890\r\n", "A,31234567890\r\n"},
      {30, "X0001z3.45,000067.89\r\n", "X000123.45,000067.89\r\n"},
      {33, "\x02" "D01z0002000\x03", "\x02" "C0100002000\x03"},   // SD-90H, key "D" back
      {34, "0123z5,067890,3\r", "012345,067890,3\r"},
      {35, "X12q.45, Y567.8\r\n\r\n", "X123.45, Y567.8\r\n\r\n"},
      {36, "Y 12\x01.45mm\r\n", "Y 123.45mm\r\nX 678.90mm\r\n"},
      {37, "X 0001234.5z70mm\r\n", "X 0001234.5670mm\r\nY 0000567.8900mm\r\n"},
      {38, "200000z12340000005678\r", "200000012340000005678\r"},
      {40, "X0000123.4z,0000678.90\r\n", "X0000123.45,0000678.90\r\n"},
      {41, "\x02" "6z.5\x03\x02" "20\x03\r\n", "\x02" "61.5\x03\x02" "20\x03\r\n"},
  };
  for (const Noise& c : cases) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(text(withoutRearms(decode(c.device, c.noise))), "");
    EXPECT_EQ(text(decode(c.device, c.noise + c.good)), text(decode(c.device, c.good)));
  }
}

// Blank fields read as 0, exponents in either case, and the keys a protocol defines stay
// commands whatever follows them.
TEST(DigiDecoder, BlanksExponentsAndKeysAreNoNoise) {
  const std::vector<Example> cases{
      {16, ",,2\r\n", {"back"}},
      {16, " 12.5 , 3e1 ,1\r\n", {"datain 3 1.25"}},
      {3, "X1.5e-1\rY2D0\r", {"-", "datain 150 2000", "R"}},
      {8, QByteArray(18, ' ') + "2\r", {"datain 0 0"}},
      {1, "CEzz\r", {"back", "R"}},
      {10, "2zz\r\n", {"back"}},
      {7, "z\x01" "AK66", {"back"}},
      {30, "B", {"back"}},
  };
  for (const Example& e : cases) EXPECT_EQ(text(decode(e.device, e.bytes)), text(e.log)) << "device " << e.device;
}

TEST(DigiDecoder, TwoRecordPoints) {
  // A number record of the wrong length, and "CE" between the two numbers, start the point anew.
  EXPECT_EQ(text(decode(1, "+00000001.00\r+000000001.00\r+000000002.00\r")), "- | - | datain 1 2 | R");
  EXPECT_EQ(text(decode(1, "+000000001.00\rCE\r+000000003.00\r+000000004.00\r")), "- | back | - | datain 3 4 | R");
  // "#" makes a value negative, "-" does not; a key word removes the incomplete record in
  // front of it, but a complete record in front is handled first.
  EXPECT_EQ(text(decode(7, "12345\r-12345\r")), "- | datain 123.45 123.45");
  EXPECT_EQ(text(decode(7, "12345\r12AK66")), "- | back");
  EXPECT_EQ(text(decode(7, "12345\r67890\rAK66")), "- | datain 123.45 678.9 | back");
  EXPECT_EQ(text(decode(7, "AK66\r12345\rAK99")), "back | - | - | kend");
  // Formats 20 and 21 hand over nothing for the first record of a point.
  DigiRecordLog sink;
  DigiDecoder d(sink);
  d.setDevice(digiDevice(36));
  d.feed("Y 123.45mm\r\n");
  EXPECT_TRUE(sink.log.isEmpty());
  EXPECT_EQ(d.rawY(), 123.45);
  EXPECT_EQ(d.nextAxis(), u'Y');
  d.setDevice(digiDevice(37));
  d.resetAxis();
  d.feed("X 0001234.5670mm\r\n");
  EXPECT_TRUE(sink.log.isEmpty());
  EXPECT_EQ(d.rawX(), 1234.567);
  // The axis survives between reads; a reset (port opened, communication error) drops the half point.
  d.resetAxis();
  d.feed("Y 0000567.8900mm\r\n");
  EXPECT_TRUE(sink.log.isEmpty());
  EXPECT_EQ(d.rawX(), 567.89);
}

TEST(DigiDecoder, CoordinatesOfKeyRecordsAreStored) {
  DigiRecordLog sink;
  DigiDecoder d(sink);
  d.setDevice(digiDevice(16));
  d.feed("12.5,30.0,3\r\n");
  EXPECT_EQ(text(sink.log), "-");
  EXPECT_DOUBLE_EQ(d.rawY(), 1.25);
  EXPECT_DOUBLE_EQ(d.rawX(), 3.0);
}

TEST(DigiDecoder, SingleByteKeysAndGarbage) {
  EXPECT_EQ(text(decode(30, "\r\nB?X000123.45,000067.89\r\n")), "kend | hend | back | datain 123.45 67.89");
  DigiRecordLog sink;
  DigiDecoder d(sink);
  d.setDevice(digiDevice(30));
  d.feed("X000123.45,0000");
  EXPECT_EQ(d.pending(), "X000123.45,0000");
  d.clear();
  EXPECT_EQ(d.pending(), "");
}

TEST(DigiDecoder, OneRecordAtATime) {
  DigiRecordLog sink;
  DigiDecoder d(sink);
  d.setDevice(digiDevice(30));
  // Bytes that arrive while a record is being handled wait for it, then follow in order.
  bool nested = false;
  sink.onDataIn = [&] {
    if (nested) return;
    nested = true;
    d.feed("\n");
    sink.log << "after";
  };
  d.feed("B\r");
  EXPECT_EQ(text(sink.log), "back | after | kend | hend");
  // A clear during a hand-over (a communication error) ends the loop.
  sink.log.clear();
  sink.onDataIn = [&] { d.clear(); };
  d.feed("BBB");
  EXPECT_EQ(text(sink.log), "back");
  EXPECT_EQ(d.pending(), "");
}

TEST(DigiDecoder, NoDeviceKeepsTheBytes) {
  DigiRecordLog sink;
  DigiDecoder d(sink);
  d.feed("B\r\n");
  EXPECT_TRUE(sink.log.isEmpty());
  EXPECT_EQ(d.pending(), "B\r\n");
  d.setDevice(digiDevice(30));
  d.feed("");
  EXPECT_EQ(text(sink.log), "back | kend | hend");
}

namespace {

// The end of a record of each format, as a device ends one.
QByteArray recordEndOf(int device) {
  switch (digiDevice(device)->Format) {
  case 8: case 9: case 10: case 16: case 20: case 21: return "\r\n";
  case 11: case 24: return "\n";
  case 12: case 17: return "\x03";
  case 19: return "\r\n\r\n";
  default: return "\r";
  }
}

struct Fed {
  QStringList log;
  qsizetype dropped = 0;
  bool fell = false; // a read took back bytes counted before
};

Fed feedReads(int device, const QByteArrayList& reads) {
  Fed fed;
  DigiRecordLog sink;
  DigiDecoder d(sink);
  d.setDevice(digiDevice(device));
  for (const QByteArray& r : reads) {
    const qsizetype dropped = d.feed(r);
    fed.fell = fed.fell || dropped < 0;
    fed.dropped += dropped;
  }
  fed.log = withoutRearms(sink.log);
  return fed;
}

// The bytes in one read; every split of them in two reads, and one byte per read, must give the
// same hand-overs and drop the same bytes, and the count must only grow.
Fed feedAnySplit(int device, const QByteArray& stream) {
  const Fed one = feedReads(device, {stream});
  for (qsizetype k = 1; k < stream.size(); ++k) {
    const Fed two = feedReads(device, {stream.left(k), stream.mid(k)});
    if (two.log != one.log || two.dropped != one.dropped || two.fell) {
      ADD_FAILURE() << "split at " << k << ": " << text(two.log) << ", " << two.dropped << " dropped"
                    << (two.fell ? ", the count fell" : "");
      break;
    }
  }
  QByteArrayList bytes;
  for (char c : stream) bytes << QByteArray(1, c);
  const Fed byByte = feedReads(device, bytes);
  EXPECT_EQ(text(byByte.log), text(one.log)) << "one byte per read";
  EXPECT_EQ(byByte.dropped, one.dropped) << "one byte per read";
  EXPECT_FALSE(byByte.fell) << "one byte per read";
  return one;
}

} // namespace

// Bytes that never end a record: at most kMaxPending of them are kept; the record they are part
// of is dropped whole up to its end, every byte of it counted as it goes (or each byte alone
// where the format throws such bytes away itself), and the records after it read as usual.
TEST(DigiDecoder, RecordsLongerThanTheBufferAreDroppedWhole) {
  const QByteArray junk = QByteArray("0123456789").repeated(100);
  for (const Example& e : examples()) {
    SCOPED_TRACE(e.device);
    DigiRecordLog sink;
    DigiDecoder d(sink);
    d.setDevice(digiDevice(e.device));
    qsizetype dropped = 0;
    for (qsizetype i = 0; i < junk.size(); i += 32) {
      dropped += d.feed(QByteArrayView(junk).sliced(i, std::min<qsizetype>(32, junk.size() - i)));
      ASSERT_LE(d.pending().size(), DigiDecoder::kMaxPending);
    }
    EXPECT_EQ(dropped, junk.size());
    // CD-90B reads a CR and an LF outside a record as keys.
    if (digiDevice(e.device)->Format != 16) {
      EXPECT_EQ(d.feed(recordEndOf(e.device)), recordEndOf(e.device).size());
    }
    EXPECT_EQ(d.feed(e.bytes), feedReads(e.device, {e.bytes}).dropped);
    EXPECT_EQ(text(withoutRearms(sink.log)), text(withoutRearms(e.log)));
  }
}

// Noise longer than the buffer, ended as a record is, then valid records: whether the bytes come
// in one read, in two split at any position or one by one, the noise hands over nothing, the same
// bytes are counted as dropped, and the records behind it read as usual.
TEST(DigiDecoder, HandOversDoNotDependOnHowTheBytesAreSplit) {
  for (const Example& e : examples()) {
    SCOPED_TRACE(e.device);
    // The first record of the example without its end, over and over: wherever a kept tail
    // began, it would look like a record of the format.
    const QByteArray end = recordEndOf(e.device);
    QByteArray body = e.bytes.left(e.bytes.indexOf(end));
    body.replace('\x02', "");
    const QByteArray noise = body.repeated(300 / body.size() + 1) + end;
    const Fed fed = feedAnySplit(e.device, noise + e.bytes);
    EXPECT_EQ(text(fed.log), text(withoutRearms(e.log)));
    EXPECT_EQ(fed.dropped, noise.size() + feedReads(e.device, {e.bytes}).dropped);
  }
}

// The torn and malformed records met on the line (the issue's reads are among the splits
// tried): noise longer than the buffer ends with the next record end and hands over nothing, and
// every byte dropped is counted once, ends included, however the bytes are split.
TEST(DigiDecoder, TornRecordsAreNoise) {
  struct Torn {
    int device;
    QByteArray bytes;
    QStringList log;
    qsizetype dropped;
  };
  const QByteArray xlc = QByteArray(44, 'x') + "3" + QByteArray(255, 'y') + "\r\n";
  const QByteArray kd = "500,1000,1\r\n12.5,30.0,1\r\n";
  const std::vector<Torn> cases{
      {10, xlc + "112345,67890\r\n", {"datain 678.9 123.45"}, 302},         // XLC No.0: was kend or an empty word
      {16, QByteArray("12345,67890,1").repeated(30) + kd, {"datain 3 1.25"}, 402}, // KD･KW: was a point
      {16, QByteArray("1234567890").repeated(30) + kd, {"datain 3 1.25"}, 312},
      // SD-90H: a record begins at its STX, which also ends a record dropped for its length.
      {33, "\x02" + QByteArray("C01").repeated(100) + "\x02" "C0100002000\x03", {"datain 20 40"}, 301},
      // SD-90H and CD-90B throw away bytes in front of a record by their own rules: counted too.
      {33, QByteArray(250, 'z') + "\x02" "C0100002000\x03", {"datain 20 40"}, 250},
      {33, "zz\x03" + QByteArray(300, 'z') + "\x02" "C0100002000\x03", {"datain 20 40"}, 303},
      {30, "zz?" + QByteArray(300, 'z') + "X000123.45,000067.89\r\n", {"datain 123.45 67.89"}, 303},
      // T-3 SEIKO-I/O: a key word after long noise is a record of its own, as after short noise;
      // the held bytes that begin it are never counted.
      {7, QByteArray(300, 'x') + "AK99", {"kend"}, 300},
      {7, QByteArray(254, 'x') + "AK99", {"kend"}, 254},
      {7, QByteArray(255, 'x') + "AK66", {"back"}, 255},
      {7, QByteArray(253, 'x') + "AAK98", {"hend"}, 254},
      {7, QByteArray(100, 'x') + "AK99", {"kend"}, 100},
      // Records that end within the buffer but fit no rule of their format, or hold noise, are
      // counted with their ends; records handed over, also with an empty word, are not.
      {1, "+0000000012zz\r+00000001.00\r+000000001.00\r+000000002.00\r", {"-", "-", "datain 1 2"}, 14},
      {7, "12z45\rxxAK9912345\r12345#\r", {"kend", "-", "datain 123.45 -123.45"}, 8},
      {8, "1\r00010z.00000200.001\r000100.00000200.002\r", {"datain 200 100"}, 22},
      {16, "zz,qq,2\r\nno comma\r\n12.5,30.0,1\r\n", {"datain 3 1.25"}, 19},
      {20, "400800\x03" "400,800,\x03", {"datain 20 10"}, 7},
      {30, "?X0001z3.45,000067.89\r\nX12\r\nX000123.45,000067.89\r\n", {"-", "datain 123.45 67.89"}, 23},
      {33, "zz\x03\x02" "D01z0002000\x03\x02" "C0100002000\x03", {"datain 20 40"}, 16},
      // The first record of a two-record point is held, not dropped; the noise after it is.
      {36, "Z 1mm\r\nY 123.45mm\r\nX 67z.90mm\r\nY 123.45mm\r\nX 678.90mm\r\n", {"datain 678.9 123.45"}, 19},
      {41, "junk\n\x02" "6z.5\x03\x02" "20\x03\r\n\x02" "61.5\x03\x02" "20\x03\n", {"datain 123 40"}, 17},
      // CR, LF or a pair of them: a pair split by the line still ends one record, counted (or
      // not) with it; a lone end is a record of its own.
      {24, "\r\n" + hex("1a03404060414040") + "\r\n\r" + hex("1a02404040404040") + "\n\r",
       {"datain -3276.8 0.025", "kend"}, 3},
      {40, "000012345,000067890\r\n000012345,000067890\n\r000012345,000067890\r\r\nX0000123.45;0000678.900\r\n",
       {"datain 678.9 123.45", "datain 678.9 123.45", "datain 678.9 123.45"}, 27},
  };
  for (const Torn& c : cases) {
    SCOPED_TRACE(c.device);
    const Fed fed = feedAnySplit(c.device, c.bytes);
    EXPECT_EQ(text(fed.log), text(c.log));
    EXPECT_EQ(fed.dropped, c.dropped);
  }
  // A line that sends nothing else: every byte is counted, in one read or in small ones.
  const QByteArray z(64 * 1024, 'z');
  for (int device : {30, 33}) {
    SCOPED_TRACE(device);
    QByteArrayList reads;
    for (qsizetype i = 0; i < z.size(); i += 32) reads << z.mid(i, 32);
    EXPECT_EQ(feedReads(device, {z}).dropped, z.size());
    EXPECT_EQ(feedReads(device, reads).dropped, z.size());
  }
}

// A wrong device choice: random bytes in 32-byte reads never pile up, and one large read is
// cut down once its records are handled.
TEST(DigiDecoder, RandomBytesNeverPileUp) {
  QByteArray noise(64 * 1024, '\0');
  quint32 seed = 12345;
  for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 24);
  for (const Example& e : examples()) {
    SCOPED_TRACE(e.device);
    DigiRecordLog sink;
    DigiDecoder d(sink);
    d.setDevice(digiDevice(e.device));
    for (qsizetype i = 0; i < noise.size(); i += 32) {
      d.feed(QByteArrayView(noise).sliced(i, 32));
      ASSERT_LE(d.pending().size(), DigiDecoder::kMaxPending);
    }
    d.clear();
    d.feed(noise);
    EXPECT_LE(d.pending().size(), DigiDecoder::kMaxPending);
  }
  // Without a device nothing is decoded, and still only the newest bytes are kept.
  DigiRecordLog sink;
  DigiDecoder d(sink);
  EXPECT_EQ(d.feed(noise), noise.size() - DigiDecoder::kMaxPending);
  EXPECT_EQ(d.pending(), noise.right(DigiDecoder::kMaxPending));
}
