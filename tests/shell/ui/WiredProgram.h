#pragma once
// The real main window and the windows of the program wired as main() wires them, on a route
// file; only the message boxes and file dialogs are scripted.
#include "../ShellFixture.h"
#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/device/DigiSerial.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "digitizer/reading/DigiDataIn.h"
#include "digitizer/reading/DigiGrid.h"
#include "entry/CondHooks.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"
#include "movement/IdoCmd.h"
#include "movement/ui/IdoWindows.h"
#include "output/MarginRoom.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/Printers.h"
#include "output/ui/frmPrintOut.h"
#include "route/common/ui/SsGrid.h"
#include "route/RosFileRead.h"
#include "sheets/accumulation/McvData.h"
#include "sheets/masscurve/McvHooks.h"
#include "shell/ui/AppLook.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/mfmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <optional>

// Station counts of the sample route (WiredProgram::sampleStations) whose 土積計算表, on its
// installed style, fills exactly one page with its rows and 合計: with the route's margin, and
// with a top margin of 40 mm.
struct FullTable {
  int stations;
  float top;
};
inline constexpr FullTable kFullDskTables[] = {{29, 1}, {25, 40}};

// A table the program's wiring fills, empty as at the program's start and put back when the
// test ends.
template <typename T>
struct Emptied : Restore<T> {
  explicit Emptied(T& table) : Restore<T>(table) { table = T{}; }
};

// Every table main() fills, besides those of ShellFixture.
struct ProgramTables {
  Emptied<MenuHooks> menu{MenuHook()};
  Emptied<EntryHooks> entry{EntryHook()};
  Emptied<CondHooks> cond{CondHook()};
  Emptied<PrintRunHooks> run{RunHooks()};
  Emptied<SheetEntries> sheets{Sheets()};
  Emptied<PrintOutUiHooks> printOut{PrintOutHooks()};
  Emptied<PrintOutState> printOutState{PrintOut()};
  Emptied<McvHooks> mcv{McvHook()};
  Emptied<SetPlotHooks> setPlot{SetPlotHook()};
  Emptied<IdoMainHooks> idoMain{IdoMain()};
  Emptied<IdoWinHooks> idoWin{IdoWin()};
  Emptied<DigiStateRec> digi{Digi()};
  Emptied<DigiWinHooks> digiWin{DigiWin()};
  Emptied<DigiMainHooks> digiMain{DigiMain()};
  Emptied<DigiPortHooks> digiPort{DigiPort()};
  Emptied<DigiSerialHooks> digiSerial{DigiSerialHook()};
  Emptied<DigiSetupHooks> digiSetup{DigiSetupHook()};
  Restore<DigiGrid*> readingGrid{ReadingGrid()};
  Emptied<MarginHooks> margins{MarginHook()};
  PrinterHost* printers = Printers();
  ~ProgramTables() {
    SetPrinterHost(printers);
    SetPrevShowHandler(nullptr);
  }
};

class WiredProgram : public ShellFixture {
protected:
  std::optional<ProgramTables> tables;
  std::optional<ScriptedDialogsScope> scripted;
  std::unique_ptr<mfmMain> w;

