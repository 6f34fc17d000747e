#include "digitizer/monitor/StrokeFile.h"

#include "digitizer/CoordText.h"
#include "digitizer/PlainDecimal.h"
#include "digitizer/Strokes.h"
#include "digitizer/monitor/MonRedraw.h"
#include "output/TextOut.h"
#include "route/RosHooks.h"
#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "route/common/HugePages.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Files from this size on are read in pieces of it.
constexpr std::size_t kPiece = std::size_t(1) << 20;

// A stroke file's line: its bytes (ASCII; any other character stands as a byte of 0x80).
using Line = std::string_view;

// The first k values of a line of n values (k <= n).
std::string_view firstValues(std::string_view line, Long k, Long n) {
  if (k >= n) return line;
  std::size_t at = 0;
  for (Long i = 0; i < k; ++i) at = line.find(',', at) + 1;
  return line.substr(0, k > 0 ? at - 1 : 0);
}

// One list line of a stroke: the kept text's values first, the rest formatted from the numbers.
void writeList(TextOut& out, std::string& scratch, const StrokeRec& stroke, Long n, bool x) {
  const std::string_view kept = x ? stroke.LINES.x() : stroke.LINES.y();
  const Long keptCount = x ? stroke.LINES.xCount() : stroke.LINES.yCount();
  if (keptCount >= n) {
    out.asciiLine(firstValues(kept, n, keptCount));
    return;
  }
  scratch.assign(kept);
  for (Long p = keptCount + 1; p <= n; ++p) {
    if (p > 1) scratch += ',';
    const PointRec& pt = stroke.PNT[std::size_t(p)];
    AppendCoordText(scratch, x ? pt.X : pt.Y);
  }
  out.asciiLine(scratch);
}

void writeLists(TextOut& out, std::string& scratch, const MenchoSide& side, bool x) {
  for (Long s = 1; s <= HeldStrokes(side); ++s) {
    const StrokeRec& stroke = side.STROKE[std::size_t(s)];
    const Long n = HeldPoints(stroke);
    if (n >= 1) writeList(out, scratch, stroke, n, x);
  }
}

