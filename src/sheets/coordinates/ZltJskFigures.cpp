/*
 * Supplies what both sheets share: the item of each area-grid row, the lookup of an item's side at
 * a station, the text file writing and the number texts. Row lists leave element 0 unused and mark
 * a missing item with -1, which ZltJsk_Side answers with nullptr, so the sheets need to test only
 * that pointer.
 */
#include "sheets/coordinates/ZltJskFigures.h"

#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "output/TextOut.h"
#include "route/RosHooks.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"

std::vector<Long> ZltJsk_Rows() {
  // Has to run first, since KouMapItem below reads the map. With no MenchoRows hook set, the list
  // has no rows.
  KouMap_Set();
  const Long rows = DigiWin().MenchoRows ? DigiWin().MenchoRows() : 0;
  std::vector<Long> items(std::max<Long>(rows, 0) + 1, -1);
  for (Long r = 1; r <= rows; ++r) items[r] = KouMapItem(Digi(), r);
  return items;
}

std::vector<Long> ZltJsk_RowsQuiet(const RosData& ros) {
  const Long rows = DigiWin().MenchoRows ? DigiWin().MenchoRows() : 0;
  std::vector<Long> items(std::max<Long>(rows, 0) + 1, -1);
  // Rows beyond 32767 keep their -1 and so count as having no item.
  for (Long r = 1; r <= std::min<Long>(rows, 32767); ++r) items[r] = GetKouByPjun(ros, -1, r);
  return items;
}

const MenchoSide* ZltJsk_Side(const RosData& ros, Long s, Long k) {
  // IPMENCHO selects the side and must be 1 or 2. The pointer returned leads into the route itself
  // and lasts only as long as its cells do.
  if (k < 1 || s < 1 || s >= Long(ros.SokData.size()) || ros.IPMENCHO < 1 || ros.IPMENCHO > 2) return nullptr;
  const auto& cells = ros.SokData[s].MENCHO;
  return k < Long(cells.size()) ? &cells[k].SIDE[ros.IPMENCHO] : nullptr;
}

Integer ZltJsk_WriteText(const QString& file, const std::function<void(const TxtLineSink&)>& lines) {
  const bool written = TxtOutWrite(file, [&](TextOut& out) { lines([&](const QString& l) { out.line(l); }); });
  // The completion message follows a successful write only; the status text is cleared either way.
  if (written) TxtOutDone(file);
  CallHook(Hooks().ShowState, QString());
  return written ? -1 : 0;
}

namespace {

// Allows blanks or tabs, one sign and one point before the first digit: " -.5" passes, "- 5" and
// an empty text do not. The limit of 128 shuts out full-width digits, which isDigit accepts.
bool beginsWithNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  if (i < text.size() && text[i] == u'.') ++i;
  return i < text.size() && text[i].isDigit() && text[i].unicode() < 128;
}

} // namespace

std::optional<QString> ZltJsk_Coord(const RosData& ros, const QString& text) {
  if (!beginsWithNumber(text)) return std::nullopt;
  return ZltJsk_Coord(ros, Val(text));
}

std::optional<QString> ZltJsk_Coord(const RosData& ros, double v) {
  if (!IsCoord(v)) return std::nullopt;
  // The rounding mode is 40 plus the number of decimals, so 3 decimals use mode 43.
  return VTrim(QVariant(RoundByMode(v, Integer(40 + ros.ZAKETA))));
}

// The cell must exist, as the pointer is used untested; ForEachFigure has already checked it for
// the rows it passes on.
QString Jsk_AreaText(const RosData& ros, Long s, Long k) {
  QString v = ZltJsk_Side(ros, s, k)->VALUE;
  if (!IsNumeric(v)) {
    const Integer menba = GetMenbaType(ros);
    v = menba >= 1 ? ros.SokData[s].MENCHO[k].SIDE[menba].VALUE.toString() : QString();
  }
  const double x = Val(v);
  if (ros.DANKKOU == 0) return FmtNum(RoundByMode(x, Integer(40 + ros.DANKETA)), ros.DANKETA);
  return KouValFmt(ros, x, k);
}

QString Jsk_CentroidText(const RosData& ros, const QString& text) {
  return FormatNum(RoundByMode(Val(text), Integer(40 + ros.JCZUSIKETA)), Prog().MaxUpKeta, ros.JCZUSIKETA);
}
