/*
 * Builds the menu table once and derives from it the state map that the mode switch, the active
 * window and the station popup then alter. The table itself stays constant; what changes is a
 * MenuState owned by the caller, whose entries are addressed by the text keys MenuKey makes.
 * StartMenuState has to fill that map before the other functions adjust it, as ModeMenuTable does.
 * Tool-bar buttons are a separate pair of tables joined by the button text, which ToolBarCommand
 * turns into a command.
 */
#include "hooks/MenuTable.h"

namespace {

using S = QString;

// Leaves the index at -1, so the entry's key is its bare name, while the command still gets index
// 0. Names and shortcuts are read as Latin-1 and must stay ASCII; captions are UTF-8.
MenuItemDef item(const char* name, const char* caption, Cmd cmd, const char* shortcut = "") {
  MenuItemDef d;
  d.name = S::fromLatin1(name);
  d.caption = S::fromUtf8(caption);
  d.shortcut = S::fromLatin1(shortcut);
  d.cmd = {cmd, 0};
  return d;
}

// Stores the index twice: in the entry, where it becomes part of the key, and in the command,
// where it tells the handler which entry ran. Index 1 of mnuView_Bar gives the key
// "mnuView_Bar(1)" and the call {ViewBar, 1}.
MenuItemDef indexed(const char* name, int index, const char* caption, Cmd cmd, const char* shortcut = "") {
  MenuItemDef d = item(name, caption, cmd, shortcut);
  d.index = index;
  d.cmd.index = index;
  return d;
}

// Separators carry names too, because some are shown and hidden by key, such as mnuWind0 and
// mnuSoku_d0.
MenuItemDef sep(const char* name) { return item(name, "-", Cmd::None); }

// Works on its own copy and returns it, so it can wrap item, indexed or sep inside the tables.
MenuItemDef hidden(MenuItemDef d) {
  d.visible = false;
  return d;
}

MenuItemDef mark(MenuItemDef d, bool checked = false) {
  d.checkable = true;
  d.checked = checked;
  return d;
}

// The braces fill MenuDef by position: name, caption, popup, enabled, items. Swapping the two
// flags would still compile. Names must be unique over menus and entries together, since both
// share one state map.
std::vector<MenuDef> buildMenus() {
  std::vector<MenuDef> m;
  m.push_back({S("mnuFileT"), S("ﾌｧｲﾙ(&F)"), false, true,
               {item("mnuFile_Newros", "新規路線(&N)...", Cmd::Newros),
                item("mnuFile_Open", "開く(&O)...", Cmd::Open, "Ctrl+O"),
                sep("mnuFile_d0"),
                item("mnuFile_Save", "上書き保存(&S)", Cmd::Save, "Ctrl+S"),
                item("mnuFile_Add", "名前を付けて保存(&A)...", Cmd::Add, "Ctrl+A"),
                sep("mnuFile_d1"),
                item("mnuFile_Inf", "路線ﾌｧｲﾙの情報(&I)...", Cmd::Inf),
                sep("mnuFile_d2"),
                indexed("mnuFile_Print", 0, "印刷(&P)...", Cmd::Print, "Ctrl+P"),
                hidden(indexed("mnuFile_Print", 1, "ﾌﾟﾚﾋﾞｭｰ(&V)...", Cmd::Print)),
                sep("mnuFile_d3"),
                item("mnuFile_eXit", "QX-MOKの終了(&X)", Cmd::Exit)}});
  m.push_back({S("mnuViewT"), S("表示(&V)"), false, true,
               {mark(indexed("mnuView_Bar", 0, "ﾂｰﾙﾊﾞｰ(&T)", Cmd::ViewBar), true),
                mark(indexed("mnuView_Bar", 1, "ｽﾃｰﾀｽﾊﾞｰ(&S)", Cmd::ViewBar), true),
                sep("mnuView_d0"),
                mark(item("mnuView_SkmPalet", "測点名ﾊﾟﾚｯﾄ(&N)", Cmd::SkmPalet), true),
                mark(item("mnuView_QMenu", "簡易ﾒﾆｭｰ(&Q)", Cmd::QMenu)),
                sep("mnuView_d1"),
                mark(item("mnuView_QMv", "簡易ﾏｽｶｰﾌﾞ(&M)", Cmd::QMv)),
                mark(item("mnuView_ZanFuso", "残土・不足土(&I)", Cmd::ZanFuso)),
                item("mnuView_option", "表示設定(&O)", Cmd::ViewOption)}});
  // Some entries start hidden because they belong to the popup form of this menu: SokuPopupMenu
  // shows mnuSoku_Print(0) and mnuSoku_d0.
  m.push_back({S("mnuSokuT"), S("測点(&S)"), false, true,
               {item("mnuSoku_Rev", "前の測点(&R)", Cmd::SokuRev, "Ctrl+R"),
                item("mnuSoku_Fow", "次の測点(&F)", Cmd::SokuFow, "Ctrl+F"),
                hidden(indexed("mnuSoku_Print", 0, "印刷(&P)...", Cmd::Print)),
                hidden(indexed("mnuSoku_Print", 1, "ﾌﾟﾚﾋﾞｭｰ(&R)...", Cmd::Print)),
                item("mnuReCalc", "再計算(&C)", Cmd::ReCalc, "Ctrl+F9"),
                hidden(sep("mnuSoku_d0")),
                item("mnuSoku_Addline", "測点の挿入(&A)...", Cmd::SokuAddline),
                item("mnuSoku_DelLine", "測点の削除(&D)...", Cmd::SokuDelLine),
                sep("mnuSoku_d1"),
                indexed("mnuSoku_Jogaiset", 0, "除外区間指定(&L)", Cmd::Jogaiset),
                indexed("mnuSoku_Jogaiset", 1, "除外区間解除(&U)", Cmd::Jogaiset)}});
  m.push_back({S("mnuCalc"), S("移動計算(&C)"), false, true,
               {mark(item("mnuCalc_autoRecalc", "自動的に再計算(&A)", Cmd::AutoRecalc)),
                item("mnuCalc_Recalc", "移動計算（再計算）(&C)", Cmd::Recalc),
                sep("mnuCalc_d0"),
                item("mnuCalc_Init", "移動作業初期化(&R)", Cmd::CalcInit)}});
  m.push_back({S("mnuMove"), S("移動(&M)"), false, true,
               {item("mnuMove_lock", "固定/非固定(&K)..", Cmd::MoveLock, "Ctrl+L"),
                sep("mnuMove_d0"),
                item("mnuMove_AddMove", "点間移動の追加(&I)...", Cmd::MoveAddMove, "Ctrl+I"),
                item("mnuMove_Adddoryo", "純盛土・捨土の追加(&J)...", Cmd::MoveAdddoryo, "Ctrl+M"),
                item("mnuMove_Change", "作業内容の変更(&H)...", Cmd::MoveChange, "Ctrl+E"),
                item("mnuMove_Delete", "作業内容の削除(&D)...", Cmd::MoveDelete, "Ctrl+D"),
                sep("mnuMove_D1"),
                item("mnuMove_Nomove", "移動不能境界(&N)...", Cmd::MoveNomove),
                item("mnuMove_Collect", "残土集積指定(&C)", Cmd::MoveCollect)}});
  m.push_back({S("mnuOptionT"), S("条件(&O)"), false, true,
               {item("mnuOpt_Local", "路線条件(&L)", Cmd::OptLocal),
                item("mnuOpt_Basic", "ｼｽﾃﾑ条件(&S)...", Cmd::OptBasic)}});
  // The one menu that starts disabled; the mode switch does not touch it.
  m.push_back({S("mnuDigi"), S("読み取り(&D)"), false, false,
               {item("mnuDigi_Scaleset", "縮尺・傾き設定(&S)...", Cmd::DigiScaleset),
                item("mnuDigi_Center", "ｾﾝﾀｰ位置の読み取り(&C)...", Cmd::DigiCenter)}});
  // The start state already suits volume mode: the way into movement mode is visible and mnuDor,
  // the way back, is hidden.
  m.push_back({S("mnuWinT"), S("処理(&W)"), false, true,
               {mark(item("mnuWin_Mencho", "面積･長さの入力(&S)", Cmd::WinMencho, "Ctrl+F1")),
                mark(item("mnuWin_Monitor", "図面の読み取り(&M)", Cmd::WinMonitor, "Ctrl+F2")),
                item("mnuJusinSet", "重心位置の入力(&J)", Cmd::JusinSet, "Ctrl+F3"),
                sep("mnuWind0"),
                item("mnuIdo", "移動計算ﾓｰﾄﾞ(&I)", Cmd::Ido),
                hidden(item("mnuDor", "土量計算ﾓｰﾄﾞ(&D)", Cmd::Dor))}});
  m.push_back({S("mnuHelpT"), S("ﾍﾙﾌﾟ(&H)"), false, true,
               {hidden(item("mnuHelp_Con", "目次(&C)...", Cmd::HelpCon)),
                item("mnuHelp_Key", "ﾄﾋﾟｯｸの検索(&S)...", Cmd::HelpKey, "F1"),
                sep("mnuHelp_D0"),
                item("mnuHelp_Web", "QX-MOKのホームページ(&W)...", Cmd::HelpWeb),
                sep("mnuVer_D1"),
                item("mnuHelp_About", "ﾊﾞｰｼﾞｮﾝ情報(&A)...", Cmd::HelpAbout)}});
  m.push_back({S("pmnu_mencho"), S("P面長"), true, true,
               {item("pmnu_mencho_Kouset", "項目(&K)", Cmd::MenchoKouset)}});
  // Reuses commands of mnuMove under names of its own, so each entry has its own state. Disabling
  // mnuMove therefore leaves these entries as they are.
  m.push_back({S("mnuPido"), S("P移動"), true, true,
               {item("mnuPIdo_kyokai", "移動不能境界(&N)", Cmd::MoveNomove),
                item("mnuPIdo_Zan", "残土集積指定(&C)", Cmd::MoveCollect),
                sep("mnuPIdod0"),
                item("mnuPIdo_Tenkan", "点間移動の追加(&N)", Cmd::MoveAddMove),
                item("mnuPido_Junmori", "純盛土・捨土の追加(&J)", Cmd::MoveAdddoryo)}});
  m.push_back({S("mnuPHanni"), S("P測点範囲"), true, true,
               {item("mnuPHanni_Print", "印刷(&P)", Cmd::None)}});
  return m;
}

// The member pointer picks which flag to write; the other two keep their values. QMap's operator[]
// inserts a default entry for an unknown key, so a misspelt key raises no error and merely adds a
// state that no menu uses.
void set(MenuState& s, const char* key, bool EntryState::*field, bool value) {
  s[S::fromLatin1(key)].*field = value;
}

} // namespace