bool hasPoints(const MenchoSide& side) {
  for (Long s = 1; s <= HeldStrokes(side); ++s)
    if (HeldPoints(side.STROKE[std::size_t(s)]) >= 1) return true;
  return false;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Only the characters before the first that StrokeVal never reads are converted: a station
// line of a file without CR may run to the file's end.
double strokeVal(std::string_view text) {
  text = text.substr(0, text.find_first_not_of(" \t\n+-.0123456789&HhOoABCDEFabcdef"));
  return StrokeVal(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

// A station or item number: the text's number rounded half to even; nullopt when it does not
// fit 32 bits.
std::optional<Long> wholeNumber(std::string_view text) {
  if (!text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), digit)) {
    Long n = 0; // the common case: plain digits
    for (char c : text) n = n * 10 + (c - '0');
    return n;
  }
  const double v = std::nearbyint(strokeVal(text));
  if (!(v >= std::numeric_limits<Long>::min() && v <= std::numeric_limits<Long>::max())) return std::nullopt;
  return Long(v);
}

bool blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

// Lines ended by CR LF, a lone CR or a lone LF; a last line without an ending counts too.
template <typename F>
void forEachLine(std::string_view text, F&& f) {
  const std::size_t n = text.size();
  const auto next = [&](char c, std::size_t from) { return std::min(text.find(c, from), n); };
  std::size_t start = 0, cr = next('\r', 0), lf = next('\n', 0);
  while (start < n) {
    if (cr < start) cr = next('\r', start);
    if (lf < start) lf = next('\n', start);
    const std::size_t end = std::min(cr, lf);
    f(text.substr(start, end - start));
    start = end + 1;
    if (end == cr && lf == start) ++start;
  }
}

enum class Coord { None, X, Y };

// One read of a stroke file into value set `side`.
class Reader {
public:
  Reader(RosData& ros, Integer side) : ros_(ros), side_(side) {}

  // Ends the read: X lists without a Y list keep their text. Not left to a destructor, as it
  // allocates: a read that runs out of memory leaves its route to be thrown away.
  void finish() { keepPending(); }

  // Whether a line went nowhere: the route holds less than the file.
  bool passedOver() const { return passedOver_; }

  void line(Line line) {
    const char first = line.empty() ? '\0' : line[0];
    // A station or item number that does not fit 32 bits addresses nothing, so that the lines
    // after it reach no station or item they were not written for.
    if (first == 'S') {
      keepPending();
      station_ = wholeNumber(line.substr(1)).value_or(0);
      stroke_ = 0;
    } else if (first == 'X') {
      if (station_ < 1) {
        passedOver_ = true;
        return;
      }
      keepPending();
      item_ = wholeNumber(line.substr(1)).value_or(0);
      stroke_ = 1;
      coord_ = Coord::X;
    } else if (first == 'Y') {
      if (station_ < 1) {
        passedOver_ = true;
        return;
      }
      // The count of the X part's lists, within the strokes it left.
      if (MenchoSide* s = current()) s->STROKECNT = std::max<Long>(0, std::min<Long>(stroke_ - 1, Long(s->STROKE.size()) - 1));
      stroke_ = 1;
      coord_ = Coord::Y;
    } else if (!blank(line)) {
      list(line);
    }
  }

private:
  // An X list until the Y list of its stroke joins it: its text form in pendingText_.
  struct PendingX {
    MenchoSide* side = nullptr;
    std::size_t at = 0, size = 0;
    Long count = 0;
  };

  MenchoSide* current() { return FindSide(ros_, station_, item_, side_); }
  std::string_view textOf(const PendingX& x) const { return std::string_view(pendingText_).substr(x.at, x.size); }

  void list(Line rest) {
    MenchoSide* side = current();
    StrokeRec* stroke = nullptr;
    if (side && stroke_ >= 1 && coord_ == Coord::X) {
      side->STROKE.resize(std::size_t(stroke_) + 1);
      side->STROKECNT = std::min(side->STROKECNT, stroke_);
      stroke = &side->STROKE[std::size_t(stroke_)];
      stroke->LINES = {};
    } else if (side && stroke_ >= 1 && coord_ == Coord::Y && stroke_ < Long(side->STROKE.size())) {
      stroke = &side->STROKE[std::size_t(stroke_)];
    }
    if (!stroke) { // a list that goes nowhere: its values are not read
      passedOver_ = true;
      ++stroke_;
      return;
    }
    const Line text = values(rest);
    const Long count = Long(values_.size());
    if (coord_ == Coord::X) storeX(*side, *stroke, text);
    else storeY(*stroke, text);
    stroke->PNTCNT = std::min<Long>(count, Long(stroke->PNT.size()) - 1);
    ++stroke_;
  }

  // The values of a list line into values_, and the line's text form: the line itself when it
  // is one already, else written in form_ from the fields' own digits (PlainDecimal),
  // formatting only the numbers of other texts.
  Line values(Line line) {
    values_.clear();
    char* w = nullptr; // where the text form goes on in form_, once it is not the line
    const char* const start = line.data();
    const char* p = start;
    const char* const e = p + line.size();
    for (;;) {
      const PlainDecimal d = ReadPlainDecimal(Line(p, std::size_t(e - p)));
      const char* end = p + d.read;
      double v = d.value;
      if (d.read > 0 && (end == e || *end == ',')) {
        if (w) w = d.put(room(w, d.read + 2));
        else if (!d.same(Line(p, d.read))) w = d.put(formFrom(line, p, d.read + 2));
      } else {
        end = std::find(p, e, ',');
        const Line field(p, std::size_t(end - p));
        if (end == e && blank(field)) { // after a trailing comma
          w = w ? w - 1 : formFrom(line, p - 1, 0);
          break;
        }
        v = CoordStored(strokeVal(field));
        formatted_.clear();
        AppendCoordText(formatted_, v);
        w = w ? room(w, formatted_.size() + 1) : formFrom(line, p, formatted_.size() + 1);
        std::memcpy(w, formatted_.data(), formatted_.size());
        w += formatted_.size();
      }
      values_.push_back(v);
      if (end == e) break;
      p = end + 1;
      if (w) *w++ = ',';
    }
    return w ? Line(form_.data(), std::size_t(w - form_.data())) : line;
  }

  // At least n bytes of form_ from w on.
  char* room(char* w, std::size_t n) {
    const std::size_t at = std::size_t(w - form_.data());
    if (form_.size() < at + n) form_.resize(2 * (at + n));
    return form_.data() + at;
  }
  // The text form begun with the line's text before `to`, with room for n bytes after it.
  char* formFrom(Line line, const char* to, std::size_t n) {
    const std::size_t kept = std::size_t(to - line.data());
    if (form_.size() < kept + n) form_.resize(2 * (kept + n));
    std::memcpy(form_.data(), line.data(), kept);
    return form_.data() + kept;
  }

  void storeX(MenchoSide& side, StrokeRec& s, Line text) {
    const Long count = Long(values_.size());
    s.PNT.resize(std::size_t(count) + 1);
    for (Long p = 1; p <= count; ++p) s.PNT[std::size_t(p)].X = values_[std::size_t(p - 1)];
    if (pending_.size() <= std::size_t(stroke_)) pending_.resize(std::size_t(stroke_) + 1);
    pending_[std::size_t(stroke_)] = {&side, pendingText_.size(), text.size(), count};
    pendingText_ += text;
  }

  void storeY(StrokeRec& s, Line text) {
    const Long count = Long(values_.size());
    const Long stored = std::clamp<Long>(Long(s.PNT.size()) - 1, 0, count);
    for (Long p = 1; p <= stored; ++p) s.PNT[std::size_t(p)].Y = values_[std::size_t(p - 1)];
    PendingX none;
    PendingX& x = std::size_t(stroke_) < pending_.size() && pending_[std::size_t(stroke_)].side == current()
                      ? pending_[std::size_t(stroke_)]
                      : none;
    s.LINES = StrokeLines(textOf(x), x.count, firstValues(text, stored, count), stored);
    x.side = nullptr;
  }

  // X lists of the part that ends whose strokes got no Y list keep their X text alone. The
  // lists of an X part that ends without a Y head line make no stroke the route counts.
  void keepPending() {
    if (coord_ == Coord::X && stroke_ > 1) passedOver_ = true;
    for (std::size_t j = 1; j < pending_.size(); ++j) {
      PendingX& x = pending_[j];
      if (x.side && j < x.side->STROKE.size()) x.side->STROKE[j].LINES = StrokeLines(textOf(x), x.count, {}, 0);
    }
    pending_.clear();
    pendingText_.clear();
  }

  RosData& ros_;
  Integer side_;
  Long station_ = 0, item_ = 0, stroke_ = 0;
  Coord coord_ = Coord::None;
  bool passedOver_ = false;
  std::vector<double> values_;
  std::string form_, formatted_;
  std::vector<PendingX> pending_;
  std::string pendingText_;
};

// The commas of a line (when counted), eight bytes at a time, and whether a byte of it is not
// ASCII (any high bit or'ed into `high`).
template <bool kCount>
std::size_t scan(std::string_view line, std::uint64_t& high) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  const char* p = line.data();
  const char* const end = p + line.size();
  std::uint64_t found = 0; // per byte: the commas found there, summed every 31 words (< 256)
  std::size_t n = 0;
  for (int words = 0; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    high |= word;
    if (!kCount) continue;
    const std::uint64_t x = word ^ (kOnes * ',');              // 0 where a comma is
    const std::uint64_t nonzero = ((x & ~kHigh) + ~kHigh) | x; // high bit where not
    found += (~nonzero & kHigh) >> 7;
    if (++words == 31) {
      n += std::size_t((found * kOnes) >> 56);
      found = 0;
      words = 0;
    }
  }
  n += std::size_t((found * kOnes) >> 56);
  for (; p < end; ++p) {
    high |= std::uint8_t(*p);
    n += *p == ',';
  }
  return n;
}

