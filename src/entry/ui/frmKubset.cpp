/*
 * Edits the route's correction classes in a grid with one row per class, together with the cut and
 * fill correction switches. The constructor copies the route into the controls and remembers what
 * it started from; after that the handlers work on the controls alone. ss_Change keeps each
 * backfill cell in step with its row's kind. OK reads the grid back through Rows() and gives it to
 * KubSetOk, whose answer decides whether the dialog closes.
 */
#include "entry/ui/frmKubset.h"

#include "entry/ui/CondUi.h"
#include "route/RosValue.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/WinPlace.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmKubset::frmKubset(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKubset"));
  setWindowTitle(QStringLiteral("補正区分"));
  ss = new SsGrid;
  ss->setObjectName(QStringLiteral("ss"));
  fraHosShu = new QGroupBox(QStringLiteral("補正種別(&T)"));
  chkHosShu = {new QCheckBox(QStringLiteral("切土補正")), new QCheckBox(QStringLiteral("盛土補正"))};
  lblcaption = new QLabel(QStringLiteral("埋め戻しは対応帳票でのみ出力可能です。切土区分中１つだけ指定可能です。"));
  lblcaption->setWordWrap(true);
  cmdAddDel = {new QPushButton(QStringLiteral("追加(&A)")), new QPushButton(QStringLiteral("削除(&D)"))};
  cmdOkCancel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};

  auto* hos = new QHBoxLayout(fraHosShu);
  hos->addWidget(chkHosShu[0]);
  hos->addWidget(chkHosShu[1]);
  auto* right = new QVBoxLayout;
  right->addWidget(cmdAddDel[0]);
  right->addWidget(cmdAddDel[1]);
  right->addStretch(1);
  right->addWidget(cmdOkCancel[0]);
  right->addWidget(cmdOkCancel[1]);
  auto* top = new QHBoxLayout;
  top->addWidget(ss, 1);
  top->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(fraHosShu);
  layout->addWidget(lblcaption);
  resize(560, 320);

  cmdOkCancel[0]->setDefault(true);
  OkDefaultOutsideGrid(cmdOkCancel[0], ss);
  RefuseListComma(ss, {KubColName}, windowTitle());
  for (int i = 0; i < 2; ++i) {
    connect(chkHosShu[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { chkHosShu_MouseUp(i); });
    connect(cmdAddDel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAddDel_Click(i); });
    connect(cmdOkCancel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  connect(ss, &SsGrid::change, this, &frmKubset::ss_Change);

  // Form_Load
  CenterOnScreen(this);
  const RosData& ros = Ros();
  chkHosShu[0]->setChecked(ros.KIRIHOSE == 1);
  chkHosShu[1]->setChecked(ros.MORIHOSE == 1);
  const std::vector<KubRow> rows = KubRows(ros);
  ss->setMaxCols(KubCols);
  // Indexed by column number, as is widths below, so entry 0 is a filler the loops skip and each
  // list needs at least KubCols + 1 entries. The blank heading 4 goes with the zero width 4.
  const QStringList heads{{}, QStringLiteral("区分名"), QStringLiteral("種別"), QStringLiteral("補正率"), {},
                          QStringLiteral("流用不可"), QStringLiteral("埋め戻し")};
  for (int c = 1; c <= KubCols; ++c) ss->setText(0, c, heads[c]);
  ss->setComboList(SsBlock(-1, KubColShu), KubShuNames());
  ss->setCellType(SsBlock(-1, KubColRyu), SsCellType::CheckBox);
  ss->setCellType(SsBlock(-1, KubColUme), SsCellType::CheckBox);
  ss->setMaxRows(int(rows.size()));
  for (int r = 1; r <= int(rows.size()); ++r) {
    // Grid rows count from 1 and the vector from 0: row 1 shows rows[0].
    const KubRow& k = rows[std::size_t(r - 1)];
    ss->setText(r, KubColName, k.DKNAME);
    ss->setComboCurSel(r, KubColShu, k.ShuSel);
    ss->setText(r, KubColRitu, k.RITU);
    // Old travels in a hidden column so that it stays with its row when others are added or
    // deleted; Rows() reads it back from there.
    ss->setText(r, KubColOld, QString::number(k.Old));
    ss->setValue(r, KubColRyu, k.Ryu ? QStringLiteral("1") : QStringLiteral("0"));
    ss->setValue(r, KubColUme, k.Ume ? QStringLiteral("1") : QStringLiteral("0"));
  }
  // Both record the state at opening and do not follow later additions or deletions; KubSetOk
  // needs them next to the edited rows.
  filled_ = Long(rows.size());
  hadBackfill_ = KubAnyBackfill(ros);
  const double widths[] = {0, 16, 10, 8, 0, 8, 8};
  for (int c = 1; c <= KubCols; ++c) ss->setColWidth(c, widths[c]);
  ss->setColHidden(KubColOld, true);
  // The fill gave all rows a backfill check box; this pass turns those of fill rows into blank
  // locked cells.
  ss_Change();
}

// Goes through the whole grid, whichever cell changed, so it can also be called after the fill and
// after a deletion. A kind other than 0 (cut) or 1 (fill) leaves the row's backfill cell as it is.
void frmKubset::ss_Change() {
  for (int r = 1; r <= ss->MaxRows(); ++r) {
    const int shu = ss->comboCurSel(r, KubColShu);
    if (shu == 0) {
      ss->setCellType(SsBlock(r, KubColUme), SsCellType::CheckBox);
      ss->setLock(SsBlock(r, KubColUme), false);
      ss->setBackColor(SsBlock(r, KubColUme), kCellWhite);
    } else if (shu == 1) {
      ss->setCellType(SsBlock(r, KubColUme), SsCellType::Edit);
      ss->setText(r, KubColUme, QString());
      ss->setLock(SsBlock(r, KubColUme), true);
      ss->setBackColor(SsBlock(r, KubColUme), kCellGrey);
    }
  }
}

void frmKubset::chkHosShu_MouseUp(int index) {
  // Clearing the last ticked box ticks the other one: with only cut ticked, clicking it gives
  // index 0 and sets box 1, fill. setChecked does not emit clicked, so this handler is not entered
  // again.
  if (!chkHosShu[0]->isChecked() && !chkHosShu[1]->isChecked()) chkHosShu[std::size_t(1 - index)]->setChecked(true);
}

void frmKubset::cmdAddDel_Click(int index) {
  if (index == 0) {
    ss->setMaxRows(ss->MaxRows() + 1);
    return;
  }
  const int r = ss->ActiveRow();
  // The message takes the class name from the grid, so it is built before the row goes. The
  // backfill cells are redone only if a row was really deleted.
  if (DeleteRowAsked(ss, r, KubDelMsg(r, ss->text(r, KubColName)), windowTitle(), 2, 1)) ss_Change();
}

// Takes the rows in grid order and skips none, blank ones included, so element r - 1 is always
// grid row r.
std::vector<KubRow> frmKubset::Rows() const {
  std::vector<KubRow> rows;
  for (int r = 1; r <= ss->MaxRows(); ++r) {
    KubRow k;
    k.DKNAME = ss->text(r, KubColName);
    k.ShuSel = ss->comboCurSel(r, KubColShu);
    k.RITU = ss->text(r, KubColRitu);
    k.Old = LeadingWhole<Long>(ss->text(r, KubColOld));
    k.Ryu = ss->value(r, KubColRyu) == u"1";
    // Only a check box cell can carry the mark; on a fill row the cell is a plain edit cell and
    // the result is false whatever it holds.
    k.Ume = ss->CellType(r, KubColUme) == SsCellType::CheckBox && ss->value(r, KubColUme) == u"1";
    rows.push_back(k);
  }
  return rows;
}

void frmKubset::cmdOkCancel_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  int bad = 0;
  if (KubSetOk(Rows(), chkHosShu[0]->isChecked() ? 1 : 0, chkHosShu[1]->isChecked() ? 1 : 0, filled_, hadBackfill_,
               bad)) {
    accept();
    return;
  }
  // A refusal leaves the dialog open with the grid untouched. bad is a grid row counted from 1,
  // and the cursor goes to its rate cell; 0 means there is no row to point at.
  if (bad > 0) {
    ss->setActiveCell(bad, KubColRitu);
    ss->setFocus();
  }
}

void ShowKubset(QWidget* parent) {
  frmKubset dialog(parent);
  dialog.exec();
}