// Built on the first call and kept until the program ends, so the pointers FindMenu and
// FindMenuItem return stay valid.
const std::vector<MenuDef>& MainMenuDefs() {
  static const std::vector<MenuDef> menus = buildMenus();
  return menus;
}

const MenuDef* FindMenu(const QString& key) {
  for (const MenuDef& m : MainMenuDefs())
    if (m.name == key) return &m;
  return nullptr;
}

// Compares whole keys, so an indexed entry is found only with its index: "mnuFile_Print(0)"
// matches, "mnuFile_Print" gives nullptr. Menu names are not searched here.
const MenuItemDef* FindMenuItem(const QString& key) {
  for (const MenuDef& m : MainMenuDefs())
    for (const MenuItemDef& i : m.items)
      if (MenuKey(i) == key) return &i;
  return nullptr;
}

// Index 0 counts as an index and yields "name(0)"; only a negative one gives the bare name.
QString MenuKey(const QString& name, int index) {
  return index < 0 ? name : name + u'(' + QString::number(index) + u')';
}

MenuState StartMenuState() {
  MenuState s;
  for (const MenuDef& m : MainMenuDefs()) {
    // Popup menus start as not visible, which keeps them out of the menu bar; a menu itself has no
    // check mark.
    s[m.name] = {!m.popup, m.enabled, false};
    for (const MenuItemDef& i : m.items) s[MenuKey(i)] = {i.visible, i.enabled, i.checked};
  }
  return s;
}

