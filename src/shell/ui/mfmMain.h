#pragma once
// The main window of the program: a multiple-document window holding every child window,
// with the menu bar, the tool bars and the status line. It starts the program (settings,
// volume mode, first route), switches between volume and movement mode, runs the route file
// commands and ends the program through its close query.
#include "route/RosData.h"
#include "shell/CommandLine.h"
#include "shell/InstanceLock.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class QAction;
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
  std::array<QToolBar*, 2> tbToolBar; // 0 volume mode, 1 movement mode
  QLabel* sbStatusBar;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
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
  void fillHooks();

  QString progDir_;
  QMdiArea* mdi_;
  InstanceLock lock_;
  Byte winState_ = 0;                    // window state to store at exit
  Long left_ = 0, top_ = 0, height_ = 0, width_ = 0; // last rectangle, twips
  bool saveFailed_ = false;              // the last Save did not write the file
};
