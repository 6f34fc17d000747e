/*
 * Checks the menu and tool bar tables as data, without opening a window. One expected table lists
 * each menu and entry in order with its caption, shortcut and state in volume mode (DOR) and
 * movement mode (IDO), and the other tests cover shortcuts, check marks, commands, the station
 * menu and the tool bars. States are values: ModeMenuTable builds a fresh one, while SetModeMenus,
 * ArrangeSokuMenu and SokuPopupMenu change the one passed in, so their effects add up in call
 * order. A change to a menu definition has to be made in the expected table as well.
 */
#include "hooks/MenuTable.h"

#include <QKeySequence>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// State as "VEC": V visible or h hidden, E enabled or d disabled, C checked or . not.
QString flags(const EntryState& s) {
  // The three flags are independent: "hE." is an entry that is hidden yet enabled, and "VdC" one
  // that is visible and checked but cannot be chosen.
  return QString(s.visible ? u'V' : u'h') + (s.enabled ? u'E' : u'd') + (s.checked ? u'C' : u'.');
}

// One expected line. The key is what MenuKey returns, with the index in brackets where entries
// share a name, as in "mnuFile_Print(1)". Menus and their entries use the same form.
struct Row {
  const char* key;
  const char* caption;
  const char* shortcut;
  const char* dor; // after the start in volume mode
  const char* ido; // after a switch to movement mode
};

