#include "route/RosFileWrite.h"

#include "route/common/Format.h"
#include "route/RosFileKeys.h"
#include "route/RosValue.h"
#include "route/UiYield.h"
#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"

#include <QBuffer>
#include <QDate>
#include <QSaveFile>
#include <QVariant>
#include <algorithm>

namespace {

using namespace rosfile;
using namespace Qt::Literals::StringLiterals;

// A value kept on its line: a line break inside it is written as a blank.
QString oneLine(const QString& s) {
  if (!s.contains(u'\r') && !s.contains(u'\n')) return s;
  QString t = s;
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  t.replace(u'\r', u' ');
  t.replace(u'\n', u' ');
  return t;
}

} // namespace

// A list element: on one line, and a "," inside it written as the full-width "，" so that
// it cannot split the list.
QString RosListElement(const QString& s) {
  if (std::none_of(s.begin(), s.end(), [](QChar c) { return c == u',' || c == u'\r' || c == u'\n'; })) return s;
  QString t = oneLine(s);
  t.replace(u',', QChar(0xFF0C));
  return t;
}

namespace {

QString element(const QString& s) { return RosListElement(s); }

QString trimmedElement(const QString& s) { return VTrim(element(s)); }

QString whole(qint64 v) { return QString::number(v); }
QString blankIfZero(qint64 v) { return v == 0 ? QString() : QString::number(v); }
QString printNumber(qint64 v) {
  return v < 0 ? QString::number(v) + u' ' : u' ' + QString::number(v) + u' ';
}
QString single(float v) { return VTrim(QVariant(v)); }
QString dbl(double v) { return VTrim(QVariant(v)); }

// ETC is a number held as text: empty when it is empty, zero or not a number.
QString etcText(const QString& etc) {
  const std::optional<double> v = NumericValue(etc);
  return v && *v != 0 ? trimmedElement(etc) : QString();
}

// The file as it is written: text is collected line by line and handed to the device in
// code page 932 piece by piece, so that a large route is never held as one text as well.
class Out {
public:
  explicit Out(QIODevice& device) : device_(device) {}
  QString text; // the current piece

  void endLine() {
    text += u"\r\n";
    if (text.size() >= 1 << 15) flush();
  }
  void line(QStringView s) {
    text += s;
    endLine();
  }
  void blank() { endLine(); }
  void key(QLatin1StringView k, const QString& value) {
    text += k;
    text += u'=';
    text += value;
    endLine();
  }
  // key=, then each element followed by ",".
  template <typename Elem>
  void list(QLatin1StringView k, qint64 count, Elem elem) {
    text += k;
    text += u'=';
    for (qint64 i = 1; i <= count; ++i) {
      text += elem(i);
      text += u',';
    }
    endLine();
  }
  void keys(const RosData& ros, Keys defs) {
    for (const KeyDef& d : defs) key(QLatin1StringView(d.key), keyValue(ros, d));
  }
  // Writes what is left; false when the device refused any piece or a text held a
  // character code page 932 cannot hold (unmappable() names them).
  bool finish() {
    flush();
    return ok_ && unmappable_.isEmpty();
  }
  const QString& unmappable() const { return unmappable_; }

private:
  void flush() {
    const QByteArray piece = toCp932(text, &unmappable_);
    ok_ = device_.write(piece) == piece.size() && ok_;
    text.resize(0);
  }

  QIODevice& device_;
  bool ok_ = true;
  QString unmappable_;

  static QString keyValue(const RosData& ros, const KeyDef& d) {
    // The accessors are shared with the reader; the writer only reads through them.
    const FieldRef field = d.field(const_cast<RosData&>(ros));
    return std::visit(
        [&](auto* p) -> QString {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, QString>)
            return d.form == Form::Text ? oneLine(*p) : VTrim(oneLine(*p));
          else if constexpr (std::is_same_v<T, float>)
            return single(*p);
          else if constexpr (std::is_same_v<T, double>)
            return dbl(*p);
          else
            return d.form == Form::PrintNumber ? printNumber(*p) : whole(*p);
        },
        field);
  }
};

// Element i of an array, or an empty record when the array does not hold it.
template <typename T, typename A>
const T& at(const std::vector<T, A>& v, qint64 i) {
  static const T none{};
  return i >= 0 && i < qint64(v.size()) ? v[std::size_t(i)] : none;
}

