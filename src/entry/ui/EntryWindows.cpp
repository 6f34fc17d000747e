#include "entry/ui/EntryWindows.h"

#include "entry/ui/EntryHooks.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokKyo.h"
#include "route/RosHooks.h"
#include "route/common/ui/SsGrid.h"

namespace {

QPointer<frmSokKyo> sokKyo;
QPointer<frmMencho> mencho;
QPointer<frmSkmPalet> skmPalet;

template <typename W>
W& load(QPointer<W>& slot) {
  if (!slot) {
    slot = new W();
    CallHook(EntryHook().Place, static_cast<QWidget*>(slot.data()));
    slot->attachFrame();
    slot->Form_Load();
  }
  return *slot;
}

template <typename W>
void unload(QPointer<W>& slot) {
  if (!slot) return;
  slot->Form_Unload();
  QWidget* frame = slot->frame();
  delete frame;
  slot = nullptr;
}

bool checked(const std::function<bool()>& mark, EntryForm* window) {
  if (mark) return mark();
  return window && window->shownByUser();
}

} // namespace

frmSokKyo& SokKyoWin() { return load(sokKyo); }
frmMencho& MenchoWin() { return load(mencho); }
frmSkmPalet& SkmPaletWin() { return load(skmPalet); }
frmSokKyo* SokKyoLoaded() { return sokKyo; }
frmMencho* MenchoLoaded() { return mencho; }
frmSkmPalet* SkmPaletLoaded() { return skmPalet; }

void UnloadSkmPalet() { unload(skmPalet); }

void UnloadEntryWindows() {
  unload(skmPalet);
  unload(mencho);
  unload(sokKyo);
}

bool MenchoShown() { return checked(EntryHook().MenchoChecked, mencho); }
bool PaletteShown() { return checked(EntryHook().PaletteChecked, skmPalet); }
bool MonitorShown() { return Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked(); }

void InstallEntryHooks() {
  RosHooks& h = Hooks();
  h.StationGridVisible = [](bool on) {
    if (sokKyo) sokKyo->ss->setVisible(on);
  };
  h.SokSetsok = [] { SokKyoWin().setsok(); };
  h.SokSokudflg = [] { SokKyoWin().sokudflg(); };
  h.SokIpProtect = [] { SokKyoWin().IpProtect(); };
  h.MenchoIpProtect = [] {
    if (mencho) mencho->IpProtect();
  };
  h.SkmPalstrset = [] {
    if (skmPalet) skmPalet->palstrset();
  };
}
