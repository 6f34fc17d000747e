/*
 * Shows one station name per function key and enters the clicked one as name 1 of the station
 * under the station grid's cursor. The palette's cells are locked and its key presses are passed
 * to the station grid, so the keyboard always works there. Form_Load restores the window's place
 * before palstrset fills the rows; Form_Unload stores the place again.
 */
#include "entry/ui/frmSkmPalet.h"

#include "entry/SkmPalet.h"
#include "entry/SokFields.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmSokKyo.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Lookups.h"
#include "route/common/ui/SsGrid.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {

// The palette's place is kept under this name, not in Prog().IniFile as the area window's is.
const QString kFile = QStringLiteral("QxWinMok");
const QString kSection = QStringLiteral("SkmPalWin");

} // namespace

frmSkmPalet::frmSkmPalet(QWidget* parent) : EntryForm(parent), ss(new SsGrid(this)) {
  setWindowTitle(QStringLiteral("測点名ﾊﾟﾚｯﾄ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ss);
  ss->setMaxCols(1);
  ss->setLock(SsBlock(-1, 1), true);
  ss->setRowHidden(0, true);
  connect(ss, &SsGrid::click, this, &frmSkmPalet::SS_Click);
  connect(ss, &SsGrid::dblClick, this, [](int col, int) {
    if (col == 0) CallHook(EntryHook().ShowIpset, 1);
  });
  // Typing in the palette types into the station grid.
  connect(ss, &SsGrid::keyDown, this, [](int& keyCode, int shift) {
    frmSokKyo& sok = SokKyoWin();
    sok.SetFocus();
    sok.ss_KeyDown(keyCode, shift);
    // Zero marks the key as used up, so that the palette's own grid does not act on it as well.
    keyCode = 0;
  });
  connect(ss, &SsGrid::mouseMove, this,
          [] { CallHook(Hooks().ShowState, QStringLiteral("クリックすると点名１を入力出来ます")); });
}

SsGrid* frmSkmPalet::focusGrid() const { return ss; }

void frmSkmPalet::Form_Load() {
  SetSkmPalWin();
  palstrset();
}

// Rebuilds all rows from the route, so it can be called again at any time. Column 0 holds the key
// labels, and its width goes by the keyboard type.
void frmSkmPalet::palstrset() {
  const RedrawOff off(ss);
  ss->clearText(SsBlock(-1, 1));
  const Integer n = FunctionKeyCount();
  ss->setMaxRows(n);
  ss->setColWidth(0, GetKbType() == u"AT" ? 4.1 : 5.2);
  for (Integer i = 1; i <= n; ++i) {
    ss->setText(i, 0, PalKeyLabel(i));
    ss->setText(i, 1, PalText(Ros(), i));
  }
}

void frmSkmPalet::SS_Click(int, int row) {
  // A reserved row does nothing at all, and a refused ChkIdoChange stops before any flag or name
  // is touched.
  if (PalReserved(Integer(row))) return;
  if (!ChkIdoChange()) return;
  Ros().IdoDataBroken = -1;
  frmSokKyo& sok = SokKyoWin();
  if (sok.ss->ActiveCol() == ColName1) {
    // The area window first follows the station grid's cursor, so that EditSokNo and what
    // the area window shows stay one station.
    sok.Sokcng();
    // Read only after Sokcng, so that the name goes to the station both windows now agree on.
    const Long r = sok.ss->ActiveRow();
    const QString text = ss->text(row, 1);
    sok.Sdset(r, ColName1, text);
    sok.ss->setText(r, ColName1, text);
    sok.Refresh_Sheet(r, r);
    Prog().RosChanged = -1;
    // With the cursor moved on to name 2, a second click on the palette does not overwrite the
    // name just entered; it only returns the focus to the station grid.
    sok.ss->setActiveCell(r, ColName2);
  }
  sok.SetFocus();
}

void frmSkmPalet::SetSkmPalWin() { loadWinRect(kFile, kSection, {0, 0, 4000, 1740}); }

void frmSkmPalet::SaveSkmPalWin() { saveWinRect(kFile, kSection); }

void frmSkmPalet::Form_Unload() { SaveSkmPalWin(); }

void frmSkmPalet::closeEvent(QCloseEvent* event) {
  // Closed by the user it is only hidden, and its menu entry loses the check mark.
  event->ignore();
  CallHook(EntryHook().PaletteToggle);
  hideWindow();
}
