#pragma once
// The main window of the program: a multiple-document window holding every child window,
// with the menu bar, the tool bars and the status line. It starts the program (settings,
// volume mode, first route), switches between volume and movement mode, runs the route file
// commands and ends the program through its close query.
#include "route/RosData.h"
#include "shell/CommandLine.h"
#include "shell/InstanceLock.h"
#include "hooks/MenuTable.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVarLengthArray>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

class mfmMain : public QMainWindow {
  Q_OBJECT
public:
  // progDir is the program folder (installation data, default folders, help file).
  explicit mfmMain(const QString& progDir, QWidget* parent = nullptr);
  ~mfmMain() override;

  // The start-up (MDIForm_Load). False when another instance of the program runs: after
  // its message the program ends without showing this window.
  bool MDIForm_Load(const StartArgs& args);

  // The child window last activated; the station and area windows store themselves here.
  QPointer<QWidget> ActiveFrm;
  QMdiArea* mdiArea() const { return mdi_; }

  // Status line text; StNo is not used.
  void ShowState(const QString& Mess, double StNo = 0);

  bool LoadDefFile(const QString& DinFile = {});
  void mnuDor_Click();
  void mnuIdo_Click();
  void mnuFile_Newros_Click();
  void mnuFile_Open_Click();
  bool mnuFile_Save_Click(); // true when the route was written
  bool mnuFile_Add_Click();  // true when the route was written
  void mnuFile_Inf_Click();
  void mnuFile_Print_Click(int index);
  void mnuFile_eXit_Click();
  void mnuView_Bar_Click(int index);
  void mnuView_QMenu_Click();

  // Menu, tool-bar and window commands. run reaches any command of the menus, the tool bars
  // and the quick menu, each run as one command of the user's (RunAsCommand).
  void run(CmdCall call);
  void mnuSoku_change();
  void mnuView_SkmPalet_Click();
  void mnuView_QMv_Click();
  void mnuView_ZanFuso_Click();
  void mnuWin_Mencho_Click();
  void mnuWin_Monitor_Click();
  void mnuJusinSet_Click();
  void mnuOpt_Local_Click();
  void mnuHelp_About_Click();
  void pmnu_mencho_Kouset_Click();
  void tbToolBar_ButtonClick(const QString& key);
  // The station window's right click: the station menu with its print entry, at the point.
  void SokuPopup(const QPoint& globalPos);

  // Any menu (by name) or entry (by MenuKey); nullptr for an unknown one.
  QMenu* menu(const QString& name) const;
  QAction* entry(const QString& key) const;
  // The button at a position of a tool bar, counted from 1 (separators included).
  QAction* tbButton(int bar, int position) const;

  // Menus and entries whose state other windows and commands read or set.
  QMenu* mnuFileT;
  QAction* mnuFile_Newros;
  QAction* mnuFile_Open;
  QAction* mnuFile_Save;
  QAction* mnuFile_Add;
  QAction* mnuFile_Inf;
  std::array<QAction*, 2> mnuFile_Print;
  QAction* mnuFile_eXit;
  QMenu* mnuViewT;
  std::array<QAction*, 2> mnuView_Bar; // 0 tool bar, 1 status bar
  QAction* mnuView_SkmPalet;
  QAction* mnuView_QMenu;
  QAction* mnuView_QMv;
  QAction* mnuView_ZanFuso;
  QAction* mnuView_option;
  QMenu* mnuSokuT;
  QMenu* mnuCalc;
  QMenu* mnuMove;
  QMenu* mnuWinT;
  QAction* mnuWin_Mencho;
  QAction* mnuWin_Monitor;
  QAction* mnuJusinSet;
  QAction* mnuWind0;
  QAction* mnuIdo;
  QAction* mnuDor;
  QAction* mnuReCalc;
  QAction* mnuSoku_Addline;
  QAction* mnuSoku_DelLine;
  std::array<QAction*, 2> mnuSoku_Jogaiset;
  QAction* mnuCalc_autoRecalc;
  QAction* mnuMove_Nomove;
  QMenu* mnuDigi;
  QMenu* pmnu_mencho;
  QMenu* mnuPido;
  QMenu* mnuPHanni;
  std::array<QToolBar*, 2> tbToolBar; // 0 volume mode, 1 movement mode
  QLabel* sbStatusBar;
  // The digitizer's key legend below the child windows, shown while a reading runs.
  QToolBar* picDigiKey;
  QLabel* lblDigiKey;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void dispatch(CmdCall call);
  bool Load_ini();
  void Save_ini();
  void SetMainWin();
  void SaveMainWin();
  void SetMode(const QString& mode);
  void firstRoute(const StartArgs& args);
  bool MDIForm_QueryUnload();
  void MDIForm_Unload();
  void storeRect();
  void buildMenus();
  void buildToolBars();
  void buildDigiKey();
  void fillHooks();
  // Disables the window while a command works (on false) and enables it again, the keyboard
  // back where the user left it.
  void enableWhileWorking(bool on);
  void giveKeysBack();
  void fillMenuHooks();
  void clearMenuHooks();
  MenuState menuState() const;
  // Applies what the change makes of the present state of the menus.
  void changeMenus(const std::function<void(MenuState&)>& change);
  void listWindows();
  void mnuReCalc_Click();
  void mnuSoku_Jogaiset_Click(int index);
  void mnuView_option_Click();
  void mnuDigi_Scaleset_Click();
  void mnuDigi_Center_Click();
  void mnuOpt_Basic_Click();
  void mnuHelp_Web_Click();

  QString progDir_;
  QMdiArea* mdi_;
  InstanceLock lock_;
  Byte winState_ = 0;                    // window state to store at exit
  double left_ = 0, top_ = 0, height_ = 0, width_ = 0; // last rectangle, twips
  QHash<QString, QMenu*> menus_;         // every menu by name
  QHash<QString, QAction*> entries_;     // every entry by MenuKey
  std::array<std::vector<QAction*>, 2> tbButtons_;
  QActionGroup* winList_ = nullptr;      // the child windows listed in 処理(&W)
  bool qmenuAtStart_ = false;            // the settings show the quick menu at start
  bool starting_ = false;                // the start runs (MDIForm_Load)
  bool closeAfterStart_ = false;         // the window was closed while the start ran
  // Where the keys were when a command disabled the window: the widget that held them and those
  // of its child window it is part of that take them, nearest first; none when they went nowhere.
  // Held in place, so that a command short of memory still disables the window.
  QVarLengthArray<QPointer<QWidget>, 4> keysAt_;
};
