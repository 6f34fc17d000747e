#pragma once
// The sheet output run: the sheets each mode offers, the entries through which every sheet
// is produced, the state the run shares with the sheets, and the choices of the output
// dialog turned into what the route keeps and what an entry receives.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// What the output run and the sheets share.
struct PrintOutState {
  QString PrnSheetName;     // display name of the sheet last run, preselected by the dialog
  QString Explor_Folder;    // path of the file a sheet writer wrote last
  Integer SheetKind = 0;    // 4 earth accumulation table, 5 mass curve
  double McvRuiInit = 0;    // existing cumulative volume of the earth accumulation
  double TuikyoInit = 0;    // initial added distance of the earth accumulation
  Integer ExitPrintOut = 0; // -1 once printing is to be cancelled; cleared before each sheet
};
PrintOutState& PrintOut();

// Entries of the sheets. first and last are station indexes (1-based); file is the text
// file for "FILE" (empty otherwise); the counts are those of the dialog's two count boxes
// for "FILE" and -1 otherwise. The result is a status the run does not use.
using SheetEntry = std::function<Integer(Long& first, Long& last, const QString& file, Long count1, Long count2)>;
using SheetEntryNoCounts = std::function<Integer(Long& first, Long& last, const QString& file)>;
using SheetEntrySingle = std::function<Integer(float& first, float& last, const QString& file)>;

// One entry per sheet, filled by each sheet when the program starts. An entry still empty
// produces nothing: the run goes on as after an entry that reported a failure.
struct SheetEntries {
  SheetEntry Dat_PrintOut;        // ﾃﾞｰﾀﾘｽﾄ
  SheetEntry Dor_PrintOut;        // 土量計算表
  SheetEntry Drs_PrintOut;        // 土量集計表
  SheetEntry DosekiOutput;        // 土積計算表 (SheetKind 4) and ﾏｽｶｰﾌﾞ (SheetKind 5)
  SheetEntrySingle Zlt_PrintOut;  // 座標ﾘｽﾄ
  SheetEntrySingle Jsk_PrintOut;  // 重心計算表
  SheetEntry Jdor_PrintOut;       // 重心土量計算表
  SheetEntry IKei_Out;            // 移動計算表
  SheetEntry ISyu_Out;            // 移動集計表
  SheetEntryNoCounts IMcv_Out;    // 移動ﾏｽｶｰﾌﾞ
};
SheetEntries& Sheets();

// Services of other windows the output dialog and its run call, each filled by the window
// that provides it; an empty one does nothing (or reports nothing).
struct PrintRunHooks {
  std::function<void(Long sokNo)> MenChoSv;   // copies the area window's typed values into a station
  std::function<void()> SaveSok;               // the station window's commit
  // The stations usable in the movement calculation, ascending (empty with PLSOUT 1).
  std::function<std::vector<Long>()> NoKuiList;
  // The first and last station row of the block selected in the station grid, if any.
  std::function<std::optional<std::pair<Long, Long>>()> SelectedStations;
};
PrintRunHooks& RunHooks();

// The display names of the sheets of a mode ("DOR" or "IDO"), in list order.
QStringList SheetList(const QString& modeCode);

// Sheets that take the dialog's item order and counts: all but the coordinate list (6) and
// the centroid sheet (7).
bool SheetHasItems(Integer sheet);
// Sheets that ask before they apply the centroid switch: the volume summary, the earth
// accumulation table and the mass curve.
bool AsksCentroid(Integer sheet);
// Text output of the data list and the volume calculation sheet needs the numeric value of
// count 1 above 0 and not above KOUCNT.
bool CountFitsItems(Integer sheet, const QString& count1, Long kouCnt);
// The whole-number value of a count box (halves to the even neighbour); empty when the text
// is not a number or does not fit.
std::optional<Long> CountValue(const QString& text);
// Stores the counts of a sheet into FILE_OUT; a text that is not a number leaves its entry.
void StoreCounts(RosData& ros, Integer sheet, const QString& count1, const QString& count2);

// The items of a sheet in output order: item numbers, 0 for a position no item holds.
std::vector<Long> SheetItems(const RosData& ros, Integer sheet);
// Whether an item may be put on a sheet: slope-length and base-width items are not put on
// the earth accumulation table, the mass curves and the movement sheets.
bool ItemFitsSheet(const RosData& ros, Integer sheet, Long item);
// Stores the output order of a sheet (PJUN, or IDOPJUN for the movement sheets): each item
// gets the first row that holds it, 0 when none. An empty list stores nothing.
void SavePno(RosData& ros, Integer sheet, const std::vector<Long>& rows);

// The stations the station lists offer, in list order: every station, except in movement
// mode with PLSOUT 0, where only the stations usable in the movement calculation.
std::vector<Long> ListedStations(const RosData& ros, const QString& modeCode,
                                 const std::vector<Long>& noKuiList);
// The list positions preselected when the dialog opens, from the block selected in the
// station grid (rows 1-based); always valid positions of a non-empty list.
std::pair<int, int> PreselectStations(const QString& modeCode, const std::vector<Long>& listed,
                                      std::optional<std::pair<Long, Long>> block);

// Calls the entry of the sheet with this display name. Before the mass curves
// "FILE" becomes "DXF"; before the earth accumulation table and the mass curve SheetKind is
// set. The coordinate list and the centroid sheet get first and last in single precision.
// A sheet that runs out of memory stops with "メモリが不足しているため出力できません": what it
// drew is dropped, so nothing of it is printed or shown, and no file it was writing is left.
void CallSheet(const QString& name, Long first, Long last, const QString& file, Long count1, Long count2);
