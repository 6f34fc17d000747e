#include "digitizer/monitor/StrokeFile.h"

#include "digitizer/CoordText.h"
#include "digitizer/Strokes.h"
#include "digitizer/monitor/MonRedraw.h"
#include "output/TextOut.h"
#include "route/RosHooks.h"
#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

void writeLists(TextOut& out, const MenchoSide& side, QString PointRec::*coord) {
  QString line;
  for (Long s = 1; s <= HeldStrokes(side); ++s) {
    const StrokeRec& stroke = side.STROKE[std::size_t(s)];
    const Long n = HeldPoints(stroke);
    if (n < 1) continue;
    line.clear();
    for (Long p = 1; p <= n; ++p) {
      if (p > 1) line += u',';
      line += VTrim(stroke.PNT[std::size_t(p)].*coord);
    }
    out.line(line);
  }
}

bool hasPoints(const MenchoSide& side) {
  for (Long s = 1; s <= HeldStrokes(side); ++s)
    if (HeldPoints(side.STROKE[std::size_t(s)]) >= 1) return true;
  return false;
}

// A station or item number: the text's number rounded half to even; nullopt when it does not
// fit 32 bits.
std::optional<Long> wholeNumber(QStringView text) {
  const double v = std::nearbyint(StrokeVal(text));
  if (!(v >= std::numeric_limits<Long>::min() && v <= std::numeric_limits<Long>::max())) return std::nullopt;
  return Long(v);
}

bool blank(QStringView line) {
  return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' '; });
}

// Lines ended by CR LF or a lone CR; a last line without an ending counts too.
template <typename F>
void forEachLine(QStringView text, F&& f) {
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start < n) {
    qsizetype end = text.indexOf(u'\r', start);
    if (end < 0) end = n;
    f(text.sliced(start, end - start));
    start = end + 1;
    if (start < n && end < n && text[start] == u'\n') ++start;
  }
}

enum class Coord { None, X, Y };

// One read of a stroke file into value set `side`.
class Reader {
public:
  Reader(RosData& ros, Integer side) : ros_(ros), side_(side) {}

  void line(QStringView line) {
    const QChar first = line.isEmpty() ? QChar() : line[0];
    // A station or item number that does not fit 32 bits addresses nothing, so that the lines
    // after it reach no station or item they were not written for.
    if (first == u'S') {
      station_ = wholeNumber(line.sliced(1)).value_or(0);
      stroke_ = 0;
    } else if (first == u'X') {
      if (station_ < 1) return;
      item_ = wholeNumber(line.sliced(1)).value_or(0);
      stroke_ = 1;
      coord_ = Coord::X;
    } else if (first == u'Y') {
      if (station_ < 1) return;
      // The count of the X part's lists, within the strokes it left.
      if (MenchoSide* s = current()) s->STROKECNT = std::max<Long>(0, std::min<Long>(stroke_ - 1, Long(s->STROKE.size()) - 1));
      stroke_ = 1;
      coord_ = Coord::Y;
    } else if (!blank(line)) {
      list(line);
    }
  }

private:
  MenchoSide* current() { return FindSide(ros_, station_, item_, side_); }

  void list(QStringView rest) {
    MenchoSide* side = current();
    if (side && stroke_ >= 1 && coord_ == Coord::X) {
      side->STROKE.resize(std::size_t(stroke_) + 1);
      side->STROKECNT = std::min(side->STROKECNT, stroke_);
      side->STROKE[std::size_t(stroke_)].PNT.reserve(std::size_t(rest.count(u',')) + 2);
    }
    Long point = 1;
    for (;;) {
      const qsizetype comma = rest.indexOf(u',');
      if (comma < 0 && blank(rest)) break;
      const QStringView field = comma < 0 ? rest : rest.first(comma);
      rest = comma < 0 ? QStringView() : rest.sliced(comma + 1);
      if (side && stroke_ >= 1) store(*side, point, CoordText(StrokeVal(field)));
      ++point;
    }
    if (side && stroke_ >= 1 && stroke_ < Long(side->STROKE.size())) {
      StrokeRec& s = side->STROKE[std::size_t(stroke_)];
      s.PNTCNT = std::min<Long>(point - 1, Long(s.PNT.size()) - 1);
    }
    ++stroke_;
  }

