#pragma once
// Calls from the main window's menu, tool-bar and quick-menu commands into the windows and
// subsystems that own them (station and area windows, digitizer, condition dialogs, centroid
// input, movement calculation). Each owner fills its entries when it is created and empties
// them when it goes; an empty entry does nothing.
#include "route/RosData.h"
#include "hooks/MenuTable.h"

#include <QString>
#include <functional>

struct MenuHooks {
  // Station window (frmSokKyo) and area window (frmMencho).
  std::function<void()> Soku_Rev;             // frmMencho.Soku_Rev
  std::function<void()> Soku_Fow;             // frmMencho.Soku_Fow
  std::function<void()> Insert_AddLine;       // frmSokKyo.Insert_AddLine
  std::function<void()> Insert_DelLine;       // frmSokKyo.Insert_DelLine
  std::function<void(int)> JogaiSet;          // frmSokKyo.JogaiSet (0 set, 1 clear)
  std::function<void(Long)> CalAuto;          // frmSokKyo.CalAuto (last station)
  std::function<void()> Refresh_Sheet;        // frmSokKyo.Refresh_Sheet, every row
  std::function<Long()> SokActiveRow;         // the station grid's active row
  std::function<void(Long)> SokActivateRow;   // the active cell to that row, active column
  std::function<void(bool)> PaletVisible;     // frmSkmPalet shown or hidden, never unloaded

  // Digitizer reading.
  std::function<void()> Digi_ReadStart;
  std::function<QString()> ShowSkset;         // frmSkset, modal; what its Label1 reads after
  std::function<void()> ShowKmSet;            // frmKmSet, modal
  std::function<void()> ShowCenter;           // frmCenter, modal
  std::function<void(const QString&)> SetDigiSetMode; // DigiSetMode

  // Condition dialogs, each modal.
  std::function<void()> ShowRosSet;           // route-conditions launcher frmRosSet
  std::function<void(int)> ShowKeiJo;         // calculation conditions frmKeiJo at a tab
  std::function<void()> ShowKouSet;           // items dialog frmKouSet
  std::function<void()> ShowJusinSet;         // centroid input frmJusinSet

  // Movement windows and commands.
  std::function<void()> ShowScrSet;           // display settings frmScrSet
  std::function<void(bool)> McvShow;          // frmMcv shown, or closed unless disabled
  std::function<void(bool)> ZFShow;           // frmZF shown or closed
  std::function<void(Cmd)> MoveCommand;       // the commands of the menus 移動計算 and 移動
};

// The hooks of the running program.
MenuHooks& MenuHook();
