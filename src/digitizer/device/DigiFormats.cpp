// The 24 record formats. Each call looks at the start of the buffer once. A record that fits
// no rule of its format is taken and dropped alone (counted), never with the bytes behind it; a
// number beyond the range of a double, or a coordinate field holding a byte that no number holds
// (line noise), drops its record, whatever its key, and any half-received point.
#include "digitizer/device/DigiDecoder.h"
#include "digitizer/device/DigiWords.h"
#include "route/common/Format.h"

#include <cmath>

namespace {

using Step = DigiDecoder::Step;
constexpr char CR = '\r', LF = '\n', STX = '\x02', ETX = '\x03';

Step again() { return {true}; }
Step end() { return {}; }
Step endRearm() { return {false, nullptr, true}; }

// The button codes of the binary formats.
const QString& buttonWord(int code) {
  switch (code) {
  case 1: return DigiWordBack();
  case 2: return DigiWordKend();
  case 3: return DigiWordDatain();
  case 4: return DigiWordHend();
  default: return DigiWordNone();
  }
}

} // namespace

// TXE-1600 標準設定: CR records, key words or 13-byte numbers, two per point.
DigiDecoder::Step DigiDecoder::format1() {
  const qsizetype p = find(CR);
  if (!p) return endRearm();
  if (startsWith("CE", p - 1)) return word(DigiWordBack(), p, true);
  if (startsWith("TT", p - 1)) return word(DigiWordKend(), p, true);
  if (startsWith("ST", p - 1)) return word(DigiWordHend(), p, true);
  double v = 0;
  if (p != 14) return word(DigiWordNone(), p, true);
  if (number(1, 13, 1, v)) return axisValue(v, p, true);
  return drop(p, true);
}

// TXE-1600 個別設定Ａ: CR records, key words or both coordinates of 13 bytes each.
DigiDecoder::Step DigiDecoder::format2() {
  const qsizetype p = find(CR);
  if (!p) return endRearm();
  if (startsWith("CE", p - 1)) return word(DigiWordBack(), p);
  if (startsWith("TT", p - 1)) return word(DigiWordKend(), p);
  if (startsWith("ST", p - 1)) return word(DigiWordHend(), p);
  if (p != 27) return word(DigiWordNone(), p);
  double x = 0, y = 0;
  if (!number(1, 13, 1, x) || !number(14, 26, 1, y)) return drop(p);
  rawX_ = x, rawY_ = y;
  return word(DigiWordDatain(), p);
}

// TX-1500: CR records, key words or numbers of any length ("X"/"Y" first), two per point.
DigiDecoder::Step DigiDecoder::format3() {
  const qsizetype p = find(CR);
  if (!p) return endRearm();
  if (startsWith("CE", p - 1) || startsWith("F1", p - 1)) return word(DigiWordBack(), p, true);
  if (startsWith("TT", p - 1)) return word(DigiWordKend(), p, true);
  if (startsWith("ST", p - 1)) return word(DigiWordHend(), p, true);
  const bool lead = p > 1 && at(1) == (axisY_ ? 'Y' : 'X');
  double v = 0;
  if (number(lead ? 2 : 1, p - 1, 1000, v)) return axisValue(v, p, true);
  return drop(p, true);
}

// TXE-500 and its 個別設定Ａ: CR records, whole-record key words or numbers, two per point.
DigiDecoder::Step DigiDecoder::format4() {
  const qsizetype p = find(CR);
  if (!p) return endRearm();
  const QByteArrayView rec = bytes(1, p - 1);
  if (rec == "/" || rec == "CE") return word(DigiWordBack(), p, true);
  if (rec == "F1" || rec == "1") return word(DigiWordKend(), p, true);
  if (rec == "F2" || rec == "2") return word(DigiWordHend(), p, true);
  const qsizetype shortest = device_->Scale == 1 ? 8 : 7; // the unscaled setting sends a digit more
  if (rec.size() != shortest && rec.size() != shortest + 1) return word(DigiWordNone(), p, true);
  double v = 0;
  if (number(1, p - 1, device_->Scale, v)) return axisValue(v, p, true);
  return drop(p, true);
}