// What reading a file would make in memory at most, line by line: every value of an X list a
// point, every X list a stroke, and the file's own bytes (the text kept beside the numbers).
// And whether its lines are ASCII.
class ReadingCost {
public:
  // The next lines of the file.
  void lines(std::string_view text) {
    forEachLine(text, [&](Line l) { line(l); });
  }
  bool withinBudget(double bytes) const {
    const double cost = points_ * double(sizeof(PointRec)) + strokes_ * double(sizeof(StrokeRec)) + bytes;
    return cost <= kStrokeBudgetPerByte * bytes + kStrokeBudgetBase;
  }
  // Whether the lines so far were ASCII.
  bool ascii() const { return (high_ & 0x8080808080808080u) == 0; }

private:
  void line(Line line) {
    const char first = line.empty() ? '\0' : line[0];
    if (!xPart_ || line.empty() || first == 'S' || first == 'X' || first == 'Y') {
      scan<false>(line, high_);
      if (first == 'X' || first == 'Y') xPart_ = first == 'X';
    } else if (const std::size_t n = scan<true>(line, high_); !blank(line)) {
      points_ += double(n) + 2; // element 0 of the point list too
      strokes_ += 1;
    }
  }

  double points_ = 0, strokes_ = 0;
  bool xPart_ = false;
  std::uint64_t high_ = 0;
};

