#include "route/RosFileWrite.h"

#include "route/common/Format.h"
#include "route/RosFileKeys.h"
#include "route/RosValue.h"
#include "route/UiYield.h"
#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/SaveFile.h"

#include <QBuffer>
#include <QDate>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using namespace rosfile;
using namespace std::string_view_literals;

} // namespace

// A list element: on one line without control characters, and a "," inside it written as the
// full-width "，" so that it cannot split the list.
QString RosListElement(const QString& s) {
  if (std::none_of(s.begin(), s.end(), [](QChar c) { return c == u',' || IsControlChar(c); })) return s;
  QString t = BlankControlChars(s);
  t.replace(u',', QChar(0xFF0C));
  return t;
}

namespace {

// The file as it is written: the fields go straight into code page 932 bytes, handed to the
// device piece by piece, so that a large route is never held whole.
class Out {
public:
  explicit Out(QIODevice& device) : device_(device), bytes_(2 * kPiece) {}

  void endLine() {
    bytes("\r\n"sv);
    if (used_ >= kPiece) flush();
  }
  void line(std::string_view s) {
    bytes(s);
    endLine();
  }
  void blank() { endLine(); }
  void bytes(std::string_view s) {
    std::copy(s.begin(), s.end(), room(qsizetype(s.size())));
    used_ += qsizetype(s.size());
  }
  void put(char c) { bytes(std::string_view(&c, 1)); }

  void whole(qint64 v) {
    char* const at = room(20); // "-9223372036854775808"
    used_ = std::to_chars(at, at + 20, v).ptr - bytes_.data();
  }
  void blankIfZero(qint64 v) {
    if (v != 0) whole(v);
  }
  // " 12 " or "-1 ": a sign's place, the digits and a blank.
  void printNumber(qint64 v) {
    if (v >= 0) put(' ');
    whole(v);
    put(' ');
  }
  // As VTrim writes a double (digits 15) or a single (7).
  void number(double v, int digits) {
    char* const at = room(kNumberChars);
    used_ = NumberChars(at, v, digits) - bytes_.data();
  }
  void single(float v) { number(v, 7); }
  void dbl(double v) { number(v, 15); }

  // A text on one line.
  void text(QStringView s) { value(s, false, false); }
  // A list element (see RosListElement), as held or without the blanks at its ends.
  void element(QStringView s) { value(s, true, false); }
  void trimmedElement(QStringView s) { value(s, true, true); }
  // Any text just as it is.
  void held(QStringView s) {
    encoded_.resize(0);
    appendCp932(encoded_, s, &unmappable_);
    bytes(std::string_view(encoded_.constData(), std::size_t(encoded_.size())));
  }

  // key=, the value written by write, end of line.
  template <typename Write>
  void key(std::string_view k, Write write) {
    bytes(k);
    put('=');
    write();
    endLine();
  }
  // key=, then each element followed by ",".
  template <typename Elem>
  void list(std::string_view k, qint64 count, Elem elem) {
    bytes(k);
    put('=');
    for (qint64 i = 1; i <= count; ++i) {
      elem(i);
      put(',');
    }
    endLine();
  }
  void keys(const RosData& ros, Keys defs) {
    for (const KeyDef& d : defs) key(d.key, [&] { keyValue(ros, d); });
  }
  // Writes what is left; false when the device refused any piece or a text held a
  // character code page 932 cannot hold (unmappable() names them).
  bool finish() {
    flush();
    return ok_ && unmappable_.isEmpty();
  }
  const QString& unmappable() const { return unmappable_; }
  // The system's error number of the write that fell short; 0 when none did or it gave none.
  int error() const { return err_; }

private:
  static constexpr qsizetype kPiece = 1 << 15;

  // Room for n more bytes.
  char* room(qsizetype n) {
    if (used_ + n > qsizetype(bytes_.size())) {
      flush();
      if (n > qsizetype(bytes_.size())) bytes_.resize(std::size_t(n));
    }
    return bytes_.data() + used_;
  }
  void flush() {
    if (ok_) {
      errno = 0;
      ok_ = device_.write(bytes_.data(), used_) == used_;
      if (!ok_) err_ = errno;
    }
    used_ = 0;
  }