// T-3: CR records, a key byte or 7-byte numbers in hundredths, two per point.
DigiDecoder::Step DigiDecoder::format5() {
  const qsizetype p = find(CR);
  if (!p) return endRearm();
  if (at(1) == 'Z') return word(DigiWordBack(), p, true);
  if (at(1) == 'C') return word(DigiWordKend(), p, true);
  if (at(1) == 'D') return word(DigiWordHend(), p, true);
  double v = 0;
  if (p != 8) return word(DigiWordNone(), p, true);
  if (number(1, 7, 0.01, v)) return axisValue(v, p, true);
  return drop(p, true);
}

namespace {

// The key words of format 6 and the words they hand over.
struct KeyWord6 {
  const char* key;
  const QString& (*word)();
};
constexpr KeyWord6 kKeyWords6[] = {{"AK99", DigiWordKend}, {"AK98", DigiWordHend}, {"AK66", DigiWordBack}};

} // namespace

qsizetype DigiDecoder::keyWord6(qsizetype last, const QString*& w) const {
  qsizetype k = 0;
  for (const KeyWord6& kw : kKeyWords6) {
    const qsizetype pos = find(QByteArrayView(kw.key), 0, last);
    if (pos && (!k || pos < k)) k = pos, w = &kw.word();
  }
  return k;
}

qsizetype DigiDecoder::nextRecordBegun(qsizetype held) const {
  if (device_->Format != 6) return 0;
  for (qsizetype n = held; n > 0; --n)
    for (const KeyWord6& kw : kKeyWords6)
      if (QByteArrayView(kw.key).startsWith(bytes(size() - n + 1, size()))) return n;
  return 0;
}

// T-3 SEIKO-I/O変換器: key words anywhere, else CR records of numbers with "#" as minus.
DigiDecoder::Step DigiDecoder::format6() {
  const qsizetype p = find(CR);
  // Only the bytes in front of the first CR can hold a key word that comes before a record;
  // the incomplete record in front of a key word is dropped.
  const QString* w = nullptr;
  if (const qsizetype k = keyWord6(p ? p - 1 : size(), w)) return k > 1 ? drop(k - 1, true) : word(*w, 4, true);
  if (!p) return end();
  if (p == 1) return word(DigiWordNone(), 1);
  QByteArray field = bytes(1, p - 1).toByteArray();
  const qsizetype hash = field.indexOf('#');
  if (hash >= 0) field.remove(hash, 1);
  double v = 0;
  if (!number(field, 1, v)) return drop(p, true);
  v = std::abs(v) / 100;
  return axisValue(hash >= 0 ? -v : v, p, true);
}

// CX-3000: 19-byte CR records, both coordinates and a key byte.
DigiDecoder::Step DigiDecoder::format7() {
  const qsizetype p = find(CR);
  if (!p) return end();
  double a = 0, b = 0;
  if (p != 20 || !number(1, 9, 1, a) || !number(10, 18, 1, b)) return drop(p);
  rawX_ = device_->Survey ? a : b;
  rawY_ = device_->Survey ? b : a;
  const char key = at(19);
  return word(key == '1' ? DigiWordBack() : key == '2' ? DigiWordDatain() : key == '4' ? DigiWordKend() : DigiWordNone(), p);
}

