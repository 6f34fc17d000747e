/*
 * Turns the bytes of the five tables into one route. ROSPARA.INI is read as a single run of
 * values, settings first and classes next, through a reader that keeps its position; the other
 * tables are entered at an offset worked out from the route, item or station number. The station
 * count from the settings steers the reading of the stations, so the settings come first. A
 * failure at any depth is thrown as PcFail and becomes the result in ParsePcData, which leaves the
 * route partly filled. Texts changed for the route file's lists are gathered along the way.
 */
#include "route/PcData.h"

#include "route/ImportText.h"
#include "route/RosFileKeys.h"
#include "route/RosFileWrite.h"
#include "route/RosValue.h"
#include "route/common/ControlChars.h"
#include "route/common/Format.h"
#include "route/common/Cp932.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

constexpr int kRosParaLines = 15;  // lines of one route block of ROSPARA.INI
constexpr int kItemLineBytes = 154; // one route line of Item.Tbl
constexpr int kRosStrRecord = 32;
constexpr int kScRecord = 21;
constexpr int kSiRecord = 8;

const QString kRosPara = QStringLiteral("ROSPARA.INI");
const QString kItemTbl = QStringLiteral("Item.Tbl");
const QString kRosStrTbl = QStringLiteral("RosStr.Tbl");
const QString kScTbl = QStringLiteral("Sc.Tbl");
const QString kSiTbl = QStringLiteral("Si.Tbl");

// The first failure of an import; ends the parse.
struct PcFail {
  Integer error;
  QString problem;
};

// The readers return no status: whatever fails below ParsePcData leaves through this throw and is
// caught there.
[[noreturn]] void fail(Integer error, const QString& file, const QString& what) {
  throw PcFail{error, file + QStringLiteral(": ") + what};
}

[[noreturn]] void pastEnd(const QString& file) {
  fail(PcPastEnd, file, QStringLiteral("ファイルの終わりを越えて読もうとしました"));
}

// The reference points into the caller's PcDataFiles, which must outlive its use.
const QByteArray& table(const std::optional<QByteArray>& bytes, const QString& file) {
  if (!bytes) throw PcFail{PcFileNotFound, file + QStringLiteral(" を読み込めませんでした")};
  return *bytes;
}

// Reads comma-separated values in sequence, across line ends: numbers as decimal text,
// texts in double quotes or bare.
class ValueReader {
public:
  // The bytes are decoded once at the start, so positions here count characters; byte offsets have
  // to be applied before the reader is made.
  ValueReader(const QByteArray& bytes, const QString& file) : t_(fromCp932(bytes)), file_(file) {}

  // Steps over whole lines.
  void skipLines(qint64 n) {
    for (qint64 i = 0; i < n; ++i) {
      // A last line without a line end still counts as a line, but a step that starts at the end
      // of the text fails.
      if (pos_ >= t_.size()) pastEnd(file_);
      while (pos_ < t_.size() && !isLineEnd(t_[pos_])) ++pos_;
      skipLineEnd();
    }
  }

  // The next value; false at the end of the text.
  bool next(QString& value) {
    // The end is tested before blanks are skipped, so a text that stops right after a comma gives
    // no further value, while blanks after that comma give one empty value.
    if (pos_ >= t_.size()) return false;
    while (pos_ < t_.size() && isBlank(t_[pos_])) ++pos_;
    if (pos_ < t_.size() && t_[pos_] == u'"') {
      // A comma inside quotes belongs to the value, and a quote left open ends with its line. What
      // stands between the closing quote and the next comma is dropped: "A,B" x,3 gives A,B and
      // then 3.
      qsizetype close = ++pos_;
      while (close < t_.size() && t_[close] != u'"' && !isLineEnd(t_[close])) ++close;
      value = t_.mid(pos_, close - pos_);
      pos_ = close;
      while (pos_ < t_.size() && t_[pos_] != u',' && !isLineEnd(t_[pos_])) ++pos_;
    } else {
      qsizetype end = pos_;
      while (end < t_.size() && t_[end] != u',' && !isLineEnd(t_[end])) ++end;
      qsizetype last = end;
      while (last > pos_ && isBlank(t_[last - 1])) --last;
      value = t_.mid(pos_, last - pos_);
      pos_ = end;
    }
    // One separator is used up per value, a comma or a line end. A line that ends in a comma
    // therefore gives an extra empty value, which counts in the sequence.
    if (pos_ < t_.size() && t_[pos_] == u',') ++pos_;
    else skipLineEnd();
    return true;
  }