// Every menu and entry of the main window with its caption, shortcut and state per mode.
const Row kRows[] = {
    {"mnuFileT", "ﾌｧｲﾙ(&F)", "", "VE.", "VE."},
    {"mnuFile_Newros", "新規路線(&N)...", "", "VE.", "VE."},
    {"mnuFile_Open", "開く(&O)...", "Ctrl+O", "VE.", "VE."},
    {"mnuFile_d0", "-", "", "VE.", "VE."},
    {"mnuFile_Save", "上書き保存(&S)", "Ctrl+S", "VE.", "VE."},
    {"mnuFile_Add", "名前を付けて保存(&A)...", "Ctrl+A", "VE.", "VE."},
    {"mnuFile_d1", "-", "", "VE.", "VE."},
    {"mnuFile_Inf", "路線ﾌｧｲﾙの情報(&I)...", "", "VE.", "VE."},
    {"mnuFile_d2", "-", "", "VE.", "VE."},
    {"mnuFile_Print(0)", "印刷(&P)...", "Ctrl+P", "VE.", "VE."},
    {"mnuFile_Print(1)", "ﾌﾟﾚﾋﾞｭｰ(&V)...", "", "hE.", "hE."},
    {"mnuFile_d3", "-", "", "VE.", "VE."},
    {"mnuFile_eXit", "QX-MOKの終了(&X)", "", "VE.", "VE."},
    {"mnuViewT", "表示(&V)", "", "VE.", "VE."},
    {"mnuView_Bar(0)", "ﾂｰﾙﾊﾞｰ(&T)", "", "VEC", "VEC"},
    {"mnuView_Bar(1)", "ｽﾃｰﾀｽﾊﾞｰ(&S)", "", "VEC", "VEC"},
    {"mnuView_d0", "-", "", "VE.", "VE."},
    {"mnuView_SkmPalet", "測点名ﾊﾟﾚｯﾄ(&N)", "", "VEC", "VdC"},
    {"mnuView_QMenu", "簡易ﾒﾆｭｰ(&Q)", "", "VE.", "VE."},
    {"mnuView_d1", "-", "", "VE.", "VE."},
    {"mnuView_QMv", "簡易ﾏｽｶｰﾌﾞ(&M)", "", "Vd.", "VE."},
    {"mnuView_ZanFuso", "残土・不足土(&I)", "", "Vd.", "VE."},
    {"mnuView_option", "表示設定(&O)", "", "Vd.", "VE."},
    {"mnuSokuT", "測点(&S)", "", "VE.", "Vd."},
    {"mnuSoku_Rev", "前の測点(&R)", "Ctrl+R", "VE.", "VE."},
    {"mnuSoku_Fow", "次の測点(&F)", "Ctrl+F", "VE.", "VE."},
    {"mnuSoku_Print(0)", "印刷(&P)...", "", "hE.", "hE."},
    {"mnuSoku_Print(1)", "ﾌﾟﾚﾋﾞｭｰ(&R)...", "", "hE.", "hE."},
    {"mnuReCalc", "再計算(&C)", "Ctrl+F9", "VE.", "VE."},
    {"mnuSoku_d0", "-", "", "hE.", "hE."},
    {"mnuSoku_Addline", "測点の挿入(&A)...", "", "VE.", "VE."},
    {"mnuSoku_DelLine", "測点の削除(&D)...", "", "VE.", "VE."},
    {"mnuSoku_d1", "-", "", "VE.", "VE."},
    {"mnuSoku_Jogaiset(0)", "除外区間指定(&L)", "", "VE.", "VE."},
    {"mnuSoku_Jogaiset(1)", "除外区間解除(&U)", "", "VE.", "VE."},
    {"mnuCalc", "移動計算(&C)", "", "Vd.", "VE."},
    {"mnuCalc_autoRecalc", "自動的に再計算(&A)", "", "VE.", "VE."},
    {"mnuCalc_Recalc", "移動計算（再計算）(&C)", "", "VE.", "VE."},
    {"mnuCalc_d0", "-", "", "VE.", "VE."},
    {"mnuCalc_Init", "移動作業初期化(&R)", "", "VE.", "VE."},
    {"mnuMove", "移動(&M)", "", "Vd.", "VE."},
    {"mnuMove_lock", "固定/非固定(&K)..", "Ctrl+L", "VE.", "VE."},
    {"mnuMove_d0", "-", "", "VE.", "VE."},
    {"mnuMove_AddMove", "点間移動の追加(&I)...", "Ctrl+I", "VE.", "VE."},
    {"mnuMove_Adddoryo", "純盛土・捨土の追加(&J)...", "Ctrl+M", "VE.", "VE."},
    {"mnuMove_Change", "作業内容の変更(&H)...", "Ctrl+E", "VE.", "VE."},
    {"mnuMove_Delete", "作業内容の削除(&D)...", "Ctrl+D", "VE.", "VE."},
    {"mnuMove_D1", "-", "", "VE.", "VE."},
    {"mnuMove_Nomove", "移動不能境界(&N)...", "", "VE.", "VE."},
    {"mnuMove_Collect", "残土集積指定(&C)", "", "VE.", "VE."},
    {"mnuOptionT", "条件(&O)", "", "VE.", "VE."},
    {"mnuOpt_Local", "路線条件(&L)", "", "VE.", "VE."},
    {"mnuOpt_Basic", "ｼｽﾃﾑ条件(&S)...", "", "VE.", "VE."},
    {"mnuDigi", "読み取り(&D)", "", "Vd.", "Vd."},
    {"mnuDigi_Scaleset", "縮尺・傾き設定(&S)...", "", "VE.", "VE."},
    {"mnuDigi_Center", "ｾﾝﾀｰ位置の読み取り(&C)...", "", "VE.", "VE."},
    {"mnuWinT", "処理(&W)", "", "VE.", "VE."},
    {"mnuWin_Mencho", "面積･長さの入力(&S)", "Ctrl+F1", "VE.", "hE."},
    {"mnuWin_Monitor", "図面の読み取り(&M)", "Ctrl+F2", "VE.", "hE."},
    {"mnuJusinSet", "重心位置の入力(&J)", "Ctrl+F3", "VE.", "hE."},
    {"mnuWind0", "-", "", "VE.", "hE."},
    {"mnuIdo", "移動計算ﾓｰﾄﾞ(&I)", "", "VE.", "hE."},
    {"mnuDor", "土量計算ﾓｰﾄﾞ(&D)", "", "hE.", "VE."},
    {"mnuHelpT", "ﾍﾙﾌﾟ(&H)", "", "VE.", "VE."},
    {"mnuHelp_Con", "目次(&C)...", "", "hE.", "hE."},
    {"mnuHelp_Key", "ﾄﾋﾟｯｸの検索(&S)...", "F1", "VE.", "VE."},
    {"mnuHelp_D0", "-", "", "VE.", "VE."},
    {"mnuHelp_Web", "QX-MOKのホームページ(&W)...", "", "VE.", "VE."},
    {"mnuVer_D1", "-", "", "VE.", "VE."},
    {"mnuHelp_About", "ﾊﾞｰｼﾞｮﾝ情報(&A)...", "", "VE.", "VE."},
    {"pmnu_mencho", "P面長", "", "hE.", "hE."},
    {"pmnu_mencho_Kouset", "項目(&K)", "", "VE.", "VE."},
    {"mnuPido", "P移動", "", "hE.", "hE."},
    {"mnuPIdo_kyokai", "移動不能境界(&N)", "", "VE.", "VE."},
    {"mnuPIdo_Zan", "残土集積指定(&C)", "", "VE.", "VE."},
    {"mnuPIdod0", "-", "", "VE.", "VE."},
    {"mnuPIdo_Tenkan", "点間移動の追加(&N)", "", "VE.", "VE."},
    {"mnuPido_Junmori", "純盛土・捨土の追加(&J)", "", "VE.", "VE."},
    {"mnuPHanni", "P測点範囲", "", "hE.", "hE."},
    {"mnuPHanni_Print", "印刷(&P)", "", "VE.", "VE."},
};

} // namespace