// XLC and ALC: CR LF records; the key byte (byte 1 for XLC, byte 18 for ALC) decides.
DigiDecoder::Step DigiDecoder::format8to10(char point, char back, char kend, char hend) {
  const qsizetype p = find("\r\n");
  if (!p) return end();
  const bool xlc = device_->Format == 8;
  const qsizetype keyAt = xlc ? 1 : 18;
  const char key = p > keyAt ? at(keyAt) : '\0';
  if (key == back) return word(DigiWordBack(), p + 1);
  if (key == kend) return word(DigiWordKend(), p + 1);
  if (key == hend) return word(DigiWordHend(), p + 1);
  if (key != point) return word(DigiWordNone(), p + 1);
  qsizetype x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  if (xlc && p == 13) x1 = 8, x2 = 12, y1 = 2, y2 = 6;
  else if (xlc && p == 15) x1 = 9, x2 = 14, y1 = 2, y2 = 7;
  else if (!xlc && p == 19) x1 = 9, x2 = 15, y1 = 1, y2 = 7;
  else return word(DigiWordNone(), p + 1);
  double x = 0, y = 0;
  if (!number(x1, x2, 0.01, x) || !number(y1, y2, 0.01, y)) return drop(p + 1);
  rawX_ = x, rawY_ = y;
  return word(DigiWordDatain(), p + 1);
}

// KD･KW: "Y,X,key" up to an LF.
DigiDecoder::Step DigiDecoder::format11() {
  const qsizetype q = find(LF);
  if (!q) return end();
  const qsizetype c1 = find(',', 1, q - 1), c2 = c1 ? find(',', c1 + 1, q - 1) : 0;
  double x = 0, y = 0;
  if (!c2 || !number(1, c1 - 1, device_->Scale, y) || !number(c1 + 1, c2 - 1, device_->Scale, x))
    return drop(q);
  rawX_ = x, rawY_ = y;
  const char key = c2 + 1 < q ? at(c2 + 1) : '\0';
  return word(key == '1'   ? DigiWordDatain()
              : key == '2' ? DigiWordBack()
              : key == '4' ? DigiWordKend()
              : key == '8' ? DigiWordHend()
                           : DigiWordNone(),
              q);
}

// GP-GL plotter: "Y,X," up to an ETX, a point each; the plotter is prompted again after each.
DigiDecoder::Step DigiDecoder::format12() {
  const qsizetype q = find(ETX);
  if (!q) return end();
  const qsizetype c1 = find(',', 1, q - 1), c2 = c1 ? find(',', c1 + 1, q - 1) : 0;
  double x = 0, y = 0;
  const bool ok = c2 && number(1, c1 - 1, device_->Scale, y) && number(c1 + 1, c2 - 1, device_->Scale, x);
  if (!ok) return drop(q);
  take(q);
  rawX_ = x, rawY_ = y;
  return {true, &DigiWordDatain(), true};
}

// Universal binary: 10-byte CR records; "@" records carry a button code.
DigiDecoder::Step DigiDecoder::format13() {
  const qsizetype p = find(CR);
  if (!p) return end();
  if (p != 11 || at(1) != '@') return drop(p);
  const int code = static_cast<unsigned char>(at(2)) % 32;
  if (code == 3) seikoBinDecode();
  return word(buttonWord(code), p);
}

// DH7000 binary: 8-byte records ended by CR, LF or a pair of them.
DigiDecoder::Step DigiDecoder::format14() {
  qsizetype len = 0;
  const qsizetype p = crOrLf(len);
  if (!p) return end();
  const unsigned char lead = static_cast<unsigned char>(at(1));
  if (p != 9 || (lead != 0x1A && lead != 0x1E && lead != 0x3A && lead != 0x3E)) return drop(len);
  const int code = static_cast<unsigned char>(at(2)) % 16;
  if (code == 3) seikoBinDecode();
  return word(buttonWord(code), len);
}

// 9100ﾌｫｰﾏｯﾄ1: "A" CR records; byte 3 decides.
DigiDecoder::Step DigiDecoder::format15() {
  const qsizetype p = find(CR);
  if (!p) return end();
  if (at(1) != 'A') return drop(p);
  const char key = p > 3 ? at(3) : '\0';
  if (key == '0') return word(DigiWordBack(), p);
  if (key == '1') return word(DigiWordHend(), p);
  if (key == '2') return word(DigiWordKend(), p);
  if (key != '3' || (p != 14 && p != 16)) return word(DigiWordNone(), p);
  double x = 0, y = 0;
  const bool ok = p == 14 ? number(9, 13, 0.01, x) && number(4, 8, 0.01, y) : number(10, 15, 0.01, x) && number(4, 9, 0.01, y);
  if (!ok) return drop(p);
  rawX_ = x, rawY_ = y;
  return word(DigiWordDatain(), p);
}

