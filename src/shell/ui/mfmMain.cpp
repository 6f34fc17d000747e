#include "shell/ui/mfmMain.h"

#include "entry/ui/EntryWindows.h"

#include "output/PaperSize.h"
#include "output/PrintQueue.h"
#include "output/Printers.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosFileRead.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/RouteSwap.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/Ini.h"
#include "route/common/PrivateFolder.h"
#include "shell/FileCmd.h"
#include "shell/Help.h"
#include "shell/ModeSwitch.h"
#include "shell/ProgIni.h"
#include "hooks/ShellHooks.h"
#include "movement/IdoCmd.h"
#include "route/common/ui/ScreenFit.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace {

// Window rectangles are kept in twips, 15 to a pixel.
constexpr Long kTwips = 15;

void setBusy(bool on) {
  if (on) {
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

} // namespace

mfmMain::mfmMain(const QString& progDir, QWidget* parent)
    : QMainWindow(parent), progDir_(progDir), mdi_(new QMdiArea(this)), lock_(WinDir()) {
  setWindowTitle(Prog().AppTitle);
  setCentralWidget(mdi_);
  sbStatusBar = new QLabel(this);
  statusBar()->addWidget(sbStatusBar, 1);
  for (int i = 0; i < 2; ++i) {
    tbToolBar[i] = addToolBar(i == 0 ? QStringLiteral("土量計算") : QStringLiteral("移動計算"));
    tbToolBar[i]->setMovable(false);
  }
  tbToolBar[1]->hide();
  buildMenus();
  buildToolBars();
  buildDigiKey();
  fillHooks();
  fillMenuHooks();
}

mfmMain::~mfmMain() {
  RosHooks& r = Hooks();
  r.ShowState = nullptr;
  r.EnableMainWindow = nullptr;
  r.SetCaption = nullptr;
  r.MonitorMenuChecked = nullptr;
  r.SaveCommand = nullptr;
  r.LoadDefFile = nullptr;
  r.ShowRoute = nullptr;
  r.BusyCursor = nullptr;
  r.Beep = nullptr;
  ShellHooks& s = Shell();
  s.SetMode = nullptr;
  s.QMenuChecked = nullptr;
  s.MenchoUncheck = nullptr;
  PrintOutHooks().QuickMenuShown = nullptr;
  clearMenuHooks();
}

void mfmMain::fillHooks() {
  RosHooks& r = Hooks();
  r.ShowState = [this](const QString& text) { ShowState(text); };
  r.EnableMainWindow = [this](bool on) { enableWhileWorking(on); };
  r.SetCaption = [this](const QString& caption) { setWindowTitle(caption); };
  r.MonitorMenuChecked = [this] { return mnuWin_Monitor->isChecked(); };
  r.SaveCommand = [this] { return mnuFile_Save_Click(); };
  r.BusyCursor = setBusy;
  r.Beep = [] { QApplication::beep(); };
  ShellHooks& s = Shell();
  s.SetMode = [this](const QString& mode) { SetMode(mode); };
  s.QMenuChecked = [this] { return mnuView_QMenu->isChecked(); };
  s.MenchoUncheck = [this] { mnuWin_Mencho->setChecked(false); };
  PrintOutHooks().QuickMenuShown = [this] { return mnuView_QMenu->isChecked(); };
  r.LoadDefFile = [this](const QString& din) { return LoadDefFile(din); };
  r.ShowRoute = ::ShowRoute;
}

// Every command that disables the window while it works does it here, and so gives the keys
// back: a disabled window lets go of the keyboard and does not take it back by itself.
void mfmMain::enableWhileWorking(bool on) {
  if (on == isEnabled()) return;
  if (!on) {
    keysAt_.clear();
    for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w);
         w = w->parentWidget())
      if (w->focusPolicy() != Qt::NoFocus) keysAt_.append(w);
  }
  setEnabled(on);
  if (on) giveKeysBack();
}

