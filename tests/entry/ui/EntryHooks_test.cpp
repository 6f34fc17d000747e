// What the data-entry windows ask of the main window, the monitor and the digitizer, and
// what the route reader asks of them.
#include "EntryUi.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/ShellHooks.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// Opens both the station grid and the area window on three stations, 0, 20 and 40 along the route,
// and swaps the hooks for lambdas that write one line each into `calls`. A test can then compare
// both which hooks ran and their order.
class WindowHooks : public EntryUi {
protected:
  void SetUp() override {
    EntryUi::SetUp();
    addStations(Ros(), {{"NO.", "0", "0", "0"}, {"NO.", "1", "20", "20"}, {"NO.", "2", "20", "40"}});
    EntryHooks& h = EntryHook();
    h.DigiToStation = [this](Long s) { calls << QStringLiteral("digi station %1").arg(s); };
    h.DigiToItem = [this](Long s, Long r, const QString& t) { calls << QStringLiteral("digi %1 %2 %3").arg(s).arg(r).arg(t); };
    h.MonKeyUp = [this](int k, int) { calls << QStringLiteral("monitor key %1").arg(k); };
    h.MonFocus = [this] { calls << "monitor focus"; };
    h.MonClear = [this] { calls << "monitor clear"; };
    h.MonStatusSet = [this] { calls << "monitor status"; };
    Shell().MenchoUncheck = [this] { calls << "toggle mencho"; };
    h.PaletteToggle = [this] { calls << "toggle palette"; };
    h.PopupSokuMenu = [this](const QPoint&) { calls << "popup"; };
    // The base SetUp made this hook log "commands on" and "commands off"; it is emptied so that
    // these lines don't mix with the ones a test compares.
    h.SokuCommands = nullptr;
    // The flag is read at each call, so a test can turn the monitor on after the windows have been
    // opened.
    Hooks().MonitorMenuChecked = [this] { return monitor; };
    g = sok().ss;
    m = &mencho();
    // mencho() ends with a station change on a grid that is already shown, so whatever it logged
    // has to be dropped here, after both windows exist.
    calls.clear();
  }
  bool monitor = false;
  SsGrid* g = nullptr;
  frmMencho* m = nullptr;
};

} // namespace