void writeUser(Out& o, const RosData& ros, bool full) {
  const RosInfRec& inf = ros.RosInf;
  o.line(u"[USER]");
  o.key("ROSNAME"_L1, oneLine(inf.ROSNAME));
  o.key("ORGDATE"_L1, full ? oneLine(inf.ORGDATE) : QString());
  o.key("COMPANY"_L1, oneLine(inf.COMPANY));
  o.key("MAKER"_L1, oneLine(inf.MAKER));
  // The memo keeps its lines: each further line stands on a line of its own.
  QString memo = inf.MEMO;
  memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memo.replace(u'\r', u'\n');
  memo.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  o.key("MEMO"_L1, memo);
  o.key("BACKFILE"_L1, whole(inf.BACKFILE));
  o.blank();
}

void writeSection(Out& o, const RosData& ros, QStringView name, Keys defs) {
  o.line(name);
  o.keys(ros, defs);
  o.blank();
}

void writeKubun(Out& o, const RosData& ros) {
  const auto& k = ros.KubData;
  o.line(u"[KUBUN]");
  o.keys(ros, kKubun);
  o.list("DKNAME"_L1, ros.KUBCNT, [&](qint64 i) { return element(at(k, i).DKNAME); });
  o.list("SHU"_L1, ros.KUBCNT, [&](qint64 i) { return whole(at(k, i).SHU); });
  o.list("RITU"_L1, ros.KUBCNT, [&](qint64 i) { return element(at(k, i).RITU); });
  o.list("RYU_FUKA"_L1, ros.KUBCNT, [&](qint64 i) { return whole(at(k, i).RYU_FUKA); });
  o.list("UME_MODOSHI"_L1, ros.KUBCNT, [&](qint64 i) { return whole(at(k, i).UME_MODOSHI); });
  o.blank();
}

void writeHaulMethods(Out& o, const RosData& ros) {
  const auto& p = ros.IdoPtn;
  o.line(u"[IDO_CALC]");
  o.key("IDO_PTNCNT"_L1, whole(ros.IDO_PTNCNT));
  o.list("IDO_NAME"_L1, ros.IDO_PTNCNT, [&](qint64 i) { return element(at(p, i).IDO_NAME); });
  o.list("IDO_KYORI"_L1, ros.IDO_PTNCNT, [&](qint64 i) { return single(at(p, i).IDO_KYORI); });
  o.blank();
  o.blank();
}

void writePrefixes(Out& o, const RosData& ros) {
  const auto& s = ros.SkmData;
  o.line(u"[SKMSET]");
  o.keys(ros, kSkmCount);
  o.list("SNAME"_L1, ros.SKMCNT, [&](qint64 i) { return element(at(s, i).SNAME); });
  o.list("AUTOFIT"_L1, ros.SKMCNT, [&](qint64 i) { return blankIfZero(at(s, i).AUTOFIT); });
  o.list("FUNC"_L1, ros.SKMCNT, [&](qint64 i) { return blankIfZero(at(s, i).FUNC); });
  o.list("KETA"_L1, ros.SKMCNT, [&](qint64 i) { return blankIfZero(at(s, i).KETA); });
  o.keys(ros, kSkmSet);
  o.blank();
}

void writeStations(Out& o, const RosData& ros) {
  const auto& s = ros.SokData;
  const qint64 n = ros.SOKCNT;
  o.line(u"[SOKUDATA]");
  o.keys(ros, kSokCount);
  o.list("NAME1"_L1, n, [&](qint64 i) { return element(at(s, i).NAME1); });
  o.list("NAME2"_L1, n, [&](qint64 i) { return element(at(s, i).NAME2); });
  o.list("TANKYO"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).TANKYO); });
  o.list("TUIKYO"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).TUIKYO); });
  o.list("JOGAI"_L1, n, [&](qint64 i) { return blankIfZero(at(s, i).JOGAI); });
  o.list("JUSIN_R"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).JUSIN_R); });
  o.list("CL_CTYPE"_L1, n, [&](qint64 i) { return whole(at(s, i).CL_CTYPE); });
  o.list("CL_MH"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).CL_MH); });
  o.list("CL_A1"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).CL_A1); });
  o.list("CL_R"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).CL_R); });
  o.list("CL_A2"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).CL_A2); });
  o.list("CL_STN"_L1, n, [&](qint64 i) { return trimmedElement(at(s, i).CL_STN); });
  o.list("ACTCNT"_L1, n, [&](qint64 i) { return blankIfZero(at(s, i).ACTCNT); });
  o.list("IDOFUNO"_L1, n, [&](qint64 i) { return blankIfZero(at(s, i).IDOFUNO); });
  o.blank();
}