void mfmMain::giveKeysBack() {
  if (keysAt_.empty()) return; // they went nowhere
  // The widget that held them, or the one it is part of (the grid of an editor the command closed).
  const auto shown = std::find_if(keysAt_.begin(), keysAt_.end(), [](const QPointer<QWidget>& w) {
    return w && w->isVisible() && w->isEnabled();
  });
  QWidget* const keys = shown == keysAt_.end() ? nullptr : shown->data();
  keysAt_.clear();
  // The user who went to another program meanwhile keeps the keys there; they come back here when
  // he returns to this window.
  if (keys) {
    ActivateInProgram(keys->window());
    keys->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Its window no longer shown: the station window takes them, as when the area window is hidden.
  ActivateInProgram(this);
  CallHook(Prog().ModeCode == u"IDO" ? IdoWin().SokFocus : Shell().SokFocus);
}

void mfmMain::ShowState(const QString& Mess, double) {
  sbStatusBar->setText(Mess);
}

bool mfmMain::MDIForm_Load(const StartArgs& args) {
  ProgState& prog = Prog();
  starting_ = true;
  setBusy(true);
  ShowState(QStringLiteral("少々お待ち下さい"));
  QDir::setCurrent(progDir_);
  prog.RosChanged = 0;
  prog.AppTitle = QStringLiteral("QX-MOK 土量計算システム");
  prog.IniFile = IniFilePath();
  Help_FileSet(progDir_, QStringLiteral("mok.html"));
  enableWhileWorking(false);
  if (!Load_ini()) {
    starting_ = false;
    setBusy(false);
    return false;
  }
  SetMainWin();
  prog.ModeCode = QStringLiteral("DOR");
  // The quick menu's first place is taken from the main window's, so it comes once that is placed.
  if (qmenuAtStart_) mnuView_QMenu_Click();
  SetMode(QStringLiteral("DOR"));
  enableWhileWorking(false);
  CallHook(Shell().SokShow);
  CurrentPrinter().DeviceName = LoadPrinterName(); // the printer chosen in the program, a PDF file too
  ChkPaperSize();
  prog.RosChanged = 0;
  Ros().SOKCNT = 0;
  RunReplacing([&] { firstRoute(args); });
  // Said once, after every read of the start: the settings it could not read run on their
  // defaults, and the file keeps their values.
  if (IniReadFailed(prog.IniFile))
    MsgBox(QStringLiteral("設定ファイルを読み込めませんでした。\n") + prog.IniFile +
               QStringLiteral("\n読み込めなかった設定は既定値で動作し、ファイルには書き込みません。"),
           MsgIcon::Exclamation);
  enableWhileWorking(false);
  mnuView_Bar_Click(0);
  mnuView_Bar_Click(1);
  ShowState({});
  enableWhileWorking(true);
  setBusy(false);
  starting_ = false;
  if (closeAfterStart_) QTimer::singleShot(0, this, [this] { close(); });
  return true;
}

void mfmMain::firstRoute(const StartArgs& args) {
  const QString& path = args.RosPath;
  if (path.isEmpty()) {
    LoadDefFile();
    return;
  }
  if (const QString problem = RosFileProblem(path); !problem.isEmpty()) {
    MsgBox(QStringLiteral("これはQX-MOKのファイルではありません\n") + problem, MsgIcon::Exclamation);
    LoadDefFile();
    return;
  }
  // A file that fails to read leaves the new route, never part of that file.
  if (!LoadRos(path)) {
    LoadDefFile();
    return;
  }
  Prog().EditSokNo = 1;
  ShowWith(Shell().SetKoumei);
  ShowWith(Shell().MenChoEd, 1);
  // The reader's own call came before the area window existed.
  ShowWith(Hooks().MenchoIpProtect);
  mnuWin_Mencho->setChecked(true);
}

bool mfmMain::Load_ini() {
  if (!lock_.tryLock()) {
    MsgBox(lock_.refusal(), MsgIcon::Critical);
    return false;
  }
  SweepPrivateFolders();      // what killed runs left in the temporary folder
  StartWithdrawingLeftJobs(); // and on print servers
  const BarStates bars = ::Load_ini(Prog(), Prog().IniFile, progDir_);
  // The start runs each bar command once, which turns these marks into the stored states.
  mnuView_Bar[0]->setChecked(!bars.ToolBar);
  mnuView_Bar[1]->setChecked(!bars.StatusBar);
  qmenuAtStart_ = bars.QMenu;
  return true;
}

void mfmMain::Save_ini() { ::Save_ini(Prog(), Prog().IniFile); }

void mfmMain::SetMainWin() {
  // The client area as stored, kept on a screen; the first start takes 80 % of the screen, and
  // so does each stored value that is no place.
  const MainWinRect r = ReadMainWin(Prog().IniFile);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect first = screen ? FirstPlace(screen->availableGeometry()) : geometry();
  if (r.Stored)
    setGeometry(ScreenPlace({r.Top, r.Left, r.Height, r.Width}, first));
  else if (screen)
    setGeometry(first);
  if (r.LstWinState == 2)
    setWindowState(windowState() | Qt::WindowMaximized);
  else if (r.LstWinState != 1)
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void mfmMain::storeRect() {
  const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  left_ = r.x() * kTwips;
  top_ = r.y() * kTwips;
  height_ = r.height() * kTwips;
  width_ = r.width() * kTwips;
}

void mfmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The child windows were fitted into the client area as they showed; a frame kept on the
  // screen may have shrunk it since.
  KeepShownFrameOnScreen(this, [this] {
    for (QMdiSubWindow* child : mdi_->subWindowList())
      if (child->isVisible()) KeepInsideParent(child);
  });
}

void mfmMain::SaveMainWin() {
  storeRect();
  WriteMainWin(Prog().IniFile, {top_, left_, height_, width_, winState_},
               {mnuView_Bar[0]->isChecked(), mnuView_Bar[1]->isChecked(), mnuView_QMenu->isChecked()});
}

void mfmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  storeRect();
}