// Every flag is written for both modes, so switching there and back needs no reset. With "DOR"
// mnuSokuT is enabled, mnuCalc and mnuMove are disabled, and mnuIdo shows while mnuDor hides. The
// comparison is exact, so "dor" would select movement mode.
void SetModeMenus(MenuState& s, const QString& mode) {
  const bool dor = mode == u"DOR";
  const auto enabled = &EntryState::enabled;
  const auto visible = &EntryState::visible;
  set(s, "mnuSokuT", enabled, dor);
  set(s, "mnuCalc", enabled, !dor);
  set(s, "mnuMove", enabled, !dor);
  // The separator mnuWind0 goes with the entries around it; in movement mode mnuDor is then the
  // only entry left visible in mnuWinT.
  for (const char* key : {"mnuWin_Mencho", "mnuWin_Monitor", "mnuJusinSet", "mnuWind0", "mnuIdo"})
    set(s, key, visible, dor);
  set(s, "mnuDor", visible, !dor);
  for (const char* key : {"mnuView_QMv", "mnuView_ZanFuso", "mnuView_option"}) set(s, key, enabled, !dor);
  set(s, "mnuView_SkmPalet", enabled, dor);
}

// The two windows get opposite halves: frmSokKyo shows insert, delete and recalculation, frmMencho
// shows previous and next station. Another active window leaves the last arrangement standing.
void ArrangeSokuMenu(MenuState& s, const QString& activeForm) {
  const bool sok = activeForm == u"frmSokKyo";
  if (!sok && activeForm != u"frmMencho") return;
  for (const char* key : {"mnuSoku_Addline", "mnuSoku_DelLine", "mnuReCalc"})
    set(s, key, &EntryState::visible, sok);
  for (const char* key : {"mnuSoku_Rev", "mnuSoku_Fow"}) set(s, key, &EntryState::visible, !sok);
}

