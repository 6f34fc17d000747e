/*
 * Shows the calculation conditions on three tabs and hands them over on OK. The constructor builds
 * the controls, connects their signals and then fills them from the CalcForm that CalcLoad
 * returns; Form() gathers the controls back into a CalcForm for CalcSetOk. Because the signals are
 * connected before the filling, loading_ keeps the handlers from putting questions to the user
 * meanwhile. The haul grid ends in a locked row whose distance is a fixed text, and adding or
 * deleting rows has to set that row up again.
 */
#include "entry/ui/frmKeiJo.h"

#include "entry/ui/CondUi.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/WinPlace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item n reads n, so the list position is itself the number of decimal places and is loaded and
// stored without conversion.
QStringList digits() { return {"0", "1", "2", "3"}; }

// The list has no parent yet; the layout it is added to gives it one. Filling an empty list
// already selects item 0, before any signal is connected.
QComboBox* list(const QStringList& items) {
  auto* c = new QComboBox;
  c->addItems(items);
  return c;
}

} // namespace

frmKeiJo::frmKeiJo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKeiJo"));
  setWindowTitle(QStringLiteral("計算条件"));
  SSTab2 = new QTabWidget;

  // Tab 0 "計算方法"
  lblKeiho = new QLabel(QStringLiteral("計算方法"));
  cmbKeihou = list(CalcKeihouNames());
  fraKeijo = new QGroupBox(QStringLiteral("小数点以下桁数"));
  for (int i = 0; i < kCalcKetas; ++i) cmbketa[std::size_t(i)] = list(digits());
  // In the order of the lblketa indexes, not of the screen: 0 to 4 stand on tab 0, 5 to 10 on tab
  // 1.
  const QStringList labels{QStringLiteral("測点距離"),
                           QStringLiteral("断面積"),
                           QStringLiteral("平均"),
                           QStringLiteral("土量"),
                           QStringLiteral("座標"),
                           QStringLiteral("② ｾﾝﾀｰから図心までの距離（Ｘ）"),
                           QStringLiteral("① 半径（Ｒ）"),
                           QStringLiteral("③ 図心までの距離（Ｒ'=①+②）"),
                           QStringLiteral("⑤ 図心間の縦断方向距離（Ｌ=(③×④)/1））"),
                           QStringLiteral("平均距離"),
                           QStringLiteral("④ センターでの縦断方向距離（Ｌ）")};
  for (int i = 0; i < 11; ++i) lblketa[std::size_t(i)] = new QLabel(labels[i]);
  lblkyomirror = new QLabel;
  chkDanKkou = new QCheckBox(QStringLiteral("断面積は項目毎に設定"));
  auto* keijo = new QGridLayout(fraKeijo);
  for (int i = 0; i < 5; ++i) {
    keijo->addWidget(lblketa[std::size_t(i)], i, 0);
    keijo->addWidget(cmbketa[std::size_t(i)], i, 1);
  }
  keijo->addWidget(chkDanKkou, 1, 2);
  fraRud = new QGroupBox(QStringLiteral("丸め方法"));
  auto* rud = new QGridLayout(fraRud);
  for (int i = 0; i < 2; ++i) {
    lblRud[std::size_t(i)] = new QLabel(i == 0 ? QStringLiteral("平均") : QStringLiteral("土量"));
    cmbRud[std::size_t(i)] = list(CalcRudNames());
    rud->addWidget(lblRud[std::size_t(i)], i, 0);
    rud->addWidget(cmbRud[std::size_t(i)], i, 1);
  }
  chkHCalc2 = new QCheckBox(QStringLiteral("距離の計算式は平均断面法と同様のものを使用する"));
  // Stays hidden until eventFilter sees its key and mouse combination. Its state is loaded and
  // returned by Form() even while it is hidden.
  chkHCalc2->setVisible(false);
  auto* tab0 = new QWidget;
  auto* t0 = new QGridLayout(tab0);
  t0->addWidget(lblKeiho, 0, 0);
  t0->addWidget(cmbKeihou, 0, 1);
  t0->addWidget(fraKeijo, 1, 0, 1, 2);
  t0->addWidget(fraRud, 2, 0, 1, 2);
  t0->addWidget(chkHCalc2, 3, 0, 1, 2);
  lblKeiho->installEventFilter(this);

  // Tab 1 "重心対応土量"
  chkJusin_Type = new QCheckBox(QStringLiteral("重心位置を考慮"));
  fraketa = new QGroupBox(QStringLiteral("小数点以下桁数（重心）"));
  auto* jusin = new QGridLayout(fraketa);
  // Label and list numbers do not run in parallel: the first line pairs label 6 with list 5, the
  // second label 5 with list 6. Label 10 has no list of its own (-1) and gets lblkyomirror, which
  // repeats the digits chosen for the station distance.
  const int rows[][2] = {{6, 5}, {5, 6}, {7, 7}, {10, -1}, {8, 8}, {9, 9}}; // label, list
  for (int i = 0; i < 6; ++i) {
    jusin->addWidget(lblketa[std::size_t(rows[i][0])], i, 0);
    if (rows[i][1] >= 0) jusin->addWidget(cmbketa[std::size_t(rows[i][1])], i, 1);
    else jusin->addWidget(lblkyomirror, i, 1);
  }
  auto* tab1 = new QWidget;
  auto* t1 = new QVBoxLayout(tab1);
  t1->addWidget(chkJusin_Type);
  t1->addWidget(fraketa);
  t1->addStretch(1);

  // Tab 2 "移動計算"
  fraMenset = new QGroupBox(QStringLiteral("移動計算で使用する面積・長さ(&C)"));
  // The layout gives both buttons the same parent, fraMenset, and Qt makes radio buttons under one
  // parent exclusive: checking one clears the other.
  optInp = {new QRadioButton(QStringLiteral("変更前")), new QRadioButton(QStringLiteral("変更後"))};
  auto* menset = new QHBoxLayout(fraMenset);
  menset->addWidget(optInp[0]);
  menset->addWidget(optInp[1]);
  chkPlsOut = new QCheckBox(QStringLiteral("移動計算でNo杭以外の測点を使用"));
  fraIdoopt = new QGroupBox(QStringLiteral("移動距離"));
  ss = new SsGrid;
  ss->setObjectName(QStringLiteral("ss"));
  cmd_j = {new QPushButton(QStringLiteral("追加")), new QPushButton(QStringLiteral("削除"))};
  Label1 = new QLabel;
  chkIdoMvMax = new QCheckBox;
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmd_j[0]);
  buttons->addWidget(cmd_j[1]);
  buttons->addStretch(1);
  auto* idoopt = new QGridLayout(fraIdoopt);
  idoopt->addWidget(ss, 0, 0);
  idoopt->addLayout(buttons, 0, 1);
  idoopt->addWidget(Label1, 1, 0, 1, 2);
  idoopt->addWidget(chkIdoMvMax, 2, 0, 1, 2);
  auto* tab2 = new QWidget;
  auto* t2 = new QVBoxLayout(tab2);
  t2->addWidget(fraMenset);
  t2->addWidget(chkPlsOut);
  t2->addWidget(fraIdoopt, 1);

  SSTab2->addTab(tab0, QStringLiteral("計算方法"));
  SSTab2->addTab(tab1, QStringLiteral("重心対応土量"));
  SSTab2->addTab(tab2, QStringLiteral("移動計算"));
  cmdOkCancel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  DialogLayout(this, SSTab2, {nullptr, cmdOkCancel[0], cmdOkCancel[1]});

  connect(cmbKeihou, &QComboBox::currentIndexChanged, this, &frmKeiJo::cmbKeihou_Click);
  for (int i = 0; i < kCalcKetas; ++i)
    connect(cmbketa[std::size_t(i)], &QComboBox::currentIndexChanged, this, [this, i] { cmbketa_Click(i); });
  connect(chkDanKkou, &QCheckBox::toggled, this, &frmKeiJo::chkDanKkou_Click);
  connect(chkJusin_Type, &QCheckBox::toggled, this, &frmKeiJo::chkJusin_Type_Click);
  connect(SSTab2, &QTabWidget::currentChanged, this, &frmKeiJo::SSTab2_Click);
  for (int i = 0; i < 2; ++i) {
    connect(cmd_j[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_j_Click(i); });
    connect(cmdOkCancel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  // A row's heading is built from the distance in the row above, so an edited distance also
  // changes the next heading.
  connect(ss, &SsGrid::editMode, this, [this](int, int, int mode, bool, int) {
    if (mode == 0) IdoRowHead();
  });
  OkDefaultOutsideGrid(cmdOkCancel[0], ss);
  RefuseListComma(ss, {2}, windowTitle());

  // Form_Load
  chkIdoMvMax->setText(QStringLiteral("移動方法１以上の移動距離は全て移動方法２で処理\n（※本条件はシステム条件に保存されます）"));
  Label1->setText(QStringLiteral("※ﾏｽｶｰﾌﾞで平衡線計算を行うには移動方法は２つ登録して下さい。\n"
                                 "（この際、２つめの移動距離は自動的に無視されます）"));
  // From here the setters below fire the connected handlers; the flag silences the coordinate
  // digits question and the centroid notice.
  loading_ = true;
  IdoGridHead();
  CenterOnScreen(this);
  const CalcForm f = CalcLoad(Ros(), Prog());
  cmbKeihou->setCurrentIndex(f.Keihou);
  // Called by hand because setCurrentIndex signals only a change: a stored 0 equals the initial
  // position and would leave the label unset. The direct calls for cmbketa[0] and chkDanKkou below
  // have the same reason.
  cmbKeihou_Click();
  for (int i = 0; i < kCalcKetas; ++i) cmbketa[std::size_t(i)]->setCurrentIndex(f.Keta[std::size_t(i)]);
  cmbketa_Click(0);
  chkDanKkou->setChecked(f.DanKkou);
  chkDanKkou_Click();
  for (int i = 0; i < 2; ++i) cmbRud[std::size_t(i)]->setCurrentIndex(f.Rud[std::size_t(i)]);
  // UseMencho is used as an index here, so it must be 0 or 1.
  optInp[std::size_t(f.UseMencho)]->setChecked(true);
  const bool methods = Ros().IDO_PTNCNT > 0;
  ss->setMaxRows(int(f.Ido.size()));
  if (methods) ss->setColWidth(0, 10);
  for (int r = 1; r <= int(f.Ido.size()); ++r) {
    ss->setText(r, 1, f.Ido[std::size_t(r - 1)].Kyori);
    ss->setText(r, 2, f.Ido[std::size_t(r - 1)].Name);
  }
  if (methods) {
    IdoRowHead();
    lockLast(kIdoLastLoad);
  }
  chkJusin_Type->setChecked(f.Jusin);
  // Needed beside the handler: an unchecked box set to unchecked sends no signal, and the frame
  // would stay visible.
  fraketa->setVisible(f.Jusin);
  loading_ = false;
  chkPlsOut->setChecked(f.PlsOut);
  chkHCalc2->setChecked(f.HCalc2);
  chkIdoMvMax->setChecked(f.IdoMvMax);
  SSTab2->setCurrentIndex(0);
  cmdOkCancel[0]->setDefault(true);
}

void frmKeiJo::IdoGridHead() {
  ss->setMaxCols(2);
  ss->setMaxRows(1);
  ss->setText(0, 0, QStringLiteral("<"));
  ss->setText(0, 1, QStringLiteral("距離（<=）"));
  ss->setText(0, 2, QStringLiteral("移動方法"));
  ss->setColWidth(0, 8.1);
  ss->setColWidth(1, 10);
  ss->setColWidth(2, 20);
}

void frmKeiJo::IdoRowHead() {
  // The leading :: reaches the free function, which the member of the same name hides. Row 1
  // passes the column heading as its text above; the last row's own distance feeds no heading.
  for (int r = 1; r <= ss->MaxRows(); ++r) ss->setText(r, 0, ::IdoRowHead(r, ss->text(r - 1, 1)));
}

// Makes the last row the open-ended one: its distance is replaced by the given text, locked and
// greyed. The method name in column 2 stays editable.
void frmKeiJo::lockLast(const char* text) {
  const int last = ss->MaxRows();
  ss->setText(last, 1, QString::fromLatin1(text));
  ss->setLock(SsBlock(last, 1), true);
  ss->setBackColor(SsBlock(last, 1), kCellGrey);
}

void frmKeiJo::cmbKeihou_Click() { lblketa[2]->setText(CalcHeiLabel(cmbKeihou->currentIndex())); }

// List 0 is mirrored to the centroid tab. List 4, the coordinates, asks for confirmation when the
// choice differs from the stored ZAKETA, and Cancel puts the stored value back.
void frmKeiJo::cmbketa_Click(int index) {
  if (index == 0) lblkyomirror->setText(cmbketa[0]->currentText());
  if (index != 4 || loading_ || cmbketa[4]->currentIndex() == Ros().ZAKETA) return;
  const QString text = QStringLiteral("座標の小数点以下桁数を変更した場合、座標読み取り時に\n"
                                      "面積や長さの計算で使用する、座標の小数点以下桁数も変更されます");
  if (MsgBox(text, MsgIcon::Exclamation, MsgButtons::OkCancel, windowTitle()) == MsgAnswer::Ok) return;
  // Without the block a ZAKETA outside 0 to 3 would ask again: for 5 the list is set to -1, which
  // still differs from 5.
  const QSignalBlocker block(cmbketa[4]);
  cmbketa[4]->setCurrentIndex(Ros().ZAKETA >= 0 && Ros().ZAKETA < 4 ? Ros().ZAKETA : -1);
}

// With digits set per item the common area digits have no effect on offer, so label and list are
// disabled together.
void frmKeiJo::chkDanKkou_Click() {
  const bool perItem = chkDanKkou->isChecked();
  lblketa[1]->setEnabled(!perItem);
  cmbketa[1]->setEnabled(!perItem);
}

void frmKeiJo::chkJusin_Type_Click() {
  const bool on = chkJusin_Type->isChecked();
  fraketa->setVisible(on);
  if (on && !loading_)
    MsgBox(QStringLiteral("座標読み取り装置で重心位置を入力する時は\n「路線条件」「入力の設定」で重心計算の設定をして下さい"),
           MsgIcon::Information, MsgButtons::Ok, windowTitle());
}

// Brings the frame back in line with the check box each time the centroid tab is entered.
void frmKeiJo::SSTab2_Click() {
  if (SSTab2->currentIndex() == 1) fraketa->setVisible(chkJusin_Type->isChecked());
}

// Adding turns the locked last row into an ordinary one and appends a new locked row. With 2 rows,
// row 2 is emptied, unlocked and whitened, and row 3 takes over the fixed text.
void frmKeiJo::cmd_j_Click(int index) {
  if (index == 0) {
    const int last = ss->MaxRows();
    ss->setText(last, 1, QString());
    ss->setLock(SsBlock(last, 1), false);
    ss->setBackColor(SsBlock(last, 1), kCellWhite);
    ss->setMaxRows(last + 1);
    ss->setActiveCell(last + 1, 1);
    IdoRowHead();
    lockLast(kIdoLastLoad);
    return;
  }
  if (ss->MaxRows() < 1) return;
  const int r = ss->ActiveRow();
  const QString name = ss->text(r, 2);
  const QString msg = name.trimmed().isEmpty()
                          ? QStringLiteral("移動方法No.") + QString::number(r) + QStringLiteral("を削除します")
                          : QStringLiteral("移動方法 「") + name + QStringLiteral("」を削除します");
  DeleteRowAsked(ss, r, msg, windowTitle(), 2, 1);
  // If the last row was deleted, the row above it is now last and must take over the fixed text
  // and the lock.
  lockLast(kIdoLastDel);
  IdoRowHead();
}

// Lists yield their position, -1 when nothing is chosen. Ido holds every grid row, the locked last
// one with its fixed text included.
CalcForm frmKeiJo::Form() const {
  CalcForm f;
  f.Keihou = cmbKeihou->currentIndex();
  for (int i = 0; i < kCalcKetas; ++i) f.Keta[std::size_t(i)] = cmbketa[std::size_t(i)]->currentIndex();
  f.DanKkou = chkDanKkou->isChecked();
  for (int i = 0; i < 2; ++i) f.Rud[std::size_t(i)] = cmbRud[std::size_t(i)]->currentIndex();
  f.UseMencho = optInp[0]->isChecked() ? 0 : 1;
  for (int r = 1; r <= ss->MaxRows(); ++r) f.Ido.push_back({ss->text(r, 1), ss->text(r, 2)});
  f.Jusin = chkJusin_Type->isChecked();
  f.PlsOut = chkPlsOut->isChecked();
  f.HCalc2 = chkHCalc2->isChecked();
  f.IdoMvMax = chkIdoMvMax->isChecked();
  return f;
}

void frmKeiJo::cmdOkCancel_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  // Stays empty when CalcSetOk fails without an error to report; the dialog then remains open with
  // no message.
  std::optional<IdoError> error;
  if (CalcSetOk(Form(), [this] { hide(); }, error)) {
    accept();
    return;
  }
  if (!error) return;
  // The haul tab comes forward before the message, so the user sees the grid it refers to and the
  // cursor lands in a visible cell.
  SSTab2->setCurrentIndex(2);
  MsgBox(error->Msg, MsgIcon::Exclamation);
  if (error->PutCursor) ss->setActiveCell(error->Row, 1);
}

// Ctrl+Alt with the right button, Shift not held, on the method label reveals chkHCalc2 for as
// long as this dialog lives. The event is still passed on to the base class.
bool frmKeiJo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblKeiho && event->type() == QEvent::MouseButtonPress) {
    const auto* e = static_cast<QMouseEvent*>(event);
    const Qt::KeyboardModifiers m = e->modifiers();
    if (e->button() == Qt::RightButton && (m & Qt::ControlModifier) && (m & Qt::AltModifier) &&
        !(m & Qt::ShiftModifier))
      chkHCalc2->setVisible(true);
  }
  return QDialog::eventFilter(watched, event);
}

void ShowKeiJo(QWidget* parent, int tab) {
  frmKeiJo dialog(parent);
  // The constructor ends on the first tab, so a requested tab has to be set afterwards.
  if (tab >= 0) dialog.SSTab2->setCurrentIndex(tab);
  dialog.exec();
}