void mfmMain::SetMode(const QString& mode) {
  ProgState& prog = Prog();
  const ShellHooks& h = Shell();
  const bool dor = mode == u"DOR";
  // Movement mode is built on the values the cells show: what is typed and not yet in the route
  // is taken first, as a save takes it. A text being typed that would be refused keeps volume
  // mode and stays in its editor.
  if (!dor) {
    if (Ask(h.MenchoTypedRefused)) {
      CallHook(Hooks().Beep);
      ShowState(QStringLiteral("入力中の面積・長さが数値でないため、移動計算モードに変更できません"));
      return;
    }
    CallHook(h.MenChoSv, prog.EditSokNo);
    CallHook(h.SaveSok);
  }
  ShowState(dor ? QStringLiteral("土量計算モードに変更中です") : QStringLiteral("移動計算モードに変更中です"));
  setBusy(true);
  enableWhileWorking(false);

  changeMenus([&mode](MenuState& menus) { SetModeMenus(menus, mode); });

  const bool bars = mnuView_Bar[0]->isChecked();
  tbToolBar[0]->setVisible(bars && dor);
  tbToolBar[1]->setVisible(bars && !dor);

  if (!dor) {
    if (mnuView_SkmPalet->isChecked()) CallHook(h.PaletHide);
    CallHook(h.SokHide);
    if (mnuWin_Mencho->isChecked()) {
      CallHook(h.MenchoHide);
      mnuWin_Mencho->setChecked(false);
    }
    if (mnuWin_Monitor->isChecked()) {
      CallHook(Hooks().UnloadMonitor);
      mnuWin_Monitor->setChecked(false);
    }
    CallHook(h.IdoWindowsLoad);
    if (mnuView_ZanFuso->isChecked()) CallHook(h.ZanFusoLoad);
    IdoSetupChain();
  } else {
    if (mnuView_SkmPalet->isChecked()) CallHook(h.PaletShow);
    if (mnuWin_Mencho->isChecked()) CallHook(h.MenchoShow);
    if (mnuWin_Monitor->isChecked()) CallHook(h.MonitorShow);
    CallHook(h.SokShow);
    CallHook(h.IdoWindowsUnload);
    if (mnuView_ZanFuso->isChecked()) CallHook(h.ZanFusoUnload);
  }

  if (mnuView_QMenu->isChecked()) QMenuModeButtons(mode);
  if (prog.ModeCode == u"IDO" && dor) {
    Ros().IdoDataBroken = 0;
    Ros().IdoDataFlag = -1;
  }
  prog.ModeCode = mode;
  enableWhileWorking(true);
  setBusy(false);
  ShowState({});
}

