/*
 * Turns Windows paper codes into Qt page sizes, twips and names by way of a table, and finds which
 * codes the current printer takes. PaperPageSize gives the size a code has in the table,
 * PrinterPageSize falls back on the printer's paper for other codes, and PageTwips turns the
 * result to the orientation. PrinterPaperCodes matches the table against the printer's sizes;
 * ChkPaperSize stores its answer in the shared list, and GetPaperRatio uses it to decide which
 * codes it may select on the current printer.
 */
#include "output/PaperSize.h"

#include "output/Printers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct PaperRow {
  Integer code;
  double width, height; // portrait as Windows defines the paper
  QPageSize::Unit unit;
  const char16_t* name;
};

constexpr auto mm = QPageSize::Millimeter;
constexpr auto in = QPageSize::Inch;

// findPaper reaches a row by its position, so the codes must run from 1 without a gap: code 9, A4,
// stands at index 8.
constexpr std::array<PaperRow, 41> kPapers{{
    {1, 8.5, 11, in, u"レター、8 1/2 x 11 インチ"},
    {2, 8.5, 11, in, u"レター スモール、8 1/2 x 11 インチ"},
    {3, 11, 17, in, u"タブロイド、11 x 17 インチ"},
    {4, 17, 11, in, u"レジャー、17 x 11 インチ"},
    {5, 8.5, 14, in, u"リーガル、8 1/2 x 14 インチ"},
    {6, 5.5, 8.5, in, u"ステートメント、5 1/2 x 8 1/2 インチ"},
    {7, 7.25, 10.5, in, u"エグゼクティブ、7 1/2 x 10 1/2 インチ"},
    {8, 297, 420, mm, u"A3、297 x 420 mm "},
    {9, 210, 297, mm, u"A4、210 x 297 mm "},
    {10, 210, 297, mm, u"A4 Small、210 x 297 mm "},
    {11, 148, 210, mm, u"A5、148 x 210 mm "},
    {12, 250, 354, mm, u"B4、250 x 354 mm "},
    {13, 182, 257, mm, u"B5、182 x 257 mm "},
    {14, 8.5, 13, in, u"フォリオ、8 1/2 x 13 インチ"},
    {15, 215, 275, mm, u"クォート、215 x 275 mm "},
    {16, 10, 14, in, u"10 x 14 インチ"},
    {17, 11, 17, in, u"11 x 17 インチ"},
    {18, 8.5, 11, in, u"ノート、8 1/2 x 11 インチ"},
    {19, 3.875, 8.875, in, u"封筒 #9、3 7/8 x 8 7/8 インチ"},
    {20, 4.125, 9.5, in, u"封筒 #10、4 1/8 x 9 1/2 インチ"},
    {21, 4.5, 10.375, in, u"封筒 #11、4 1/2 x 10 3/8 インチ"},
    {22, 4.75, 11, in, u"封筒 #12、4 1/2 x 11 インチ"},
    {23, 5, 11.5, in, u"封筒 #14、5 x 11 1/2 インチ"},
    {24, 17, 22, in, u"C サイズ シート"},
    {25, 22, 34, in, u"D サイズ シート"},
    {26, 34, 44, in, u"E サイズ シート"},
    {27, 110, 220, mm, u"封筒 DL、110 x 220 mm "},
    {28, 162, 229, mm, u"封筒 C5、162 x 229 mm "},
    {29, 324, 458, mm, u"封筒 C3、324 x 458 mm "},
    {30, 229, 324, mm, u"封筒 C4、229 x 324 mm "},
    {31, 114, 162, mm, u"封筒 C6、114 x 162 mm "},
    {32, 114, 229, mm, u"封筒 C65、114 x 229 mm "},
    {33, 250, 353, mm, u"封筒 B4、250 x 353 mm "},
    {34, 176, 250, mm, u"封筒 B5、176 x 250 mm "},
    {35, 176, 125, mm, u"封筒 B6、176 x 125 mm "},
    {36, 110, 230, mm, u"封筒、110 x 230 mm "},
    {37, 3.875, 7.5, in, u"封筒 Monarch、3 7/8 x 7 1/2 インチ"},
    {38, 3.625, 6.5, in, u"封筒、3 5/8 x 6 1/2 インチ"},
    {39, 14.875, 11, in, u"U.S. スタンダード ファンフォールド、14 7/8 x 11 インチ"},
    {40, 8.5, 12, in, u"ドイツ スタンダード ファンフォールド、8 1/2 x 12 インチ"},
    {41, 8.5, 13, in, u"ドイツ リーガル ファンフォールド、8 1/2 x 13 インチ"},
}};

constexpr Integer kUserSize = 256;

// Offered when no printer is installed: A3, A4, A5, B4, B5, Letter and Legal.
constexpr std::array<Integer, 7> kStandardCodes{1, 5, 8, 9, 11, 12, 13};

const PaperRow* findPaper(int code) {
  if (code < 1 || code > static_cast<int>(kPapers.size())) return nullptr;
  return &kPapers[code - 1];
}

// Either way up and within 1 mm a side: 250 x 354 and 250 x 353 mm count as one paper, and so do
// 11 x 17 and 17 x 11 inches.
bool samePage(const QPageSize& a, const QPageSize& b) {
  const QSizeF sa = a.size(QPageSize::Millimeter), sb = b.size(QPageSize::Millimeter);
  auto near = [](double x, double y) { return std::abs(x - y) <= 1.0; };
  return (near(sa.width(), sb.width()) && near(sa.height(), sb.height())) ||
         (near(sa.width(), sb.height()) && near(sa.height(), sb.width()));
}

} // namespace

