/*
 * Builds one DXF page at a time from pairs of code and value lines, collected in memory and handed
 * to a file in large pieces. DxfOpen starts the page with its header and tables, the entity
 * functions turn drawing coordinates into DXF ones and append their groups through DxfPut, and
 * DxfClose ends the page and commits or withdraws it. The open file, the waiting groups and the
 * first failure live in one shared Writer, so the entity functions return nothing and a failure
 * comes out at DxfClose. The print state supplies offsets, font class and line type at the moment
 * each entity is put.
 */
#include "output/DxfWriter.h"

#include "output/PrnLayer.h"
#include "route/common/ControlChars.h"
#include "route/common/Cp932.h"
#include "route/common/Figures.h"
#include "route/common/Files.h"
#include "route/common/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <memory>

namespace {

// A page is written to a temporary file beside its target and put in its place only when
// complete, so a failed page leaves the file that stood there whole.
struct Writer {
  std::unique_ptr<SaveFile> file;
  QByteArray pending; // groups not yet handed to the file
  // 0 while nothing has failed. It outlives the file: DxfClose and DxfAbandon leave it set, and
  // only DxfOpen clears it.
  Integer err = 0;
  QString errText;
  FigureMark figures = 0; // the page's figures are those recorded since
  bool isOpen() const { return file && file->isOpen(); }
};

// The single writer of the program, made at first use; two pages can therefore never be open side
// by side.
Writer& writer() {
  static Writer w;
  return w;
}

// Later failures are often only consequences of the first. After a failed DxfOpen, for example,
// each DxfPut meets a closed file, yet DxfClose still returns the number the open failed with.
void fail(Integer err, const QString& text) {
  Writer& w = writer();
  if (w.err) return; // the first failure is the one reported
  w.err = err;
  w.errText = text;
}

// Needs the file object for its name, so it must run before the file is reset; DxfOpen, which has
// already reset it, calls fail with the path instead.
void writeFailed(const QString& why) { fail(DxfErrIo, WriteFailure(writer().file->fileName(), why)); }

// Hands the pending groups to the file; a write that falls short fails the page.
void flush() {
  Writer& w = writer();
  // After a recorded write failure the page will be withdrawn, so further groups are dropped
  // rather than written or left to pile up in memory.
  if (w.err == DxfErrIo) w.pending.clear();
  if (w.pending.isEmpty()) return;
  if (const QString why = WriteWhole(*w.file, w.pending); !why.isEmpty()) writeFailed(why);
  w.pending.clear();
}

// Plain decimal text of a computed number, up to 15 significant digits, no trailing zeros.
QString num(double v) {
  // Notes the figure for the check that DxfClose makes over the page; the text is still produced,
  // so the groups stay paired until then.
  FigureFinite(v);
  // Minus zero compares equal to 0 and so is written as a plain 0, without a sign.
  return QString::number(v == 0 ? 0.0 : v, 'g', 15);
}
// The same of a single-precision number.
QString numSingle(float v) {
  FigureFinite(v);
  // Seven digits hide the noise of widening: 0.1f becomes 0.100000001490116 as a double, but is
  // written as 0.1.
  return QString::number(v == 0 ? 0.0 : double(v), 'g', 7);
}

// DXF y grows upwards from the bottom of the sheet. With a paper height of 297, a PrnOffsetY of 10
// and a DxfOriginY of 5, a y of 20 becomes 297 - 30 - 5 = 262.
double flipY(double y) {
  const PrnState& p = Prn();
  return Dxf().DxfPaperH - (y + p.PrnOffsetY) - p.DxfOriginY;
}

// Works in single precision, which is why DxfText writes the result with numSingle; lines, boxes
// and circles add the offset in double precision and use num.
float shiftX(double x) { return static_cast<float>(x) + Prn().PrnOffsetX; }

// Reads the heights copied at DxfOpen, so the texts of a page agree with the heights in its STYLE
// table.
double textHeight() {
  const QString& cls = Prn().PrnFontClass;
  const DxfState& d = Dxf();
  if (cls == u"FSS") return d.DxfTextS;
  if (cls == u"FSL") return d.DxfTextL;
  return d.DxfTextN; // "FSN", and no class chosen yet
}

// Takes finished DXF coordinates: offsets and the turn of y are the caller's work. Without group 6
// the line takes the line type of layer 0, which the tables set to CONTINUOUS.
void putLine(double x1, double y1, double x2, double y2, bool withType) {
  DxfPut(QStringLiteral("  0"), QStringLiteral("LINE"));
  DxfPut(QStringLiteral("  8"), QStringLiteral("0"));
  if (withType) DxfPut(QStringLiteral("  6"), Prn().DxfLineType);
  DxfPut(QStringLiteral(" 10"), num(x1));
  DxfPut(QStringLiteral(" 20"), num(y1));
  DxfPut(QStringLiteral(" 11"), num(x2));
  DxfPut(QStringLiteral(" 21"), num(y2));
}

// The count must equal the number of dashes and the length the sum of their sizes without sign, as
// neither is worked out here: CENTER2 has four, and 12.5 + 2.5 + 2.5 + 2.5 = 20.0. A positive dash
// is drawn, a negative one is a gap.
void putLtype(const char* name, const char* description, const char* count, const char* length,
              std::initializer_list<const char*> dashes) {
  DxfPut(QStringLiteral("  0"), QStringLiteral("LTYPE"));
  DxfPut(QStringLiteral("  2"), QString::fromLatin1(name));
  DxfPut(QStringLiteral(" 70"), QStringLiteral("    64"));
  DxfPut(QStringLiteral("  3"), QString::fromLatin1(description));
  DxfPut(QStringLiteral(" 72"), QStringLiteral("    65"));
  DxfPut(QStringLiteral(" 73"), QString::fromLatin1(count));
  DxfPut(QStringLiteral(" 40"), QString::fromLatin1(length));
  for (const char* d : dashes) DxfPut(QStringLiteral(" 49"), QString::fromLatin1(d));
}

// A fixed height (group 40) of 0.0 leaves the height to each TEXT entity, which DxfText gives in
// its own group 40; lastHeight is only the style's last used height.
void putStyle(const char* name, const char* widthFactor, double lastHeight) {
  DxfPut(QStringLiteral("  0"), QStringLiteral("STYLE"));
  DxfPut(QStringLiteral("  2"), QString::fromLatin1(name));
  DxfPut(QStringLiteral(" 70"), QStringLiteral("    64"));
  DxfPut(QStringLiteral(" 40"), QStringLiteral("0.0"));
  DxfPut(QStringLiteral(" 41"), QString::fromLatin1(widthFactor));
  DxfPut(QStringLiteral(" 50"), QStringLiteral("0.0"));
  DxfPut(QStringLiteral(" 71"), QStringLiteral("     0"));
  DxfPut(QStringLiteral(" 42"), num(lastHeight));
  DxfPut(QStringLiteral("  3"), QStringLiteral("MONOTXT"));
  DxfPut(QStringLiteral("  4"), QStringLiteral("BIGFONT"));
}

// The order is fixed by the format: a table is announced with its number of entries, then the
// entries follow, then ENDTAB. Adding a line type or a text style means raising the 5 or the 4
// given in group 70 as well. It ends inside the ENTITIES section, which DxfClose closes.
void putHeaderAndTables() {
  const DxfState& d = Dxf();
  const char* groups[][2] = {
      {"  0", "SECTION"}, {"  2", "HEADER"}, {"  9", "$ACADVER"}, {"  1", "AC1009"},
      // The code page lets readers outside Japanese Windows decode the texts.
      {"  9", "$DWGCODEPAGE"}, {"  3", "ANSI_932"},
      {"  9", "$EXTMIN"}, {" 10", "0"}, {" 20", "0"}, {" 30", "0"}, {"  9", "$EXTMAX"}};
  for (const auto& g : groups) DxfPut(QString::fromLatin1(g[0]), QString::fromLatin1(g[1]));
  // The drawing's far corner lies 10 mm inside the paper on both axes: a sheet of 210 by 297 gives
  // 200 and 287. The limits below repeat it.
  DxfPut(QStringLiteral(" 10"), num(d.DxfPaperW - 10));
  DxfPut(QStringLiteral(" 20"), num(d.DxfPaperH - 10));
  DxfPut(QStringLiteral(" 30"), QStringLiteral("0.0"));
  DxfPut(QStringLiteral("  9"), QStringLiteral("$LIMMIN"));
  DxfPut(QStringLiteral(" 10"), QStringLiteral("0"));
  DxfPut(QStringLiteral(" 20"), QStringLiteral("0"));
  DxfPut(QStringLiteral("  9"), QStringLiteral("$LIMMAX"));
  DxfPut(QStringLiteral(" 10"), num(d.DxfPaperW - 10));
  DxfPut(QStringLiteral(" 20"), num(d.DxfPaperH - 10));
  const char* rest[][2] = {
      {"  9", "$LTSCALE"}, {" 40", "1.0"},    {"  9", "$CELTYPE"}, {"  6", "CONTINUOUS"},
      {"  0", "ENDSEC"},   {"  0", "SECTION"}, {"  2", "TABLES"},  {"  0", "TABLE"},
      {"  2", "LTYPE"},    {" 70", "     5"}};
  for (const auto& g : rest) DxfPut(QString::fromLatin1(g[0]), QString::fromLatin1(g[1]));

  putLtype("CONTINUOUS", "Solid line", "     0", "0.0", {});
  putLtype("DASHED3", "------  ------  ------  ------  ", "     2", "5.0", {"3.75", "-1.25"});
  putLtype("DASHED1", "--  --  --  --  --  --  --  --  ", "     2", "2.5", {"1.25", "-1.25"});
  putLtype("CENTER2", "----------  --  ----------  --", "     4", "20.0", {"12.5", "-2.5", "2.5", "-2.5"});
  putLtype("PHANTOM2", "--------  -  -  --------  -  -  ", "     6", "20.0",
           {"10.0", "-2.5", "1.25", "-2.5", "1.25", "-2.5"});

  const char* layer[][2] = {
      {"  0", "ENDTAB"}, {"  0", "TABLE"}, {"  2", "LAYER"},  {" 70", "     1"}, {"  0", "LAYER"},
      {"  2", "0"},      {" 70", "   64"}, {" 62", "     7"}, {"  6", "CONTINUOUS"}, {"  0", "ENDTAB"},
      {"  0", "TABLE"},  {"  2", "STYLE"}, {" 70", "     4"}};
  for (const auto& g : layer) DxfPut(QString::fromLatin1(g[0]), QString::fromLatin1(g[1]));

  putStyle("STANDARD", "1.0", d.DxfTextN);
  putStyle("FSL", "     1", d.DxfTextL);
  putStyle("FSN", "     1", d.DxfTextN);
  putStyle("FSS", "     1", d.DxfTextS);

  const char* end[][2] = {{"  0", "ENDTAB"}, {"  0", "ENDSEC"}, {"  0", "SECTION"}, {"  2", "ENTITIES"}};
  for (const auto& g : end) DxfPut(QString::fromLatin1(g[0]), QString::fromLatin1(g[1]));
}

} // namespace

