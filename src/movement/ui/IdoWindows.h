#pragma once
// The windows of movement mode: created when movement mode is entered (or on first use) and
// unloaded when it is left; their settings are written then.
#include "route/RosData.h"

#include <QPoint>
#include <functional>

class frmsok;
class frmkou;
class frmnaiyo;
class frmZF;
class frmMcv;

// The main window as the movement windows need it.
struct IdoMainHooks {
  std::function<void(const QPoint&)> PopupPido;   // "P移動" at a point
  std::function<void(const QPoint&)> PopupHanni;  // "P測点範囲" at a point
  std::function<void(const QPoint&)> PopupMove;   // "移動(&M)", its no-move entry disabled
  std::function<void()> QMvUncheck;               // the quick curve closed itself
  std::function<void()> ZanFusoUncheck;           // the surplus window closed itself
};
IdoMainHooks& IdoMain();

frmsok& SokWin();
frmkou& KouWin();
frmnaiyo& NaiWin();
frmsok* SokLoaded();
frmkou* KouLoaded();
frmnaiyo* NaiLoaded();
frmZF* ZFLoaded();
frmMcv* McvLoaded();

void IdoWindowsLoad();
void IdoWindowsUnload();
// frmZF and frmMcv shown or closed.
void ZFShow(bool on);
void McvShow(bool on);
// The quick curve redrawn with its chosen front curve when it is shown.
void McvRefresh();

// Fills the hooks of the movement windows and dialogs (movement commands, shell, conditions).
void InstallIdoWindows();
