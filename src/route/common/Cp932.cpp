#include "route/common/Cp932.h"

#include "route/common/ControlChars.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kCodec = "windows-31j";

// Characters for which Windows holds a different code point than Linux input methods use.
QChar windowsForm(QChar c) {
  switch (c.unicode()) {
  case 0x301C: return QChar(0xFF5E); // 〜 wave dash -> fullwidth tilde (0x8160)
  case 0x2212: return QChar(0xFF0D); // − minus sign -> fullwidth hyphen-minus (0x817C)
  case 0x2016: return QChar(0x2225); // ‖ double vertical line -> parallel to (0x8161)
  case 0x2014: return QChar(0x2015); // — em dash -> horizontal bar (0x815C)
  case 0x00A2: return QChar(0xFFE0); // ¢
  case 0x00A3: return QChar(0xFFE1); // £
  case 0x00AC: return QChar(0xFFE2); // ¬
  default: return c;
  }
}

// The encoder of the runs beyond ASCII, set up once for each thread: its set-up costs more
// than most runs. After an error it is set up anew in place (its error stays set, and a moved
// encoder no longer records errors). Stateless: a run never leaves half a character pending.
QStringEncoder& encoder(bool fresh = false) {
  thread_local std::optional<QStringEncoder> e;
  if (fresh || !e) e.emplace(kCodec, QStringConverter::Flag::Stateless);
  return *e;
}

// Appends a run of characters beyond ASCII.
void appendRun(QByteArray& out, QStringView run, QString* unmappable) {
  QVarLengthArray<char16_t, 64> mapped(run.size());
  std::transform(run.begin(), run.end(), mapped.begin(), [](QChar c) { return windowsForm(c).unicode(); });
  const QStringView source(mapped.data(), mapped.size());
  QStringEncoder& e = encoder();
  const qsizetype at = out.size();
  out.resize(at + e.requiredSpace(source.size()));
  char* const end = e.appendToBuffer(out.data() + at, source);
  out.resize(end - out.constData());
  if (!e.hasError()) return;

  // Character by character, to find what the code page cannot hold.
  out.resize(at);
  encoder(true);
  for (qsizetype i = 0; i < source.size(); ++i) {
    const qsizetype n = source[i].isHighSurrogate() && i + 1 < source.size() ? 2 : 1;
    const QStringView piece = source.sliced(i, n);
    QStringEncoder one(kCodec);
    const QByteArray bytes = one.encode(piece);
    if (one.hasError()) {
      out.append('?');
      if (unmappable) unmappable->append(piece);
    } else {
      out.append(bytes);
    }
    i += n - 1;
  }
}

} // namespace

void appendCp932(QByteArray& out, QStringView text, QString* unmappable) {
  // ASCII reads the same in the code page: it is copied, and only the runs beyond it (the
  // Japanese of captions and names) go through the encoder.
  const char16_t* const p = text.utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    qsizetype j = i;
    while (j < n && p[j] < 0x80) ++j;
    if (j > i) {
      const qsizetype at = out.size();
      out.resize(at + (j - i));
      std::copy(p + i, p + j, out.data() + at);
      i = j;
    }
    while (j < n && p[j] >= 0x80) ++j;
    if (j > i) appendRun(out, text.sliced(i, j - i), unmappable);
    i = j;
  }
}

QByteArray toCp932(const QString& text, QString* unmappable) {
  QByteArray out;
  out.reserve(text.size());
  appendCp932(out, text, unmappable);
  return out;
}

QString Cp932Unmappable(const QString& text) {
  QString bad;
  toCp932(text, &bad);
  QString once;
  for (qsizetype i = 0; i < bad.size(); ++i) {
    const qsizetype n = bad[i].isHighSurrogate() && i + 1 < bad.size() ? 2 : 1;
    const QStringView c = QStringView(bad).mid(i, n);
    if (!once.contains(c)) once += c;
    i += n - 1;
  }
  return once;
}

QString Cp932Refusal(const QString& unmappable) {
  return QStringLiteral("「") + unmappable + QStringLiteral("」はシフトJISで表せない文字のため使用できません");
}

QString Cp932Altered(const QString& text) {
  QString altered;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString c = text.mid(i, n);
    QString unmappable;
    const QByteArray bytes = toCp932(c, &unmappable);
    if (unmappable.isEmpty() && fromCp932(bytes) != c && !altered.contains(c)) altered += c;
    i += n - 1;
  }
  return altered;
}