DxfState& Dxf() {
  static DxfState state;
  return state;
}

// Examples: "plan.dxf" stays as it is for page 1 and gives "plan_2.dxf" for page 2, while "plan"
// gives "plan_1.dxf" and "plan_2.dxf".
QString DxfPageFileName(const QString& fileName, Long page) {
  if (fileName.toUpper().contains(QStringLiteral(".DXF"))) {
    if (page == 1) return fileName;
    return fileName.left(fileName.size() - 4) + QStringLiteral("_%1.dxf").arg(page);
  }
  return fileName + QStringLiteral("_%1.dxf").arg(page);
}

Integer DxfOpen(const QString& fileName, Long page) {
  Writer& w = writer();
  DxfAbandon(); // a page left open is given up
  w.err = 0;
  w.errText.clear();
  const QString path = DxfPageFileName(fileName, page);
  w.file = std::make_unique<SaveFile>(path);
  w.pending.clear();
  w.figures = FigureWatch();
  // Unbuffered: a write that falls short (a full disk) shows at once.
  errno = 0;
  if (QFileInfo(path).isDir() || !w.file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    // Kept before the file is reset and the folder is looked at, since either may change errno.
    const int err = errno;
    w.file.reset();
    fail(QFileInfo(path).absoluteDir().exists() ? DxfErrAccess : DxfErrPath,
         WriteFailure(path, WriteProblem(path, err)));
    return w.err;
  }
  DxfState& d = Dxf();
  // Must come before the header, whose STYLE entries hold these heights; a later change of the
  // DxfSize values then leaves the open page alone.
  d.DxfTextL = d.DxfSizeL;
  d.DxfTextN = d.DxfSizeN;
  d.DxfTextS = d.DxfSizeS;
  putHeaderAndTables();
  // Says that the page is open, not that its groups are on disk: they may still wait in memory,
  // and a write that fails later is reported by DxfClose.
  return -1;
}

