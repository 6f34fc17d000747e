// Typing in the station grid: the cell editor's opening and closing, the entry row and the
// computed distances.
#include "entry/CalAuto.h"
#include "entry/SokEdit.h"
#include "entry/ui/frmSokKyo.h"
#include "route/RosOpen.h"
#include "route/common/ui/SsGrid.h"

#include <algorithm>

bool frmSokKyo::AddRow() {
  if (EditRow != ss->MaxRows()) return false;
  const Long row = EditRow;
  if (!EntryRowComplete(Ros(), [&](int col) { return ss->text(row, col); })) return false;
  AddStation(Ros());
  ss->setMaxRows(ss->MaxRows() + 1);
  sokudflg();
  menchoCaption();
  return true;
}

void frmSokKyo::CalAuto(Long lastRow) {
  const CalAutoCells done = ::CalAuto(Ros(), lastRow);
  if (done.col == 0) return;
  const RedrawOff off(ss);
  for (Long r = done.first; r <= std::min<Long>(done.last, ss->MaxRows()); ++r)
    ss->setText(r, done.col, SokCellText(Ros(), r, done.col));
}

void frmSokKyo::ss_EditMode(int col, int row, int mode, bool, int endKey) {
  if (mode != 0)
    editOpened(col, row);
  else
    editClosed(col, row, endKey);
}

void frmSokKyo::editOpened(int col, int row) {
  EditRow = row;
  const SokOpened opened = SokEditOpen(Ros(), [this](Long r, int c) { return ss->text(r, c); }, row, col);
  defaultStored_.reset();
  if (opened.defaultStored) defaultStored_ = std::pair{Long(row), col};
  if (opened.cellText) ss->setText(row, col, *opened.cellText);
}

void frmSokKyo::editClosed(int col, int row, int endKey) {
  EditRow = row;
  const bool defaultHere = defaultStored_ == std::pair{Long(row), col};
  defaultStored_.reset();
  if (!ChkIdoChange()) {
    // The station stays as it was, without the default proposed when the editor opened.
    if (defaultHere) Sdset(row, col, QString());
    putBack(row, col);
    return;
  }
  Ros().IdoDataBroken = -1;
  ss->setFocus();
  Prog().RosChanged = -1;
  const QString s = ss->text(row, col);
  const std::optional<SokStored> stored = SokEditStore(Ros(), row, col, s, Prog().SokKyoRud);
  if (!stored) {
    putBack(row, col);
    return;
  }
  if (stored->cell1) ss->setText(row, ColName1, *stored->cell1);
  if (stored->cell2) ss->setText(row, ColName2, *stored->cell2);
  if (stored->cellDist) ss->setText(row, col, *stored->cellDist);
  if (stored->calAutoRow > 0) CalAuto(stored->calAutoRow);
  menchoCaption();
  // The key that ended the editor decides the next cell; a click elsewhere moves nothing.
  if (endKey == 13)
    enterMove(row, col, stored->signSplit);
  else if (endKey >= 37 && endKey <= 40)
    AddRow();
}

void frmSokKyo::putBack(Long row, int col) {
  ss->setText(row, col, SokPutBack(Ros(), row, col, Prog().SokKyoRud));
  ss->setFocus();
}

void frmSokKyo::enterMove(Long row, int col, bool signSplit) {
  auto locked = [this](Long r, int c) { return ss->Lock(r, c); };
  auto lastRow = [this] { return std::max<Long>(ss->MaxRows(), Ros().SOKCNT); };
  std::optional<std::pair<Long, int>> next = SokNextCell(locked, row, col, lastRow());
  if (!next) {
    if (AddRow()) {
      CalAuto(Ros().SOKCNT);
      next = SokNextCell(locked, row + 1, 0, lastRow());
    } else {
      next = SokNextCell(locked, row, 0, lastRow());
    }
  }
  if (!next) return;
  // After "+20" typed as the name, the number cell is already filled: go to the distance.
  if (next->first == row && col == ColName1 && signSplit) next->second = SokDistCol(Ros());
  ss->setActiveCell(next->first, next->second);
}
