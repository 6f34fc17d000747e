/*
 * Writes the volume calculation sheet as delimited text. DorCalc supplies the figures, and
 * DorPages drives the paging and calls the overrides of DorTxtPages for headings, stations, sums
 * and page ends. Each override builds a pair of lines in the shared buffers upper_ and lower_ and
 * then flushes both, so a new pair must begin with start(), which clears what the last one left.
 * Settings of the route decide which line of the pair takes the station name and which takes each
 * value set.
 */
#include "volume/calc_sheet/DorTxtOut.h"

#include "output/TextOut.h"
#include "route/UiYield.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "volume/calc_sheet/DorCalc.h"
#include "volume/calc_sheet/DorPages.h"

#include <algorithm>
#include <vector>

namespace {

constexpr Long kMaxCount = 32767; // the counts are 16-bit

class DorTxtPages : public DorPages {
public:
  DorTxtPages(DorCalc& calc, Long rows, TextOut& out)
      : DorPages(calc, rows), out_(out), ros_(calc.ros), prn_(ros_.DOR_PRN),
        method1_(ros_.KEIHOU == 1), E(TxtQuote({})), S(TxtDelim()),
        bar_(TxtQuote(QStringLiteral("---"))) {}

private:
  // The declaration order matters: prn_ and method1_ are initialised from ros_, so ros_ must stay
  // ahead of them.
  TextOut& out_;
  const RosData& ros_;
  const DorPrn& prn_;
  const bool method1_;
  const QString E, S, bar_;
  QString upper_, lower_;

  // Any setting other than 1 or 2 gives null, and the callers then leave that value set out of
  // both lines.
  QString* lineOf(Integer updown) {
    if (updown == 1) return &upper_;
    if (updown == 2) return &lower_;
    return nullptr;
  }
  QString* valueLine(Integer j) { return lineOf(prn_.KOUUPDOWN[j]); }
  // Settings 2 and 4 put the name on the lower line; any other value, even one out of range, falls
  // back to the upper line.
  bool nameUpper() const { return prn_.SOKUPDOWN != 2 && prn_.SOKUPDOWN != 4; }
  QString& nameLine() { return nameUpper() ? upper_ : lower_; }
  QString& otherLine() { return nameUpper() ? lower_ : upper_; }

  QString FS(double x) const { return FmtNum(x, ros_.SOKKETA); }
  QString FH(double x) const { return FmtNum(x, ros_.HEIKETA); }
  QString FD(double x) const { return FmtNum(x, ros_.DORKETA); }
  QString FA(double x, Long item) const {
    return ros_.DANKKOU != 0 ? KouValFmt(ros_, x, item) : FmtNum(x, ros_.DANKETA);
  }
  // The text of a zero: the formatted 0, an empty field (bare: without quotes) or "---".
  template <typename Fmt>
  QString zero(Fmt format, bool bare = false) const {
    if (prn_.ZEROMODE == 1) return bare ? QString() : E;
    if (prn_.ZEROMODE == 2) return bar_;
    return format(0.0);
  }
  // A quantity of value set j by the shown-or-not rule; a zero by the zero rule.
  template <typename Fmt>
  QString quantity(Integer j, const double* q, Fmt format) const {
    if (!calc.shown(j, q[1], q[2])) return E;
    return q[j] == 0 ? zero(format) : format(q[j]);
  }
  auto fs() const { return [this](double x) { return FS(x); }; }
  auto fh() const { return [this](double x) { return FH(x); }; }
  auto fd() const { return [this](double x) { return FD(x); }; }
  auto fa(Long item) const { return [this, item](double x) { return FA(x, item); }; }

  // A line begun anew in the room of the previous one, which grows no more after the first rows.
  static void start(QString& line, const QString& text) {
    line.resize(0);
    line += text;
  }

  void flushLines() {
    out_.line(upper_);
    out_.line(lower_);
  }

  void pageHead() override {
    // The empty fields stand above the station and distance captions, two with method 1 and three
    // otherwise, so that the item names line up with their columns.
    start(upper_, method1_ ? E + S + E : E + S + E + S + E);
    start(lower_, TxtQuote(QStringLiteral("測点番号")) + S + TxtQuote(QStringLiteral("距　離")));
    if (!method1_) lower_ += S + TxtQuote(QStringLiteral("平均距離"));
    const Integer n = calc.columns();
    for (Integer col = 1; col <= n; ++col) {
      UiYield();
      const DorCell& c = calc.cell(col);
      // A position without an item adds no fields at all, so a partly filled group gives shorter
      // heading lines.
      if (c.item < 1) continue;
      upper_ += S + TxtQuote(GetKouPrnName(ros_, c.item, Integer(2))) + S + E;
      lower_ += S + TxtQuote(RTrim(Dor_ValueCaption(ros_, c.shu)));
      // With method 1 an item takes three fields (value, average, volume), otherwise two. The
      // upper line gets the name and then empty fields up to the same number.
      if (method1_) {
        upper_ += S + E;
        lower_ += S + TxtQuote(QStringLiteral("平  均"));
      }
      lower_ += S + TxtQuote(QStringLiteral("数　量"));
    }
    flushLines();
  }