TEST(MenuTable, EveryMenuAndEntryInOrderWithCaptionShortcutAndStatePerMode) {
  const MenuState dor = ModeMenuTable(QStringLiteral("DOR"));
  const MenuState ido = ModeMenuTable(QStringLiteral("IDO"));
  QStringList order;
  for (const MenuDef& m : MainMenuDefs()) {
    // Flattens the definitions in the order of the expected table: a menu first, then its entries.
    order << m.name;
    for (const MenuItemDef& i : m.items) order << MenuKey(i);
  }
  // Must hold before the loop, which uses the same index for both lists and would read past the
  // end of kRows if the definitions were longer.
  ASSERT_EQ(order.size(), std::size(kRows));
  // The state is keyed by name, so two entries with the same key would share one place and make it
  // smaller than the table.
  ASSERT_EQ(dor.size(), qsizetype(std::size(kRows))) << "every key is distinct";
  for (qsizetype n = 0; n < order.size(); ++n) {
    const Row& r = kRows[n];
    const QString key = QString::fromLatin1(r.key);
    ASSERT_EQ(order[n], key) << n;
    const MenuDef* menu = FindMenu(key);
    const MenuItemDef* item = FindMenuItem(key);
    // A key belongs to a menu or to an entry, and each lookup gives null for the other kind; the
    // caption is then read from whichever was found.
    ASSERT_TRUE(menu || item) << r.key;
    EXPECT_EQ(menu ? menu->caption : item->caption, QString::fromUtf8(r.caption)) << r.key;
    // The shortcut is compared for entries only; for a menu that column of the table stays empty
    // and is not looked at.
    if (item) {
      EXPECT_EQ(item->shortcut, QString::fromLatin1(r.shortcut)) << r.key;
    }
    // Both states are const, so looking up a key cannot add it.
    EXPECT_EQ(flags(dor[key]), QString::fromLatin1(r.dor)) << r.key;
    EXPECT_EQ(flags(ido[key]), QString::fromLatin1(r.ido)) << r.key;
  }
  // Back in volume mode every entry stands as in the first volume mode.
  MenuState back = ido;
  // Going back has to undo each difference between the two columns. mnuDor, for example, goes from
  // hidden to visible and must be hidden again, and mnuView_SkmPalet must be enabled again.
  SetModeMenus(back, QStringLiteral("DOR"));
  EXPECT_EQ(back, dor);
}

TEST(MenuTable, ShortcutsAreValidAndDistinct) {
  QSet<QString> seen;
  for (const MenuDef& m : MainMenuDefs())
    for (const MenuItemDef& i : m.items) {
      // Separators and many entries have no shortcut; without this skip the second empty text
      // would count as a duplicate.
      if (i.shortcut.isEmpty()) continue;
      const QKeySequence seq(i.shortcut);
      // A count of 1 means a single key combination. A text with a comma between two combinations
      // would give 2, and an empty result 0.
      EXPECT_EQ(seq.count(), 1) << i.name.toStdString();
      // Qt reports a key name it cannot read as Key_unknown, so a misspelt name in the table is
      // caught here.
      EXPECT_NE(seq[0].key(), Qt::Key_unknown) << i.name.toStdString();
      // The texts are compared, not the parsed keys, so the table has to keep one spelling, such
      // as "Ctrl+S".
      EXPECT_FALSE(seen.contains(i.shortcut)) << i.name.toStdString();
      seen.insert(i.shortcut);
    }
}

