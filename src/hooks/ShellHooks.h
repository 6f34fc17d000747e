#pragma once
// Calls from the main window's commands into the child windows and subsystems that join
// the program later (station and area windows, palette, quick menu, monitor, stroke files,
// route information, movement calculation), and into the main window itself
// for the commands that run apart from its widgets. Each owner fills its entries when it is
// created and empties them when it goes; an empty entry does nothing.
#include "route/RosData.h"

#include <QString>
#include <functional>

class FilesTogether;

struct ShellHooks {
  // Main window (mfmMain).
  std::function<void(const QString&)> SetMode;   // the mode switch
  std::function<bool()> QMenuChecked;            // "簡易ﾒﾆｭｰ(&Q)" is ticked
  std::function<void()> MenchoUncheck;           // clears the mark of "面積･長さの入力(&S)"

  // Station window (frmSokKyo).
  std::function<void()> SokShow;       // load and show
  std::function<void()> SokHide;       // close, which only hides it
  std::function<void()> SokFocus;      // give it the focus
  std::function<void()> SaveSok;       // frmSokKyo.SaveSok
  std::function<void()> Sokcng;        // frmSokKyo.Sokcng without argument
  std::function<void()> SokFirstCell;  // active cell to row 1, column 1

  // Area and length window (frmMencho).
  std::function<void()> MenchoShow;    // load and show
  std::function<void()> MenchoHide;    // close, which only hides it
  std::function<void()> SetKoumei;     // frmMencho.SetKoumei
  std::function<void(Long)> MenChoEd;  // frmMencho.MenChoEd (station)
  std::function<void(Long)> MenChoSv;  // frmMencho.MenChoSv (station): commit pending values
  std::function<bool()> MenchoTypedRefused; // frmMencho.TypedRefused
  std::function<void()> MenchoFirstCell;

  // Station-name palette (frmSkmPalet) and monitor (frmMonitor; its unloading is a route hook).
  std::function<void()> PaletShow;
  std::function<void()> PaletHide;
  std::function<void()> MonitorShow;

  // Quick menu (frmQmenu).
  std::function<void(bool)> QMenuShow;                 // visible or not
  std::function<void(bool)> QMenuTopmost;              // SetTopmost / SetNotTopmost
  std::function<void(int, bool)> QMenuEnable;          // button index, enabled
  std::function<void(int, const QString&)> QMenuCaption; // button index, caption

  // Stroke files and the route information dialog.
  // path, value set 1 or 2, the files of the save it is held with until they are put in place
  // together: true when written whole.
  std::function<bool(const QString&, int, FilesTogether&)> SaveZahyo;
  std::function<void(const QString&)> InfOpen;         // frmRosInf.InfOpen (route file)

  // Movement calculation: its windows and the set-up chain of movement mode.
  std::function<void()> IdoWindowsLoad;    // frmkou, frmnaiyo and frmsok
  std::function<void()> IdoWindowsUnload;
  std::function<void()> ZanFusoLoad;       // frmZF and frmMcv
  std::function<void()> ZanFusoUnload;
  std::function<void()> KouReadOnly;       // frmkou's grid in its read-only mode
  std::function<void()> sok_setsok;        // frmsok.setsok
  std::function<void(bool)> SpreadVisible; // mfmMain.SpreadVisible
  std::function<void()> Kub_ListSet;
  std::function<void()> Ido_KouDoryo;
  std::function<void()> Ido_AllSokList;
  std::function<void()> Ido_NoKuiList;
  std::function<void()> Kub_DoryoCalc;
  std::function<void()> Kou_Window_Set;    // frmkou.Kou_Window_Set
  std::function<void()> Sok_Window_Set;    // frmsok.Sok_Window_Set
  std::function<void()> Kou_Data_set;      // frmsok.Kou_Data_set
  std::function<void()> Keisen_Set;        // frmsok.Keisen_Set
  std::function<void()> Kub_Data_set;      // frmsok.Kub_Data_set
  std::function<void()> Ido_ZanFusCalc;
  std::function<void()> Ido_SagyoApply;
  std::function<void()> Set_ZanFusRui;     // frmsok.Set_ZanFusRui
  std::function<void(int, int)> sok_ss_KeyUp; // frmsok.ss_KeyUp (key code, shift state)
};

// The hooks of the running program.
ShellHooks& Shell();

// Asks a hook that answers; false when it is not set.
inline bool Ask(const std::function<bool()>& hook) { return hook && hook(); }
