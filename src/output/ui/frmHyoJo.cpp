/*
 * Runs the modal dialog in which the user sets how one kind of calculation sheet or mass curve is
 * printed. ShowHyoJo puts the kind in Hyomode, and the first show loads: the printers are asked,
 * the controls are fitted to the kind, and HyoLoad fills a HyoForm that applyForm spreads over the
 * controls. form() reads them back; the copy taken right after loading, loadedForm_, is handed
 * over at OK beside the current one. OK checks the page first and then has HyoSave store the
 * settings; Cancel just closes. paperCodes_ and StyleFileList run parallel to the rows of their
 * boxes, so a list and its box have to be refilled together.
 */
#include "output/ui/frmHyoJo.h"

#include "output/PageRender.h"
#include "output/PaperSize.h"
#include "output/Printers.h"
#include "output/StyleList.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/TextGuard.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <new>

namespace {

// Names the widget and hands the same pointer back with its own type, so a control is made, named
// and stored in one expression.
template <typename W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// The button is made without a parent: the group only tracks it, and the layout it is put in later
// gives it to the frame. The id is what selected() returns and what HyoForm stores.
QRadioButton* option(QButtonGroup* group, int id, const QString& caption, const QString& name) {
  auto* b = named(new QRadioButton(caption), name);
  group->addButton(b, id);
  return b;
}

// Gives -1 when no option of the group is checked, the counterpart of select() with an id that has
// no button.
int selected(const QButtonGroup* group) { return group->checkedId(); }

// Selects the option of the group, or none for an id without an option.
void select(QButtonGroup* group, int id) {
  if (QAbstractButton* b = group->button(id)) {
    b->setChecked(true);
    return;
  }
  if (QAbstractButton* b = group->checkedButton()) {
    // An exclusive group keeps its checked button checked, so exclusivity is lifted for the moment
    // it takes to clear it. Without that, setChecked(false) would have no effect.
    group->setExclusive(false);
    b->setChecked(false);
    group->setExclusive(true);
  }
}

// The three plot-type samples: points, crosses and a connected line over one curve.
QPixmap plotSample(int type) {
  QPixmap pix(64, 40);
  pix.fill(Qt::white);
  QPainter p(&pix);
  const QPoint pts[] = {{6, 32}, {18, 22}, {30, 16}, {42, 14}, {54, 18}};
  for (const QPoint& pt : pts) {
    if (type == 0) p.drawEllipse(pt, 1, 1);
    if (type == 1) {
      // The arms reach 3 pixels from the point: (18, 22) gets a line from 15 to 21 across and one
      // from 19 to 25 down.
      p.drawLine(pt - QPoint(3, 0), pt + QPoint(3, 0));
      p.drawLine(pt - QPoint(0, 3), pt + QPoint(0, 3));
    }
  }
  if (type == 2) p.drawPolyline(pts, 5);
  return pix;
}

// The order is that of HyoForm::ssHyo: entry 0 stands in grid row 1, and applyForm and form() run
// over exactly these seven rows. A row added here needs both loops and the form's array changed as
// well.
const QStringList kTitleRows{QStringLiteral("土量のみ"), QStringLiteral("法面積のみ"),
                             QStringLiteral("敷面積のみ"), QStringLiteral("土量と法面積が混在"),
                             QStringLiteral("土量と敷面積が混在"), QStringLiteral("法面積と敷面積が混在"),
                             QStringLiteral("土量・法面積・敷面積が混在")};
const QStringList kHeadingRows{QStringLiteral("断面積"), QStringLiteral("法長"), QStringLiteral("敷幅")};

// Rows count from 1 and the list from 0, so rows[0] lands in row 1. Column 0 takes the caption;
// column 1 is left for the text applyForm puts there.
SsGrid* textGrid(const QStringList& rows, const QString& name) {
  auto* g = named(new SsGrid, name);
  g->setMaxCols(1);
  g->setMaxRows(int(rows.size()));
  for (int r = 1; r <= rows.size(); ++r) g->setText(r, 0, rows[r - 1]);
  g->setColWidth(0, 22);
  g->setColWidth(1, 30);
  return g;
}

} // namespace

HeikoSample::HeikoSample(QWidget* parent) : QWidget(parent) { setMinimumSize(80, 16); }

// Codes outside 0 to 5 are drawn as the nearest end of the table: -1 gives the solid line, 7 gives
// code 5, which draws no line.
void HeikoSample::setStyleCode(int code) {
  static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
  pen_ = styles[std::clamp(code, 0, 5)];
  update();
}

void HeikoSample::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (pen_ == Qt::NoPen) return;
  // A disabled line type frame, as MCV has it, shows its samples in gray.
  p.setPen(QPen(isEnabled() ? Qt::black : Qt::gray, 1, pen_));
  p.drawLine(4, height() / 2, width() - 4, height() / 2);
}