TEST(MenuTable, CheckMarksAndCommandsOfTheEntries) {
  QStringList marks;
  for (const MenuDef& m : MainMenuDefs())
    for (const MenuItemDef& i : m.items)
      if (i.checkable) marks << MenuKey(i);
  // Comparing the whole list also catches an entry that became checkable by mistake. An entry may
  // be checkable and start without a mark, as mnuView_QMenu does.
  EXPECT_EQ(marks, QStringList({"mnuView_Bar(0)", "mnuView_Bar(1)", "mnuView_SkmPalet", "mnuView_QMenu",
                                "mnuView_QMv", "mnuView_ZanFuso", "mnuCalc_autoRecalc", "mnuWin_Mencho",
                                "mnuWin_Monitor"}));
  struct Case { const char* key; Cmd cmd; int index; };
  // The number tells apart entries that share a command, as the two print entries do with 0 and 1.
  // Popup entries have names of their own but lead to shared commands: mnuPIdo_Tenkan gives
  // MoveAddMove, as does the tool button "移動の追加". mnuPHanni_Print is in the table but carries no
  // command.
  const Case cases[] = {
      {"mnuFile_Print(1)", Cmd::Print, 1},     {"mnuSoku_Print(0)", Cmd::Print, 0},
      {"mnuSoku_Print(1)", Cmd::Print, 1},     {"mnuView_Bar(1)", Cmd::ViewBar, 1},
      {"mnuSoku_Jogaiset(1)", Cmd::Jogaiset, 1}, {"mnuPIdo_kyokai", Cmd::MoveNomove, 0},
      {"mnuPIdo_Zan", Cmd::MoveCollect, 0},    {"mnuPIdo_Tenkan", Cmd::MoveAddMove, 0},
      {"mnuPido_Junmori", Cmd::MoveAdddoryo, 0}, {"mnuPHanni_Print", Cmd::None, 0},
      {"pmnu_mencho_Kouset", Cmd::MenchoKouset, 0}, {"mnuCalc_autoRecalc", Cmd::AutoRecalc, 0}};
  for (const Case& c : cases) {
    const MenuItemDef* item = FindMenuItem(QString::fromLatin1(c.key));
    // Stops at an unknown key, since the next check reads through the pointer.
    ASSERT_TRUE(item) << c.key;
    EXPECT_EQ(item->cmd, (CmdCall{c.cmd, c.index})) << c.key;
  }
}

TEST(MenuTable, StationMenuFollowsTheActiveWindowAndItsPopup) {
  MenuState s = ModeMenuTable(QStringLiteral("DOR"));
  // Captures the state by reference, so each call sees the latest arrangement.
  auto visible = [&](const char* key) { return s[QString::fromLatin1(key)].visible; };
  ArrangeSokuMenu(s, QStringLiteral("frmMencho"));
  EXPECT_TRUE(visible("mnuSoku_Rev") && visible("mnuSoku_Fow"));
  // With "or" inside EXPECT_FALSE, all three entries must be hidden; one visible entry is enough
  // to fail.
  EXPECT_FALSE(visible("mnuSoku_Addline") || visible("mnuSoku_DelLine") || visible("mnuReCalc"));
  const MenuState mencho = s;
  ArrangeSokuMenu(s, QStringLiteral("frmPrintOut"));
  // The print window gets the same arrangement as the area window before it.
  EXPECT_EQ(s, mencho);
  // The station window is the reverse case: it hides moving to the previous and next station and
  // offers inserting, deleting and recalculating.
  ArrangeSokuMenu(s, QStringLiteral("frmSokKyo"));
  EXPECT_FALSE(visible("mnuSoku_Rev") || visible("mnuSoku_Fow"));
  EXPECT_TRUE(visible("mnuSoku_Addline") && visible("mnuSoku_DelLine") && visible("mnuReCalc"));

  // Works on the arrangement just made. It adds the first print entry with its separator and takes
  // the recalculation out; the preview entry stays hidden.
  SokuPopupMenu(s);
  EXPECT_TRUE(visible("mnuSoku_Print(0)") && visible("mnuSoku_d0"));
  EXPECT_FALSE(visible("mnuReCalc") || visible("mnuSoku_Print(1)"));
  // The print entry and separator stay; the arrangement brings the recalculation back.
  ArrangeSokuMenu(s, QStringLiteral("frmSokKyo"));
  EXPECT_TRUE(visible("mnuSoku_Print(0)") && visible("mnuSoku_d0") && visible("mnuReCalc"));
}