  // Printable ASCII but the "," is copied as it is; a text beyond it, or one with a "," or a
  // control character, goes through the strings and the encoder. The first range holds the
  // digits, the point and the signs of the values: most characters need one test.
  static bool copied(char16_t c) { return (c >= u'-' && c <= u'~') || (c >= u' ' && c < u','); }
  void value(QStringView s, bool element, bool trim) {
    const char16_t* p = s.utf16();
    qsizetype n = s.size();
    if (trim) {
      while (n > 0 && *p == u' ') ++p, --n;
      while (n > 0 && p[n - 1] == u' ') --n;
    }
    char* const at = room(n);
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = p[i];
      if (!copied(c)) return encode(s, element, trim);
      at[i] = char(c);
    }
    used_ += n;
  }
  void encode(QStringView s, bool element, bool trim) {
    const QString whole = s.toString();
    const QString kept = element ? RosListElement(whole) : BlankControlChars(whole);
    held(trim ? VTrim(kept) : kept);
  }

  void keyValue(const RosData& ros, const KeyDef& d) {
    // The accessors are shared with the reader; the writer only reads through them.
    const FieldRef field = d.field(const_cast<RosData&>(ros));
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, QString>)
            value(*p, false, d.form != Form::Text);
          else if constexpr (std::is_same_v<T, float>)
            single(*p);
          else if constexpr (std::is_same_v<T, double>)
            dbl(*p);
          else if (d.form == Form::PrintNumber)
            printNumber(*p);
          else
            whole(*p);
        },
        field);
  }

  QIODevice& device_;
  std::vector<char> bytes_; // the current piece, used_ of them filled
  qsizetype used_ = 0;
  QByteArray encoded_;
  bool ok_ = true;
  int err_ = 0;
  QString unmappable_;
};

// Element i of an array, or an empty record when the array does not hold it.
template <typename T, typename A>
const T& at(const std::vector<T, A>& v, qint64 i) {
  static const T none{};
  return i >= 0 && i < qint64(v.size()) ? v[std::size_t(i)] : none;
}

void writeUser(Out& o, const RosData& ros, bool full) {
  const RosInfRec& inf = ros.RosInf;
  o.line("[USER]");
  o.key("ROSNAME", [&] { o.text(inf.ROSNAME); });
  o.key("ORGDATE", [&] { o.text(full ? QStringView(inf.ORGDATE) : QStringView()); });
  o.key("COMPANY", [&] { o.text(inf.COMPANY); });
  o.key("MAKER", [&] { o.text(inf.MAKER); });
  // The memo keeps its lines: each further line stands on a line of its own.
  QString memo = inf.MEMO;
  memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memo.replace(u'\r', u'\n');
  memo = BlankControlChars(memo, u"\n");
  memo.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  o.key("MEMO", [&] { o.held(memo); });
  o.key("BACKFILE", [&] { o.whole(inf.BACKFILE); });
  o.blank();
}

void writeSection(Out& o, const RosData& ros, std::string_view name, Keys defs) {
  o.line(name);
  o.keys(ros, defs);
  o.blank();
}

void writeKubun(Out& o, const RosData& ros) {
  const auto& k = ros.KubData;
  o.line("[KUBUN]");
  o.keys(ros, kKubun);
  o.list("DKNAME", ros.KUBCNT, [&](qint64 i) { o.element(at(k, i).DKNAME); });
  o.list("SHU", ros.KUBCNT, [&](qint64 i) { o.whole(at(k, i).SHU); });
  o.list("RITU", ros.KUBCNT, [&](qint64 i) { o.element(at(k, i).RITU); });
  o.list("RYU_FUKA", ros.KUBCNT, [&](qint64 i) { o.whole(at(k, i).RYU_FUKA); });
  o.list("UME_MODOSHI", ros.KUBCNT, [&](qint64 i) { o.whole(at(k, i).UME_MODOSHI); });
  o.blank();
}