// Works with no page open too. The recorded error and its text stay.
void DxfAbandon() {
  Writer& w = writer();
  if (w.isOpen()) w.file->cancelWriting();
  w.file.reset();
  w.pending.clear();
}

Integer DxfClose() {
  Writer& w = writer();
  if (w.isOpen()) {
    DxfPut(QStringLiteral("  0"), QStringLiteral("ENDSEC"));
    DxfPut(QStringLiteral("  0"), QStringLiteral("EOF"));
    // Asked only after the last group is put, so that it covers every figure of the page.
    if (const std::optional<QString> refused = FigureRefusal(w.figures)) fail(DxfErrOverflow, *refused);
    flush();
    // Cancelling must come before the file is reset. The commit is the one step that replaces the
    // target.
    if (w.err == DxfErrIo || w.err == DxfErrOverflow) w.file->cancelWriting();
    else if (errno = 0; !w.file->commit()) writeFailed(WriteProblem(w.file->fileName(), errno));
    w.file.reset();
  } else {
    fail(DxfErrBadFile, QStringLiteral("ファイルが開かれていません。"));
  }
  return w.err ? w.err : -1;
}

QString DxfErrorText() { return writer().errText; }

void DxfPut(const QString& code) {
  Writer& w = writer();
  if (!w.isOpen()) {
    fail(DxfErrBadFile, QStringLiteral("ファイルが開かれていません。"));
    return;
  }
  QString unmappable;
  // A character that code page 932 lacks is gathered in unmappable and counts as DxfErrIo, so the
  // page is withdrawn instead of showing altered text.
  w.pending += toCp932(BlankControlChars(code), &unmappable);
  if (!unmappable.isEmpty()) fail(DxfErrIo, Cp932Refusal(Cp932Unmappable(unmappable)));
  w.pending += kCrLf;
  // The file is unbuffered, so groups are gathered to 64 KiB before a write; DxfClose flushes the
  // remainder.
  if (w.pending.size() >= 1 << 16) flush();
}