TEST(MenuTable, ToolBarsAndTheirCommands) {
  auto keys = [](int bar) {
    QStringList k;
    // Turns a button into one text: a separator, which has no key, becomes "|", and a hidden
    // button gets a "*" at the end, so "|*" is a hidden separator. The + binds tighter than <<, so
    // both parts enter the list as one item.
    for (const ToolButtonDef& b : ToolBarDef(bar)) k << (b.key.isEmpty() ? QStringLiteral("|") : b.key) + (b.visible ? "" : "*");
    return k;
  };
  EXPECT_EQ(keys(0), QStringList({"|", "新規作成", "開く", "上書き保存", "|", "印刷", "プレビュー*", "|", "再計算",
                                  "|*", "面積・長さの入力", "図面の読み取り", "重心位置の入力", "|", "移動計算モード",
                                  "|", "路線条件"}));
  // Bar 1 belongs to movement mode and offers the way back to volume mode, where bar 0 offers the
  // way into movement mode.
  EXPECT_EQ(keys(1), QStringList({"|", "新規作成", "開く", "上書き保存", "|", "印刷", "プレビュー*", "|",
                                  "移動計算（自動）", "移動処理の初期化", "|", "固定・非固定", "移動の追加",
                                  "純盛土・捨て土の追加", "|", "移動内容の変更", "移動内容の削除", "|",
                                  "移動不能境界の指定", "|", "土量計算モード", "|", "路線条件"}));

  // The guard is the key of a menu entry handed back with the command. The drawing and centroid
  // buttons have one; for the other keys tried here it is empty.
  struct Case { const char* key; Cmd cmd; const char* guard; };
  // Cmd::ReCalc and Cmd::Recalc are two commands that differ in one capital: the first belongs to
  // the volume bar, the second to the movement bar. The hidden preview button and the empty key of
  // a separator give Cmd::None.
  const Case cases[] = {{"新規作成", Cmd::Newros, ""},         {"開く", Cmd::Open, ""},
                        {"上書き保存", Cmd::Save, ""},         {"印刷", Cmd::Print, ""},
                        {"路線条件", Cmd::OptLocal, ""},       {"面積・長さの入力", Cmd::WinMencho, ""},
                        {"再計算", Cmd::ReCalc, ""},           {"図面の読み取り", Cmd::WinMonitor, "mnuWin_Monitor"},
                        {"重心位置の入力", Cmd::JusinSet, "mnuJusinSet"}, {"移動計算モード", Cmd::Ido, ""},
                        {"移動計算（自動）", Cmd::Recalc, ""}, {"移動処理の初期化", Cmd::CalcInit, ""},
                        {"固定・非固定", Cmd::MoveLock, ""},   {"移動の追加", Cmd::MoveAddMove, ""},
                        {"純盛土・捨て土の追加", Cmd::MoveAdddoryo, ""}, {"移動内容の変更", Cmd::MoveChange, ""},
                        {"移動内容の削除", Cmd::MoveDelete, ""}, {"移動不能境界の指定", Cmd::MoveNomove, ""},
                        {"土量計算モード", Cmd::Dor, ""},     {"プレビュー", Cmd::None, ""},
                        {"", Cmd::None, ""}};
  for (const Case& c : cases) {
    const ToolCommand t = ToolBarCommand(QString::fromUtf8(c.key));
    EXPECT_EQ(t.cmd, (CmdCall{c.cmd, 0})) << c.key;
    EXPECT_EQ(t.guard, QString::fromLatin1(c.guard)) << c.key;
  }
}