void writeHaulMethods(Out& o, const RosData& ros) {
  const auto& p = ros.IdoPtn;
  o.line("[IDO_CALC]");
  o.key("IDO_PTNCNT", [&] { o.whole(ros.IDO_PTNCNT); });
  o.list("IDO_NAME", ros.IDO_PTNCNT, [&](qint64 i) { o.element(at(p, i).IDO_NAME); });
  o.list("IDO_KYORI", ros.IDO_PTNCNT, [&](qint64 i) { o.single(at(p, i).IDO_KYORI); });
  o.blank();
  o.blank();
}

void writePrefixes(Out& o, const RosData& ros) {
  const auto& s = ros.SkmData;
  o.line("[SKMSET]");
  o.keys(ros, kSkmCount);
  o.list("SNAME", ros.SKMCNT, [&](qint64 i) { o.element(at(s, i).SNAME); });
  o.list("AUTOFIT", ros.SKMCNT, [&](qint64 i) { o.blankIfZero(at(s, i).AUTOFIT); });
  o.list("FUNC", ros.SKMCNT, [&](qint64 i) { o.blankIfZero(at(s, i).FUNC); });
  o.list("KETA", ros.SKMCNT, [&](qint64 i) { o.blankIfZero(at(s, i).KETA); });
  o.keys(ros, kSkmSet);
  o.blank();
}

void writeStations(Out& o, const RosData& ros) {
  const auto& s = ros.SokData;
  const qint64 n = ros.SOKCNT;
  o.line("[SOKUDATA]");
  o.keys(ros, kSokCount);
  o.list("NAME1", n, [&](qint64 i) { o.element(at(s, i).NAME1); });
  o.list("NAME2", n, [&](qint64 i) { o.element(at(s, i).NAME2); });
  o.list("TANKYO", n, [&](qint64 i) { o.trimmedElement(at(s, i).TANKYO); });
  o.list("TUIKYO", n, [&](qint64 i) { o.trimmedElement(at(s, i).TUIKYO); });
  o.list("JOGAI", n, [&](qint64 i) { o.blankIfZero(at(s, i).JOGAI); });
  o.list("JUSIN_R", n, [&](qint64 i) { o.trimmedElement(at(s, i).JUSIN_R); });
  o.list("CL_CTYPE", n, [&](qint64 i) { o.whole(at(s, i).CL_CTYPE); });
  o.list("CL_MH", n, [&](qint64 i) { o.trimmedElement(at(s, i).CL_MH); });
  o.list("CL_A1", n, [&](qint64 i) { o.trimmedElement(at(s, i).CL_A1); });
  o.list("CL_R", n, [&](qint64 i) { o.trimmedElement(at(s, i).CL_R); });
  o.list("CL_A2", n, [&](qint64 i) { o.trimmedElement(at(s, i).CL_A2); });
  o.list("CL_STN", n, [&](qint64 i) { o.trimmedElement(at(s, i).CL_STN); });
  o.list("ACTCNT", n, [&](qint64 i) { o.blankIfZero(at(s, i).ACTCNT); });
  o.list("IDOFUNO", n, [&](qint64 i) { o.blankIfZero(at(s, i).IDOFUNO); });
  o.blank();
}

void writeActions(Out& o, const RosData& ros) {
  o.line("[SOK_ACTION]");
  for (qint64 s = 1; s <= ros.SOKCNT; ++s) {
    const SokRec& st = at(ros.SokData, s);
    if (st.ACTCNT <= 0) continue;
    // Each line: the station number, then one element per operation.
    auto actions = [&](std::string_view k, auto field) {
      o.list(k, st.ACTCNT + 1, [&](qint64 j) {
        if (j == 1) o.whole(s);
        else field(at(st.ACTION, j - 1));
      });
    };
    actions("MAN", [&](const ActRec& a) { o.blankIfZero(a.MAN); });
    actions("ACT", [&](const ActRec& a) { o.blankIfZero(a.ACT); });
    actions("SOK", [&](const ActRec& a) { o.blankIfZero(a.SOK); });
    actions("KOU", [&](const ActRec& a) { o.blankIfZero(a.KOU); });
    actions("RYO", [&](const ActRec& a) {
      if (a.RYO != 0) o.dbl(a.RYO);
    });
    // ETC is a number held as text: empty when it is empty, zero or not a number.
    actions("ETC", [&](const ActRec& a) {
      const std::optional<double> v = NumericValue(a.ETC);
      if (v && *v != 0) o.trimmedElement(a.ETC);
    });
  }
  o.blank();
}

