/*
 * Turns clicks and keys on the operations list into movement commands. The rows are written by
 * frmsok::Naiyo_Hyoji, and the station they belong to is the active row of the station grid, which
 * this window reads afresh for each key. Stepping to another station therefore moves that grid's
 * cursor and lets frmsok refresh all the views.
 */
#include "movement/ui/frmnaiyo.h"

#include "movement/IdoCmd.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmsok.h"
#include "route/RosHooks.h"
#include "route/common/ui/SsGrid.h"

#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("IdoNai");

} // namespace

frmnaiyo::frmnaiyo(QWidget* parent) : EntryForm(parent), ss(new SsGrid(this)), sbar(new QStatusBar(this)) {
  setWindowTitle(QStringLiteral("移動内容"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ss);
  layout->addWidget(sbar);
  ss->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NaiSheetSet();
  connect(ss, &SsGrid::dblClick, this, &frmnaiyo::ss_DblClick);
  connect(ss, &SsGrid::keyUp, this, [this](int& key, int shift) { ss_KeyUp(key, shift); });
  connect(ss, &SsGrid::mouseDown, this, [this](int button, int, int x, int y) { ss_MouseDown(button, x, y); });
  connect(ss, &SsGrid::mouseMove, this, [] {
    CallHook(Hooks().ShowState, QStringLiteral("移動内容（移動元（先）の測点、移動した土量）を表示・編集します"));
  });
}

SsGrid* frmnaiyo::focusGrid() const { return ss; }

void frmnaiyo::NaiSheetSet() {
  ss->setMaxCols(3);
  ss->setMaxRows(1);
  ss->setText(0, 1, QStringLiteral("固"));
  ss->setText(0, 2, QStringLiteral("移動元（先）"));
  ss->setText(0, 3, QStringLiteral("量"));
  ss->setColWidth(1, 3);
  ss->setColWidth(2, 15);
  ss->setColWidth(3, 10);
  ss->setColAlign(3, Qt::AlignRight);
}

void frmnaiyo::Form_Load() { GetNaiWindow(); }

void frmnaiyo::Form_Unload() { SaveNaiWindow(); }

void frmnaiyo::GetNaiWindow() { loadWinRect(Prog().IniFile, kSection, {3000, 5350, 1860, 4080}); }

void frmnaiyo::SaveNaiWindow() { saveWinRect(Prog().IniFile, kSection); }

void frmnaiyo::ss_DblClick(int col, int) {
  if (col == 1)
    MoveCommand(Cmd::MoveLock);
  else if (col == 2 || col == 3)
    MoveCommand(Cmd::MoveChange);
}

void frmnaiyo::ss_KeyUp(int keyCode, int) {
  frmsok& sok = SokWin();
  const int row = sok.ss->ActiveRow();
  if (keyCode == 33 || keyCode == 34) {
    // The next shown station up or down; the hidden rows of unusable stations are passed over.
    const int step = keyCode == 33 ? -1 : 1;
    // From station 5 with 6 and 7 hidden, stepping down ends at 8. Running past either end leaves
    // the current station as it is.
    int to = row + step;
    while (to >= 1 && to <= Ros().SOKCNT && sok.ss->RowHidden(to)) to += step;
    if (to < 1 || to > Ros().SOKCNT) return;
    sok.ss->setActiveCell(to, sok.ss->ActiveCol());
    ss->setActiveCell(1, 1);
    // The station window's own key handler is called directly to refill the item window and this
    // list for the new row; focus then comes back here so that paging can go on.
    sok.ss_KeyUp(13, 0);
    SetFocus();
  } else if (keyCode == 46) {
    Delete_Row(row, ss->ActiveRow());
    // Naiyo_Hyoji keeps at least one row even without operations, so the last row is a valid place
    // for the cursor.
    ss->setActiveCell(ss->MaxRows(), 1);
  }
}

void frmnaiyo::ss_MouseDown(int button, int x, int y) {
  if (Ros().SOKCNT <= 0 || button != 2) return;
  // The mouse position is relative to the grid, while the menu is placed in screen coordinates.
  CallHook(IdoMain().PopupMove, ss->mapToGlobal(QPoint(x, y)));
}