// The two sources number differently: 1 is portrait here and landscape in OrientFromCode. A value
// outside either pair becomes portrait.
PaperOrient OrientFromRos(int ORIENT) { return ORIENT == 2 ? PaperOrient::Landscape : PaperOrient::Portrait; }
PaperOrient OrientFromCode(int code) { return code == 1 ? PaperOrient::Landscape : PaperOrient::Portrait; }

QPageSize PaperPageSize(int code) {
  const PaperRow* row = findPaper(code);
  if (!row) return QPageSize();
  // FuzzyMatch turns a size close to a standard one into that standard size; others stay custom
  // sizes.
  return QPageSize(QSizeF(row->width, row->height), row->unit, QString(), QPageSize::FuzzyMatch);
}

QPageSize PrinterPageSize(int code, const QString& printer) {
  // The printer is asked just for codes such as 256 that have no size in the table.
  if (const QPageSize own = PaperPageSize(code); own.isValid()) return own;
  const QPageSize a4(QPageSize::A4);
  if (!Printers() || printer.isEmpty() || IsPdfPrinter(printer)) return a4;
  QPageSize paper = Printers()->DefaultPageSize(printer);
  if (!paper.isValid()) {
    const QList<QPageSize> sizes = Printers()->PageSizes(printer);
    paper = sizes.isEmpty() ? a4 : sizes.first();
  }
  // Upright, as every paper of the list: the sheet's orientation turns it.
  const QSizeF size = paper.definitionSize();
  if (size.width() <= size.height()) return paper;
  return QPageSize(size.transposed(), paper.definitionUnits(), paper.name(), QPageSize::FuzzyMatch);
}

QSizeF PageTwips(const QPageSize& size, PaperOrient orient) {
  // Inch papers are multiplied as defined, without a detour through millimetres: 8.5 x 11 gives
  // 12240 x 15840 exactly. A4 comes to about 11906 x 16838.
  const QSizeF s = size.definitionUnits() == QPageSize::Inch
                       ? size.definitionSize() * 1440.0
                       : size.size(QPageSize::Millimeter) * (1440.0 / 25.4);
  return orient == PaperOrient::Landscape ? s.transposed() : s;
}

QPageSize TwipsPageSize(const QSizeF& twips, PaperOrient orient) {
  // Undoes the turn of PageTwips, then 20 twips make a point: landscape 15840 x 12240 becomes 612
  // x 792 points, which is Letter.
  const QSizeF upright = orient == PaperOrient::Landscape ? twips.transposed() : twips;
  return QPageSize(upright / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

QString GetPaperName(int code) {
  if (code == kUserSize) return QStringLiteral("ユーザー定義のサイズ");
  const PaperRow* row = findPaper(code);
  return row ? QString::fromUtf16(row->name) : QString();
}

std::vector<Integer> PrinterPaperCodes() {
  std::vector<Integer> codes;
  const QString printer = CurrentPrinterName();
  if (printer.isEmpty() || IsPdfPrinter(printer)) {
    codes.assign(kStandardCodes.begin(), kStandardCodes.end());
    return codes;
  }
  // A printer names its papers by size, so a code whose size an earlier code has (A4 Small,
  // Letter Small, Note, ...) adds nothing.
  const QList<QPageSize> sizes = Printers()->PageSizes(printer);
  std::vector<QPageSize> taken;
  for (const PaperRow& row : kPapers) {
    const QPageSize page = PaperPageSize(row.code);
    auto same = [&](const QPageSize& s) { return samePage(s, page); };
    // Rows run in ascending code, so the lowest code of a size is the one kept: where the printer
    // takes A4, 9 is listed and 10 is not.
    if (PaperAmong(sizes, row.code) && std::none_of(taken.begin(), taken.end(), same)) {
      codes.push_back(row.code);
      taken.push_back(page);
    }
  }
  return codes;
}

bool PaperAmong(const QList<QPageSize>& sizes, Integer code) {
  const QPageSize page = PaperPageSize(code);
  return page.isValid() && std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize& s) { return samePage(s, page); });
}

PaperListState& Papers() {
  static PaperListState state;
  return state;
}

void ChkPaperSize() {
  PaperListState& p = Papers();
  p.PaperList = PrinterPaperCodes();
  p.PaperList.push_back(kUserSize);
  // An index, not a count: seven standard codes and 256 make eight entries and a PaperMax of 7.
  p.PaperMax = static_cast<Long>(p.PaperList.size()) - 1;
}

float GetPaperRatio(Integer a, Integer b) {
  const std::vector<Integer> accepted = PrinterPaperCodes();
  // A reference into the current printer's settings: what select stores there outlasts this call.
  Integer& current = CurrentPrinter().Papersize;
  auto select = [&](Integer code) {
    if (!PaperPageSize(code).isValid() || std::find(accepted.begin(), accepted.end(), code) != accepted.end())
      current = code;
    return PageTwips(PrinterPageSize(current, CurrentPrinterName()), PaperOrient::Portrait);
  };
  const QSizeF sa = select(a);
  // Must follow the selection of a: a refused b leaves in effect the paper sa was measured with,
  // so both sizes are equal and the ratio is 1.
  const QSizeF sb = select(b);
  const float w = static_cast<float>(sa.width() / sb.width());
  const float h = static_cast<float>(sa.height() / sb.height());
  // With A4 as a and A3 as b both ratios are about 0.707; where they differ, the smaller one keeps
  // the layout within both edges.
  return std::min(w, h);
}