void writeActions(Out& o, const RosData& ros) {
  o.line(u"[SOK_ACTION]");
  for (qint64 s = 1; s <= ros.SOKCNT; ++s) {
    const SokRec& st = at(ros.SokData, s);
    if (st.ACTCNT <= 0) continue;
    // Each line: the station number, then one element per operation.
    auto actions = [&](QLatin1StringView k, auto field) {
      o.text += k;
      o.text += u'=';
      o.text += whole(s);
      o.text += u',';
      for (qint64 j = 1; j <= st.ACTCNT; ++j) {
        o.text += field(at(st.ACTION, j));
        o.text += u',';
      }
      o.endLine();
    };
    actions("MAN"_L1, [](const ActRec& a) { return blankIfZero(a.MAN); });
    actions("ACT"_L1, [](const ActRec& a) { return blankIfZero(a.ACT); });
    actions("SOK"_L1, [](const ActRec& a) { return blankIfZero(a.SOK); });
    actions("KOU"_L1, [](const ActRec& a) { return blankIfZero(a.KOU); });
    actions("RYO"_L1, [](const ActRec& a) { return a.RYO == 0 ? QString() : dbl(a.RYO); });
    actions("ETC"_L1, [](const ActRec& a) { return etcText(a.ETC); });
  }
  o.blank();
}

void writeItems(Out& o, const RosData& ros) {
  const auto& k = ros.KouData;
  const qint64 n = ros.KOUCNT;
  o.line(u"[KOUMOKU]");
  o.keys(ros, kKouCount);
  o.list("KNAME"_L1, n, [&](qint64 i) { return element(at(k, i).KNAME); });
  o.list("KNAME2"_L1, n, [&](qint64 i) { return element(at(k, i).KNAME2); });
  o.list("SHU"_L1, n, [&](qint64 i) { return whole(at(k, i).SHU); });
  o.list("KETA"_L1, n, [&](qint64 i) { return whole(at(k, i).KETA); });
  o.list("YJUN"_L1, n, [&](qint64 i) { return blankIfZero(at(k, i).YJUN); });
  o.list("KUBUN"_L1, n, [&](qint64 i) { return whole(at(k, i).KUBUN); });
  if (n >= 1)
    for (std::size_t p = 1; p <= 9; ++p) {
      o.text += u"PJUN=";
      o.text += whole(qint64(p));
      o.text += u',';
      for (qint64 i = 1; i <= n; ++i) {
        o.text += blankIfZero(at(k, i).PJUN[p]);
        o.text += u',';
      }
      o.endLine();
    }
  o.list("IDOPJUN"_L1, n, [&](qint64 i) { return blankIfZero(at(k, i).IDOPJUN); });
  o.blank();
}

// Two station lines per station (value sets 1 and 2), one element per item. A station whose
// cells all give empty elements (filled says so) is written as its empty elements at once.
template <typename Cell>
void writeStationLines(Out& o, const RosData& ros, QStringView name, bool yieldPerCell, Cell cell,
                       bool (*filled)(const SokRec&) = nullptr) {
  o.line(name);
  const QString empty(qsizetype(std::max<Long>(ros.KOUCNT, 0)), u',');
  for (qint64 s = 1; s <= ros.SOKCNT; ++s) {
    const SokRec& st = at(ros.SokData, s);
    if (!yieldPerCell || filled) UiYield();
    const bool none = filled && !filled(st);
    for (int v = 1; v <= 2; ++v) {
      o.text += whole(s);
      o.text += u'=';
      o.text += whole(v);
      o.text += u',';
      if (none) {
        o.text += empty;
        o.endLine();
        continue;
      }
      for (qint64 k = 1; k <= ros.KOUCNT; ++k) {
        if (yieldPerCell) UiYield();
        o.text += cell(at(st.MENCHO, k).SIDE[std::size_t(v)]);
        o.text += u',';
      }
      o.endLine();
    }
  }
}

// Does any cell of the station have a stroke, and so maybe a centroid?
bool hasStrokes(const SokRec& st) {
  return std::any_of(st.MENCHO.begin(), st.MENCHO.end(), [](const MenchoRec& m) {
    return m.SIDE[1].STROKE.size() >= 2 || m.SIDE[2].STROKE.size() >= 2;
  });
}

