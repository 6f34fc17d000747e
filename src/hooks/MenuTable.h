#pragma once
// The command surface of the main window as data: the menus with their entries (captions,
// shortcuts, state at start), the popup menus, the two tool bars and the commands they reach,
// and the changes of state that the mode switch, the station-menu arrangement and the
// station menu's popup make. The windows build their menus and tool bars from these tables.
#include <QList>
#include <QMap>
#include <QString>
#include <vector>

// The commands of the main window.
enum class Cmd {
  None,
  // ﾌｧｲﾙ
  Newros, Open, Save, Add, Inf, Print, Exit,
  // 表示
  ViewBar, SkmPalet, QMenu, QMv, ZanFuso, ViewOption,
  // 測点
  SokuRev, SokuFow, ReCalc, SokuAddline, SokuDelLine, Jogaiset,
  // 移動計算, 移動
  AutoRecalc, Recalc, CalcInit, MoveLock, MoveAddMove, MoveAdddoryo, MoveChange, MoveDelete,
  MoveNomove, MoveCollect,
  // 条件
  OptLocal, OptBasic,
  // 読み取り
  DigiScaleset, DigiCenter,
  // 処理
  WinMencho, WinMonitor, JusinSet, Ido, Dor,
  // ﾍﾙﾌﾟ
  HelpCon, HelpKey, HelpWeb, HelpAbout,
  // the area window's popup
  MenchoKouset,
};

// A command with the index of the entry or button that runs it (entries that share a name
// pass their index; everything else passes 0).
struct CmdCall {
  Cmd cmd = Cmd::None;
  int index = 0;
  bool operator==(const CmdCall&) const = default;
};

// One menu entry. An entry whose caption is "-" is a separator.
struct MenuItemDef {
  QString name;     // control name, e.g. "mnuFile_Print"
  int index = -1;   // index within a control array; -1 when the entry has none
  QString caption;
  QString shortcut; // QKeySequence text ("Ctrl+O"); empty for none
  CmdCall cmd;
  bool checkable = false;
  // State when the main window opens.
  bool visible = true;
  bool enabled = true;
  bool checked = false;
};

struct MenuDef {
  QString name;    // e.g. "mnuFileT"
  QString caption;
  bool popup = false; // never shown in the menu bar
  bool enabled = true;
  std::vector<MenuItemDef> items;
};

// The menus of the menu bar in their order, then the popup menus.
const std::vector<MenuDef>& MainMenuDefs();
// The menu or entry of that key (see MenuKey); nullptr when there is none.
const MenuDef* FindMenu(const QString& key);
const MenuItemDef* FindMenuItem(const QString& key);

// The key of an entry: its name, with the index in brackets for an entry of a control array
// ("mnuView_Bar(1)"). A menu's key is its name.
QString MenuKey(const QString& name, int index = -1);
inline QString MenuKey(const MenuItemDef& item) { return MenuKey(item.name, item.index); }

// The state of every menu and entry, by key.
struct EntryState {
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  bool operator==(const EntryState&) const = default;
};
using MenuState = QMap<QString, EntryState>;

// The state when the main window opens.
MenuState StartMenuState();
// What the mode switch sets for volume mode ("DOR") or movement mode (any other text).
void SetModeMenus(MenuState& state, const QString& mode);
// The station menu for the active child window: "frmSokKyo" or "frmMencho" (any other name
// changes nothing).
void ArrangeSokuMenu(MenuState& state, const QString& activeForm);
// The station menu as the station window pops it up.
void SokuPopupMenu(MenuState& state);
// The menus and entries as they stand after the start and a switch to the mode.
MenuState ModeMenuTable(const QString& mode);

// Tool bars: 0 volume mode, 1 movement mode. A button's key is its text and tool tip; an
// empty key is a separator.
struct ToolButtonDef {
  QString key;
  bool visible = true;
};
const std::vector<ToolButtonDef>& ToolBarDef(int bar);

// The command of a tool-bar button's key. guard names the entry that must be enabled for the
// button to act (empty: none). Any other key runs nothing.
struct ToolCommand {
  CmdCall cmd;
  QString guard;
};
ToolCommand ToolBarCommand(const QString& key);