void DxfPut(const QString& code, const QString& value) {
  DxfPut(code);
  DxfPut(value);
}

void DxfTypeError() { fail(DxfErrType, QStringLiteral("型が一致しません。")); }

// The number in align is a y for "C" and "R" but an x for "s". "s120" fits the text between its
// start and x 120 on the same baseline; "C35" keeps x and puts the second point at the turned y of
// 35. The letter's case counts.
void DxfText(double x, double y, const QString& text, const QString& align) {
  const float X = shiftX(x);
  const double Y = flipY(y);
  const QChar kind = align.isEmpty() ? QChar() : align[0];
  const bool aligned = kind == u'C' || kind == u's' || kind == u'R';
  bool ok = true;
  const double at = aligned ? align.mid(1).trimmed().toDouble(&ok) : 0;
  // Checked before the first group, so a bad number leaves no half-written entity. A letter with
  // nothing after it, such as "C", fails here too.
  if (!ok) {
    DxfTypeError();
    return;
  }
  DxfPut(QStringLiteral("  0"), QStringLiteral("TEXT"));
  DxfPut(QStringLiteral("  8"), QStringLiteral("0"));
  DxfPut(QStringLiteral(" 10"), numSingle(X));
  DxfPut(QStringLiteral(" 20"), num(Y));
  DxfPut(QStringLiteral(" 30"), QStringLiteral(" 0.0"));
  DxfPut(QStringLiteral(" 40"), u' ' + num(textHeight()));
  if (aligned) {
    if (kind == u's') {
      DxfPut(QStringLiteral(" 72"), QStringLiteral("   3"));
      DxfPut(QStringLiteral(" 11"), numSingle(shiftX(at)));
      DxfPut(QStringLiteral(" 21"), num(Y));
    } else {
      DxfPut(QStringLiteral(" 72"), kind == u'C' ? QStringLiteral("   4") : QStringLiteral("   2"));
      DxfPut(QStringLiteral(" 11"), numSingle(X));
      DxfPut(QStringLiteral(" 21"), num(flipY(at)));
    }
    DxfPut(QStringLiteral(" 31"), QStringLiteral("0.0"));
  }
  DxfPut(QStringLiteral("  1"), text);
  const PrnState& p = Prn();
  // An optional group of the print state, still part of this TEXT because no new group 0 has
  // begun.
  if (!p.DxfTextExtraCode.isEmpty()) DxfPut(p.DxfTextExtraCode, p.DxfTextExtraValue);
}

void DxfLine(double x1, double y1, double x2, double y2) {
  putLine(x1 + Prn().PrnOffsetX, flipY(y1), x2 + Prn().PrnOffsetX, flipY(y2), true);
}

// Four separate lines run round the corners and back to the first; they carry no line type of
// their own, so the print state's DxfLineType does not affect boxes.
void DxfBox(double x1, double y1, double x2, double y2) {
  const double X1 = x1 + Prn().PrnOffsetX, X2 = x2 + Prn().PrnOffsetX;
  const double Y1 = flipY(y1), Y2 = flipY(y2);
  putLine(X1, Y1, X2, Y1, false);
  putLine(X2, Y1, X2, Y2, false);
  putLine(X2, Y2, X1, Y2, false);
  putLine(X1, Y2, X1, Y1, false);
}

void DxfCircle(double x, double y, double r) {
  DxfPut(QStringLiteral("  0"), QStringLiteral("CIRCLE"));
  DxfPut(QStringLiteral("  8"), QStringLiteral("0"));
  DxfPut(QStringLiteral("10"), num(x + Prn().PrnOffsetX));
  DxfPut(QStringLiteral("20"), num(flipY(y)));
  DxfPut(QStringLiteral("40"), num(r));
}