QString Cp932AlterRefusal(const QString& altered) {
  return QStringLiteral("「") + altered + QStringLiteral("」はシフトJISで保存すると「") + fromCp932(toCp932(altered)) +
         QStringLiteral("」に変わる文字のため使用できません");
}

namespace {

// Bytes that decode to the same code point: ASCII but for the three control characters the
// code page's table swaps (0x1A, 0x1C, 0x7F).
bool plainByte(unsigned char b) { return b < 0x80 && b != 0x1A && b != 0x1C && b != 0x7F; }

// A control character other than a line end (CR, LF).
bool controlByte(unsigned char b) { return b < 0x20 && b != '\r' && b != '\n'; }
bool controlChar(QChar c) { return IsControlChar(c) && c != u'\r' && c != u'\n'; }

// Eight bytes at a time: the high bit of each byte that the test names, exactly (no carry
// runs from one byte into the next).
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHigh = kOnes << 7;
// Bytes that are 0.
std::uint64_t zeroBytes(std::uint64_t word) { return ~(((word & ~kHigh) + ~kHigh) | word) & kHigh; }
// Bytes that are no printable ASCII character (a blank to "~").
std::uint64_t unprintableBytes(std::uint64_t word) {
  const std::uint64_t low = word & ~kHigh;
  return ~((low + kOnes * 0x60) & ~(low + kOnes) & ~word) & kHigh;
}

// The end of the run of plain bytes that starts at i; controls is set when the run holds a
// control character other than a line end. Eight bytes are passed at once while they are
// printable or line ends, a file's usual bytes; only the others are looked at one by one.
qsizetype plainRunEnd(const char* p, qsizetype i, qsizetype n, bool& controls) {
  for (;;) {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      const std::uint64_t other = unprintableBytes(word);
      if (other && (other & ~zeroBytes(word ^ kOnes * '\r') & ~zeroBytes(word ^ kOnes * '\n'))) break;
    }
    for (const qsizetype end = std::min(i + 8, n); i < end; ++i) {
      const auto b = static_cast<unsigned char>(p[i]);
      if (!plainByte(b)) return i;
      controls = controls || controlByte(b);
    }
    if (i == n) return n;
  }
}

bool leadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

} // namespace

QString fromCp932(const QByteArray& bytes) {
  if (Cp932Plain(bytes)) return QString::fromLatin1(bytes);
  QString out;
  fromCp932(bytes, out);
  return out;
}

void fromCp932(QByteArrayView bytes, QString& out, bool* controls) { Cp932Decoder().decode(bytes, out, controls); }

void Cp932Decoder::decode(QByteArrayView bytes, QString& out, bool* controls) {
  // Plain runs, most of a route file, are copied as Latin-1; only the characters between
  // them go through the converter, whose state is clean at each whole character.
  const char* p = bytes.constData();
  const qsizetype n = bytes.size();
  bool seen = false;
  qsizetype i = plainRunEnd(p, 0, n, seen);
  out.resize(0);
  out.reserve(n);
  for (qsizetype start = 0;;) {
    out.append(QLatin1StringView(p + start, i - start));
    if (i == n) break;
    qsizetype j = i;
    while (j < n && !plainByte(static_cast<unsigned char>(p[j]))) j += leadByte(static_cast<unsigned char>(p[j])) ? 2 : 1;
    j = std::min(j, n);
    if (!converter_) converter_.emplace(kCodec);
    const qsizetype at = out.size();
    out.append(converter_->decode(QByteArrayView(p + i, j - i)));
    // The converter's characters are few: looked at once more.
    const QStringView run = QStringView(out).sliced(at);
    seen = seen || std::any_of(run.begin(), run.end(), controlChar);
    start = j;
    i = plainRunEnd(p, j, n, seen);
  }
  if (controls) *controls = seen;
}

bool Cp932Plain(QByteArrayView bytes) {
  bool controls = false;
  return plainRunEnd(bytes.constData(), 0, bytes.size(), controls) == bytes.size();
}

int lenB(const QString& text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F))
      n += 1;
    else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      n += 2;
      ++i;
    } else
      n += 2;
  }
  return n;
}

namespace {

template <typename Lines, typename Text> Lines splitAtEndings(const Text& text) {
  Lines lines;
  qsizetype start = 0;
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const auto c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < size) lines.append(text.mid(start));
  return lines;
}

} // namespace

QStringList splitLines(const QString& text) { return splitAtEndings<QStringList>(text); }

QList<QByteArray> splitLines(const QByteArray& bytes) { return splitAtEndings<QList<QByteArray>>(bytes); }
