/*
 * Turns the choices of the output dialog into stored item orders and counts, and runs the chosen
 * sheet. A sheet is known here by a number: CallSheet gets it from the display name and picks the
 * matching entry from the table behind Sheets(). SheetItems reads an item order out of the route
 * data and SavePno writes an edited one back, while ListedStations and PreselectStations work out
 * the station list and its first selection. State shared with the sheets lives in single objects
 * reached through accessor functions, and an entry has to be filled before CallSheet can produce
 * anything with it.
 */
#include "output/PrintRun.h"

#include "output/PageRender.h"
#include "output/PrnLayer.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

// Built on the first call, so code that runs while the program is still starting can already use
// it; the same holds for the two accessors below.
PrintOutState& PrintOut() {
  static PrintOutState state;
  return state;
}

SheetEntries& Sheets() {
  static SheetEntries entries;
  return entries;
}

PrintRunHooks& RunHooks() {
  static PrintRunHooks hooks;
  return hooks;
}

// Any mode code other than IDO gets the second list.
QStringList SheetList(const QString& modeCode) {
  if (modeCode == u"IDO")
    return {QStringLiteral("移動計算表"), QStringLiteral("移動集計表"), QStringLiteral("移動ﾏｽｶｰﾌﾞ")};
  return {QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"),   QStringLiteral("土量計算表"), QStringLiteral("土量集計表"),
          QStringLiteral("土積計算表"), QStringLiteral("ﾏｽｶｰﾌﾞ"),     QStringLiteral("座標ﾘｽﾄ"),
          QStringLiteral("重心計算表"), QStringLiteral("重心土量計算表")};
}

// Any other number answers true, even one outside the sheets, so StoreCounts checks the range
// itself before it indexes FILE_OUT.
bool SheetHasItems(Integer sheet) { return sheet != 6 && sheet != 7; }

bool AsksCentroid(Integer sheet) { return sheet == 3 || sheet == 4 || sheet == 5; }

std::optional<Long> CountValue(const QString& text) {
  bool ok = false;
  // Rounds under the current rounding mode, by default halves to even: "2.5" gives 2 and "3.5"
  // gives 4. Trailing text such as "12a" makes ok false.
  double v = std::nearbyint(text.trimmed().toDouble(&ok));
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!ok || !(v >= std::numeric_limits<Long>::min() && v <= std::numeric_limits<Long>::max()))
    return std::nullopt;
  return Long(v);
}

bool CountFitsItems(Integer sheet, const QString& count1, Long kouCnt) {
  if (sheet != 1 && sheet != 2) return true;
  // The text's numeric value (its leading number), not its rounded whole number.
  const double n = Val(count1);
  // With 10 items "10.4" is refused here, although CountValue would round it to 10.
  return n > 0 && n <= double(kouCnt);
}

void StoreCounts(RosData& ros, Integer sheet, const QString& count1, const QString& count2) {
  if (!SheetHasItems(sheet) || sheet < 1 || sheet > 14) return;
  // Each count is stored on its own, so one unreadable text does not hold back the other.
  if (std::optional<Long> n = CountValue(count1)) ros.FILE_OUT[sheet][1] = *n;
  if (std::optional<Long> n = CountValue(count2)) ros.FILE_OUT[sheet][2] = *n;
}

std::vector<Long> SheetItems(const RosData& ros, Integer sheet) {
  // A negative maximum would become a huge vector size, hence the floor of 0.
  std::vector<Long> rows(std::max<Long>(GetMaxPjun(ros, sheet), 0), 0);
  for (Long n = 1; n <= Long(rows.size()); ++n) rows[n - 1] = std::max<Long>(GetKouByPjun(ros, sheet, n), 0);
  return rows;
}

bool ItemFitsSheet(const RosData& ros, Integer sheet, Long item) {
  // Items count from 1 and index KouData directly, so the size must exceed the item number as well
  // as KOUCNT reaching it.
  if (item < 1 || item > ros.KOUCNT || item >= Long(ros.KouData.size())) return false;
  const bool lengthItem = ros.KouData[item].SHU == ShuSlope || ros.KouData[item].SHU == ShuBase;
  return !lengthItem || !(sheet == 4 || sheet == 5 || (sheet >= 12 && sheet <= 14));
}