// Reads the open file from where it stands, at most `limit` bytes, in pieces of kPiece bytes
// (into huge pages, as the route heap), and calls f with the text of each run of whole lines,
// lines ended as forEachLine ends them; the file never stands whole in memory, only a line
// longer than the pieces does. False when a read failed.
template <typename F>
bool forEachPieceRead(QFile& file, qint64 limit, F&& f) {
  HugeRegion buffer{2 * kPiece};
  std::size_t held = 0;     // bytes at the buffer's start whose line has not been done
  std::size_t searched = 0; // of them, those before the last, known to hold no line end
  for (bool end = false; !end;) {
    if (buffer.size() - held < kPiece) { // a line longer than the pieces so far
      HugeRegion larger{2 * buffer.size()};
      std::memcpy(larger.data(), buffer.data(), held);
      buffer = std::move(larger);
    }
    const qint64 n = file.read(buffer.data() + held, std::min(qint64(kPiece), limit));
    if (n < 0) return false;
    limit -= n;
    end = n == 0 || limit == 0;
    held += std::size_t(n);
    const std::string_view text(buffer.data(), held);
    // The lines up to the last line end that is not the last byte (an LF may follow a CR
    // there), looked for only where no earlier piece looked.
    std::size_t done = held;
    if (!end) {
      std::size_t at = held - 1;
      while (at > searched && text[at - 1] != '\r' && text[at - 1] != '\n') --at;
      done = at == searched ? 0 : at + (text[at - 1] == '\r' && text[at] == '\n');
    }
    if (done > 0) f(text.substr(0, done));
    std::memmove(buffer.data(), buffer.data() + done, held - done);
    held -= done;
    searched = held > 0 ? held - 1 : 0;
  }
  return true;
}