  QString text() {
    QString v;
    if (!next(v)) pastEnd(file_);
    return v;
  }

  double real() {
    const QString v = text();
    // An empty place in the list is a 0, not a wrong kind of value.
    if (v.trimmed().isEmpty()) return 0;
    const std::optional<double> d = NumericValue(v);
    if (!d) fail(PcTypeMismatch, file_, QStringLiteral("値「%1」が数値ではありません").arg(v));
    return *d;
  }

  Integer integer() {
    // Rounding comes before the range test, so 32767.4 is taken as 32767. In the default rounding
    // mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    double d = std::nearbyint(real());
    if (d < -32768 || d > 32767)
      fail(PcOverflow, file_, QStringLiteral("値 %1 が整数の範囲を超えています").arg(VTrim(QVariant(d))));
    return Integer(d);
  }

private:
  static bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
  static bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
  void skipLineEnd() {
    // CR, LF and the pair CR LF each count as one line end.
    if (pos_ < t_.size() && t_[pos_] == u'\r') ++pos_;
    if (pos_ < t_.size() && t_[pos_] == u'\n') ++pos_;
  }

  QString t_;
  QString file_;
  qsizetype pos_ = 0;
};

// The text of fixed record n (from 1): a 16-bit little-endian byte count, then the bytes.
QString recordText(const QByteArray& bytes, qint64 n, int size, const QString& file) {
  if (n < 1) fail(PcBadRecordNumber, file, QStringLiteral("レコード番号 %1 は正しくありません").arg(n));
  const qint64 offset = (n - 1) * size;
  // Both bytes of the count must be there before they are read. Record 3 of a 32-byte table starts
  // at byte 64.
  if (offset + 2 > bytes.size()) pastEnd(file);
  const auto count = qFromLittleEndian<quint16>(bytes.constData() + offset);
  // Two bytes go to the count, so a 21-byte record holds at most 19 bytes of text and a 32-byte
  // one at most 30.
  if (count > size - 2)
    fail(PcBadRecordLength, file,
         QStringLiteral("レコード %1 のバイト数 %2 がレコードの長さを超えています").arg(n).arg(count));
  // The last record may be cut short in the file as long as its counted bytes are there.
  if (offset + 2 + count > bytes.size()) pastEnd(file);
  return fromCp932(bytes.mid(offset + 2, count));
}

// Keeps a text the route data file stores in a list as the file will hold it; a "," changed
// is told. Control characters become blanks, as in a typed text.
QString listText(const QString& text, const QString& where, QStringList& renamed) {
  const QString plain = BlankControlChars(text);
  QString kept = RosListElement(plain);
  // Compared with the text after the control characters were replaced, so that replacement alone
  // is not told to the user.
  if (kept != plain) renamed.append(where + QStringLiteral(": ") + plain);
  return kept;
}