void writeItems(Out& o, const RosData& ros) {
  const auto& k = ros.KouData;
  const qint64 n = ros.KOUCNT;
  o.line("[KOUMOKU]");
  o.keys(ros, kKouCount);
  o.list("KNAME", n, [&](qint64 i) { o.element(at(k, i).KNAME); });
  o.list("KNAME2", n, [&](qint64 i) { o.element(at(k, i).KNAME2); });
  o.list("SHU", n, [&](qint64 i) { o.whole(at(k, i).SHU); });
  o.list("KETA", n, [&](qint64 i) { o.whole(at(k, i).KETA); });
  o.list("YJUN", n, [&](qint64 i) { o.blankIfZero(at(k, i).YJUN); });
  o.list("KUBUN", n, [&](qint64 i) { o.whole(at(k, i).KUBUN); });
  // Each order line: its number, then one element per item.
  if (n >= 1)
    for (std::size_t p = 1; p <= 9; ++p)
      o.list("PJUN", n + 1, [&](qint64 i) {
        if (i == 1) o.whole(qint64(p));
        else o.blankIfZero(at(k, i - 1).PJUN[p]);
      });
  o.list("IDOPJUN", n, [&](qint64 i) { o.blankIfZero(at(k, i).IDOPJUN); });
  o.blank();
}

// Two station lines per station (value sets 1 and 2), one element per item: cell(s, side)
// writes the element of station s. A station that filled marks as having no such elements is
// written as its empty elements at once.
template <typename Cell>
void writeStationLines(Out& o, const RosData& ros, std::string_view name, bool yieldPerCell, Cell cell,
                       const std::vector<char>* filled = nullptr) {
  o.line(name);
  const std::string empty(std::size_t(std::max<Long>(ros.KOUCNT, 0)), ',');
  for (qint64 s = 1; s <= ros.SOKCNT; ++s) {
    const SokRec& st = at(ros.SokData, s);
    if (!yieldPerCell || filled) UiYield();
    const bool none = filled && !(*filled)[std::size_t(s)];
    const qint64 held = qint64(st.MENCHO.size());
    for (int v = 1; v <= 2; ++v) {
      o.whole(s);
      o.put('=');
      o.whole(v);
      o.put(',');
      if (none) {
        o.bytes(empty);
        o.endLine();
        continue;
      }
      for (qint64 k = 1; k <= ros.KOUCNT; ++k) {
        if (yieldPerCell) UiYield();
        if (k < held) cell(s, st.MENCHO[std::size_t(k)].SIDE[std::size_t(v)]); // a cell not held is empty
        o.put(',');
      }
      o.endLine();
    }
  }
}

// The centroid of a cell with strokes, kept with its first stroke.
void centroid(Out& o, const MenchoSide& side, bool x) {
  if (side.STROKE.size() < 2) return;
  const JusinRec& p = side.STROKE[1].JUSIN;
  o.trimmedElement(x ? p.X : p.Y);
}

void writeTable(Out& o, const RosData& ros) {
  const auto& t = ros.KOUJOTBL;
  o.line("[KOUJOTBL]");
  o.keys(ros, kKiriCount);
  o.list("KIRIKJTBL", ros.KIRIKJCNT, [&](qint64 i) { o.element(at(t, i)[1]); });
  o.keys(ros, kMoriCount);
  o.list("MORIKJTBL", ros.MORIKJCNT, [&](qint64 i) { o.element(at(t, i)[2]); });
  o.blank();
}