// Builds the controls for all kinds; which of them a kind uses is settled later by
// applyAppearance, as Hyomode is not known here yet. Controls made without a parent get one from
// the layout or tab they are put in. The signals are connected near the end, after the starting
// state is set, so no handler runs on a dialog half built.
frmHyoJo::frmHyoJo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHyoJo"));
  setWindowTitle(QStringLiteral("計算表"));
  SSTab1 = named(new QTabWidget, QStringLiteral("SSTab1"));

  // Tab 0 "出力値"
  auto* tab0 = new QWidget;
  for (int i = 0; i < 4; ++i) fraHyo[i] = named(new QGroupBox, QStringLiteral("fraHyo%1").arg(i));
  fraHyo[0]->setTitle(QStringLiteral("測点名の出力位置"));
  fraHyo[1]->setTitle(QStringLiteral("出力する値"));
  fraHyo[2]->setTitle(QStringLiteral("０の値の出力"));
  fraHyo[3]->setTitle(QStringLiteral("項目名"));

  grpSokUD = new QButtonGroup(this);
  chkPlsOut = named(new QCheckBox(QStringLiteral("ﾌﾟﾗｽ杭を出力")), QStringLiteral("chkPlsOut"));
  OptSokUD[0] = option(grpSokUD, 0, QStringLiteral("上段"), QStringLiteral("OptSokUD0"));
  OptSokUD[1] = option(grpSokUD, 1, QStringLiteral("下段"), QStringLiteral("OptSokUD1"));
  chkPlus0 = named(new QCheckBox(QStringLiteral("プラス杭に対応するNo.杭を付ける")), QStringLiteral("chkPlus0"));
  auto* l0 = new QGridLayout(fraHyo[0]);
  l0->addWidget(chkPlsOut, 0, 0, 1, 2);
  l0->addWidget(OptSokUD[0], 1, 0);
  l0->addWidget(OptSokUD[1], 1, 1);
  l0->addWidget(chkPlus0, 2, 0, 1, 2);

  grpOutsel = new QButtonGroup(this);
  optOutsel[0] = option(grpOutsel, 0, QStringLiteral("変更前"), QStringLiteral("optOutsel0"));
  optOutsel[1] = option(grpOutsel, 1, QStringLiteral("変更後"), QStringLiteral("optOutsel1"));
  grpColumn1 = new QButtonGroup(this);
  grpColumn2 = new QButtonGroup(this);
  // chkColumn counts from 1, piccolumn from 0, and the options run on through both sets: i = 1
  // makes OptColumn 0 and 1, i = 2 makes 2 and 3. Even numbers are the upper line, odd ones the
  // lower. The ids run on too, so grpColumn2 reports 2 or 3, not 0 or 1.
  for (int i = 1; i <= 2; ++i) {
    chkColumn[i] = named(new QCheckBox(i == 1 ? QStringLiteral("変更前") : QStringLiteral("変更後")),
                         QStringLiteral("chkColumn%1").arg(i));
    // A plain widget around each pair lets applyAppearance hide both options with one call.
    piccolumn[i - 1] = named(new QWidget, QStringLiteral("piccolumn%1").arg(i - 1));
    auto* pl = new QHBoxLayout(piccolumn[i - 1]);
    pl->setContentsMargins(0, 0, 0, 0);
    for (int k = 2 * i - 2; k <= 2 * i - 1; ++k) {
      OptColumn[k] = option(i == 1 ? grpColumn1 : grpColumn2, k, k % 2 ? QStringLiteral("下段") : QStringLiteral("上段"),
                            QStringLiteral("OptColumn%1").arg(k));
      pl->addWidget(OptColumn[k]);
    }
  }
  cmbPrnUdType = named(new QComboBox, QStringLiteral("cmbPrnUdType"));
  auto* l1 = new QGridLayout(fraHyo[1]);
  l1->addWidget(optOutsel[0], 0, 0);
  l1->addWidget(optOutsel[1], 0, 1);
  l1->addWidget(chkColumn[1], 1, 0);
  l1->addWidget(piccolumn[0], 1, 1);
  l1->addWidget(chkColumn[2], 2, 0);
  l1->addWidget(piccolumn[1], 2, 1);
  l1->addWidget(cmbPrnUdType, 3, 0, 1, 2);

  grpZeromode = new QButtonGroup(this);
  optZeromode[0] = option(grpZeromode, 0, QStringLiteral("0"), QStringLiteral("optZeromode0"));
  optZeromode[1] = option(grpZeromode, 1, QStringLiteral("空白(ｽﾍﾟｰｽ)"), QStringLiteral("optZeromode1"));
  optZeromode[2] = option(grpZeromode, 2, QStringLiteral("-"), QStringLiteral("optZeromode2"));
  auto* l2 = new QHBoxLayout(fraHyo[2]);
  for (QRadioButton* b : optZeromode) l2->addWidget(b);

  chkKouname[0] = named(new QCheckBox(QStringLiteral("項目名１")), QStringLiteral("chkKouname0"));
  chkKouname[1] = named(new QCheckBox(QStringLiteral("項目名２")), QStringLiteral("chkKouname1"));
  fraKounameopt = named(new QGroupBox(QStringLiteral("出力順")), QStringLiteral("fraKounameopt"));
  grpKouname = new QButtonGroup(this);
  optKouname[0] = option(grpKouname, 0, QStringLiteral("１→２"), QStringLiteral("optKouname0"));
  optKouname[1] = option(grpKouname, 1, QStringLiteral("２→１"), QStringLiteral("optKouname1"));
  auto* lo = new QHBoxLayout(fraKounameopt);
  lo->addWidget(optKouname[0]);
  lo->addWidget(optKouname[1]);
  lblkouname[0] = named(new QLabel(QStringLiteral("間隔")), QStringLiteral("lblkouname0"));
  lblkouname[1] = named(new QLabel(QStringLiteral("文字")), QStringLiteral("lblkouname1"));
  txtKouname = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("txtKouname"));
  lblPrev_Kou = named(new QLabel, QStringLiteral("lblPrev_Kou"));
  lblPrev_Kou->setFrameShape(QFrame::Box);
  auto* l3 = new QGridLayout(fraHyo[3]);
  l3->addWidget(chkKouname[0], 0, 0);
  l3->addWidget(chkKouname[1], 0, 1);
  l3->addWidget(fraKounameopt, 1, 0, 1, 3);
  l3->addWidget(lblkouname[0], 2, 0);
  l3->addWidget(txtKouname, 2, 1);
  l3->addWidget(lblkouname[1], 2, 2);
  l3->addWidget(lblPrev_Kou, 3, 0, 1, 3);

  chkKubListOn = named(new QCheckBox(QStringLiteral("補正区分一覧表を出力（土積計算表の後に出力されます）")),
                       QStringLiteral("chkKubListOn"));
  auto* t0 = new QGridLayout(tab0);
  t0->addWidget(fraHyo[0], 0, 0);
  t0->addWidget(fraHyo[1], 0, 1);
  t0->addWidget(fraHyo[2], 1, 0);
  t0->addWidget(fraHyo[3], 1, 1);
  t0->addWidget(chkKubListOn, 2, 0, 1, 2);

  // Tab 1 "ﾏｽｶｰﾌﾞ"
  auto* tab1 = new QWidget;
  for (int i = 0; i < 4; ++i) fraHyo2[i] = named(new QGroupBox, QStringLiteral("fraHyo2_%1").arg(i));
  fraHyo2[0]->setTitle(QStringLiteral("プロットの方法"));
  fraHyo2[1]->setTitle(QStringLiteral("線種"));
  fraHyo2[2]->setTitle(QStringLiteral("測点"));
  fraHyo2[3]->setTitle(QStringLiteral("出力する値"));
  grpPlotType = new QButtonGroup(this);
  optPlotType[0] = option(grpPlotType, 0, QStringLiteral("点プロット"), QStringLiteral("optPlotType0"));
  optPlotType[1] = option(grpPlotType, 1, QStringLiteral("十字プロット"), QStringLiteral("optPlotType1"));
  optPlotType[2] = option(grpPlotType, 2, QStringLiteral("結線"), QStringLiteral("optPlotType2"));
  // The three samples are drawn once here and kept; optPlotType_Click only swaps the picture.
  for (int i = 0; i < 3; ++i) ImgPlotType[i] = plotSample(i);
  ImgPlotView = named(new QLabel, QStringLiteral("ImgPlotView"));
  txtPlotWidth = named(new QLineEdit, QStringLiteral("txtPlotWidth"));
  lblPlotWidth = named(new QLabel(QStringLiteral("mm")), QStringLiteral("lblPlotWidth"));
  auto* m0 = new QGridLayout(fraHyo2[0]);
  for (int i = 0; i < 3; ++i) m0->addWidget(optPlotType[i], i, 0);
  m0->addWidget(ImgPlotView, 0, 1, 2, 2);
  m0->addWidget(txtPlotWidth, 2, 1);
  m0->addWidget(lblPlotWidth, 2, 2);
  auto* m1 = new QGridLayout(fraHyo2[1]);
  for (int i = 0; i < 2; ++i) {
    lblHeiko[i] = named(new QLabel(i == 0 ? QStringLiteral("平衡線(平均)") : QStringLiteral("平衡線(最大)")),
                        QStringLiteral("lblHeiko%1").arg(i));
    cmbHeiko[i] = named(new QComboBox, QStringLiteral("cmbHeiko%1").arg(i));
    picHeiko[i] = named(new HeikoSample, QStringLiteral("picHeiko%1").arg(i));
    m1->addWidget(lblHeiko[i], i, 0);
    m1->addWidget(cmbHeiko[i], i, 1);
    m1->addWidget(picHeiko[i], i, 2);
  }
  chkMcvPlsout = named(new QCheckBox(QStringLiteral("プラス杭を印刷")), QStringLiteral("chkMcvPlsout"));
  (new QVBoxLayout(fraHyo2[2]))->addWidget(chkMcvPlsout);
  grpMcvOutsel = new QButtonGroup(this);
  optmcvOutsel[0] = option(grpMcvOutsel, 0, QStringLiteral("変更前"), QStringLiteral("optmcvOutsel0"));
  optmcvOutsel[1] = option(grpMcvOutsel, 1, QStringLiteral("変更後"), QStringLiteral("optmcvOutsel1"));
  auto* m3 = new QHBoxLayout(fraHyo2[3]);
  m3->addWidget(optmcvOutsel[0]);
  m3->addWidget(optmcvOutsel[1]);
  chkMvCalcOn = named(new QCheckBox(QStringLiteral("平衡線計算表を出力（計算表はマスカーブの後に出力されます）")),
                      QStringLiteral("chkMvCalcOn"));
  auto* t1 = new QGridLayout(tab1);
  t1->addWidget(fraHyo2[0], 0, 0);
  t1->addWidget(fraHyo2[1], 0, 1);
  t1->addWidget(fraHyo2[2], 1, 0);
  t1->addWidget(fraHyo2[3], 1, 1);
  t1->addWidget(chkMvCalcOn, 2, 0, 1, 2);

  // Tab 2 "表題"
  auto* tab2 = new QWidget;
  lblHyo_Kou[0] = named(new QLabel(QStringLiteral("表題")), QStringLiteral("lblHyo_Kou0"));
  lblHyo_Kou[1] = named(new QLabel(QStringLiteral("項目見出し")), QStringLiteral("lblHyo_Kou1"));
  txtHyodai = named(new QLineEdit, QStringLiteral("txtHyodai"));
  ssHyo = textGrid(kTitleRows, QStringLiteral("ssHyo"));
  ssKou = textGrid(kHeadingRows, QStringLiteral("ssKou"));
  chkRosnamePrn = named(new QCheckBox(QStringLiteral("路線名を印刷する")), QStringLiteral("chkRosnamePrn"));
  lblRosnamePrn_capt[0] = named(new QLabel(QStringLiteral("路線名")), QStringLiteral("lblRosnamePrn_capt0"));
  lblRosnamePrn_capt[1] = named(new QLabel, QStringLiteral("lblRosnamePrn_capt1"));
  // The route's and the printer's names are shortened to the room the dialog has.
  lblRosnamePrn = named(new ElidedLabel(Qt::ElideRight), QStringLiteral("lblRosnamePrn"));
  // Hidden to match chkRosnamePrn, which starts unchecked; chkRosnamePrn_Click shows them when it
  // is checked.
  for (QLabel* l : std::initializer_list<QLabel*>{lblRosnamePrn_capt[0], lblRosnamePrn_capt[1], lblRosnamePrn}) l->hide();
  lblhyoko_caution = named(new QLabel(QStringLiteral("※出力する帳票によっては一部無効となる設定があります")),
                           QStringLiteral("lblhyoko_caution"));
  auto* t2 = new QGridLayout(tab2);
  t2->addWidget(lblHyo_Kou[0], 0, 0);
  t2->addWidget(txtHyodai, 0, 1, 1, 2);
  t2->addWidget(ssHyo, 1, 0, 1, 3);
  t2->addWidget(lblHyo_Kou[1], 2, 0);
  t2->addWidget(ssKou, 3, 0, 1, 3);
  t2->addWidget(chkRosnamePrn, 4, 0);
  t2->addWidget(lblRosnamePrn_capt[0], 5, 0);
  t2->addWidget(lblRosnamePrn, 5, 1);
  t2->addWidget(lblRosnamePrn_capt[1], 6, 0, 1, 3);
  t2->addWidget(lblhyoko_caution, 7, 0, 1, 3);

  // Tab 3 "帳票"
  auto* tab3 = new QWidget;
  lblPtype[0] = named(new QLabel(QStringLiteral("計算表様式")), QStringLiteral("lblPtype0"));
  lblPtype[1] = named(new QLabel(QStringLiteral("用紙サイズ")), QStringLiteral("lblPtype1"));
  lblPtype[2] = named(new QLabel(QStringLiteral("ﾌﾟﾘﾝﾀ名")), QStringLiteral("lblPtype2"));
  cmbPtype = named(new QComboBox, QStringLiteral("cmbPtype"));
  cmbPap = named(new QComboBox, QStringLiteral("cmbPap"));
  lblPdir = named(new QLabel(QStringLiteral("用紙の向き")), QStringLiteral("lblPdir"));
  grpPDir = new QButtonGroup(this);
  optPDir[0] = option(grpPDir, 0, QStringLiteral("縦"), QStringLiteral("optPDir0"));
  optPDir[1] = option(grpPDir, 1, QStringLiteral("横"), QStringLiteral("optPDir1"));
  lblPrnname = named(new ElidedLabel(Qt::ElideRight), QStringLiteral("lblPrnname"));
  lblNoCngPaper = named(new QLabel(QStringLiteral("※出力用紙は変更出来ません")), QStringLiteral("lblNoCngPaper"));
  fraHyo4 = named(new QGroupBox(QStringLiteral("ﾏｰｼﾞﾝ")), QStringLiteral("fraHyo4"));
  auto* lm = new QGridLayout(fraHyo4);
  // Index 0 is the top margin and 1 the left one, here as in HyoForm::txtMar and in the focus
  // choice of marginsFit.
  for (int i = 0; i < 2; ++i) {
    lblMar[i] = named(new QLabel(i == 0 ? QStringLiteral("上ﾏｰｼﾞﾝ") : QStringLiteral("左ﾏｰｼﾞﾝ")),
                      QStringLiteral("lblMar%1").arg(i));
    txtMar[i] = named(new QLineEdit, QStringLiteral("txtMar%1").arg(i));
    lblmilli[i] = named(new QLabel(QStringLiteral("mm")), QStringLiteral("lblmilli%1").arg(i));
    lm->addWidget(lblMar[i], i, 0);
    lm->addWidget(txtMar[i], i, 1);
    lm->addWidget(lblmilli[i], i, 2);
  }
  auto* t3 = new QGridLayout(tab3);
  t3->addWidget(lblPtype[0], 0, 0);
  t3->addWidget(cmbPtype, 0, 1, 1, 2);
  t3->addWidget(lblPtype[1], 1, 0);
  t3->addWidget(cmbPap, 1, 1, 1, 2);
  t3->addWidget(lblPdir, 2, 0);
  t3->addWidget(optPDir[0], 2, 1);
  t3->addWidget(optPDir[1], 2, 2);
  t3->addWidget(lblPtype[2], 3, 0);
  t3->addWidget(lblPrnname, 3, 1, 1, 2);
  t3->addWidget(lblNoCngPaper, 4, 0, 1, 3);
  t3->addWidget(fraHyo4, 5, 0, 1, 3);

  // The order of these calls fixes the tab numbers used in applyAppearance and in marginsFit,
  // which brings tab 3 to the front.
  SSTab1->addTab(tab0, QStringLiteral("出力値"));
  SSTab1->addTab(tab1, QStringLiteral("ﾏｽｶｰﾌﾞ"));
  SSTab1->addTab(tab2, QStringLiteral("表題"));
  SSTab1->addTab(tab3, QStringLiteral("帳票"));

  cmdOkCancel[0] = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("cmdOkCancel0"));
  cmdOkCancel[1] = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")), QStringLiteral("cmdOkCancel1"));
  cmdOkCancel[0]->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOkCancel[0]);
  buttons->addWidget(cmdOkCancel[1]);
  auto* top = new QVBoxLayout(this);
  top->addWidget(SSTab1);
  top->addLayout(buttons);

  // Design state.
  OptSokUD[0]->setChecked(true);
  optOutsel[0]->setChecked(true);
  chkColumn[1]->setChecked(true);
  chkColumn[2]->setChecked(true);
  // The two value sets start on opposite lines, the first on the upper (0) and the second on the
  // lower (3), the same pairing OptColumn_Click keeps.
  OptColumn[0]->setChecked(true);
  OptColumn[3]->setChecked(true);
  optZeromode[0]->setChecked(true);
  chkKouname[0]->setChecked(true);
  optKouname[0]->setChecked(true);
  optPlotType[0]->setChecked(true);
  optmcvOutsel[0]->setChecked(true);
  // Only DSK brings this box back, through its shown list.
  chkKubListOn->hide();

  connect(chkColumn[1], &QCheckBox::toggled, this, [this] { chkColumn_Click(1); });
  connect(chkColumn[2], &QCheckBox::toggled, this, [this] { chkColumn_Click(2); });
  for (QButtonGroup* g : {grpColumn1, grpColumn2})
    connect(g, &QButtonGroup::idToggled, this, [this](int id, bool on) {
      // One choice sends idToggled twice, for the option going off and for the one going on; only
      // the latter is the choice.
      if (on) OptColumn_Click(id);
    });
  connect(chkPlsOut, &QCheckBox::toggled, this, &frmHyoJo::chkPlsOut_Click);
  connect(chkRosnamePrn, &QCheckBox::toggled, this, &frmHyoJo::chkRosnamePrn_Click);
  connect(grpPlotType, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) optPlotType_Click(id);
  });
  for (int i = 0; i < 2; ++i) {
    connect(cmbHeiko[i], &QComboBox::currentIndexChanged, this, [this, i] { cmbHeiko_Click(i); });
    // The name boxes react to the user's click only; code that sets them refreshes the sample.
    connect(chkKouname[i], &QCheckBox::clicked, this, &frmHyoJo::KouName_Preview);
  }
  connect(grpKouname, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) KouName_Preview();
  });
  connect(txtKouname, &QLineEdit::textChanged, this, &frmHyoJo::KouName_Preview);
  connect(cmbPtype, &QComboBox::currentIndexChanged, this, &frmHyoJo::cmbPtype_Click);
  connect(cmdOkCancel[0], &QPushButton::clicked, this, [this] { cmdOkCancel_Click(0); });
  connect(cmdOkCancel[1], &QPushButton::clicked, this, [this] { cmdOkCancel_Click(1); });
  GuardTextIn(this);
}

