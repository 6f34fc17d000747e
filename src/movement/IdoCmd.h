#pragma once
// The commands of movement mode (menus 移動計算 and 移動, their tool-bar buttons and popups):
// recalculation, initialisation, the automatic-recalculation option, the commands on the
// selected operation, and the finishing of every hand edit of operations or boundaries.
// They reach the movement windows and dialogs through IdoWin(); an empty entry does nothing.
#include "movement/IdoDialogs.h"
#include "route/RosData.h"
#include "hooks/MenuTable.h"

#include <QString>
#include <functional>
#include <optional>

struct IdoWinHooks {
  // Station window (frmsok).
  std::function<Long()> SokRow;                  // active row: the current station
  std::function<QString(Long, int)> SokCell;     // (row, column counted from the end) text
  std::function<void()> Set_ZanFusRui;
  std::function<void(int, int)> ss_KeyUp;        // current-station refresh (key code, shift)
  std::function<void(Long)> Naiyo_Hyoji;         // operations list refilled for a station
  std::function<void(Long)> IdoKeisen;           // boundary line after a station
  std::function<void()> KeisenClear;             // every boundary line removed
  std::function<void()> SokRowHeights;           // rows of stations that take no part hidden
  std::function<void()> SokFocus;
  // Operations list (frmnaiyo).
  std::function<Long()> NaiRow;                  // active row: the selected operation
  std::function<Long()> NaiRows;                 // row count
  std::function<void()> NaiDeleteRow;            // deletes the active row, keeping one row
  std::function<void()> NaiFocus;
  // Main window.
  std::function<void()> MainFocus;
  std::function<bool()> AutoRecalcMark;          // "自動的に再計算(&A)" is ticked
  std::function<void(bool)> SetAutoRecalcMark;
  std::function<void()> McvRefresh;              // the quick mass curve redrawn when shown
  // Modal dialogs; each starts from the form it is given and does its own work.
  std::function<void(SagyoForm&)> ShowSagyo;     // frmsagyo
  std::function<void(JS1Form&)> ShowJS1;         // frmJS1
  std::function<QString()> ShowDelopt;           // dlgDelopt: the caption it hands back
  std::function<void()> ShowHuno;                // frmHuno, the main window disabled meanwhile
};

IdoWinHooks& IdoWin();

// The automatic-recalculation option (-1 on, 0 off); off whenever the program starts.
Integer& AutoRecalc();

// The command of a movement menu entry or button.
void MoveCommand(Cmd cmd);

void mnuCalc_Recalc_Click();
void mnuCalc_Init_Click();
void mnuCalc_autoRecalc_Click();

// The balance columns rewritten, then the views of the current station.
void Ido_StationRefresh();
// Brings balances and windows up to date after a hand edit of operations or boundaries:
// the recalculation when the option is on, else the light update; the route is modified.
void Ido_FinishEdit();

// Clears every no-move boundary, and in movement mode first their lines.
void Ido_IdofunoReset();

// Deletes operation h of station s after asking; nothing when there is none.
void Delete_Row(Long s, Long h);

void Ido_AddTenkan(Long s, Long h, std::optional<Long> partner = {}, const QString& amount = {});
void Ido_AddJunmori();
void Ido_ChgSagyo(Long s, Long h);
void Ido_ZanShusekiCmd();

// A block dragged in the station window from a row onto a target row: a move from the
// source station's surplus, or a beep.
// fromEnd counts the source column from the last one (3: surplus).
void Ido_DragDropBlock(int fromEnd, Long row, Long target);