// CD-90B･V-900, S-190, NCD-900α: "X" point records with CR LF, single-byte keys otherwise.
DigiDecoder::Step DigiDecoder::format16() {
  switch (at(1)) {
  case 'X': {
    const qsizetype p = find("\r\n");
    if (!p) return end();
    if (p != 21) return word(DigiWordNone(), p + 1);
    double x = 0, y = 0;
    if (!number(2, 10, 1, x) || !number(12, 20, 1, y)) return drop(p + 1);
    rawX_ = x, rawY_ = y;
    return word(DigiWordDatain(), p + 1);
  }
  case 'B': return word(DigiWordBack(), 1);
  case CR: return word(DigiWordKend(), 1);
  case LF: return word(DigiWordHend(), 1);
  default: return drop(1);
  }
}

// SD-90H: STX, key, X and Y of 5 bytes each, ETX.
DigiDecoder::Step DigiDecoder::format17() {
  const qsizetype q = find(ETX);
  // A record begins at the last STX in front of its ETX: the bytes before that are no record,
  // also before the ETX has come.
  const qsizetype s = bytes(1, q ? q - 1 : size()).lastIndexOf(STX) + 1;
  if (s > 1) return drop(s - 1);
  if (!q) return s ? end() : drop(size());
  if (!s) return drop(q);
  double x = 0, y = 0;
  if (q != 13 || !number(3, 7, 0.02, x) || !number(8, 12, 0.02, y)) return drop(q);
  rawX_ = x, rawY_ = y;
  const char key = at(2);
  return word(key == 'C' || key == 'F' ? DigiWordDatain()
              : key == 'D'             ? DigiWordBack()
              : key == '8'             ? DigiWordKend()
              : key == '9'             ? DigiWordHend()
                                       : DigiWordNone(),
              13);
}

// PLANIX-12D: 15-byte CR records, key byte 15.
DigiDecoder::Step DigiDecoder::format18() {
  const qsizetype p = find(CR);
  if (!p) return end();
  if (p != 16) return drop(p);
  const char key = at(15);
  if (key == '1') return word(DigiWordBack(), p);
  if (key == '2') return word(DigiWordKend(), p);
  if (key != '3') return word(DigiWordNone(), p);
  double x = 0, y = 0;
  if (!number(8, 13, 0.01, x) || !number(1, 6, 0.01, y)) return drop(p);
  rawX_ = x, rawY_ = y;
  return word(DigiWordDatain(), p);
}

// PLANIX-5000: "X…Y…" records ended by CR LF CR LF.
DigiDecoder::Step DigiDecoder::format19() {
  const qsizetype p = find("\r\n\r\n");
  if (!p) return end();
  const qsizetype y = at(1) == 'X' ? find('Y', 1, p - 1) : 0;
  double vx = 0, vy = 0;
  if (!y || !number(y + 1, p - 1, 1, vx) || !number(2, y - 3, 1, vy)) return drop(p + 3);
  rawX_ = vx, rawY_ = vy;
  return word(DigiWordDatain(), p + 3);
}

// PLANIX-α･β (plan) and X-PLAN360i･c･cⅡ: CR LF records, one coordinate each, two per point.
DigiDecoder::Step DigiDecoder::format20to21(bool plan) {
  const qsizetype p = find("\r\n");
  if (!p) return end();
  const QByteArrayView head = bytes(1, std::min<qsizetype>(2, p - 1));
  const bool fits = plan ? head == "XS" || head == "X " || head == "Y " || head == "YS"
                         : (head == "XC" || head == "X " || head == "Y " || head == "YC") && p == 17;
  double v = 0;
  if (!fits || !number(3, p - 3, 1, v)) return drop(p + 1, true);
  const Step s = axisValue(v, p + 1, !plan); // the plan setting sends Y first
  return s.word == &DigiWordDatain() ? s : again();
}