// False when the file could not be written whole; unmappable then names the characters
// that code page 932 cannot hold, if that was the reason, and err gets the system's error
// number of a write that fell short.
bool writeRosFile(const RosData& ros, bool full, QIODevice& device, QString* unmappable = nullptr,
                  int* err = nullptr) {
  Out o(device);
  o.line(kRosFileHeader);
  o.key("FILEVER", [&] { o.bytes(kRosFileVersion); });
  o.line(ros.IdoDataFlag == -1 && ros.IdoDataBroken == 0 ? "IDOCALC= 2" : "IDOCALC= 1");
  writeUser(o, ros, full);
  writeSection(o, ros, "[CALCSET]", kCalcSet);
  writeSection(o, ros, "[DAT_PRN]", kDatPrn);
  writeSection(o, ros, "[DOR_PRN]", kDorPrn);
  writeSection(o, ros, "[DRS_PRN]", kDrsPrn);
  writeSection(o, ros, "[DSK_PRN]", kDskPrn);
  writeKubun(o, ros);
  writeSection(o, ros, "[MCV_PRN]", kMcvPrn);
  writeSection(o, ros, "[ZLT_PRN]", kZltPrn);
  writeSection(o, ros, "[JSK_PRN]", kJskPrn);
  writeSection(o, ros, "[JUDOR_PRN]", kJudorPrn);
  writeSection(o, ros, "[IDO_PRN]", kIdoPrn);
  writeSection(o, ros, "[IOUDAN_PRN]", kIoudanPrn);
  writeSection(o, ros, "[IIDOKEI_PRN]", kIidokeiPrn);
  writeSection(o, ros, "[ISYUKEI_PRN]", kIsyukeiPrn);
  writeSection(o, ros, "[IMACV_PRN]", kImacvPrn);
  writeHaulMethods(o, ros);
  writeSection(o, ros, "[FILE_OUT]", kFileOut);
  writeSection(o, ros, "[MENSET]", kMenSet);
  writePrefixes(o, ros);
  if (full) {
    writeStations(o, ros);
    writeActions(o, ros);
  }
  writeItems(o, ros);
  if (full) {
    // The values, marking on the way the stations with a stroke: only they may have centroids.
    std::vector<char> strokes(std::size_t(std::max<Long>(ros.SOKCNT, 0)) + 1);
    writeStationLines(o, ros, "[MENDATA]", false, [&](qint64 s, const MenchoSide& side) {
      o.trimmedElement(side.VALUE);
      if (side.STROKE.size() >= 2) strokes[std::size_t(s)] = 1;
    });
    o.blank();
    writeStationLines(o, ros, "[JUSINDATA_X]", true, [&](qint64, const MenchoSide& side) { centroid(o, side, true); },
                      &strokes);
    o.blank();
    writeStationLines(o, ros, "[JUSINDATA_Y]", false, [&](qint64, const MenchoSide& side) { centroid(o, side, false); },
                      &strokes);
    writeTable(o, ros);
  }
  const bool ok = o.finish();
  if (unmappable) *unmappable = Cp932Unmappable(o.unmappable());
  if (err) *err = o.error();
  return ok;
}

} // namespace

QByteArray RosFileBytes(const RosData& ros, int mode) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  writeRosFile(ros, mode != 1, buffer);
  return bytes;
}

bool WriteRosFile(RosData& ros, const QString& path, int mode, FilesTogether* together) {
  const bool full = mode != 1;
  if (full && VTrim(ros.RosInf.ORGDATE).isEmpty())
    ros.RosInf.ORGDATE = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  for (;;) {
    // Written beside the old file and renamed over it only when complete; unbuffered, so
    // that a write that falls short (a full disk) is seen before the file is put in place.
    auto file = FilesTogether::File(NativePath(path), together);
    QString unmappable;
    int err = 0; // the system's error number of the step that failed
    errno = 0;
    if (file->open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeRosFile(ros, full, *file, &unmappable, &err)) {
      errno = 0;
      if (FilesTogether::Commit(std::move(file), together)) return true;
      err = errno;
    } else if (err == 0) {
      err = errno;
    }
    const QString why = unmappable.isEmpty() ? WriteFailure(path, WriteProblem(path, err)) : Cp932Refusal(unmappable);
    file.reset();
    if (!WriteFailedRetry(why, unmappable.isEmpty())) return false;
  }
}