  // Starts both lines anew, so it must run before anything else of the row is added. Both lines
  // end with a delimiter in every case, ready for the distance field. For a plus station, settings
  // 3 and 4 join the numbered station and the name in one field.
  void nameFields() {
    const Integer mode = prn_.SOKUPDOWN;
    if ((mode == 3 || mode == 4) && calc.plusStation()) {
      const QString joined = TxtQuote(calc.numbered.trimmed() + calc.name) + S;
      start(upper_, mode == 3 ? joined : E + S);
      start(lower_, mode == 3 ? E + S : joined);
      return;
    }
    start(nameLine(), TxtQuote(calc.name) + S);
    start(otherLine(), E + S);
  }

  void row(Long) override {
    nameFields();
    const bool first = calc.s == calc.first;
    const double d = calc.d;
    if (method1_) {
      // The first station has no interval before it and shows a formatted 0 whatever ZEROMODE
      // says; a zero distance further down follows the zero rule. No delimiter is added here
      // because each item field brings its own in front.
      nameLine() += first ? FS(0) : d == 0 ? zero(fs(), true) : FS(d);
      otherLine() += E;
    } else {
      nameLine() += (first ? FS(0) : d == 0 ? zero(fs()) : FS(d)) + S;
      otherLine() += E + S;
      const double a = calc.averageDistance;
      nameLine() += a == 0 ? zero(fh()) : FH(a);
      otherLine() += E;
    }
    // With method 1 an excluded station still gets its delimiters, and endAreaFields decides what
    // stays blank. With the other method its item fields are dropped altogether.
    if (method1_ || !calc.excluded) {
      calc.forPrinted([&](Integer, const DorCell& c, Integer j) {
        if (QString* line = valueLine(j)) method1_ ? endAreaFields(*line, c, j) : averageDistanceFields(*line, c, j);
      });
    }
    flushLines();
  }

  // Appends value, average and volume. An excluded station loses only its value, while an excluded
  // interval ends the item after that first field. With a distance of 0 the average, and the
  // volume of an item that is not a deduction, go by the zero rule without asking whether the set
  // is shown.
  void endAreaFields(QString& line, const DorCell& c, Integer j) {
    line += S;
    if (!calc.excluded && !c.deduct) line += quantity(j, c.value, fa(c.item));
    if (calc.excludedInterval) return;
    line += S;
    if (!c.deduct) line += calc.d == 0 ? zero(fh(), true) : quantity(j, c.average, fh());
    line += S;
    line += calc.d == 0 && !c.deduct ? zero(fd()) : quantity(j, c.volume, fd());
  }

  void averageDistanceFields(QString& line, const DorCell& c, Integer j) {
    line += S;
    line += c.deduct ? E : quantity(j, c.value, fa(c.item));
    line += S;
    line += quantity(j, c.volume, fd());
  }

  // The subtotal and total lines: label, distance sum and the volume sums of the printed
  // value sets.
  void sumLines(const QString& label, double distance, bool page) {
    FigurePlace(label);
    start(nameLine(), TxtQuote(label) + S + FS(distance));
    start(otherLine(), page ? E + S + E : E + S);
    if (!method1_) {
      // Fills the average distance column, which has no sum, so that the item sums stay under
      // their captions.
      for (Integer j = 1; j <= 2; ++j)
        if (QString* line = valueLine(j)) *line += S + E;
    }
    // Skips the columns that are not summed, value and average with method 1 and value alone
    // otherwise, so that the sum lands in the volume column.
    const QString empty = method1_ ? S + E + S + E + S : S + E + S;
    calc.forPrinted([&](Integer col, const DorCell&, Integer j) {
      if (QString* line = valueLine(j)) *line += empty + FD(page ? calc.pageVolume(col, j) : calc.groupVolume(col, j));
    });
    flushLines();
  }

  void subtotal(bool) override { sumLines(QStringLiteral("小　計"), calc.pageDistance, true); }
  void total() override { sumLines(QStringLiteral("合　計"), calc.groupDistance, false); }
  void pageEnd(bool full, bool more) override {
    if (full || more) out_.line({});
  }
  bool next() override {
    UiYield();
    return true;
  }
};

} // namespace

Integer Dor_TxtOut(Long first, Long last, const QString& file, Long perGroup, Long rows) {
  const RosData& ros = Ros();
  if (!Dor_CanRun(ros)) return 0;
  // Clamping comes before the narrowing cast: 40000 becomes 32767 instead of wrapping, and 0
  // becomes 1.
  const auto g = static_cast<Integer>(std::clamp<Long>(perGroup, 1, kMaxCount));
  const Long p = std::clamp<Long>(rows, 2, kMaxCount);
  // Calculation and pages are created inside the callback, so each call of it starts with fresh
  // sums and empty line buffers.
  const bool written = TxtOutWrite(file, [&](TextOut& out) {
    DorCalc calc(ros, first, last, g);
    DorTxtPages pages(calc, p, out);
    pages.run();
  });
  if (!written) return 0;
  TxtOutDone(file);
  return -1;
}