// RD-1000: 21-byte CR records, key byte 1.
DigiDecoder::Step DigiDecoder::format22() {
  const qsizetype p = find(CR);
  if (!p) return end();
  if (p != 22) return drop(p);
  const char key = at(1);
  if (key == '1') return word(DigiWordBack(), p);
  if (key == '3') return word(DigiWordKend(), p);
  if (key == '4') return word(DigiWordHend(), p);
  if (key != '2') return word(DigiWordNone(), p);
  double a = 0, b = 0;
  if (!number(2, 11, 0.1, a) || !number(12, 21, 0.1, b)) return drop(p);
  rawX_ = device_->Survey ? a : b;
  rawY_ = device_->Survey ? b : a;
  return word(DigiWordDatain(), p);
}

// AI-MIX･MIXPRO-600･AS-600: point records of 22, 23 or 19 bytes ended by CR, LF or both.
DigiDecoder::Step DigiDecoder::format23() {
  qsizetype len = 0;
  const qsizetype p = crOrLf(len);
  if (!p) return end();
  const qsizetype comma = find(',', 1, p - 1);
  double x = 0, y = 0;
  bool ok = false;
  if (p == 23 && at(1) == 'X') ok = number(13, 22, 1, x) && number(2, 11, 1, y);
  else if (p == 24 && at(1) == 'X' && comma == 12) ok = number(14, 23, 1, x) && number(2, 11, 1, y);
  else if (p == 20 && comma == 10) ok = number(11, 19, 0.01, x) && number(1, 9, 0.01, y);
  if (!ok) return drop(len);
  rawX_ = x, rawY_ = y;
  return word(DigiWordDatain(), len);
}

// ﾐﾆｸﾞﾗﾌ: STX X ETX STX Y ETX … LF, or STX "S" ETX … LF; prompted again when nothing is left.
DigiDecoder::Step DigiDecoder::format24() {
  const qsizetype q = find(LF);
  if (!q) return endRearm();
  const qsizetype s1 = find(STX, 1, q - 1), e1 = s1 ? find(ETX, s1 + 1, q - 1) : 0;
  if (!e1) return drop(q);
  if (bytes(s1 + 1, e1 - 1) == "S") return word(DigiWordKend(), q);
  const qsizetype s2 = find(STX, e1 + 1, q - 1), e2 = s2 ? find(ETX, s2 + 1, q - 1) : 0;
  double x = 0, y = 0;
  if (!e2 || !number(s1 + 1, e1 - 1, 2, x) || !number(s2 + 1, e2 - 1, 2, y)) return drop(q);
  rawX_ = x, rawY_ = y;
  return word(DigiWordDatain(), q);
}

// The end of a record being dropped for its length: the format's record end, or the start of
// the next record where a format tells it (T-3 SEIKO-I/O's key words, SD-90H's STX). Formats 14 and 23 end it at the first CR or LF: the other
// byte of a pair is then dropped as a record of its own, as when it comes in a later read.
qsizetype DigiDecoder::skipEnd() const {
  const auto through = [](qsizetype p, qsizetype endLen) { return p ? p + endLen - 1 : -1; };
  switch (device_->Format) {
  case 6: {
    const qsizetype p = find(CR);
    const QString* w = nullptr;
    const qsizetype k = keyWord6(p ? p - 1 : size(), w);
    return k ? k - 1 : through(p, 1);
  }
  case 8:
  case 9:
  case 10:
  case 16:
  case 20:
  case 21: return through(find("\r\n"), 2);
  case 11:
  case 24: return through(find(LF), 1);
  case 12: return through(find(ETX), 1);
  case 14:
  case 23: {
    qsizetype len = 0;
    return through(crOrLf(len), 1);
  }
  case 17: {
    const qsizetype q = find(ETX), s = find(STX, 0, q ? q - 1 : -1);
    return s ? s - 1 : through(q, 1);
  }
  case 19: return through(find("\r\n\r\n"), 4);
  default: return through(find(CR), 1);
  }
}
