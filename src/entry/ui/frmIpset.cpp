/*
 * Runs the input settings dialog: four tabs whose values come in as an IpForm from IpLoad() and go
 * out as one through Form() to IpSetOk(). The constructor builds the controls, connects them and
 * then fills them, so handlers already run while values are being set and the order of filling
 * matters. Station names are edited in the grid, and the list for automatic names is refilled from
 * it when it gets the focus. Mouse releases and focus arrivals come in through eventFilter(). No
 * setting leaves the dialog before OK; Cancel drops them.
 */
#include "entry/ui/frmIpset.h"

#include "entry/ui/CondUi.h"
#include "route/common/Dialogs.h"
#include "route/common/Lookups.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/WinPlace.h"
#include "route/common/ui/TextGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The function keys of the keyboards the program runs on.
constexpr int kFunctionKeys = 12;

} // namespace

frmIpset::frmIpset(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmIpset"));
  setWindowTitle(QStringLiteral("値の入力"));
  SSTab1 = new QTabWidget;

  // Tab 0 "測点・距離"
  fraSokInp = {new QGroupBox(QStringLiteral("入力")), new QGroupBox(QStringLiteral("その他"))};
  chkInp = {new QCheckBox(QStringLiteral("点名1,2")), new QCheckBox(QStringLiteral("単距離")),
            new QCheckBox(QStringLiteral("追加距離"))};
  auto* inp = new QVBoxLayout(fraSokInp[0]);
  for (QCheckBox* c : chkInp) {
    inp->addWidget(c);
    // The click rule for these boxes hangs on the mouse release, which eventFilter() passes to
    // chkInp_MouseUp().
    c->installEventFilter(this);
  }
  chkEtc = {new QCheckBox(QStringLiteral("自動計算")), new QCheckBox(QStringLiteral("No杭名")),
            new QCheckBox(QStringLiteral("No杭は番号を１ずつ追加"))};
  cmbAutoSkm = new QComboBox;
  cmbAutoSkm->installEventFilter(this);
  lblKuikyo = new QLabel(QStringLiteral("No杭の杭間距離"));
  txtKuikyo = new QLineEdit;
  auto* etc = new QGridLayout(fraSokInp[1]);
  etc->addWidget(chkEtc[0], 0, 0, 1, 2);
  etc->addWidget(chkEtc[1], 1, 0);
  etc->addWidget(cmbAutoSkm, 1, 1);
  etc->addWidget(chkEtc[2], 2, 0, 1, 2);
  etc->addWidget(lblKuikyo, 3, 0);
  etc->addWidget(txtKuikyo, 3, 1);
  Frame1 = new QGroupBox(QStringLiteral("BC-SP-EC"));
  auto* bse = new QGridLayout(Frame1);
  const QStringList bseNames{QStringLiteral("BC"), QStringLiteral("SP"), QStringLiteral("EC")};
  for (int i = 0; i < 3; ++i) {
    lblBSE[std::size_t(i)] = new QLabel(bseNames[i]);
    CmbBSE[std::size_t(i)] = new QComboBox;
    bse->addWidget(lblBSE[std::size_t(i)], i, 0);
    bse->addWidget(CmbBSE[std::size_t(i)], i, 1);
  }
  auto* tab0 = new QWidget;
  auto* t0 = new QGridLayout(tab0);
  t0->addWidget(fraSokInp[0], 0, 0);
  t0->addWidget(fraSokInp[1], 0, 1);
  t0->addWidget(Frame1, 1, 0, 1, 2);

  // Tab 1 "測点名"
  ss = new SsGrid;
  ss->setObjectName(QStringLiteral("ss"));
  cmdAddDel = {new QPushButton(QStringLiteral("追加(&A)")), new QPushButton(QStringLiteral("削除(&D)"))};
  auto* tab1 = new QWidget;
  auto* t1 = new QGridLayout(tab1);
  t1->addWidget(ss, 0, 0, 3, 1);
  t1->addWidget(cmdAddDel[0], 0, 1);
  t1->addWidget(cmdAddDel[1], 1, 1);
  t1->setRowStretch(2, 1);

  // Tab 2 "面積・長さ"
  fraMenset = new QGroupBox(QStringLiteral("入力切換"));
  optInp = {new QRadioButton(QStringLiteral("変更前")), new QRadioButton(QStringLiteral("変更後"))};
  auto* menset = new QHBoxLayout(fraMenset);
  menset->addWidget(optInp[0]);
  menset->addWidget(optInp[1]);
  auto* tab2 = new QWidget;
  auto* t2 = new QVBoxLayout(tab2);
  t2->addWidget(fraMenset);
  t2->addStretch(1);

  // Tab 3 "読み取り"
  chkUseDigi = new QCheckBox(QStringLiteral("座標読み取り装置を使用する"));
  fraDigi = new QGroupBox(QStringLiteral("読み取り時の設定"));
  chkAfterRud = new QCheckBox(QStringLiteral("１項目読み取り後に小数点桁数を丸める"));
  Label1 = new QLabel(QStringLiteral("（選択しない場合、１断面毎に丸めます）"));
  lblJukei = new QLabel(QStringLiteral("重心位置の計算"));
  cmbJukei = new QComboBox;
  cmbJukei->addItems(IpJukeiNames());
  chkDbeep = new QCheckBox(QStringLiteral("Beep音で知らせる"));
  chkXYLog = new QCheckBox(QStringLiteral("座標ﾃﾞｰﾀをファイルに保存する"));
  auto* digi = new QGridLayout(fraDigi);
  digi->addWidget(chkAfterRud, 0, 0, 1, 2);
  digi->addWidget(Label1, 1, 0, 1, 2);
  digi->addWidget(lblJukei, 2, 0);
  digi->addWidget(cmbJukei, 2, 1);
  digi->addWidget(chkDbeep, 3, 0, 1, 2);
  digi->addWidget(chkXYLog, 4, 0, 1, 2);
  auto* tab3 = new QWidget;
  auto* t3 = new QVBoxLayout(tab3);
  t3->addWidget(chkUseDigi);
  t3->addWidget(fraDigi);
  t3->addStretch(1);

  SSTab1->addTab(tab0, QStringLiteral("測点・距離"));
  SSTab1->addTab(tab1, QStringLiteral("測点名"));
  SSTab1->addTab(tab2, QStringLiteral("面積・長さ"));
  SSTab1->addTab(tab3, QStringLiteral("読み取り"));
  cmdOkCancel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  DialogLayout(this, SSTab1, {nullptr, cmdOkCancel[0], cmdOkCancel[1]});

  connect(chkEtc[1], &QCheckBox::toggled, this, &frmIpset::AutoSkmSet);
  connect(txtKuikyo, &QLineEdit::editingFinished, this, &frmIpset::txtKuikyo_LostFocus);
  connect(chkUseDigi, &QCheckBox::toggled, fraDigi, &QWidget::setVisible);
  for (int i = 0; i < 2; ++i) {
    connect(cmdAddDel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAddDel_Click(i); });
    connect(cmdOkCancel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  OkDefaultOutsideGrid(cmdOkCancel[0], ss);
  // Called after the title is set, since the caption is copied here and not looked up when the
  // message shows.
  RefuseListComma(ss, {SkmColName}, windowTitle());

  // Form_Load
  CenterOnOwner(this, parentWidget() ? parentWidget()->window() : nullptr);
  const IpForm f = IpLoad(Ros(), kFunctionKeys);
  chkInp[0]->setChecked(f.InpNo);
  chkInp[1]->setChecked(f.InpTa);
  chkInp[2]->setChecked(f.InpTu);
  chkEtc[0]->setText(IpEtcCaption(f.InpTa, f.InpTu));
  chkEtc[0]->setChecked(f.AutoCal);
  // Names go in before any position is set: a combo box without items cannot take an index.
  cmbAutoSkm->addItems(f.Names);
  for (QComboBox* c : CmbBSE) c->addItems(f.Names);
  cmbAutoSkm->setCurrentIndex(f.AutoSkmSel);
  for (int i = 0; i < 3; ++i) CmbBSE[std::size_t(i)]->setCurrentIndex(f.BSE[std::size_t(i)]);
  // Ticking runs AutoSkmSet(), which looks for names in the list and writes the step box and the
  // distance from the route data. The names therefore come before this line and the form's own two
  // values after it.
  chkEtc[1]->setChecked(f.AutoSkm);
  chkEtc[2]->setChecked(f.AutoInc);
  txtKuikyo->setText(f.Kuikyo);
  SetSkm();
  optInp[std::size_t(f.IpMencho)]->setChecked(true);
  chkUseDigi->setChecked(f.DigiUse);
  // A new box is already unticked, so setChecked(false) sends no toggled signal; without this line
  // the group would stay visible.
  fraDigi->setVisible(f.DigiUse);
  chkDbeep->setChecked(f.Dbeep);
  chkXYLog->setChecked(f.XYLog);
  chkAfterRud->setChecked(f.AfterRud);
  cmbJukei->setCurrentIndex(f.Jukei);
  cmdOkCancel[0]->setDefault(true);
  GuardTextIn(this);
}

void frmIpset::SetSkm() {
  ss->setMaxCols(SkmCols);
  // Empties the grid, because addRow() appends.
  ss->setMaxRows(0);
  ss->setText(0, SkmColName, QStringLiteral("名称"));
  ss->setText(0, SkmColFit, QStringLiteral("合致"));
  ss->setText(0, SkmColFunc, QStringLiteral("ﾌｧﾝｸｼｮﾝ"));
  ss->setText(0, SkmColKeta, QStringLiteral("桁数"));
  ss->setCellType(SsBlock(-1, SkmColFit), SsCellType::CheckBox);
  // The lists must be in place before the rows, as addRow() chooses their entries by position.
  ss->setComboList(SsBlock(-1, SkmColFunc), IpFuncKeyList(GetKbType(), kFunctionKeys));
  ss->setComboList(SsBlock(-1, SkmColKeta), IpKetaList());
  for (const SkmRow& row : IpLoad(Ros(), kFunctionKeys).Skm) addRow(row);
  ss->setColWidth(SkmColName, 12);
}

void frmIpset::addRow(const SkmRow& row) {
  const int r = ss->MaxRows() + 1;
  ss->setMaxRows(r);
  ss->setText(r, SkmColName, row.SNAME);
  ss->setValue(r, SkmColFit, row.AutoFit ? QStringLiteral("1") : QStringLiteral("0"));
  ss->setComboCurSel(r, SkmColFunc, row.Func);
  ss->setComboCurSel(r, SkmColKeta, row.Keta);
}

void frmIpset::AutoSkmSet() {
  const RosData& ros = Ros();
  if (!chkEtc[1]->isChecked()) {
    cmbAutoSkm->setEnabled(false);
    // Without automatic names the step box is cleared and not just greyed, so Form() reports it as
    // off.
    chkEtc[2]->setChecked(false);
    chkEtc[2]->setEnabled(false);
    txtKuikyo->setEnabled(false);
    return;
  }
  if (cmbAutoSkm->count() == 0) {
    MsgBox(QStringLiteral("測点名が設定されていません"), MsgIcon::Exclamation);
    return;
  }
  cmbAutoSkm->setEnabled(true);
  // This and the distance are read from the route data again, so unticking and ticking the box
  // drops what was changed in them since the dialog opened.
  chkEtc[2]->setChecked(ros.AUTOINC != 0);
  chkEtc[2]->setEnabled(true);
  txtKuikyo->setText(IpKuikyoText(ros.AUTOKUIKYO, ros.SOKKETA));
  txtKuikyo->setEnabled(true);
}

// Keeps boxes 1 and 2 from both being ticked by mouse: a release on box 1 clears box 2, and the
// reverse. Box 0 is independent. This runs before the clicked box handles the release, so its own
// tick still has the old value here and the caption is chosen from the index instead.
void frmIpset::chkInp_MouseUp(int index) {
  if (index == 0) return;
  chkInp[index == 1 ? 2 : 1]->setChecked(false);
  chkEtc[0]->setText(IpEtcCaptionAfterClick(index == 1));
}

// Goes through the same function as AutoSkmSet(), so a typed distance is shown like one from the
// route data.
void frmIpset::txtKuikyo_LostFocus() { txtKuikyo->setText(IpKuikyoText(txtKuikyo->text(), Ros().SOKKETA)); }

void frmIpset::cmbAutoSkm_GotFocus() {
  // Read before clear(), which resets the index to -1.
  const int sel = cmbAutoSkm->currentIndex();
  const QSignalBlocker block(cmbAutoSkm);
  cmbAutoSkm->clear();
  for (int r = 1; r <= ss->MaxRows(); ++r) cmbAutoSkm->addItem(ss->text(r, SkmColName));
  // IpRefillSel() gets the old position and the new count, as rows may have been added or deleted
  // meanwhile.
  cmbAutoSkm->setCurrentIndex(IpRefillSel(sel, ss->MaxRows()));
}

void frmIpset::cmdAddDel_Click(int index) {
  if (index == 0) {
    addRow(IpNewSkmRow());
  } else {
    const int r = ss->ActiveRow();
    // A row outside the grid is refused in DeleteRowAsked(). The last argument keeps one row, even
    // when the only one is deleted.
    DeleteRowAsked(ss, r, IpDelMsg(ss->text(r, SkmColName)), windowTitle(), 1, 1);
  }
  ss->setFocus();
}

// Takes the controls as they stand, without checking them; the distance stays text and list
// selections are positions, -1 for none.
IpForm frmIpset::Form() const {
  IpForm f;
  f.InpNo = chkInp[0]->isChecked();
  f.InpTa = chkInp[1]->isChecked();
  f.InpTu = chkInp[2]->isChecked();
  f.AutoCal = chkEtc[0]->isChecked();
  f.AutoSkm = chkEtc[1]->isChecked();
  f.AutoSkmSel = cmbAutoSkm->currentIndex();
  f.AutoInc = chkEtc[2]->isChecked();
  f.Kuikyo = txtKuikyo->text();
  for (int i = 0; i < 3; ++i) f.BSE[std::size_t(i)] = CmbBSE[std::size_t(i)]->currentIndex();
  for (int r = 1; r <= ss->MaxRows(); ++r)
    f.Skm.push_back({ss->text(r, SkmColName), ss->value(r, SkmColFit) == u"1", ss->comboCurSel(r, SkmColFunc),
                     ss->comboCurSel(r, SkmColKeta)});
  f.IpMencho = optInp[0]->isChecked() ? 0 : 1;
  f.DigiUse = chkUseDigi->isChecked();
  f.AfterRud = chkAfterRud->isChecked();
  f.Dbeep = chkDbeep->isChecked();
  f.XYLog = chkXYLog->isChecked();
  f.Jukei = cmbJukei->currentIndex();
  return f;
}

void frmIpset::cmdOkCancel_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  // When IpSetOk() returns false the dialog stays open with its contents, so the user can go on
  // editing.
  if (IpSetOk(Form())) accept();
}

bool frmIpset::eventFilter(QObject* watched, QEvent* event) {
  // Refilled before the list itself handles the focus event, so names typed in the grid meanwhile
  // are already there.
  if (watched == cmbAutoSkm && event->type() == QEvent::FocusIn) cmbAutoSkm_GotFocus();
  for (int i = 1; i < 3; ++i)
    if (watched == chkInp[std::size_t(i)] && event->type() == QEvent::MouseButtonRelease)
      chkInp_MouseUp(i);
  // The events are only observed above; they still go on through the base class, so a clicked box
  // toggles as usual.
  return QDialog::eventFilter(watched, event);
}

void ShowIpset(QWidget* parent, int tab) {
  frmIpset dialog(parent);
  // A negative tab leaves the first tab in front.
  if (tab >= 0) dialog.SSTab1->setCurrentIndex(tab);
  dialog.exec();
}
