/*
 * Holds the station window, the area window and the palette, and wires them to the hooks of the
 * shell, the output run and the route. The three pointers are the shared state: an accessor ending
 * in Win creates its window when there is none, one ending in Loaded only looks.
 * InstallEntryHooks() makes no window itself; its handlers may when they are called, but those
 * that test the pointer first leave a missing window missing.
 */
#include "entry/ui/EntryWindows.h"

#include "entry/ui/ChildWindow.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokKyo.h"
#include "output/PrintRun.h"
#include "route/RosHooks.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/ShellHooks.h"

namespace {

// Each pointer becomes null when its window is destroyed, whoever deletes it.
QPointer<frmSokKyo> sokKyo;
QPointer<frmMencho> mencho;
QPointer<frmSkmPalet> skmPalet;

// A filled hook decides alone, even where the window's own state differs.
bool checked(const std::function<bool()>& mark, EntryForm* window) {
  if (mark) return mark();
  return window && window->shown();
}

} // namespace

// The slot is filled before the window is placed and loaded, so a call back from Form_Load() gets
// this window and not a second one.
frmSokKyo& SokKyoWin() { return LoadChild(sokKyo); }
frmMencho& MenchoWin() { return LoadChild(mencho); }
frmSkmPalet& SkmPaletWin() { return LoadChild(skmPalet); }
frmSokKyo* SokKyoLoaded() { return sokKyo; }
frmMencho* MenchoLoaded() { return mencho; }
frmSkmPalet* SkmPaletLoaded() { return skmPalet; }

void UnloadSkmPalet() { UnloadChild(skmPalet); }

void UnloadEntryWindows() {
  UnloadChild(skmPalet);
  UnloadChild(mencho);
  UnloadChild(sokKyo);
}

bool MenchoShown() { return checked(EntryHook().MenchoChecked, mencho); }
bool PaletteShown() { return checked(EntryHook().PaletteChecked, skmPalet); }
bool MonitorShown() { return Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked(); }

void InstallEntryHooks() {
  ShellHooks& s = Shell();
  s.SokShow = [] { SokKyoWin().showWindow(); };
  s.SokHide = [] {
    if (sokKyo) sokKyo->hideWindow();
  };
  s.SokFocus = [] { SokKyoWin().SetFocus(); };
  s.SaveSok = [] { SokKyoWin().SaveSok(); };
  s.Sokcng = [] { SokKyoWin().Sokcng(); };
  s.SokFirstCell = [] { SokKyoWin().ss->setActiveCell(1, 1); };
  s.MenchoShow = [] { MenchoWin().showWindow(); };
  // A new route creates the area window hidden.
  s.MenchoHide = [] { MenchoWin().hideWindow(); };
  s.SetKoumei = [] { frmMencho::SetKoumei(); };
  s.MenChoEd = [](Long station) { MenchoWin().MenChoEd(station); };
  s.MenChoSv = [](Long station) {
    if (mencho) mencho->MenChoSv(station);
  };
  s.MenchoTypedRefused = [] { return mencho && mencho->TypedRefused(); };
  s.MenchoFirstCell = [] { MenchoWin().ss->setActiveCell(1, 1); };
  // Leaving volume mode unloads the palette; entering it loads the palette again.
  s.PaletShow = [] { SkmPaletWin().showWindow(); };
  s.PaletHide = [] { UnloadSkmPalet(); };

  // The output run commits what is typed and reads the station grid's selected block.
  PrintRunHooks& run = RunHooks();
  // Copies the handler set above, so that assignment has to come first.
  run.MenChoSv = s.MenChoSv;
  run.SaveSok = [] {
    if (sokKyo) sokKyo->SaveSok();
  };
  run.SelectedStations = []() -> std::optional<std::pair<Long, Long>> {
    // A block whose first row is less than 1 gives no stations; rows 3 to 5 give the pair 3, 5.
    if (!sokKyo || !sokKyo->ss->IsBlockSelected() || sokKyo->ss->SelBlockRow() < 1) return std::nullopt;
    return std::pair<Long, Long>{sokKyo->ss->SelBlockRow(), sokKyo->ss->SelBlockRow2()};
  };

  RosHooks& h = Hooks();
  h.StationGridVisible = [](bool on) {
    if (sokKyo) sokKyo->ss->setVisible(on);
  };
  h.SokSetsok = [] { SokKyoWin().setsok(); };
  h.SokCalAuto = [](int lastRow) { SokKyoWin().CalAuto(lastRow); };
  h.SokSokudflg = [] { SokKyoWin().sokudflg(); };
  h.SokIpProtect = [] { SokKyoWin().IpProtect(); };
  h.MenchoIpProtect = [] {
    if (mencho) mencho->IpProtect();
  };
  h.SkmPalstrset = [] {
    if (skmPalet) skmPalet->palstrset();
  };
}