// Takes values 1 to 26 of the route block. Each call moves on to the next value, so the order of
// the lines is the file format, and a value that is not used must still be read or all later ones
// shift.
void readSettings(ValueReader& in, RosData& ros) {
  ros.SOKCNT = in.integer();
  ros.KEIHOU = in.integer();
  ros.DIGIUSE = in.integer();
  in.integer(); // value 4: not used
  ros.DOR_PRN.SOKUPDOWN = ros.DSK_PRN.SOKUPDOWN = in.integer();
  ros.XYLOG = in.integer();
  ros.AUTOKUIKYO = in.text();
  // Held as the route file's reader holds them, so that a save and a reopen change nothing.
  for (Integer* digits : {&ros.SOKKETA, &ros.DANKETA, &ros.HEIKETA, &ros.DORKETA, &ros.ZAKETA})
    *digits = rosfile::CalcDigits(in.integer());
  ros.HEIRUD = in.integer();
  ros.DORRUD = in.integer();
  ros.XSCALE = in.real();
  ros.YSCALE = in.real();
  ros.RosInf.ROSNAME = RTrimBlanks(BlankControlChars(in.text()));
  ros.DSK_PRN.PLSOUT = in.integer();
  ros.JUKEI = in.integer();
  in.text(); // value 20: not used
  ros.DOR_PRN.ZEROMODE = ros.DRS_PRN.ZEROMODE = ros.DSK_PRN.ZEROMODE = ros.MCV_PRN.ZEROMODE =
      in.integer();
  // Value 22 picks one of the two corrections; with another value both keep what the caller's
  // reset gave them.
  switch (in.integer()) {
  case 1: ros.KIRIHOSE = 1; ros.MORIHOSE = 0; break;
  case 2: ros.KIRIHOSE = 0; ros.MORIHOSE = 1; break;
  default: break;
  }
  // Values 23 to 26 are stepped over, so that the first class text is value 27.
  for (int i = 23; i <= 26; ++i) in.text();
  ros.DANKKOU = 0;
}

void readClasses(ValueReader& in, RosData& ros, QStringList& renamed) {
  ros.KUBCNT = kPcClassCount;
  // Element 0 stays unused, so class c stands at index c; items, prefixes and stations are held
  // the same way.
  ros.KubData.assign(kPcClassCount + 1, KubRec{});
  for (int c = 1; c <= kPcClassCount; ++c) {
    const QString text = in.text();
    const QString where = QStringLiteral("区分 %1").arg(c);
    KubRec& kub = ros.KubData[c];
    kub.SHU = c <= 6 ? 0 : 1;
    // The first six characters are the rate and the rest is the name: "0.9   AB" gives "0.9" and
    // "AB". The text is decoded already, so a full-width character counts as one.
    kub.RITU = listText(VTrim(text.left(6)), where, renamed);
    kub.DKNAME = listText(VTrim(text.mid(6)), where, renamed);
  }
  // Value 39 holds the plot type and the width in one number: 0 and 99 stand for types 0 and 2 and
  // leave the width alone, while 25 gives type 1 with width 25.
  const Integer plot = in.integer();
  in.text(); // value 40: not used
  if (plot == 0) {
    ros.MCV_PRN.PLOTTYPE = 0;
  } else if (plot == 99) {
    ros.MCV_PRN.PLOTTYPE = 2;
  } else {
    ros.MCV_PRN.PLOTTYPE = 1;
    ros.MCV_PRN.PLOTWIDTH = plot;
  }
}