  // The program's parts, before any route is opened (start opens one).
  void SetUp() override {
    ShellFixture::SetUp();
    QFile::remove(testWinDir() + "/QXWINMOK.INI");
    Hooks() = RosHooks{};
    Shell() = ShellHooks{};
    tables.emplace();
    InstallAppLook(*qApp);
    InstallProgramParts();
    scripted.emplace(dialogs); // in place of the Qt dialogs the parts install
  }
  void TearDown() override {
    unload();
    scripted.reset();
    tables.reset();
    ShellFixture::TearDown();
  }
  void unload() {
    UnloadMonitor();
    UnloadEntryWindows();
    QCoreApplication::processEvents();
    w.reset();
  }
  // The installed sheet styles in the program's SCR folder.
  void installStyles() {
    const QString scr = prog + "/SCR/";
    QDir().mkpath(scr);
    for (const QString& name : QDir(QXMOK_DATA_DIR "/SCR").entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(QXMOK_DATA_DIR "/SCR/" + name, scr + name));
  }
  // A route file of three stations with the installed basic conditions' items (切土 in row 1).
  QString threeStationRoute() { return stationsRoute(3); }
  // The same with n stations.
  QString stationsRoute(int n) {
    RosData ros;
    EXPECT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, n);
    const QString path = dat + "r.MOK";
    EXPECT_TRUE(WriteRosFile(ros, path));
    return path;
  }
  // The sample route's items and values on n stations NO.0, NO.1, ... 20 m apart, as r.MOK in
  // the data folder.
  QString sampleStations(int n) {
    RosData ros;
    EXPECT_TRUE(ReadRosFile(ros, QXMOK_SOURCE_DIR "/samples/sample.MOK", {}, false));
    const std::vector<SokRec> sample(ros.SokData.begin() + 2, ros.SokData.end());
    ros.SokData.resize(1);
    for (int i = 0; i < n; ++i) {
      SokRec s = sample[size_t(i) % sample.size()];
      s.NAME1 = "NO.";
      s.NAME2 = QString::number(i);
      s.TANKYO = i == 0 ? "0" : "20";
      s.TUIKYO = QString::number(i * 20);
      ros.SokData.push_back(s);
    }
    ros.SOKCNT = n;
    const QString path = dat + "r.MOK";
    EXPECT_TRUE(WriteRosFile(ros, path));
    return path;
  }
  // A route of three stations (or as many as given) at path, its strokes kept beside it when
  // xylog is set.
  static void writeRoute(const QString& path, Integer xylog, Long stations = 3) {
    RosData ros;
    ASSERT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, stations);
    ros.XYLOG = xylog;
    ASSERT_TRUE(WriteRosFile(ros, path));
  }
  // A stroke at the station (item 1, value set 1).
  static void strokeAt(RosData& r, Long station) {
    CellList& cells = r.SokData[std::size_t(station)].MENCHO;
    if (cells.size() < std::size_t(r.KOUCNT) + 1) cells.resize(std::size_t(r.KOUCNT) + 1);
    MenchoSide& side = cells[1].SIDE[1];
    side.STROKE.resize(1);
    StrokeRec& stroke = side.STROKE.emplace_back();
    side.STROKECNT = 1;
    stroke.PNT.resize(1);
    for (int p = 0; p < 3; ++p) stroke.PNT.push_back({10.0 * p, 2.5 * p});
    stroke.PNTCNT = 3;
  }
  // The route name the file holds.
  static QString routeName(const QString& path) {
    RosData ros;
    return ReadRosFile(ros, path, {}, false) ? ros.RosInfRead.ROSNAME : "<unreadable>";
  }
  // 上書き保存 after the route's name was changed to name.
  void save(const QString& name) {
    Ros().RosInf.ROSNAME = name;
    Prog().RosChanged = -1;
    w->mnuFile_Save->trigger();
  }
  // The files of the folder, hidden ones too.
  static QStringList files(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }
  // The sample route copied into the data folder as name, the installed sheet styles into the
  // program's SCR folder.
  QString sampleRoute(const QString& name) {
    const QString scr = prog + "/SCR/";
    QDir().mkpath(scr);
    for (const QString& style : QDir(QXMOK_DATA_DIR "/SCR").entryList(QDir::Files))
      EXPECT_TRUE(QFile::copy(QXMOK_DATA_DIR "/SCR/" + style, scr + style));
    const QString path = dat + name;
    EXPECT_TRUE(QFile::copy(QXMOK_SOURCE_DIR "/samples/sample.MOK", path));
    return path;
  }
  // A new main window on the route (none for an empty path).
  void start(const QString& route) {
    unload();
    w = std::make_unique<mfmMain>(prog);
    InstallMainWindowParts(*w);
    ASSERT_TRUE(w->MDIForm_Load({true, route}));
    w->show();
    QCoreApplication::processEvents();
  }
  // The same with the keys in the first cell of its area window; none when they are not there.
  frmMencho* startInTheAreaWindow(const QString& route) {
    start(route);
    frmMencho* m = MenchoLoaded();
    if (!m) return nullptr;
    w->activateWindow();
    w->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m->frame()));
    m->ss->setActiveCell(1, 1);
    m->ss->setFocus();
    return QApplication::focusWidget() == m->ss ? m : nullptr;
  }
};