QString centroid(const MenchoSide& side, bool x) {
  if (side.STROKE.size() < 2) return QString();
  const JusinRec& p = side.STROKE[1].JUSIN;
  return trimmedElement(x ? p.X : p.Y);
}

void writeTable(Out& o, const RosData& ros) {
  const auto& t = ros.KOUJOTBL;
  o.line(u"[KOUJOTBL]");
  o.keys(ros, kKiriCount);
  o.list("KIRIKJTBL"_L1, ros.KIRIKJCNT, [&](qint64 i) { return element(at(t, i)[1]); });
  o.keys(ros, kMoriCount);
  o.list("MORIKJTBL"_L1, ros.MORIKJCNT, [&](qint64 i) { return element(at(t, i)[2]); });
  o.blank();
}

// False when the file could not be written whole; unmappable then names the characters
// that code page 932 cannot hold, if that was the reason.
bool writeRosFile(const RosData& ros, bool full, QIODevice& device, QString* unmappable = nullptr) {
  Out o(device);
  o.line(QString::fromLatin1(kRosFileHeader));
  o.key("FILEVER"_L1, QLatin1StringView(kRosFileVersion));
  o.line(ros.IdoDataFlag == -1 && ros.IdoDataBroken == 0 ? u"IDOCALC= 2" : u"IDOCALC= 1");
  writeUser(o, ros, full);
  writeSection(o, ros, u"[CALCSET]", kCalcSet);
  writeSection(o, ros, u"[DAT_PRN]", kDatPrn);
  writeSection(o, ros, u"[DOR_PRN]", kDorPrn);
  writeSection(o, ros, u"[DRS_PRN]", kDrsPrn);
  writeSection(o, ros, u"[DSK_PRN]", kDskPrn);
  writeKubun(o, ros);
  writeSection(o, ros, u"[MCV_PRN]", kMcvPrn);
  writeSection(o, ros, u"[ZLT_PRN]", kZltPrn);
  writeSection(o, ros, u"[JSK_PRN]", kJskPrn);
  writeSection(o, ros, u"[JUDOR_PRN]", kJudorPrn);
  writeSection(o, ros, u"[IDO_PRN]", kIdoPrn);
  writeSection(o, ros, u"[IOUDAN_PRN]", kIoudanPrn);
  writeSection(o, ros, u"[IIDOKEI_PRN]", kIidokeiPrn);
  writeSection(o, ros, u"[ISYUKEI_PRN]", kIsyukeiPrn);
  writeSection(o, ros, u"[IMACV_PRN]", kImacvPrn);
  writeHaulMethods(o, ros);
  writeSection(o, ros, u"[FILE_OUT]", kFileOut);
  writeSection(o, ros, u"[MENSET]", kMenSet);
  writePrefixes(o, ros);
  if (full) {
    writeStations(o, ros);
    writeActions(o, ros);
  }
  writeItems(o, ros);
  if (full) {
    writeStationLines(o, ros, u"[MENDATA]", false,
                      [](const MenchoSide& side) { return trimmedElement(side.VALUE); });
    o.blank();
    writeStationLines(o, ros, u"[JUSINDATA_X]", true, [](const MenchoSide& side) { return centroid(side, true); },
                      hasStrokes);
    o.blank();
    writeStationLines(o, ros, u"[JUSINDATA_Y]", false, [](const MenchoSide& side) { return centroid(side, false); },
                      hasStrokes);
    writeTable(o, ros);
  }
  const bool ok = o.finish();
  if (unmappable) *unmappable = Cp932Unmappable(o.unmappable());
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

bool WriteRosFile(RosData& ros, const QString& path, int mode) {
  const bool full = mode != 1;
  if (full && VTrim(ros.RosInf.ORGDATE).isEmpty())
    ros.RosInf.ORGDATE = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  for (;;) {
    // Written beside the old file and renamed over it only when complete; unbuffered, so
    // that a write that falls short (a full disk) is seen before the file is put in place.
    QSaveFile file(NativePath(path));
    QString unmappable;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeRosFile(ros, full, file, &unmappable) &&
        file.commit())
      return true;
    const QString why = unmappable.isEmpty() ? file.errorString() : Cp932Refusal(unmappable);
    file.cancelWriting();
    if (MsgBox(why, MsgIcon::Critical, MsgButtons::RetryCancel) != MsgAnswer::Retry) return false;
  }
}