void mfmMain::mnuDor_Click() { SetMode(QStringLiteral("DOR")); }

void mfmMain::mnuIdo_Click() {
  if (Ros().SOKCNT < 1) {
    MsgBox(QStringLiteral("測点を１点以上入力して下さい"), MsgIcon::Exclamation);
    return;
  }
  SetMode(QStringLiteral("IDO"));
}

bool mfmMain::LoadDefFile(const QString& DinFile) { return ::LoadDefFile(DinFile); }
void mfmMain::mnuFile_Newros_Click() { NewRos(); }
void mfmMain::mnuFile_Open_Click() { OpenRos(); }
bool mfmMain::mnuFile_Save_Click() { return SaveRos(); }
bool mfmMain::mnuFile_Add_Click() { return SaveRosAs(); }
void mfmMain::mnuFile_Inf_Click() { CallHook(Shell().InfOpen, Prog().RosFileName); }
void mfmMain::mnuFile_Print_Click(int) { OpenPrintOut(this); }
void mfmMain::mnuFile_eXit_Click() { close(); }

void mfmMain::mnuView_Bar_Click(int index) {
  QAction* mark = mnuView_Bar[index];
  mark->setChecked(!mark->isChecked());
  if (index == 0)
    SetMode(Prog().ModeCode);
  else
    statusBar()->setVisible(mark->isChecked());
}

void mfmMain::mnuView_QMenu_Click() {
  mnuView_QMenu->setChecked(!mnuView_QMenu->isChecked());
  if (!GetIniBool(Prog().IniFile, QStringLiteral("ALLWINDOW"), QStringLiteral("QMENUOLD"), false))
    CallHook(Shell().QMenuShow, mnuView_QMenu->isChecked());
}

void mfmMain::closeEvent(QCloseEvent* event) {
  // Closed while the start runs (a question to the print system given up at once): the end comes
  // as the start is done.
  if (starting_) {
    closeAfterStart_ = true;
    event->ignore();
    return;
  }
  if (!MDIForm_QueryUnload()) {
    event->ignore();
    return;
  }
  event->accept();
  MDIForm_Unload();
}

bool mfmMain::MDIForm_QueryUnload() {
  if (!ChkSaveChange()) return false;
  TakeIniWriteFailure(Prog().IniFile); // the exit tells of its own writes only
  winState_ = !isMinimized() && isMaximized() ? 2 : 0;
  SaveMainWin();
  ShowState(QStringLiteral("おつかれさまでした..."));
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  Save_ini();
  return true;
}

void mfmMain::MDIForm_Unload() {
  UnloadEntryWindows(); // the entry windows store their settings as they unload
  mdi_->closeAllSubWindows();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
  // Told once, after every write of the exit (the windows closed above store their places).
  if (const QString why = TakeIniWriteFailure(Prog().IniFile); !why.isEmpty())
    MsgBox(QStringLiteral("設定を保存できません。\n") + NativePath(Prog().IniFile) + u'\n' + why, MsgIcon::Critical);
  QCoreApplication::quit();
}