TEST_F(WindowHooks, TheMonitorFollowsTheStationAndTheItem) {
  monitor = true;
  g->setActiveCell(1, 1);
  key(g, Qt::Key_F5);
  // The monitor gets the Windows virtual key code, 116 for F5, not Qt's own key value.
  EXPECT_EQ(calls, QStringList({"monitor key 116"}));
  key(g, Qt::Key_Down);
  EXPECT_EQ(Prog().EditSokNo, 2);
  EXPECT_EQ(calls.last(), "digi station 2");
  calls.clear();
  emit m->ss->click(1, 2);
  // The hook receives station 2, item 2 and a title. Station 2 is titled NO.1 because the names in
  // this route start at 0.
  EXPECT_EQ(calls, QStringList({"digi 2 2 NO.1 / 切土"}));
  calls.clear();
  key(m->ss, Qt::Key_K, QStringLiteral("k"));
  EXPECT_EQ(calls, QStringList({"monitor focus"}));
  calls.clear();
  edit(m->ss, 1, 1, QStringLiteral("3"), Qt::Key_Tab);
  EXPECT_EQ(calls.first(), "monitor clear");
  // The reading's own station change leaves the monitor where it is.
  calls.clear();
  g->setActiveCell(3, 1);
  sok().Sokcng(true);
  EXPECT_EQ(Prog().EditSokNo, 3);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(WindowHooks, TabTakesTheAreaWindowToTheStationUnderTheCursor) {
  g->setActiveCell(3, 2);
  key(g, Qt::Key_Tab);
  EXPECT_EQ(Prog().EditSokNo, 3);
  // The column is still 2, so Tab was not spent on moving to the next cell of the grid.
  EXPECT_EQ(g->ActiveCol(), 2);
}

TEST_F(WindowHooks, ARightClickOnWholeRowsOpensTheStationMenu) {
  // selectRow and index are Qt calls and count from 0, while setActiveCell counts from 1: row 0
  // here is station 1.
  g->selectRow(0); // the whole of station 1
  const QPoint at = g->visualRect(g->cells()->index(0, 0)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, g->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  // The press goes straight to the viewport, which is where a Qt item view receives its mouse
  // events. The same event is sent again below, so only the selection differs between the two
  // cases.
  QCoreApplication::sendEvent(g->viewport(), &press);
  EXPECT_EQ(calls, QStringList({"popup"}));
  calls.clear();
  g->setActiveCell(2, 2); // a single cell
  QCoreApplication::sendEvent(g->viewport(), &press);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(WindowHooks, ClosingTheAreaWindowOrPaletteOnlyHidesThem) {
  m->close();
  EXPECT_FALSE(m->shown());
  // The pointer is compared as well as the visibility: a closed window stays loaded with its
  // contents, and only an Unload call destroys it.
  EXPECT_EQ(MenchoLoaded(), m);
  palet().close();
  EXPECT_FALSE(SkmPaletLoaded()->shown());
  sok().close();
  EXPECT_FALSE(SokKyoLoaded()->shown());
  EXPECT_EQ(calls, QStringList({"toggle mencho", "toggle palette"}));
  UnloadSkmPalet();
  EXPECT_EQ(SkmPaletLoaded(), nullptr);
}

// Uses the plain fixture because WindowHooks would already have opened the windows. The refresh
// hooks for the area window and the palette must leave a window that isn't loaded alone, whereas
// SokSetsok creates the station window.
TEST_F(EntryUi, TheRouteReaderRefreshesTheWindowsThatExist) {
  InstallEntryHooks();
  addStations(Ros(), {{"NO.", "0", "0", "0"}});
  Hooks().MenchoIpProtect();
  Hooks().SkmPalstrset();
  EXPECT_EQ(MenchoLoaded(), nullptr);
  EXPECT_EQ(SkmPaletLoaded(), nullptr);
  Hooks().SokSetsok();
  ASSERT_NE(SokKyoLoaded(), nullptr);
  // One station gives two rows, as the grid keeps a blank row below the last station for typing
  // the next one.
  EXPECT_EQ(SokKyoLoaded()->ss->MaxRows(), 2);
  Ros().SkmData[2].FUNC = 11;
  palet();
  Hooks().SkmPalstrset();
  // The prefix's FUNC value picks the palette row: 11 puts it in row 11.
  EXPECT_EQ(SkmPaletLoaded()->ss->text(11, 1), "BC.");
  Hooks().SokSokudflg();
  EXPECT_EQ(calls.last(), "commands on");
}

TEST_F(EntryUi, TheMainWindowShowsHidesAndRefreshesTheWindows) {
  InstallEntryHooks();
  addStations(Ros(), {{"NO.", "0", "0", "0"}, {"NO.", "1", "20", "20"}});
  Ros().SokData[1].MENCHO[1].SIDE[1].VALUE = QStringLiteral("2");
  const ShellHooks& s = Shell();
  s.SokShow();
  ASSERT_TRUE(SokKyoLoaded());
  EXPECT_TRUE(SokKyoLoaded()->shown());
  s.SetKoumei();
  s.MenChoEd(1);
  s.MenchoShow();
  EXPECT_EQ(MenchoLoaded()->ss->text(1, 1), "2.00");
  // Text set in the grid reaches the route only through MenChoSv, so the 5.00 checked below proves
  // that the save ran.
  MenchoLoaded()->ss->setText(1, 3, QStringLiteral("5.00")); // a pending value
  s.MenChoSv(1);
  EXPECT_EQ(Ros().SokData[1].MENCHO[1].SIDE[1].VALUE, "5.00");
  s.MenchoHide();
  EXPECT_FALSE(MenchoLoaded()->shown());
  s.PaletShow();
  ASSERT_TRUE(SkmPaletLoaded());
  s.PaletHide();
  // Hiding the palette unloads it, unlike the area and station windows, which stay loaded and
  // merely stop being shown.
  EXPECT_EQ(SkmPaletLoaded(), nullptr);
  s.SokHide();
  EXPECT_FALSE(SokKyoLoaded()->shown());
}
