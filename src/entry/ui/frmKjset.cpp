/*
 * Lets the user arrange the items' output order for each sheet. A KjOrder built from the items
 * grid holds the working state; clicks and buttons change it, and render() redraws the order grid
 * from it. KjCurSheet says which sheet the item list and the buttons act on, and follows the cell
 * selected in the order grid. The items grid is only written on OK, so Cancel drops the changes.
 */
#include "entry/ui/frmKjset.h"

#include "entry/ui/CondUi.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/SsGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Smallest window: 7320 × 5325 twips.
constexpr int kMinWidth = 488;
// At 15 twips to the pixel: 7320 / 15 = 488 and 5325 / 15 = 355.
constexpr int kMinHeight = 355;

// Each sheet j takes two columns, the item name at 2j + 1 and the hidden item number beside it:
// sheet 3 has columns 7 and 8.
int nameCol(int j) { return 2 * j + 1; }

} // namespace

// kouGrid is not owned. It is read here and again on OK, so it must outlive the dialog.
frmKjset::frmKjset(SsGrid* kouGrid, QWidget* parent) : QDialog(parent), kou_(kouGrid) {
  setObjectName(QStringLiteral("frmKjset"));
  setWindowTitle(QStringLiteral("出力順設定"));
  for (int i = 0; i < 2; ++i) {
    ss[std::size_t(i)] = new SsGrid;
    ss[std::size_t(i)]->setObjectName(QStringLiteral("ss%1").arg(i));
  }
  lblkjset = {new QLabel(QStringLiteral("項目")), new QLabel(QStringLiteral("出力順"))};
  const QStringList funcs{QStringLiteral("空白(&S)"), QStringLiteral("全消去(&R)"), QStringLiteral("上に(&U)"),
                          QStringLiteral("下に(&D)"), QStringLiteral("削除(&E)")};
  for (int i = 0; i < 5; ++i) cmdFunc[std::size_t(i)] = new QPushButton(funcs[i]);
  chkSync_Mencho = new QCheckBox(QStringLiteral("全ての設定を面積・長さに連動させる"));
  cmdOkCancel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  sbar = new QStatusBar;
  sbar->setSizeGripEnabled(false);

  auto* grids = new QGridLayout;
  grids->addWidget(lblkjset[0], 0, 0);
  grids->addWidget(lblkjset[1], 0, 1);
  grids->addWidget(ss[0], 1, 0);
  grids->addWidget(ss[1], 1, 1);
  grids->setColumnStretch(1, 1);
  auto* picture1 = new QVBoxLayout;
  for (QPushButton* b : cmdFunc) picture1->addWidget(b);
  picture1->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(grids, 1);
  top->addLayout(picture1);
  DialogLayout(this, top, {chkSync_Mencho, nullptr, cmdOkCancel[0], cmdOkCancel[1]}, sbar);
  setMinimumSize(kMinWidth, kMinHeight);

  for (int i = 0; i < 2; ++i) {
    connect(ss[std::size_t(i)], &SsGrid::click, this, [this, i](int col, int row) { ss_Click(i, col, row); });
    connect(cmdOkCancel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  // Moving with the keyboard counts as a click on the cell reached, so the current sheet follows
  // the cursor.
  connect(ss[1], &SsGrid::keyUp, this, [this](int&, int) { ss_Click(1, ss[1]->ActiveCol(), ss[1]->ActiveRow()); });
  // The name columns share one width: dragging one resizes them all.
  connect(ss[1], &SsGrid::colWidthChange, this, [this](int col, int) {
    const double w = ss[1]->ColWidth(col);
    for (int j = 0; j < kKjSheets; ++j) ss[1]->setColWidth(nameCol(j), w);
  });
  for (int i = 0; i < 5; ++i)
    connect(cmdFunc[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdFunc_Click(i); });
  connect(chkSync_Mencho, &QCheckBox::toggled, this, &frmKjset::chkSync_Mencho_Click);

  // Form_Load
  ss[1]->setMaxCols(2 * kKjSheets);
  for (int j = 0; j < kKjSheets; ++j) ss[1]->setText(0, nameCol(j), KjSheetInfo(j).Caption);
  KjSheetSet();
  const int items = kou_->MaxRows();
  ss[0]->setMaxCols(1);
  ss[0]->setText(0, 1, QStringLiteral("名称"));
  ss[0]->setMaxRows(items);
  // Grid rows count from 1 and the vector from 0, so item i lies at i - 1.
  std::vector<KouOrders> orders(static_cast<std::size_t>(items));
  for (int i = 1; i <= items; ++i) {
    ss[0]->setText(i, 1, kou_->text(i, KouColName1));
    for (int o = 0; o < kKouOrders; ++o) orders[std::size_t(i - 1)][std::size_t(o)] = kou_->text(i, KouColYjun + o);
  }
  order_ = std::make_unique<KjOrder>(orders);
  // Neither grid takes typed text; changes go through order_ by way of clicks and buttons.
  for (SsGrid* g : ss) g->setLock(SsBlock(-1, -1), true);
  RestoreWinRect(this, QStringLiteral("KjWin"), OwnerRect(this));
  render();
  ss[1]->setActiveCell(1, 1);
  // Selects the first sheet as a click would, which sets the label, the buttons and the window
  // title.
  ss_Click(1, 1, 1);
}

frmKjset::~frmKjset() = default;

void frmKjset::KjSheetSet() {
  ss[0]->setColWidth(1, 18.625);
  for (int c = 1; c <= 2 * kKjSheets; ++c) {
    const bool name = c % 2 == 1;
    ss[1]->setColWidth(c, name ? 8 : 0);
    ss[1]->setColHidden(c, !name);
  }
}

// An item number of 0 or less is a blank position and leaves both cells empty. Green marks what is
// being edited: the whole grid when the sheets are synchronized, otherwise just the current
// sheet's name column. Needs order_ to exist.
void frmKjset::render() {
  SsGrid* g = ss[1];
  g->setReDraw(false);
  g->setMaxRows(order_->Rows());
  for (int j = 0; j < kKjSheets; ++j)
    for (int r = 1; r <= order_->Rows(); ++r) {
      const Long item = order_->Item(j, r);
      g->setText(r, nameCol(j), item > 0 ? ss[0]->text(int(item), 1) : QString());
      g->setText(r, nameCol(j) + 1, item > 0 ? QString::number(item) : QString());
    }
  if (order_->Sync()) {
    g->setBackColor(SsBlock(-1, -1), kCellGreen);
  } else {
    g->setBackColor(SsBlock(-1, -1), kCellGrey);
    g->setBackColor(SsBlock(-1, nameCol(KjCurSheet)), kCellGreen);
  }
  g->setReDraw(true);
  KjUsedMark();
}

// Green items already stand on the current sheet; ss_Click refuses to add them a second time.
void frmKjset::KjUsedMark() {
  SsGrid* list = ss[0];
  list->setReDraw(false);
  list->setBackColor(SsBlock(-1, -1), kCellWhite);
  for (int i = 1; i <= list->MaxRows(); ++i)
    if (order_->Used(KjCurSheet, i)) list->setBackColor(SsBlock(i, 1), kCellGreen);
  list->setReDraw(true);
}

// Row 0 means there is nothing to go to, as after clearing a sheet, and the cursor stays.
void frmKjset::activate(int row) {
  if (row >= 1) ss[1]->setActiveCell(row, nameCol(KjCurSheet));
}

// A click in the item list (index 0) appends that item to the current sheet; heading clicks and
// used items are ignored. A click in the order grid (index 1) selects the sheet under the cell.
void frmKjset::ss_Click(int index, int col, int row) {
  if (index == 0) {
    if (row < 1 || order_->Used(KjCurSheet, row)) return;
    const int p = order_->Append(KjCurSheet, row);
    render();
    activate(p);
    return;
  }
  // Synchronized sheets are edited through the first one, so the click is redirected to column 1.
  // The nested call has col 1 and cannot recurse again.
  if (order_->Sync() && col != 1) {
    ss[1]->setActiveCell(std::max(row, 1), 1);
    ss_Click(1, 1, row);
    return;
  }
  // Both columns of a pair give the same sheet: 5 and 6 give 2. The clamp keeps a click on the row
  // heading, column 0, within range.
  KjCurSheet = std::clamp((col - 1) / 2, 0, kKjSheets - 1);
  const KjSheet& sheet = KjSheetInfo(KjCurSheet);
  lblkjset[1]->setText(sheet.Label);
  cmdFunc[0]->setEnabled(sheet.Blank);
  cmdFunc[2]->setEnabled(sheet.UpDown);
  cmdFunc[3]->setEnabled(sheet.UpDown);
  setWindowTitle(QStringLiteral("出力順[") + sheet.Caption + u']');
  render();
}

void frmKjset::cmdFunc_Click(int index) {
  const int s = KjCurSheet;
  const int r = ss[1]->ActiveRow();
  int active = 0;
  switch (index) {
  case 0: active = order_->Blank(s); break;
  case 1:
    if (MsgBox(QStringLiteral("この計算表の設定は全てクリアされます"), MsgIcon::Exclamation, MsgButtons::OkCancel,
               windowTitle()) != MsgAnswer::Ok)
      return;
    order_->ClearAll(s);
    break;
  case 2: active = order_->Up(s, r); break;
  case 3: active = order_->Down(s, r); break;
  case 4: active = order_->Delete(s, r); break;
  default: return;
  }
  // Redrawn before the cursor moves, since the operation may have changed the number of rows.
  render();
  activate(active);
}

void frmKjset::chkSync_Mencho_Click() {
  order_->SetSync(chkSync_Mencho->isChecked());
  // Replays the current cell, which moves to the first sheet if synchronization was just switched
  // on and redraws the colours either way.
  ss_Click(1, ss[1]->ActiveCol(), ss[1]->ActiveRow());
}

void frmKjset::cmdOkCancel_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  QStringList kinds;
  // The kinds are read afresh for Store, which reports through dropped whether entries were
  // removed. The user is told after the grid has been updated.
  for (int i = 1; i <= kou_->MaxRows(); ++i) kinds << kou_->text(i, KouColShu);
  bool dropped = false;
  const std::vector<KouOrders> orders = order_->Store(kinds, dropped);
  for (int i = 1; i <= kou_->MaxRows(); ++i)
    for (int o = 0; o < kKouOrders; ++o) kou_->setText(i, KouColYjun + o, orders[std::size_t(i - 1)][std::size_t(o)]);
  if (dropped)
    MsgBox(QStringLiteral("対応していない計算表に法長・敷幅の項目が\n含まれていましたので、削除しました。"),
           MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("出力順"));
  accept();
}

void frmKjset::done(int result) {
  // accept(), reject() and closing the window all end in done(), so the rectangle is saved
  // whichever way the dialog is left.
  SaveWinRect(this, QStringLiteral("KjWin"));
  QDialog::done(result);
}