  void store(MenchoSide& side, Long point, const QString& text) {
    if (coord_ == Coord::X) {
      StrokeRec& s = side.STROKE[std::size_t(stroke_)];
      s.PNT.resize(std::size_t(point) + 1);
      s.PNTCNT = std::min(s.PNTCNT, point);
      s.PNT[std::size_t(point)].X = text;
    } else if (coord_ == Coord::Y) {
      if (stroke_ >= Long(side.STROKE.size())) return;
      StrokeRec& s = side.STROKE[std::size_t(stroke_)];
      if (point < Long(s.PNT.size())) s.PNT[std::size_t(point)].Y = text;
    }
  }

  RosData& ros_;
  Integer side_;
  Long station_ = 0, item_ = 0, stroke_ = 0;
  Coord coord_ = Coord::None;
};

// What reading the file would make in memory at most: every value of an X list a point, every
// X list a stroke, and the file's own bytes (read whole, and the text kept beside the numbers).
double readingCost(const QByteArray& bytes) {
  double points = 0, strokes = 0;
  bool xPart = false;
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)));
    if (!eol) eol = end;
    if (*p == 'X' || *p == 'Y') {
      xPart = *p == 'X';
    } else if (xPart && *p != 'S' && std::any_of(p, eol, [](char c) { return c != ' '; })) {
      points += double(std::count(p, eol, ',')) + 2; // element 0 of the point list too
      strokes += 1;
    }
    p = eol + 1;
    if (p < end && *p == '\n') ++p;
  }
  return points * double(sizeof(PointRec)) + strokes * double(sizeof(StrokeRec)) + double(bytes.size());
}

int digitValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  return 99;
}

} // namespace

double StrokeVal(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n')) ++i;
  if (i + 1 < text.size() && text[i] == u'&') {
    const QChar kind = text[i + 1].toUpper();
    const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (base != 0) {
      double v = 0;
      for (i += 2; i < text.size() && digitValue(text[i]) < base; ++i) v = v * base + digitValue(text[i]);
      return v;
    }
  }
  return Val(text);
}

bool SaveZahyo(const RosData& ros, const QString& path, Integer side) {
  return TxtOutWrite(path, [&](TextOut& out) {
    for (Long i = 1; i <= ros.SOKCNT; ++i) {
      out.line(QStringLiteral("S") + QString::number(i));
      for (Long k = 1; k <= ros.KOUCNT; ++k) {
        const MenchoSide* s = FindSide(ros, i, k, side);
        if (!s || s->STROKECNT < 1 || !hasPoints(*s)) continue;
        out.line(QStringLiteral("X") + QString::number(k));
        writeLists(out, *s, &PointRec::X);
        out.line(QStringLiteral("Y") + QString::number(k));
        writeLists(out, *s, &PointRec::Y);
      }
    }
  });
}

int LoadZahyo(RosData& ros, const QString& path, Integer side) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.error();
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return file.error();
  return ReadStrokes(ros, bytes, side);
}

bool StrokesWithinBudget(const QByteArray& bytes) {
  return readingCost(bytes) <= kStrokeBudgetPerByte * double(bytes.size()) + kStrokeBudgetBase;
}

int ReadStrokes(RosData& ros, const QByteArray& bytes, Integer side) {
  if (!StrokesWithinBudget(bytes)) return kStrokesOverBudget;
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
  const QString text = ascii ? QString::fromLatin1(bytes) : fromCp932(bytes);
  Reader reader(ros, side);
  forEachLine(text, [&](QStringView line) { reader.line(line); });
  return 0;
}

int LoadZahyo(const QString& path, Integer side) {
  const int result = LoadZahyo(Ros(), path, side);
  if (result == kStrokesOverBudget)
    MsgBox(QStringLiteral("座標データファイル ") + path +
               QStringLiteral(" はデータが大きすぎるため、ストロークを読み込みませんでした"),
           MsgIcon::Exclamation);
  if (result == 0 && Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked()) Mon_Redraw(1, 1, false);
  return result;
}
