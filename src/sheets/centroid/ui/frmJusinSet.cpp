/*
 * Shows the centroid input as a grid and writes it back to the route on OK. Column 1 holds the
 * station names, column 2 the radii, and after them come the item columns of value set 1 and then
 * set 2, one half hidden at a time. The constructor builds and fills the grid, and cells are
 * formatted as their editing ends. The parameter button opens a second window for recalculating
 * the radii. The OK button checks the radii before anything is stored, while the Cancel button
 * puts back the curve parameters copied at opening.
 */
#include "sheets/centroid/ui/frmJusinSet.h"

#include "entry/ui/CondUi.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "route/common/ui/WinPlace.h"
#include "sheets/centroid/ui/frmJusinSet2.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"
#include "volume/JusinKyori.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("JusinWin");
constexpr int kMinSize = 2000 / 15; // twips

bool quickMenuShown() { return Ask(PrintOutHooks().QuickMenuShown); }

} // namespace

// Returns a reference to the one stored function, so a caller can put another prompt in its place.
// An empty result means the prompt was cancelled.
JusinInputBoxFn& JusinInputBox() {
  static JusinInputBoxFn box = [](const QString& prompt, const QString& title) -> std::optional<QString> {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, {}, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
  };
  return box;
}

frmJusinSet::frmJusinSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmJusinSet"));
  setWindowTitle(QStringLiteral("重心位置"));
  setMinimumSize(kMinSize, kMinSize);
  auto* Picture2 = new QWidget;
  auto* top = new QHBoxLayout(Picture2);
  top->setContentsMargins(0, 0, 0, 0);
  optMensel = {new QRadioButton(QStringLiteral("変更前")), new QRadioButton(QStringLiteral("変更後"))};
  for (int i = 0; i < 2; ++i) {
    top->addWidget(optMensel[size_t(i)]);
    connect(optMensel[size_t(i)], &QRadioButton::clicked, this, [this, i] { optMensel_Click(i); });
  }
  top->addStretch(1);
  ss = new SsGrid;
  ss->setObjectName(QStringLiteral("ss"));
  Label1 = new QLabel(QStringLiteral("R= －:右／＋:左"));
  cmdCLP = new QPushButton(QStringLiteral("パラメータ設定"));
  cmdOkCancel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  // In a QDialog, push buttons are auto-default and Enter could press one; here Enter moves
  // through the grid.
  for (QPushButton* b : {cmdCLP, cmdOkCancel[0], cmdOkCancel[1]}) b->setAutoDefault(false);
  connect(cmdCLP, &QPushButton::clicked, this, &frmJusinSet::cmdCLP_Click);
  for (int i = 0; i < 2; ++i)
    connect(cmdOkCancel[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  sbar = new QStatusBar;
  sbar->setSizeGripEnabled(false);
  auto* body = new QVBoxLayout;
  body->addWidget(Picture2);
  body->addWidget(ss, 1);
  DialogLayout(this, body, {Label1, nullptr, cmdCLP, cmdOkCancel[0], cmdOkCancel[1]}, sbar);
  mnupopup = new QMenu(this);
  mnupopIkkatu = mnupopup->addAction(QStringLiteral("一括指定(&S)"), this, &frmJusinSet::mnupopIkkatu_Click);
  mnupopDeltext = mnupopup->addAction(QStringLiteral("削除(&D)"), this, &frmJusinSet::mnupopDeltext_Click);
  connect(ss, &SsGrid::change, this, &frmJusinSet::ss_Change);
  connect(ss, &SsGrid::editMode, this, &frmJusinSet::ss_EditMode);
  connect(ss, &SsGrid::mouseDown, this, &frmJusinSet::ss_MouseDown);

  // Form_Load
  RestoreWinRect(this, kSection, QRect(0, 0, 7572 / 15, 4704 / 15));
  if (quickMenuShown()) CallHook(PrintOutHooks().SetQuickMenuActive, false);
  const RosData& ros = Ros();
  // Taken before the user can open the parameter window, as this is the state the Cancel button
  // returns to.
  Wkpara = JusinParaSave(ros);
  CallHook(Hooks().BusyCursor, true);
  ss->setReDraw(false);
  ss->setMaxRows(int(ros.SOKCNT));
  ss->setMaxCols(2);
  ss->setText(0, 1, QStringLiteral("測点名"));
  ss->setText(0, 2, QStringLiteral("Ｒ"));
  ss->setLock(SsBlock(-1, 1), true);
  ss->setComboList(SsBlock(-1, 2), {QStringLiteral(" "), kSimpleCurveStart, kClothoidEnd}, true);
  for (Long i = 1; i <= ros.SOKCNT; ++i) {
    DoEvents();
    const SokRec& s = ros.SokData[size_t(i)];
    ss->setText(int(i), 1, SokName_Make(ros, s.NAME1, s.NAME2));
    ss->setText(int(i), 2, JusinRCell(ros, s.JUSIN_R));
  }
  // IPMENCHO 1 or 2 becomes button 0 or 1; other numbers go to the nearer of the two.
  index_ = std::clamp(ros.IPMENCHO - 1, 0, 1);
  JusinGrid_Set();
  optMensel[size_t(index_)]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called directly to hide the other set's
  // columns and set the title.
  optMensel_Click(index_);
  ss->setReDraw(true);
  CallHook(Hooks().BusyCursor, false);
}

// Item columns per value set: 12 grid columns less the 2 fixed ones give 5. This relies on both
// sets having the same number of columns.
int frmJusinSet::n() const { return (ss->MaxCols() - 2) / 2; }

void frmJusinSet::JusinGrid_Set() {
  const RosData& ros = Ros();
  columns_ = JusinColumns(ros);
  ss->setMaxCols(2 + int(columns_.size()));
  for (size_t c = 0; c < columns_.size(); ++c) {
    // Column c of columns_ sits at grid column 3 + c; the OK branch reads the cells back by the
    // same rule.
    const int col = 3 + int(c);
    const JusinColumn& jc = columns_[c];
    ss->setText(0, col, ros.KouData[size_t(jc.item)].KNAME);
    for (Long i = 1; i <= ros.SOKCNT; ++i) ss->setText(int(i), col, JusinXCell(Jusin_CentroidText(ros, i, jc.item, jc.set)));
  }
}

// With 5 columns per set, index 1 shows columns 8 to 12 and hides 3 to 7. Hidden cells keep their
// text. The redraw state found at entry is put back, so a call from the constructor does not
// switch drawing on early.
void frmJusinSet::JusinSet_Switch(int index) {
  const bool redraw = ss->ReDraw();
  ss->setReDraw(false);
  const int cols = n();
  for (int i = 1; i <= cols; ++i) {
    ss->setColHidden(2 + cols * index + i, false);
    ss->setColHidden(2 + cols * (1 - index) + i, true);
  }
  setWindowTitle(index == 0 ? QStringLiteral("重心位置（変更前）") : QStringLiteral("重心位置（変更後）"));
  ss->setReDraw(redraw);
}

void frmJusinSet::optMensel_Click(int index) {
  JusinSet_Switch(index);
  index_ = index;
}

void frmJusinSet::ss_Change(int col, int /*row*/) {
  // Decides which warning cmdCLP_Click gives before the radii are recalculated.
  if (col == 2) chgR_manual = true;
}

// Acts when editing ends (mode 0): the cell is reformatted, then Enter (13) moves on.
void frmJusinSet::ss_EditMode(int col, int row, int mode, bool /*changeMade*/, int endKey) {
  if (mode != 0) return;
  ss->setText(row, col, JusinCheckCell(Ros(), ss->text(row, col), col == 2));
  if (endKey != 13) return;
  // L is the last visible column. With 5 columns per set and index 1 it is 12, so Enter goes from
  // column 2 to 8, on to 12, and then to column 2 of the next row; on the last row it returns to
  // column 2 of that row.
  const int cols = n(), L = 2 + cols * (index_ + 1);
  if (col < L) ss->setActiveCell(row, col == 2 ? 3 + cols * index_ : col + 1);
  else ss->setActiveCell(row < ss->MaxRows() ? row + 1 : row, 2);
}

void frmJusinSet::ss_MouseDown(int button, int, int, int) {
  if (button == 2) mnupopup->popup(QCursor::pos());
}

// Without a selection the active cell serves as the block. A negative end means up to the last
// column or row. Starts are raised to row 1 and column 2 to keep headings and station names out;
// if only column 1 is selected, the start column 2 lies beyond the end column 1 and the block is
// empty.
SsBlock frmJusinSet::selectedBlock() const {
  if (!ss->IsBlockSelected()) return SsBlock(std::max(ss->ActiveRow(), 1), std::max(ss->ActiveCol(), 2));
  const int c2 = ss->SelBlockCol2() < 0 ? ss->MaxCols() : ss->SelBlockCol2();
  const int r2 = ss->SelBlockRow2() < 0 ? ss->MaxRows() : ss->SelBlockRow2();
  return SsBlock(std::max(ss->SelBlockRow(), 1), std::max(ss->SelBlockCol(), 2), r2, c2);
}

void frmJusinSet::mnupopIkkatu_Click() {
  const SsBlock b = selectedBlock();
  const std::optional<QString> answer = JusinInputBox() ? JusinInputBox()(QStringLiteral("値を入力して下さい"), QStringLiteral("一括入力")) : std::nullopt;
  // Cancelled or non-numeric input leaves the cells alone. Decimals depend on the column: JHANKETA
  // for radii, 3 for offsets.
  if (answer && IsNumeric(*answer)) {
    const RosData& ros = Ros();
    for (int c = b.col; c <= b.col2; ++c) {
      const QString text = FormatNum(Val(*answer), 0, c == 2 ? ros.JHANKETA : 3);
      for (int r = b.row; r <= b.row2; ++r) ss->setText(r, c, text);
    }
  }
  ss->deselectBlock();
}

void frmJusinSet::mnupopDeltext_Click() {
  const SsBlock b = selectedBlock();
  // Guards against the empty block that selectedBlock can return.
  if (b.col <= b.col2 && b.row <= b.row2) ss->clearText(b);
  ss->deselectBlock();
}

void frmJusinSet::cmdCLP_Click() {
  const auto ask = [this](const QString& text) {
    return MsgBox(text, MsgIcon::Information, MsgButtons::OkCancel, windowTitle()) == MsgAnswer::Ok;
  };
  if (chgR_manual) {
    if (!ask(QStringLiteral("Ｒの値を、現在のパラメータ値で再計算します（手入力で変更された内容は破棄されます）"))) return;
  } else {
    // The first radius found is enough to ask, and the break keeps it to one question. An empty
    // radius column opens the parameter window without asking.
    for (int r = 1; r <= ss->MaxRows(); ++r) {
      if (ss->text(r, 2).trimmed().isEmpty()) continue;
      if (!ask(QStringLiteral("Ｒの値を、現在のパラメータ値で再計算します（既に入力された内容は破棄されます）"))) return;
      break;
    }
  }
  ShowJusinSet2(this);
}

void frmJusinSet::cmdOkCancel_Click(int index) {
  RosData& ros = Ros();
  if (index == 1) {
    hide();
    JusinParaRestore(ros, Wkpara);
    CallHook(Hooks().EnableMainWindow, true);
    reject();
    return;
  }
  QStringList radii;
  for (int r = 1; r <= ss->MaxRows(); ++r) radii << ss->text(r, 2);
  // On refusal the window stays open with nothing stored, and the cursor goes to the offending row
  // if there is one.
  if (const std::optional<JusinRRefusal> refusal = JusinCheckR(radii)) {
    MsgBox(refusal->message, MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
    if (refusal->row > 0) ss->setActiveCell(refusal->row, 2);
    return;
  }
  // Comes after the radius check and before any change to the route, so declining here also keeps
  // the window open.
  if (!ChkIdoChange()) return;
  ros.IdoDataBroken = -1;
  CallHook(Hooks().BusyCursor, true);
  hide();
  std::vector<QStringList> cells(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) {
    DoEvents();
    // Hidden columns are read too, so both value sets are stored whichever one is showing.
    for (int r = 1; r <= ss->MaxRows(); ++r) cells[c] << ss->text(r, 3 + int(c));
  }
  JusinStore(ros, radii, columns_, cells);
  CallHook(Hooks().BusyCursor, false);
  Prog().RosChanged = -1;
  CallHook(Hooks().EnableMainWindow, true);
  accept();
}

// QDialog's accept() and reject() both end here, so the window position is saved and the main
// window enabled again either way.
void frmJusinSet::done(int result) {
  if (quickMenuShown()) CallHook(PrintOutHooks().SetQuickMenuActive, true);
  SaveWinRect(this, kSection);
  CallHook(Hooks().EnableMainWindow, true);
  QDialog::done(result);
}

void ShowJusinSet(QWidget* parent) {
  // The window lives on the stack; exec() blocks until it is closed.
  frmJusinSet window(parent);
  window.exec();
}

// Hooks the window to the menu; until this has run, this file gives the menu no way to open it.
void JusinSet_Install() { MenuHook().ShowJusinSet = [] { ShowJusinSet(DialogOwner()); }; }