// The changes stay in the map. ArrangeSokuMenu for frmSokKyo brings mnuReCalc back but not the
// other two, so pass a copy if the menu bar's state has to survive.
void SokuPopupMenu(MenuState& s) {
  set(s, "mnuSoku_Print(0)", &EntryState::visible, true);
  set(s, "mnuSoku_d0", &EntryState::visible, true);
  set(s, "mnuReCalc", &EntryState::visible, false);
}

// The start state comes first because it overwrites every entry and would undo the mode's
// settings.
MenuState ModeMenuTable(const QString& mode) {
  MenuState s = StartMenuState();
  SetModeMenus(s, mode);
  return s;
}

// Any bar other than 0 gets the movement buttons. The texts double as lookup keys, so a changed
// text must be changed in ToolBarCommand as well.
const std::vector<ToolButtonDef>& ToolBarDef(int bar) {
  static const std::vector<ToolButtonDef> volume = {
      {}, {S("新規作成")}, {S("開く")}, {S("上書き保存")}, {}, {S("印刷")}, {S("プレビュー"), false}, {},
      {S("再計算")}, {S(), false}, {S("面積・長さの入力")}, {S("図面の読み取り")}, {S("重心位置の入力")}, {},
      {S("移動計算モード")}, {}, {S("路線条件")}};
  static const std::vector<ToolButtonDef> movement = {
      {}, {S("新規作成")}, {S("開く")}, {S("上書き保存")}, {}, {S("印刷")}, {S("プレビュー"), false}, {},
      {S("移動計算（自動）")}, {S("移動処理の初期化")}, {}, {S("固定・非固定")}, {S("移動の追加")},
      {S("純盛土・捨て土の追加")}, {}, {S("移動内容の変更")}, {S("移動内容の削除")}, {},
      {S("移動不能境界の指定")}, {}, {S("土量計算モード")}, {}, {S("路線条件")}};
  return bar == 0 ? volume : movement;
}

// Matches the whole text exactly. "図面の読み取り" gives {WinMonitor, 0} with the guard mnuWin_Monitor,
// whose enabled flag the caller has to check; this function only names it.
ToolCommand ToolBarCommand(const QString& key) {
  struct Row { const char* key; Cmd cmd; const char* guard; };
  // ReCalc and Recalc are different commands: the first belongs to the station menu, the second to
  // the movement calculation.
  static const Row rows[] = {
      {"新規作成", Cmd::Newros, ""},
      {"開く", Cmd::Open, ""},
      {"上書き保存", Cmd::Save, ""},
      {"印刷", Cmd::Print, ""},
      {"路線条件", Cmd::OptLocal, ""},
      {"面積・長さの入力", Cmd::WinMencho, ""},
      {"再計算", Cmd::ReCalc, ""},
      {"図面の読み取り", Cmd::WinMonitor, "mnuWin_Monitor"},
      {"重心位置の入力", Cmd::JusinSet, "mnuJusinSet"},
      {"移動計算モード", Cmd::Ido, ""},
      {"移動計算（自動）", Cmd::Recalc, ""},
      {"移動処理の初期化", Cmd::CalcInit, ""},
      {"固定・非固定", Cmd::MoveLock, ""},
      {"移動の追加", Cmd::MoveAddMove, ""},
      {"純盛土・捨て土の追加", Cmd::MoveAdddoryo, ""},
      {"移動内容の変更", Cmd::MoveChange, ""},
      {"移動内容の削除", Cmd::MoveDelete, ""},
      {"移動不能境界の指定", Cmd::MoveNomove, ""},
      {"土量計算モード", Cmd::Dor, ""}};
  for (const Row& r : rows)
    if (key == S::fromUtf8(r.key)) return {{r.cmd, 0}, S::fromLatin1(r.guard)};
  // Reached by separators and by the hidden "プレビュー" button, which has no row; the result is
  // Cmd::None with an empty guard.
  return {};
}