void SavePno(RosData& ros, Integer sheet, const std::vector<Long>& rows) {
  if (rows.empty()) return;
  for (Long i = 1; i <= ros.KOUCNT && i < Long(ros.KouData.size()); ++i) {
    // With rows {3, 0, 1}, item 3 gets order 1, item 1 gets 3 and item 2, not listed, gets 0.
    // Empty positions hold 0 and match no item, since i starts at 1.
    auto at = std::find(rows.begin(), rows.end(), i);
    const Long order = at == rows.end() ? 0 : Long(at - rows.begin()) + 1;
    KouRec& k = ros.KouData[i];
    if (sheet >= 12 && sheet <= 14) k.IDOPJUN = order;
    else if (sheet >= 1 && sheet <= 9) k.PJUN[sheet] = Integer(order);
  }
}

std::vector<Long> ListedStations(const RosData& ros, const QString& modeCode, const std::vector<Long>& noKuiList) {
  std::vector<Long> listed;
  const bool usableOnly = modeCode == u"IDO" && ros.DSK_PRN.PLSOUT == 0;
  for (Long i = 1; i <= ros.SOKCNT; ++i)
    if (!usableOnly || std::find(noKuiList.begin(), noKuiList.end(), i) != noKuiList.end()) listed.push_back(i);
  return listed;
}

std::pair<int, int> PreselectStations(const QString& modeCode, const std::vector<Long>& listed,
                                      std::optional<std::pair<Long, Long>> block) {
  const int lastEntry = std::max(int(listed.size()) - 1, 0);
  if (!block) return {0, lastEntry};
  auto positionOf = [&](Long station) {
    auto at = std::find(listed.begin(), listed.end(), station);
    // A block end that is not a usable station falls back to the last entry.
    return at == listed.end() ? lastEntry : int(at - listed.begin());
  };
  // Movement mode starts at the first entry and takes only the block's end, looked up by station
  // number because the list may have gaps.
  if (modeCode == u"IDO") return {0, positionOf(block->second)};
  // Here every station is listed, so position is station number less 1: block 3 to 5 of 10 gives
  // positions 2 and 4.
  return {std::clamp(int(block->first) - 1, 0, lastEntry), std::clamp(int(block->second) - 1, 0, lastEntry)};
}

void CallSheet(const QString& name, Long first, Long last, const QString& file, Long count1, Long count2) {
  const SheetEntries& s = Sheets();
  const Integer sheet = GetSheetType(name);
  if ((sheet == 5 || sheet == 14) && Prog().PrnDest == u"FILE") Prog().PrnDest = QStringLiteral("DXF");
  // Both sheets share the DosekiOutput entry, which can tell them apart by this value, so it must
  // be set before the call.
  if (sheet == 4 || sheet == 5) PrintOut().SheetKind = sheet;
  auto call = [&](const SheetEntry& entry) {
    if (entry) entry(first, last, file, count1, count2);
  };
  auto callSingle = [&](const SheetEntrySingle& entry) {
    // The entry takes references; what it changes in these copies goes no further than this call.
    float f = float(first), l = float(last);
    if (entry) entry(f, l, file);
  };
  // Only memory running out is handled here; any other exception passes on to the caller.
  try {
    switch (sheet) {
    case 1: call(s.Dat_PrintOut); break;
    case 2: call(s.Dor_PrintOut); break;
    case 3: call(s.Drs_PrintOut); break;
    case 4:
    case 5: call(s.DosekiOutput); break;
    case 6: callSingle(s.Zlt_PrintOut); break;
    case 7: callSingle(s.Jsk_PrintOut); break;
    case 8: call(s.Jdor_PrintOut); break;
    case 12: call(s.IKei_Out); break;
    case 13: call(s.ISyu_Out); break;
    case 14:
      if (s.IMcv_Out) s.IMcv_Out(first, last, file);
      break;
    default: break;
    }
  } catch (const std::bad_alloc&) {
    // The unwinding gave back what the sheet held (and a text file being written is dropped
    // with it); what it had begun on the print layer is given up here.
    PrnAbandon();
    ForgetResolvedFonts();
    MsgBox(QStringLiteral("メモリが不足しているため出力できません"), MsgIcon::Exclamation, MsgButtons::Ok,
           Prog().AppTitle);
  }
}
