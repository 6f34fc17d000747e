/*
 * Edits the list of items, with their names, kind, correction class and digits. SetKou() fills the
 * grid from the route data, with the former index and the output orders in hidden columns, and
 * Rows() reads it back for KouSetOk on OK. The order dialog works directly on this grid's hidden
 * columns, so its result is stored only when this dialog is confirmed too. A second list shows the
 * correction classes and highlights the one used by the current row.
 */
#include "entry/ui/frmKouSet.h"

#include "entry/ui/CondUi.h"
#include "entry/ui/frmKjset.h"
#include "route/RosValue.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/NormalPointer.h"
#include "route/common/ui/SsGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Smallest window: 7320 twips wide, 5350 twips above the status bar.
constexpr int kMinWidth = 488;
// 5350 / 15 = 356.7, rounded up. The status bar's height is added in the constructor.
constexpr int kMinHeight = 357;

// Set while the dialog runs; ShowKouSet returns at once if it is already open.
bool g_open = false;

} // namespace

frmKouSet::frmKouSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKouSet"));
  setWindowTitle(QStringLiteral("項目"));
  ss = new SsGrid;
  ss->setObjectName(QStringLiteral("ss"));
  sskub = new SsGrid;
  sskub->setObjectName(QStringLiteral("sskub"));
  fraKub = new QGroupBox(QStringLiteral("補正区分一覧"));
  chkDanKkou = new QCheckBox(QStringLiteral("項目毎に小数点以下桁数を指定"));
  cmdAddDel = {new QPushButton(QStringLiteral("追加(&A)")), new QPushButton(QStringLiteral("削除(&D)"))};
  cmdKjset = new QPushButton(QStringLiteral("出力順(&S)"));
  cmdOkCancel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  sbar = new QStatusBar;
  sbar->setSizeGripEnabled(false);

  auto* kubLayout = new QVBoxLayout(fraKub);
  kubLayout->addWidget(sskub);
  auto* right = new QVBoxLayout;
  right->addWidget(cmdAddDel[0]);
  right->addWidget(cmdAddDel[1]);
  right->addWidget(fraKub, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(ss, 1);
  top->addLayout(right);
  DialogLayout(this, top, {chkDanKkou, nullptr, cmdKjset, cmdOkCancel[0], cmdOkCancel[1]}, sbar);
  // The constant covers the area above the status bar, whose height depends on the style and font.
  setMinimumSize(kMinWidth, kMinHeight + sbar->sizeHint().height());

  cmdOkCancel[0]->setDefault(true);
  OkDefaultOutsideGrid(cmdOkCancel[0], ss);
  RefuseListComma(ss, {KouColName1, KouColName2}, windowTitle());
  connect(chkDanKkou, &QCheckBox::toggled, this, &frmKouSet::chkDanKkou_Click);
  for (int i = 0; i < 2; ++i) {
    connect(cmdAddDel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAddDel_Click(i); });
    connect(cmdOkCancel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  connect(cmdKjset, &QPushButton::clicked, this, &frmKouSet::cmdKjset_Click);
  connect(ss, &SsGrid::leaveCell, this, &frmKouSet::ss_LeaveCell);

  // Form_Load
  SetKou();
  SetKouWin();
  // The class list must be filled before the call below, which looks up and highlights the class
  // of row 1. No cell is really left, so cancel is a dummy.
  Kub_Sheet_Set();
  bool cancel = false;
  ss_LeaveCell(0, 0, 1, 1, cancel);
}

void frmKouSet::SetKou() {
  const RosData& ros = Ros();
  QStringList classes;
  // Classes count from 1 in KubData, so list position 0 stands for class 1. The loop stops at the
  // shorter of the stated count and the actual data.
  for (Long k = 1; k <= ros.KUBCNT && k < Long(ros.KubData.size()); ++k) classes << ros.KubData[std::size_t(k)].DKNAME;
  const std::vector<KouRow> rows = KouRows(ros);
  ss->setReDraw(false);
  ss->setMaxCols(KouCols);
  ss->setMaxRows(0);
  // Each heading over its own column (the first, hidden column holds the former index).
  const std::pair<int, const char16_t*> heads[] = {{KouColName1, u"項目名１"}, {KouColName2, u"項目名２"},
                                                   {KouColShu, u"種別"},      {KouColKub, u"区分"},
                                                   {KouColKeta, u"桁数"},     {KouColUse, u"使用"}};
  for (const auto& [col, head] : heads) ss->setText(0, col, QString::fromUtf16(head));
  // The choice lists are set for the whole columns before the rows are filled, because
  // setComboCurSel below selects by position in them.
  ss->setComboList(SsBlock(-1, KouColShu), KouShuNames());
  ss->setComboList(SsBlock(-1, KouColKub), classes);
  ss->setMaxRows(int(rows.size()));
  for (int r = 1; r <= int(rows.size()); ++r) {
    const KouRow& k = rows[std::size_t(r - 1)];
    // Travels with the row when others are deleted, so the item's former index is still known on
    // OK.
    ss->setText(r, KouColOld, QString::number(k.Old));
    ss->setText(r, KouColName1, k.KNAME);
    ss->setText(r, KouColName2, k.KNAME2);
    ss->setComboCurSel(r, KouColShu, k.ShuSel);
    ss->setComboCurSel(r, KouColKub, k.KubSel);
    ss->setText(r, KouColKeta, k.Keta);
    for (int o = 0; o < kKouOrders; ++o) ss->setText(r, KouColYjun + o, k.Orders[std::size_t(o)]);
  }
  // Indexed by column number; the first two entries are fillers for the row heading and the hidden
  // index column. Columns outside KouColName1 to KouColKeta are hidden but keep their data.
  const double widths[] = {0, 0, 18.25, 8.5, 6.875, 13.375, 5};
  for (int c = 1; c <= KouCols; ++c) {
    const bool shown = c >= KouColName1 && c <= KouColKeta;
    ss->setColWidth(c, shown ? widths[c] : 0);
    ss->setColHidden(c, !shown);
  }
  ss->setReDraw(true);
  chkDanKkou->setChecked(ros.DANKKOU == 1);
  // Called by hand, as toggled is not sent when the stored state equals the box's initial one, and
  // the column would miss its lock and colour.
  chkDanKkou_Click();
  enableRowButtons();
}

// The digits column can be edited only while digits are set per item. Switching the option off
// locks it but leaves its texts in place.
void frmKouSet::chkDanKkou_Click() {
  const bool on = chkDanKkou->isChecked();
  ss->setLock(SsBlock(-1, KouColKeta), !on);
  ss->setBackColor(SsBlock(-1, KouColKeta), on ? kCellWhite : kCellGrey);
}

void frmKouSet::Kub_Sheet_Set() {
  const RosData& ros = Ros();
  sskub->setMaxCols(2);
  sskub->setMaxRows(int(ros.KUBCNT));
  sskub->setText(0, 1, QStringLiteral("区分名"));
  sskub->setText(0, 2, QStringLiteral("区分率"));
  for (int k = 1; k <= ros.KUBCNT && k < int(ros.KubData.size()); ++k) {
    sskub->setText(k, 1, ros.KubData[std::size_t(k)].DKNAME);
    sskub->setText(k, 2, ros.KubData[std::size_t(k)].RITU);
  }
  sskub->setLock(SsBlock(-1, -1), true);
  sskub->setColHidden(0, true);
  // Names whole with a character to spare, the rates over the rest of the list's width.
  for (int c = 1; c <= 2; ++c) sskub->setColWidth(c, std::max(sskub->MaxTextColWidth(c), 4.0) + 1);
  sskub->horizontalHeader()->setStretchLastSection(true);
}

// Only the row being entered matters. Its class position plus 1 is the row in the class list, so
// position 2 highlights row 3; with no class chosen the list stays white.
void frmKouSet::ss_LeaveCell(int, int, int, int newRow, bool&) {
  sskub->setBackColor(SsBlock(-1, -1), kCellWhite);
  const int sel = ss->comboCurSel(newRow, KouColKub);
  if (sel < 0 || sel >= sskub->MaxRows()) return;
  sskub->setActiveCell(sel + 1, 1);
  sskub->setBackColor(SsBlock(sel + 1, -1), kCellGreen);
}

// Deleting and ordering need at least one item. Called after each change in the number of rows.
void frmKouSet::enableRowButtons() {
  const bool rows = ss->MaxRows() > 0;
  cmdAddDel[1]->setEnabled(rows);
  cmdKjset->setEnabled(rows);
}

void frmKouSet::cmdAddDel_Click(int index) {
  if (index == 0) {
    ss->setMaxRows(ss->MaxRows() + 1);
    enableRowButtons();
    return;
  }
  const int r = ss->ActiveRow();
  // The buttons are refreshed only if a row was really deleted.
  if (DeleteRowAsked(ss, r, KouDelMsg(r, ss->text(r, KouColName1)), windowTitle(), 2, 0)) enableRowButtons();
}

void frmKouSet::cmdKjset_Click() {
  // Passes this dialog's own grid: OK there overwrites the hidden order columns that Rows() reads
  // later.
  frmKjset dialog(ss, this);
  dialog.exec();
}

// The counterpart of SetKou(): rows come in screen order, and Old tells which item each of them
// was before.
std::vector<KouRow> frmKouSet::Rows() const {
  std::vector<KouRow> rows;
  for (int r = 1; r <= ss->MaxRows(); ++r) {
    KouRow k;
    k.Old = LeadingWhole<Long>(ss->text(r, KouColOld));
    k.KNAME = ss->text(r, KouColName1);
    k.KNAME2 = ss->text(r, KouColName2);
    k.ShuSel = ss->comboCurSel(r, KouColShu);
    k.KubSel = ss->comboCurSel(r, KouColKub);
    k.Keta = ss->text(r, KouColKeta);
    for (int o = 0; o < kKouOrders; ++o) k.Orders[std::size_t(o)] = ss->text(r, KouColYjun + o);
    rows.push_back(k);
  }
  return rows;
}

// Cancel discards the grid. OK stores the rows and closes only on Done; a refusal leaves the
// dialog open with the cells as they were.
void frmKouSet::cmdOkCancel_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  const bool ido = Prog().ModeCode == u"IDO";
  // In movement mode the window takes no input while KouSetOk runs; it is enabled again before the
  // result is examined.
  if (ido) setEnabled(false);
  const KouOk result = KouSetOk(Rows(), chkDanKkou->isChecked() ? 1 : 0);
  setEnabled(true);
  // Must come before the renumbering: after a refusal the former indexes are still the valid ones.
  if (result == KouOk::Refused) return;
  // The cells now stand at the rows' positions: a second OK must not move them again.
  for (int r = 1; r <= ss->MaxRows(); ++r) ss->setText(r, KouColOld, QString::number(r));
  if (result == KouOk::Done) accept();
}

void frmKouSet::SetKouWin() { RestoreWinRect(this, QStringLiteral("KousetWin"), MainRect(this)); }

void frmKouSet::SaveKouWin() { SaveWinRect(this, QStringLiteral("KousetWin")); }

void frmKouSet::done(int result) {
  SaveKouWin();
  QDialog::done(result);
}

// Qt sends a show event each time the window reappears, so shown_ limits the rest to the first
// time. With OutSetFlg at -1 the order dialog follows by itself; the zero timer defers it to the
// event loop, so this event is finished before the modal dialog starts.
void frmKouSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (OutSetFlg == -1) QTimer::singleShot(0, this, &frmKouSet::cmdKjset_Click);
}

// The flag is needed because exec() runs its own event loop, in which another request to open the
// dialog can arrive.
void ShowKouSet(QWidget* parent) {
  if (g_open) return;
  g_open = true;
  frmKouSet dialog(parent);
  NormalPointer normal;
  dialog.exec();
  g_open = false;
}