void readItems(const PcDataFiles& files, int route, RosData& ros, QStringList& renamed) {
  ros.KOUCNT = kPcItemCount;
  ros.KouData.assign(kPcItemCount + 1, KouRec{});

  const QByteArray& item = table(files.item, kItemTbl);
  // The line is found by its bytes, so every line before it must have its full length: route 3
  // starts at byte 308.
  const qint64 offset = qint64(route - 1) * kItemLineBytes;
  if (offset >= item.size()) pastEnd(kItemTbl);
  ValueReader orders(item.mid(offset), kItemTbl);
  for (int i = 1; i <= kPcItemCount; ++i) {
    KouRec& kou = ros.KouData[i];
    kou.YJUN = orders.integer();
    // The file gives one order per item, which serves for all the PJUN places as well.
    for (std::size_t s = 1; s <= kou.PJUN.size(); ++s) kou.PJUN[s] = kou.YJUN;
  }

  const QByteArray& rosStr = table(files.rosStr, kRosStrTbl);
  for (int i = 1; i <= kPcItemCount; ++i) {
    // The routes follow one another with 51 records each: item 1 of route 2 is record 52.
    const QString text = recordText(rosStr, qint64(route - 1) * kPcItemCount + i, kRosStrRecord, kRosStrTbl);
    KouRec& kou = ros.KouData[i];
    // An empty record gives a null character, which matches no kind and so ends as ShuCutDeduct,
    // like an unknown first character.
    const QChar kind = text.isEmpty() ? QChar() : text[0];
    kou.SHU = kind == u'切' ? ShuCut : kind == u'盛' ? ShuFill : kind == u'法' ? ShuSlope
            : kind == u'敷' ? ShuBase : ShuCutDeduct;
    kou.KUBUN = kou.SHU == ShuFill ? 6 : 0;
    kou.KNAME = listText(RTrimBlanks(text.mid(1)), QStringLiteral("項目 %1").arg(i), renamed);
  }
}

void setPrefixes(RosData& ros) {
  const char* names[] = {"NO.", "BC.", "SP.", "EC.", "KA.", "KE."};
  ros.SKMCNT = 6;
  ros.SkmData.assign(7, SkmRec{});
  for (int n = 1; n <= 6; ++n)
    ros.SkmData[n] = SkmRec{QString::fromLatin1(names[n - 1]), 1, Integer(n + 2), 3};
  ros.AUTOSKM = 1;
  ros.AUTOSKMIDX = 1;
  ros.AUTOINC = 1;
  ros.AUTOCALKYO = 1;
}

// The name is the first 8 characters, but the dot is searched in the whole text. "+5.5" gives "+"
// and "5.5", "NO.12" gives "NO." and "12". In "12      20.000" the first dot lies past the name,
// so "12" goes to NAME2 and NAME1 stays empty; without a dot the name goes to NAME1 untrimmed.
void setSokName(const QString& text, SokRec& sok) {
  const QString name = text.left(8);
  const qsizetype dot = text.indexOf(u'.');
  if (text.startsWith(u'+')) {
    sok.NAME1 = QStringLiteral("+");
    sok.NAME2 = VTrim(name.mid(1));
  } else if (dot < 0) {
    sok.NAME1 = name;
  } else if (dot >= 8) {
    sok.NAME2 = VTrim(name);
  } else {
    sok.NAME1 = text.left(dot + 1);
    sok.NAME2 = VTrim(name.mid(dot + 1));
  }
}

double siValue(const QByteArray& si, double block, int item) {
  // Counted in double, because a block number near the 32-bit limit times 51 no longer fits 32
  // bits. Block 3, item 2 is record 104 and starts at byte 824.
  const double record = (block - 1) * kPcItemCount + item;
  // A block number of 0 or less lands here: block 0, item 1 would be record -50.
  if (record < 1)
    fail(PcBadRecordNumber, kSiTbl, QStringLiteral("レコード番号 %1 は正しくありません").arg(VTrim(QVariant(record))));
  const double offset = (record - 1) * kSiRecord;
  // Tested before the offset is made a whole number and used as a position in the bytes.
  if (offset + kSiRecord > si.size()) pastEnd(kSiTbl);
  // Read as a 64-bit pattern first and then copied into the double, so the machine's own byte
  // order and alignment do not matter.
  const auto bits = qFromLittleEndian<quint64>(si.constData() + qint64(offset));
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value))
    fail(PcTypeMismatch, kSiTbl, QStringLiteral("レコード %1 が数値ではありません").arg(qint64(record)));
  return value;
}