// The lines of a code-page-932 file, given a run of whole lines at a time, as the whole file
// decoded would split them: each character beyond ASCII stands as a byte of 0x80, as in
// ReadStrokes. Only a line with such a character (or a control byte the code page moves) is
// decoded, together with the CR or LF that ends it (the second byte of a lead byte before it).
class Cp932Lines {
public:
  template <typename F>
  void lines(std::string_view text, F&& f) {
    const char* const end = text.data() + text.size();
    forEachLine(text, [&](Line line) {
      if (Cp932Plain(QByteArrayView(line.data(), qsizetype(line.size())))) return f(line);
      const bool ended = line.data() + line.size() < end;
      decoder_.decode(QByteArrayView(line.data(), qsizetype(line.size() + ended)), decoded_);
      if (ended && decoded_.endsWith(QLatin1Char(line.data()[line.size()]))) decoded_.chop(1);
      narrowed_.resize(std::size_t(decoded_.size()));
      std::transform(decoded_.begin(), decoded_.end(), narrowed_.begin(), narrow);
      f(Line(narrowed_));
    });
  }
  static char narrow(QChar c) { return c.unicode() < 0x80 ? char(c.unicode()) : char(0x80); }

private:
  Cp932Decoder decoder_;
  QString decoded_;
  std::string narrowed_;
};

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

bool SaveZahyo(const RosData& ros, const QString& path, Integer side, FilesTogether* together) {
  const auto write = [&](TextOut& out) {
    std::string scratch;
    for (Long i = 1; i <= ros.SOKCNT; ++i) {
      out.asciiLine("S" + std::to_string(i));
      for (Long k = 1; k <= ros.KOUCNT; ++k) {
        const MenchoSide* s = FindSide(ros, i, k, side);
        if (!s || s->STROKECNT < 1 || !hasPoints(*s)) continue;
        out.asciiLine("X" + std::to_string(k));
        writeLists(out, scratch, *s, true);
        out.asciiLine("Y" + std::to_string(k));
        writeLists(out, scratch, *s, false);
      }
    }
  };
  return TxtOutWrite(path, write, FigureWatch(), together);
}

namespace {

ReadingCost costOf(const QByteArray& bytes) {
  ReadingCost cost;
  cost.lines(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  return cost;
}

} // namespace

int LoadZahyo(RosData& ros, const QString& path, Integer side) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.error();
  if (file.isSequential() || file.size() < qint64(kPiece)) {
    const QByteArray bytes = file.readAll();
    return file.error() != QFileDevice::NoError ? int(file.error()) : ReadStrokes(ros, bytes, side);
  }
  // A large file is read in pieces twice, its cost first, and never held whole: what its
  // strokes keep is copied into the route heap anyway.
  ReadingCost cost;
  if (!forEachPieceRead(file, std::numeric_limits<qint64>::max(), [&](std::string_view text) { cost.lines(text); }))
    return file.error();
  const qint64 size = file.pos();
  if (!file.seek(0)) return file.error();
  if (!cost.withinBudget(double(size))) return kStrokesOverBudget;
  Reader reader(ros, side);
  const auto line = [&](Line l) { reader.line(l); };
  Cp932Lines decoded;
  const bool read = forEachPieceRead(file, size, [&](std::string_view text) {
    if (cost.ascii()) forEachLine(text, line);
    else decoded.lines(text, line);
  });
  reader.finish();
  if (!read) return int(file.error());
  return reader.passedOver() ? kStrokesPassedOver : 0;
}

bool StrokesWithinBudget(const QByteArray& bytes) { return costOf(bytes).withinBudget(double(bytes.size())); }

int ReadStrokes(RosData& ros, const QByteArray& bytes, Integer side) {
  const ReadingCost cost = costOf(bytes);
  if (!cost.withinBudget(double(bytes.size()))) return kStrokesOverBudget;
  const bool ascii = cost.ascii(); // line ends are ASCII too
  std::string decoded;
  if (!ascii) {
    // Characters of code page 932 end any number they stand in, as a byte no number holds.
    const QString text = fromCp932(bytes);
    decoded.resize(std::size_t(text.size()));
    std::transform(text.begin(), text.end(), decoded.begin(), Cp932Lines::narrow);
  }
  Reader reader(ros, side);
  forEachLine(ascii ? std::string_view(bytes.constData(), std::size_t(bytes.size())) : std::string_view(decoded),
              [&](Line line) { reader.line(line); });
  reader.finish();
  return reader.passedOver() ? kStrokesPassedOver : 0;
}

void StrokesLoaded() {
  if (Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked()) Mon_Redraw(1, 1, false);
}