void frmHyoJo::showEvent(QShowEvent* event) {
  // Loading waits for the first show since it needs Hyomode, which ShowHyoJo sets after
  // construction. The flag keeps a later show of the same dialog from overwriting what the user
  // has entered.
  if (!loaded_) {
    loaded_ = true;
    Form_Load();
  }
  QDialog::showEvent(event);
}

void frmHyoJo::Form_Load() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // While this is set, cmbPtype_Click leaves the orientation alone for the tabular sheets:
  // selecting the stored style is not a choice of the user's.
  IsLoading = true;
  HyoForm_Init();
  CenterOnScreen(this);
  QApplication::restoreOverrideCursor();
  IsLoading = false;
}

void frmHyoJo::HyoForm_Init() {
  // The printer and its papers are asked of the print system once, up front.
  const PrintSystemAnswer asked = AskPrinters();
  const PrinterAnswersHeld said;
  cmbPrnUdType->clear();
  cmbPrnUdType->addItems({QStringLiteral("変更のあった所だけ印刷"), QStringLiteral("変更の有無に関らず印刷")});
  // A stored value other than 0 or 1 leaves the box without a choice: 2 gives -1.
  cmbPrnUdType->setCurrentIndex(Prog().PrnUdType == 0 || Prog().PrnUdType == 1 ? Prog().PrnUdType : -1);
  // The line type boxes need their entries before loadKind, because applyForm sets them by index
  // and an index without an entry selects nothing.
  for (QComboBox* c : cmbHeiko) {
    c->clear();
    c->addItems(HeikoStyles());
  }
  const bool curve = Hyomode == u"MCV" || Hyomode == u"I_MCV";
  // Only the two mass curve kinds go to the plotter, and only when one is in use; the other sheets
  // take the current printer even then.
  const QString printer = curve && Prog().UsePlotter != 0 ? Prog().PlotterName : CurrentPrinterName();
  lblPrnname->setText(printer);
  applyAppearance();
  if (Hyomode == u"ZLT") Pstyle = 6;
  if (Hyomode == u"JSK") Pstyle = 7;
  // A kind that is not in HyoModes() loads nothing, and its controls keep their starting values.
  if (HyoModes().contains(Hyomode)) loadKind();
  // Where the print system could not tell the printer's papers, the box says why.
  if (const QString why = PrintSystemWhy(asked); !why.isEmpty() && !IsPdfPrinter(printer))
    MsgBox(QStringLiteral("ﾌﾟﾘﾝﾀの用紙を読み込めません。\n") + why, MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
}

// Each kind is described by one Look: the tabs that can be chosen, the tab in front, and the
// controls to hide, show or disable. The lists are applied on top of the constructor's state and
// are not undone for another kind, so the method counts on the new dialog that ShowHyoJo makes for
// each call. A kind without a branch keeps all four tabs enabled.
void frmHyoJo::applyAppearance() {
  struct Look {
    QList<int> tabs;
    int front;
    QList<QWidget*> hidden, shown, disabled;
  };
  const QList<QWidget*> valueSets{chkColumn[1], chkColumn[2], piccolumn[0], piccolumn[1]};
  const QList<QWidget*> titleGrids{ssHyo, lblHyo_Kou[1], ssKou};
  Look look{{0, 1, 2, 3}, 0, {}, {}, {}};
  const QString& m = Hyomode;
  if (m == u"DAT")
    look = {{0, 2, 3}, 0, QList<QWidget*>{optOutsel[0], optOutsel[1], chkRosnamePrn, lblNoCngPaper} + titleGrids, {},
            {fraHyo[0], fraHyo[2]}};
  else if (m == u"DOR")
    look = {{0, 2, 3}, 0, {optOutsel[0], optOutsel[1], chkPlsOut, txtHyodai, lblNoCngPaper}, {chkRosnamePrn}, {}};
  else if (m == u"DRS")
    look = {{0, 2, 3}, 0,
            QList<QWidget*>{optOutsel[0], optOutsel[1], cmbPrnUdType, chkRosnamePrn, lblNoCngPaper} + titleGrids, {},
            {fraHyo[0]}};
  else if (m == u"DSK")
    look = {{0, 2, 3}, 0,
            valueSets + titleGrids + QList<QWidget*>{cmbPrnUdType, fraHyo[3], chkRosnamePrn, lblNoCngPaper},
            {chkKubListOn}, {fraHyo[2]}};
  else if (m == u"MCV")
    look = {{1, 3}, 1, {}, {}, {fraHyo2[1], chkMvCalcOn, cmbPap, optPDir[0], optPDir[1]}};
  else if (m == u"ZLT" || m == u"JSK")
    look = {{0, 3}, 0, {lblNoCngPaper}, {}, {fraHyo[0], fraHyo[1], fraHyo[2]}};
  else if (m == u"JDOR")
    look = {{0, 2, 3}, 0,
            {lblHyo_Kou[1], ssKou, chkColumn[1], chkColumn[2], piccolumn[1], cmbPrnUdType, txtHyodai, chkRosnamePrn,
             lblNoCngPaper},
            {}, {chkPlsOut, fraHyo[2]}};
  else if (m == u"I_KEI")
    look = {{0, 2, 3}, 0, QList<QWidget*>{chkRosnamePrn, lblNoCngPaper} + titleGrids, {},
            {chkPlsOut, fraHyo[1], fraHyo[2], fraHyo[3]}};
  else if (m == u"I_SYU")
    look = {{2, 3}, 2, QList<QWidget*>{chkRosnamePrn, lblNoCngPaper} + titleGrids, {}, {}};
  else if (m == u"I_MCV")
    look = {{1, 3}, 1, {}, {}, {fraHyo2[2], fraHyo2[3], cmbPap, optPDir[0], optPDir[1]}};

  for (int t = 0; t < SSTab1->count(); ++t) SSTab1->setTabEnabled(t, look.tabs.contains(t));
  // Comes after the tabs are switched, since disabling the tab in front makes Qt move to another
  // one. For MCV, tab 0 is in front at first and gets disabled, and tab 1 has to end up in front.
  SSTab1->setCurrentIndex(look.front);
  for (QWidget* w : look.hidden) w->hide();
  for (QWidget* w : look.shown) w->show();
  for (QWidget* w : look.disabled) w->setEnabled(false);
  // The box lies beside the frames on its tab, so the disabled frames of I_MCV do not reach it;
  // MCV disables it by name.
  if (m == u"I_MCV") chkMvCalcOn->setEnabled(true);
  // A disabled frame disables what it holds; the value-set frame also hides its options.
  if (!fraHyo[1]->isEnabled()) {
    optOutsel[0]->hide();
    optOutsel[1]->hide();
  }
}

// Returns a reference into the route's record, so it follows later changes of that record. The
// empty string for an unknown kind is static because a reference to a local one would dangle.
const QString& frmHyoJo::storedStyle() const {
  const RosData& r = Ros();
  static const QString none;
  const QString& m = Hyomode;
  if (m == u"DAT") return r.DAT_PRN.PFILE;
  if (m == u"DOR") return r.DOR_PRN.PFILE;
  if (m == u"DRS") return r.DRS_PRN.PFILE;
  if (m == u"DSK") return r.DSK_PRN.PFILE;
  if (m == u"MCV") return r.MCV_PRN.PFILE;
  if (m == u"ZLT") return r.ZLT_PRN.PFILE;
  if (m == u"JSK") return r.JSK_PRN.PFILE;
  if (m == u"JDOR") return r.JUDOR_PRN.PFILE;
  if (m == u"I_KEI") return r.IIDOKEI_PRN.PFILE;
  if (m == u"I_SYU") return r.ISYUKEI_PRN.PFILE;
  if (m == u"I_MCV") return r.IMACV_PRN.PFILE;
  return none;
}

// The paper codes come first, as HyoLoad is given them to fill the form; then the form goes to the
// controls, and last the controls are read back as the state to compare with.
void frmHyoJo::loadKind() {
  HyoForm f;
  // The paper box lists the shared paper list, or a probe of the printer for the two
  // tabular movement sheets; it stays empty for the mass curves on the plotter. Either is the
  // papers of the printer now: it may have been changed since the list was last built.
  const bool curve = Hyomode == u"MCV" || Hyomode == u"I_MCV";
  if (Hyomode == u"I_KEI" || Hyomode == u"I_SYU") {
    paperCodes_ = PrinterPaperCodes();
    // The probed papers also replace the shared list, because OK passes that list together with
    // the row chosen in cmbPap, which is filled from paperCodes_: a row has to mean the same paper
    // in both. A probe that finds nothing leaves the shared list as it was and the box empty.
    if (!paperCodes_.empty()) {
      Papers().PaperList = paperCodes_;
      // PaperMax is the last index, not the count: five papers give 4.
      Papers().PaperMax = Long(paperCodes_.size()) - 1;
    }
  } else if (!(curve && Prog().UsePlotter != 0)) {
    ChkPaperSize();
    paperCodes_ = Papers().PaperList;
  } else {
    // paperCodes_ stays empty on this path, so cmbPap has no rows, and cmbPtype_Click then leaves
    // paper and orientation alone.
    cmbPap->hide();
    lblPtype[1]->hide();
  }
  HyoLoad(Hyomode, Ros(), Prog().PrnUdType, paperCodes_, f);
  applyForm(f);
  // Read back from the controls rather than copied from f: a control may hold something else than
  // it was given, for instance -1 for an index its box does not have. The form compared with it at
  // OK is read the same way, so such a difference does not count as an edit.
  loadedForm_ = form();
}

// Refills the style box and its parallel file list. With no style files, or none of this kind,
// both stay empty after the message; the two cases differ only in the message's title.
void frmHyoJo::loadStyleList(const QString& pfile) {
  StyleFileList.clear();
  cmbPtype->clear();
  const StyleList list = BuildStyleList(Prog().Scrdir, Hyomode, pfile);
  if (list.result == StyleList::Result::NoFiles) {
    MsgBox(Scr_NotFoundMsg(), MsgIcon::Exclamation, MsgButtons::Ok, Prog().AppTitle);
    return;
  }
  if (list.result == StyleList::Result::NoneOfKind) {
    MsgBox(Scr_NotFoundMsg(), MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
    return;
  }
  StyleFileList = list.files;
  QSignalBlocker quiet(cmbPtype); // filling selects the first entry: not a choice yet
  cmbPtype->addItems(list.names);
  cmbPtype->setCurrentIndex(-1);
  // Signals are back on before the real selection, so cmbPtype_Click runs for it. A select of -1
  // changes nothing and sends nothing.
  quiet.unblock();
  cmbPtype->setCurrentIndex(list.select);
}

// Row i of the box is paperCodes_[i]; cmbPtype_Click relies on this when it looks up a style's
// paper. No row is selected on return, and applyForm then sets the stored one.
void frmHyoJo::loadPaperList() {
  const QSignalBlocker quiet(cmbPap);
  cmbPap->clear();
  for (Integer code : paperCodes_) cmbPap->addItem(GetPaperName(code));
  cmbPap->setCurrentIndex(-1);
}

void frmHyoJo::applyForm(const HyoForm& f) {
  select(grpSokUD, f.OptSokUD);
  chkPlus0->setChecked(f.chkPlus);
  chkPlsOut->setChecked(f.chkPlsOut);
  // chkPlus0 has to follow even when setChecked found the box in that state already and so sent no
  // signal.
  if (Hyomode == u"DSK") chkPlsOut_Click();
  select(grpOutsel, f.optOutsel);
  {
    // Both lines as stored, even the same line for both sets: only the user's click couples them.
    const QSignalBlocker quiet1(grpColumn1), quiet2(grpColumn2);
    select(grpColumn1, f.OptColumn1);
    select(grpColumn2, f.OptColumn2);
  }
  // The form counts the two sets from 0, the check boxes from 1: f.chkColumn[0] goes to
  // chkColumn[1].
  for (int i = 1; i <= 2; ++i) chkColumn[i]->setChecked(f.chkColumn[i - 1]);
  for (int i = 0; i < 2; ++i) chkKouname[i]->setChecked(f.chkKouname[i]);
  select(grpKouname, f.optKouname);
  txtKouname->setText(f.txtKouname);
  KouName_Preview();
  select(grpZeromode, f.optZeromode);
  txtHyodai->setText(f.txtHyodai);
  for (int i = 0; i < 7; ++i) ssHyo->setText(i + 1, 1, f.ssHyo[i]);
  for (int j = 0; j < 3; ++j) ssKou->setText(j + 1, 1, f.ssKou[j]);
  chkRosnamePrn->setChecked(f.chkRosnamePrn);
  txtMar[0]->setText(f.txtMar[0]);
  txtMar[1]->setText(f.txtMar[1]);
  chkMcvPlsout->setChecked(f.chkMcvPlsout);
  select(grpMcvOutsel, f.optmcvOutsel);
  // Called directly because type 0 is checked from the start: selecting it again sends no signal,
  // and the sample picture and the width box would not be set.
  optPlotType_Click(f.optPlotType);
  txtPlotWidth->setText(f.txtPlotWidth);
  cmbPrnUdType->setCurrentIndex(f.cmbPrnUdType);
  // The style is selected while cmbPap is still empty, so for the mass curves cmbPtype_Click
  // returns without reading the style file. The stored paper and orientation are set after it and
  // have the last word.
  loadStyleList(storedStyle());
  loadPaperList();
  cmbPap->setCurrentIndex(f.cmbPap);
  select(grpPDir, f.optPDir);
  cmbHeiko[0]->setCurrentIndex(f.cmbHeiko[0]);
  cmbHeiko[1]->setCurrentIndex(f.cmbHeiko[1]);
  chkMvCalcOn->setChecked(f.chkMvCalcOn);
  chkKubListOn->setChecked(f.chkKubListOn);
}

// Reads the controls whether or not the kind shows or enables them. Groups and boxes give -1 for
// no choice, and texts are taken as typed. cmbPtype is read here although applyForm does not set
// it from the form: there the row comes from the stored file name.
HyoForm frmHyoJo::form() const {
  HyoForm f;
  f.OptSokUD = selected(grpSokUD);
  f.chkPlus = chkPlus0->isChecked();
  f.chkPlsOut = chkPlsOut->isChecked();
  f.optOutsel = selected(grpOutsel);
  f.chkColumn = {chkColumn[1]->isChecked(), chkColumn[2]->isChecked()};
  f.OptColumn1 = selected(grpColumn1);
  f.OptColumn2 = selected(grpColumn2);
  f.chkKouname = {chkKouname[0]->isChecked(), chkKouname[1]->isChecked()};
  f.optKouname = selected(grpKouname);
  f.txtKouname = txtKouname->text();
  f.optZeromode = selected(grpZeromode);
  f.txtHyodai = txtHyodai->text();
  for (int i = 0; i < 7; ++i) f.ssHyo[i] = ssHyo->text(i + 1, 1);
  for (int j = 0; j < 3; ++j) f.ssKou[j] = ssKou->text(j + 1, 1);
  f.chkRosnamePrn = chkRosnamePrn->isChecked();
  f.chkKubListOn = chkKubListOn->isChecked();
  f.optPlotType = selected(grpPlotType);
  f.txtPlotWidth = txtPlotWidth->text();
  f.cmbHeiko = {cmbHeiko[0]->currentIndex(), cmbHeiko[1]->currentIndex()};
  f.chkMcvPlsout = chkMcvPlsout->isChecked();
  f.optmcvOutsel = selected(grpMcvOutsel);
  f.chkMvCalcOn = chkMvCalcOn->isChecked();
  f.cmbPrnUdType = cmbPrnUdType->currentIndex();
  f.cmbPtype = cmbPtype->currentIndex();
  f.txtMar = {txtMar[0]->text(), txtMar[1]->text()};
  f.cmbPap = cmbPap->currentIndex();
  f.optPDir = selected(grpPDir);
  return f;
}

void frmHyoJo::KouName_Preview() {
  const bool both = chkKouname[0]->isChecked() && chkKouname[1]->isChecked();
  // At least one name stays chosen: if name 2 is on alone and the user clears it, name 1 comes on.
  // setChecked sends toggled and not clicked, so the method is not entered again, and "both" is
  // false before and after.
  if (!chkKouname[0]->isChecked() && !chkKouname[1]->isChecked()) chkKouname[0]->setChecked(true);
  // The order and the gap matter only between two names, so with a single one they are disabled.
  for (QWidget* w : std::initializer_list<QWidget*>{fraKounameopt, optKouname[0], optKouname[1], lblkouname[0],
                                                    lblkouname[1], txtKouname})
    w->setEnabled(both);
  lblPrev_Kou->setText(HyoKouNameSample(Ros(), chkKouname[0]->isChecked(), chkKouname[1]->isChecked(),
                                        selected(grpKouname), txtKouname->text()));
}

// Set 1 owns options 0 and 1, set 2 owns 2 and 3, hence the arithmetic: index 2 gives 2 and 3.
// cmbPrnUdType can be used only while both sets are printed.
void frmHyoJo::chkColumn_Click(int index) {
  OptColumn[2 * index - 2]->setEnabled(chkColumn[index]->isChecked());
  OptColumn[2 * index - 1]->setEnabled(chkColumn[index]->isChecked());
  cmbPrnUdType->setEnabled(chkColumn[1]->isChecked() && chkColumn[2]->isChecked());
}

// Keeps the two value sets on different lines: 0 pairs with 3 and 1 with 2, so the upper line for
// one set puts the other on the lower. Checking the partner calls this again with its index, which
// points back at the option already checked; that sends no signal, and the exchange ends.
void frmHyoJo::OptColumn_Click(int index) { OptColumn[3 - index]->setChecked(true); }

void frmHyoJo::chkPlsOut_Click() { chkPlus0->setEnabled(chkPlsOut->isChecked()); }

void frmHyoJo::chkRosnamePrn_Click() {
  const bool on = chkRosnamePrn->isChecked();
  // The name is taken from the route at each toggle, so the label has its text before it is first
  // shown.
  lblRosnamePrn->setText(Ros().RosInf.ROSNAME);
  lblRosnamePrn_capt[1]->setText(QStringLiteral("（路線名は「路線条件」-「路線ﾌｧｲﾙの情報」で変更して下さい）"));
  for (QLabel* l : std::initializer_list<QLabel*>{lblRosnamePrn, lblRosnamePrn_capt[0], lblRosnamePrn_capt[1]}) l->setVisible(on);
}

// An index outside 0 to 2 clears the group and leaves the last picture standing. The width counts
// for crosses only, type 1. When select() changes the choice, the connected signal enters this
// method once more with the same index; there the choice is already made and nothing further is
// sent.
void frmHyoJo::optPlotType_Click(int index) {
  select(grpPlotType, index);
  if (index >= 0 && index <= 2) ImgPlotView->setPixmap(ImgPlotType[index]);
  txtPlotWidth->setEnabled(index == 1);
  lblPlotWidth->setEnabled(index == 1);
}

void frmHyoJo::cmbHeiko_Click(int index) {
  // The code comes from the entry's text, not its row, so reordering the list does not change
  // which line is drawn.
  picHeiko[index]->setStyleCode(HeikoStyleCode(cmbHeiko[index]->currentText()));
  picHeiko[index]->show();
}

// A style brings page settings along in two ways. For the mass curves, paper and orientation are
// read from the style file; for the other kinds only the orientation is taken, from the signs in
// the style's displayed name.
void frmHyoJo::cmbPtype_Click() {
  const int pos = cmbPtype->currentIndex();
  if (Hyomode == u"MCV" || Hyomode == u"I_MCV") {
    // Without papers, or with no style selected, there is nothing to match, and the file is not
    // read.
    if (cmbPap->count() == 0 || pos < 0 || pos >= StyleFileList.size()) return;
    const QString path = AddBackslash(Prog().Scrdir) + StyleFileList[pos];
    // A style without a readable paper or orientation keeps the current choice.
    std::optional<QString> paper = ReadParamValue(path, QStringLiteral("ORGPAPERSIZE"));
    if (paper && *paper != QString(kNoParam)) {
      // The value is text and is rounded to a whole code: 8.6 is looked up as 9.
      const Integer code = Integer(std::nearbyint(Val(*paper)));
      // A paper the printer does not list leaves the box as it is; a code listed twice ends on its
      // last row.
      for (int i = 0; i < int(paperCodes_.size()); ++i)
        if (paperCodes_[i] == code) cmbPap->setCurrentIndex(i);
    }
    std::optional<QString> orient = ReadParamValue(path, QStringLiteral("ORGORIENT"));
    // A value that rounds to 2 selects option 1, landscape; any other number selects option 0,
    // portrait.
    if (orient && *orient != QString(kNoParam)) select(grpPDir, std::nearbyint(Val(*orient)) == 2 ? 1 : 0);
    return;
  }
  if (IsLoading) return;
  const QString name = cmbPtype->currentText();
  // 横 is looked for first, so a name with both signs gives landscape; a name with neither keeps
  // the orientation.
  if (name.contains(u'横')) select(grpPDir, 1);
  else if (name.contains(u'縦')) select(grpPDir, 0);
}

void frmHyoJo::cmdOkCancel_Click(int index) {
  if (index == 0) {
    if (Hyomode == u"ZLT") Pstyle = 6;
    if (Hyomode == u"JSK") Pstyle = 7;
    // Comes before HyoSave, so a refused margin leaves the stored settings as they were and the
    // dialog open for another try.
    if (!marginsFit()) return;
    // The forms hold styles and papers as row numbers, which HyoSave gets together with
    // StyleFileList and PaperList; a list rebuilt after its box was filled would make a row mean
    // another entry. A refused paper is told in a box, and the dialog closes as accepted.
    if (HyoSave(Hyomode, loadedForm_, form(), StyleFileList, Papers().PaperList, Ros(), Prog().PrnUdType,
                Prog().RosChanged) == HyoSaveResult::PaperRefused)
      MsgBox(QStringLiteral("この用紙サイズは使用出来ません"), MsgIcon::Critical, MsgButtons::Ok, Prog().AppTitle);
    accept();
  } else {
    reject();
  }
}

bool frmHyoJo::marginsFit() {
  const HyoForm now = form();
  // An unedited page passes without a check, so stored margins that no longer fit do not keep the
  // user from changing other settings.
  if (!HyoPageEdited(loadedForm_, now)) return true;
  // Both live outside the try because the refusal below needs them: page for the margins named in
  // the message, refused for the reason and the focus.
  SheetPage page;
  MarginLimits refused;
  try {
    page = HyoSavedPage(Hyomode, loadedForm_, now, StyleFileList, Papers().PaperList, Ros());
    refused = MarginsRefused(Hyomode, Ros(), page);
  } catch (const std::bad_alloc&) {
    // What the check drew went as it unwound; nothing is stored, and the user may try again.
    ForgetResolvedFonts();
    MsgBox(QStringLiteral("メモリが不足しています"), MsgIcon::Exclamation, MsgButtons::Ok, Prog().AppTitle);
    return false;
  }
  if (!refused.any()) return true;
  MsgBox(MarginRefusalText(page.TOPMAR, page.LFTMAR, refused), MsgIcon::Exclamation, MsgButtons::Ok,
         Prog().AppTitle);
  // Style, paper and margins are all on tab 3; the field has to be in view before it gets the
  // focus.
  SSTab1->setCurrentIndex(3);
  // When the paper itself is refused, the focus goes to the style box and not to a margin.
  if (refused.paper) {
    cmbPtype->setFocus();
    return false;
  }
  // With top and left both refused, the top box comes first; the left one gets its turn at the
  // next OK.
  QLineEdit* box = refused.top || refused.leastTop ? txtMar[0] : txtMar[1];
  box->setFocus();
  // The whole text is selected, so typing replaces the refused value.
  box->selectAll();
  return false;
}

// The kind is set before exec() because the first show loads by it, and so is the title, which
// message boxes use during loading. The result of exec() is not needed: at OK the dialog has
// called HyoSave itself before it closes.
void ShowHyoJo(QWidget* parent, const QString& hyomode) {
  frmHyoJo dialog(parent);
  dialog.Hyomode = hyomode;
  dialog.setWindowTitle(QStringLiteral("計算表[") + HyoSheetName(hyomode) + u']');
  dialog.exec();
}