void readStations(const PcDataFiles& files, int route, RosData& ros, QStringList& renamed) {
  // A negative count would turn into a huge unsigned size in the reserve below.
  if (ros.SOKCNT < 0)
    fail(PcSubscript, kRosPara, QStringLiteral("測点数 %1 は正しくありません").arg(ros.SOKCNT));
  const QByteArray& sc = table(files.sc, kScTbl);
  // A tenth of the file's records, rounded to a whole number: 21000 bytes are 1000 records and 100
  // per route, so station 1 of route 3 is record 201.
  const qint64 block = std::llrint(double(sc.size()) / kScRecord / kPcRouteCount);
  const QByteArray& si = table(files.si, kSiTbl);
  // A larger count would run on into the stations of the next route.
  if (ros.SOKCNT > block)
    fail(PcBadRecordNumber, kScTbl,
         QStringLiteral("測点数 %1 が路線の区画 %2 レコードを超えています").arg(ros.SOKCNT).arg(block));

  ros.SokData.assign(1, SokRec{});
  ros.SokData.reserve(std::size_t(ros.SOKCNT) + 1);
  for (Long i = 1; i <= ros.SOKCNT; ++i) {
    const QString text = recordText(sc, (route - 1) * block + i, kScRecord, kScTbl);
    SokRec sok;
    setSokName(text, sok);
    sok.TANKYO = text.mid(8, 7);
    const QString where = QStringLiteral("測点 %1").arg(i);
    for (QString* field : {&sok.NAME1, &sok.NAME2, &sok.TANKYO}) *field = listText(*field, where, renamed);

    // From the 16th character on the text holds the number of the station's value block in Si.Tbl;
    // 3 leads to records 103 to 153.
    const double k = std::nearbyint(Val(QStringView(text).mid(15)));
    // Written as a negated test so that a NaN, which fails every comparison, is refused too.
    if (!(std::fabs(k) <= 2147483647.0))
      fail(PcOverflow, kScTbl, QStringLiteral("レコード %1 の値番号が範囲を超えています").arg((route - 1) * block + i));
    sok.MENCHO.resize(kPcItemCount + 1);
    for (int j = 1; j <= kPcItemCount; ++j) sok.MENCHO[j].SIDE[1].VALUE = VTrim(QVariant(siValue(si, k, j)));
    ros.SokData.push_back(std::move(sok));
  }
}

} // namespace

PcLoadResult ParsePcData(const PcDataFiles& files, int route, RosData& ros) {
  PcLoadResult result;
  try {
    if (route < 1 || route > kPcRouteCount)
      fail(PcBadRecordNumber, kRosPara, QStringLiteral("路線番号 %1 は正しくありません").arg(route));
    ValueReader in(table(files.rosPara, kRosPara), kRosPara);
    // The reader is left at the first value of the route's block; readSettings and readClasses
    // then share it and must run in this order.
    in.skipLines(qint64(route - 1) * kRosParaLines);
    readSettings(in, ros);
    readClasses(in, ros, result.renamed);
    readItems(files, route, ros, result.renamed);
    setPrefixes(ros);
    readStations(files, route, ros, result.renamed);
  } catch (const PcFail& failure) {
    result.error = failure.error;
    result.problem = failure.problem;
    // The partly filled route is not for use, so its changed texts are not told either.
    result.renamed.clear();
  }
  return result;
}

QStringList PcRouteNames(const QByteArray& rosPara, bool* complete) {
  ValueReader in(rosPara, kRosPara);
  QStringList names;
  for (int r = 1; r <= kPcRouteCount; ++r) {
    QString value, name;
    // A block is counted as 40 values here, whereas ParsePcData finds it by its lines. Value 17 is
    // the route name that readSettings takes.
    for (int v = 1; v <= 40; ++v) {
      // A block that breaks off gives no name, even when its value 17 was read.
      if (!in.next(value)) {
        if (complete) *complete = false;
        return names;
      }
      if (v == 17) name = RTrimBlanks(value);
    }
    names.append(name);
  }
  if (complete) *complete = true;
  return names;
}
