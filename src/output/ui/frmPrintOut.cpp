#include "output/ui/frmPrintOut.h"

#include "output/HyoSettings.h"
#include "output/PdfReplace.h"
#include "output/PrintRun.h"
#include "route/RosHooks.h"
#include "output/Printers.h"
#include "output/ui/frmHyoJo.h"
#include "output/ui/frmNwPout.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/ui/ElidedLabel.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/WinPlace.h"
#include "route/UiYield.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

template <typename W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

const QColor kGrey(192, 192, 192);

// A widget that keeps its room in its layout while hidden.
void keepRoom(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

const QString kDxfNote = QStringLiteral(
    "ＤＸＦ出力の書式（用紙サイズなど）は\n計算表設定で変更して下さい。\n\n"
    "ファイル名は２ページめ以降は\n「ファイル名_ページ.DXF」となります。");

QPointer<frmPrintOut>& openDialog() {
  static QPointer<frmPrintOut> dialog;
  return dialog;
}

// A grid of item names with the item number in a hidden second column.
SsGrid* itemGrid(const QString& name) {
  auto* g = named(new SsGrid, name);
  g->setMaxCols(2);
  g->setMaxRows(0);
  g->setText(0, 1, QStringLiteral("項目名"));
  g->setColHidden(2, true);
  g->setColHidden(0, true);
  g->setLock(SsBlock(-1, -1), true);
  // The names take the whole width of the list.
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

} // namespace

PrintOutUiHooks& PrintOutHooks() {
  static PrintOutUiHooks hooks;
  return hooks;
}

frmPrintOut::frmPrintOut(QWidget* mainWindow) : QDialog(nullptr), main_(mainWindow) {
  setObjectName(QStringLiteral("frmPrintOut"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("印刷"));
  SSTab1 = named(new QTabWidget, QStringLiteral("SSTab1"));

  // Tab 0 "出力表・測点"
  auto* tab0 = new QWidget;
  lstPrintout = named(new QListWidget, QStringLiteral("lstPrintout"));
  fraPout = named(new QGroupBox(QStringLiteral("測点の出力範囲")), QStringLiteral("fraPout"));
  auto* lp = new QGridLayout(fraPout);
  for (int i = 0; i < 2; ++i) {
    cmbPout[i] = named(new QComboBox, QStringLiteral("cmbPout%1").arg(i));
    auto* label = new QLabel(i == 0 ? QStringLiteral("開始測点(&F)") : QStringLiteral("終了測点(&T)"));
    label->setBuddy(cmbPout[i]);
    lp->addWidget(label, i, 0);
    lp->addWidget(cmbPout[i], i, 1);
  }
  FraDsk = named(new QGroupBox(QStringLiteral("初期値")), QStringLiteral("FraDsk"));
  auto* ld = new QGridLayout(FraDsk);
  for (int i = 0; i < 2; ++i) {
    txtdkset[i] = named(new QLineEdit, QStringLiteral("txtdkset%1").arg(i));
    ld->addWidget(new QLabel(i == 0 ? QStringLiteral("既存の累加土量") : QStringLiteral("追加距離の初期値 ")), i, 0);
    ld->addWidget(txtdkset[i], i, 1);
  }
  cmdoptKeiset = named(new QPushButton(QStringLiteral("計算表設定")), QStringLiteral("cmdoptKeiset"));
  chkJusin_Type = named(new QCheckBox(QStringLiteral("重心位置を考慮")), QStringLiteral("chkJusin_Type"));
  auto* l0 = new QGridLayout(tab0);
  l0->addWidget(new QLabel(QStringLiteral("計算表種類")), 0, 0);
  l0->addWidget(lstPrintout, 1, 0, 4, 1);
  l0->addWidget(fraPout, 1, 1);
  l0->addWidget(FraDsk, 2, 1);
  l0->addWidget(chkJusin_Type, 3, 1);
  l0->addWidget(cmdoptKeiset, 4, 1);
  // The panels a sheet hides keep their room, so that choosing a sheet never moves the list.
  for (QWidget* panel : std::initializer_list<QWidget*>{fraPout, FraDsk, chkJusin_Type}) keepRoom(panel);

  // Tab 1 "出力項目"
  auto* tab1 = new QWidget;
  ssorg = itemGrid(QStringLiteral("ssorg"));
  ssud = itemGrid(QStringLiteral("ssud"));
  const char16_t* addDel[] = {u"追加(&A) →", u"← 削除(&E)", u"空白(&B) →"};
  const char16_t* upDown[] = {u"↑ 上に(&U)", u"↓ 下に(&D)"};
  auto* buttons1 = new QVBoxLayout;
  for (int i = 0; i < 3; ++i) {
    cmdAddDel[i] = named(new QPushButton(QString::fromUtf16(addDel[i])), QStringLiteral("cmdAddDel%1").arg(i));
    buttons1->addWidget(cmdAddDel[i]);
    connect(cmdAddDel[i], &QPushButton::clicked, this, [this, i] { cmdAddDel_Click(i); });
  }
  buttons1->addSpacing(12);
  for (int i = 0; i < 2; ++i) {
    cmdUpDown[i] = named(new QPushButton(QString::fromUtf16(upDown[i])), QStringLiteral("cmdUpDown%1").arg(i));
    buttons1->addWidget(cmdUpDown[i]);
    connect(cmdUpDown[i], &QPushButton::clicked, this, [this, i] { cmdUpDown_Click(i); });
  }
  buttons1->addStretch();
  auto* l1 = new QGridLayout(tab1);
  l1->addWidget(new QLabel(QStringLiteral("項目名")), 0, 0);
  l1->addWidget(new QLabel(QStringLiteral("出力する項目")), 0, 2);
  l1->addWidget(ssorg, 1, 0);
  l1->addLayout(buttons1, 1, 1);
  l1->addWidget(ssud, 1, 2);

  // Tab 2 "補正区分"
  auto* tab2 = new QWidget;
  sskub = named(new SsGrid, QStringLiteral("sskub"));
  sskub->setMaxCols(2);
  sskub->setMaxRows(0);
  sskub->setText(0, 1, QStringLiteral("項目名"));
  sskub->setText(0, 2, QStringLiteral("区分"));
  sskub->setColHidden(0, true);
  sskub->setLock(SsBlock(-1, 1), true);
  Frame1 = named(new QGroupBox(QStringLiteral("補正区分一覧")), QStringLiteral("Frame1"));
  ssKub_l = named(new SsGrid, QStringLiteral("ssKub_l"));
  ssKub_l->setMaxCols(2);
  ssKub_l->setMaxRows(0);
  ssKub_l->setColHidden(0, true);
  ssKub_l->setLock(SsBlock(-1, -1), true);
  ssKub_l->setFrameShape(QFrame::NoFrame);
  (new QVBoxLayout(Frame1))->addWidget(ssKub_l);
  auto* l2 = new QHBoxLayout(tab2);
  l2->addWidget(sskub);
  l2->addWidget(Frame1);

  // Tab 3 "ﾃｷｽﾄ･DXF出力"
  auto* tab3 = new QWidget;
  auto* l3 = new QGridLayout(tab3);
  for (int i = 0; i < 2; ++i) {
    Label1[i] = named(new QLabel, QStringLiteral("Label1_%1").arg(i));
    txtCnt[i] = named(new QLineEdit, QStringLiteral("txtCnt%1").arg(i));
    l3->addWidget(Label1[i], i, 0);
    l3->addWidget(txtCnt[i], i, 1);
  }
  // Names given by the user are shortened to the room the dialog has: it never grows past the screen.
  lblOuttxt = named(new ElidedLabel(Qt::ElideMiddle), QStringLiteral("lblOuttxt"));
  lblMessage = named(new QLabel, QStringLiteral("lblMessage"));
  chkOpenfile = named(new QCheckBox(QStringLiteral("ファイル出力後にフォルダを開く")), QStringLiteral("chkOpenfile"));
  l3->addWidget(lblOuttxt, 2, 0, 1, 2);
  l3->addWidget(lblMessage, 3, 0, 1, 2);
  l3->addWidget(chkOpenfile, 4, 0, 1, 2);

  SSTab1->addTab(tab0, QStringLiteral("出力表・測点"));
  SSTab1->addTab(tab1, QStringLiteral("出力項目"));
  SSTab1->addTab(tab2, QStringLiteral("補正区分"));
  SSTab1->addTab(tab3, QStringLiteral("ﾃｷｽﾄ･DXF出力"));

  fraPrFnTx = named(new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀ･ﾃｷｽﾄ出力の設定")), QStringLiteral("fraPrFnTx"));
  auto* lf = new QGridLayout(fraPrFnTx);
  const char16_t* captions[] = {u"ﾌﾟﾘﾝﾀ:", u"ﾌｫﾝﾄ:", u"桁区切りの方法:", u"文字列を\"\"で囲む:"};
  // The printer's rows (0, 1) and the text output's (2, 3) take turns on the same two lines,
  // and the group keeps its room on the tab that hides it: no tab changes the dialog's height.
  for (int i = 0; i < 4; ++i) {
    lblPfx[i] = named(new QLabel(QString::fromUtf16(captions[i])), QStringLiteral("lblPfx%1").arg(i));
    PrFnTx[i] = named(new ElidedLabel(Qt::ElideRight), QStringLiteral("PrFnTx%1").arg(i));
    lf->addWidget(lblPfx[i], i % 2, 0);
    lf->addWidget(PrFnTx[i], i % 2, 1);
  }
  lf->setColumnStretch(1, 1); // the names take the room the group has
  keepRoom(fraPrFnTx);
  cmdOpt = named(new QPushButton(QStringLiteral("変更")), QStringLiteral("cmdOpt"));
  lf->addWidget(cmdOpt, 0, 2);

  const char16_t* okCaptions[] = {u"OK", u"ｷｬﾝｾﾙ", u"ﾌﾟﾚﾋﾞｭｰ", u"ﾃｷｽﾄ出力"};
  auto* lb = new QHBoxLayout;
  lb->addStretch();
  for (int i : {0, 3, 2, 1}) {
    cmdOkCancel[i] = named(new QPushButton(QString::fromUtf16(okCaptions[i])), QStringLiteral("cmdOkCancel%1").arg(i));
    lb->addWidget(cmdOkCancel[i]);
    connect(cmdOkCancel[i], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  }
  auto* top = new QVBoxLayout(this);
  top->addWidget(SSTab1);
  top->addWidget(fraPrFnTx);
  top->addLayout(lb);

  connect(lstPrintout, &QListWidget::currentRowChanged, this, &frmPrintOut::lstPrintout_Click);
  connect(SSTab1, &QTabWidget::currentChanged, this, &frmPrintOut::SSTab1_Click);
  connect(ssorg, &SsGrid::dblClick, this, [this] { cmdAddDel_Click(0); });
  connect(ssud, &SsGrid::dblClick, this, [this] { cmdAddDel_Click(1); });
  connect(cmdOpt, &QPushButton::clicked, this, &frmPrintOut::cmdOpt_Click);
  connect(cmdoptKeiset, &QPushButton::clicked, this, &frmPrintOut::cmdoptKeiset_Click);

  Form_Load();
}

void frmPrintOut::Form_Load() {
  const RosData& r = Ros();
  const QString& mode = Prog().ModeCode;
  if (PrintOutHooks().QuickMenuShown && PrintOutHooks().QuickMenuShown() && PrintOutHooks().SetQuickMenuActive)
    PrintOutHooks().SetQuickMenuActive(false);

  const std::vector<Long> noKui = RunHooks().NoKuiList ? RunHooks().NoKuiList() : std::vector<Long>{};
  listed_ = ListedStations(r, mode, noKui);
  for (Long s : listed_) {
    UiYield();
    const SokRec& sok = r.SokData[s];
    const QString name = SokName_Make(r, SkmNameMatch(r, sok.NAME1), sok.NAME2);
    cmbPout[0]->addItem(name);
    cmbPout[1]->addItem(name);
  }
  auto block = RunHooks().SelectedStations ? RunHooks().SelectedStations() : std::nullopt;
  const auto [first, last] = PreselectStations(mode, listed_, block);
  cmbPout[0]->setCurrentIndex(first);
  cmbPout[1]->setCurrentIndex(last);

  lstPrintout->addItems(SheetList(mode));
  txtdkset[0]->setText(QStringLiteral("0"));
  txtdkset[1]->setText(QStringLiteral("0"));

  // The item grids and the class grid: one row per item.
  QStringList classes;
  for (Long k = 1; k <= r.KUBCNT && k < Long(r.KubData.size()); ++k) classes << r.KubData[k].DKNAME;
  OutKub_Sheet_Set();
  ssorg->setMaxRows(int(r.KOUCNT));
  sskub->setMaxRows(int(r.KOUCNT));
  sskub->setCellType(SsBlock(-1, 2), SsCellType::ComboBox);
  sskub->setComboList(SsBlock(-1, 2), classes);
  for (Long i = 1; i <= r.KOUCNT && i < Long(r.KouData.size()); ++i) {
    UiYield();
    ssorg->setText(int(i), 1, r.KouData[i].KNAME);
    ssorg->setText(int(i), 2, QString::number(i));
    sskub->setText(int(i), 1, r.KouData[i].KNAME);
    sskub->setComboCurSel(int(i), 2, int(r.KouData[i].KUBUN));
  }
  // Item names whole, the class list over the rest of the width.
  sskub->setColWidth(1, std::max(sskub->MaxTextColWidth(1), 8.0) + 1);
  sskub->horizontalHeader()->setStretchLastSection(true);

  PrintOutState& out = PrintOut();
  if (out.PrnSheetName.isEmpty()) out.PrnSheetName = QStringLiteral("ﾃﾞｰﾀﾘｽﾄ");
  CurSheetNo = GetSheetType(out.PrnSheetName);
  if (CurSheetNo != -1 && SheetHasItems(CurSheetNo)) OutKou_Sheet_Set(CurSheetNo);
  OutTab_Set(CurSheetNo);
  if (main_) CenterOnOwner(this, main_);
  const QList<QListWidgetItem*> match = lstPrintout->findItems(out.PrnSheetName, Qt::MatchExactly);
  lstPrintout->setCurrentRow(match.isEmpty() ? 0 : lstPrintout->row(match.first()));
  SSTab1->setTabEnabled(0, true);
  SSTab1->setCurrentIndex(0);
  if (CurSheetNo >= 1 && CurSheetNo <= 14 && SheetHasItems(CurSheetNo)) {
    txtCnt[0]->setText(QString::number(r.FILE_OUT[CurSheetNo][1]));
    txtCnt[1]->setText(QString::number(r.FILE_OUT[CurSheetNo][2]));
  }
  cmdOkCancel[0]->show();
  cmdOkCancel[0]->setDefault(true);
  cmdOkCancel[2]->show();
  cmdOkCancel[3]->hide();
  chkJusin_Type->setChecked(r.JUDOR_PRN.JUSIN_TYPE != 0);
  TxtOpt_Disp();
  showSettingRows(true);
  askPrinter();
}

QString frmPrintOut::printerText(Integer sheet) const {
  if ((sheet == 5 || sheet == 14) && Prog().UsePlotter != 0) return Prog().PlotterName;
  return printer_;
}

// The printer shown follows the print system's default while the dialog is open: it is asked
// in the background (one question at a time) each time the dialog comes to the front.
void frmPrintOut::askPrinter() {
  if (asking_ || !Printers()) return;
  asking_ = true;
  Printers()->AskLater(this, [this] {
    asking_ = false;
    showPrinter();
  });
}

// The printer as the print system last said, without asking it again.
void frmPrintOut::showPrinter() {
  const PrinterAnswersHeld said;
  printer_ = CurrentPrinterName();
  PrFnTx[0]->setText(printerText(CurSheetNo));
}

void frmPrintOut::TxtOpt_Disp() {
  showPrinter();
  PrFnTx[1]->setText(Prog().PrnFontName);
  PrFnTx[2]->setText(Prog().Datakugiri == 0 ? QStringLiteral("(カンマ)") : QStringLiteral("[TAB]"));
  PrFnTx[3]->setText(Prog().StrDquo == 0 ? QStringLiteral("囲む") : QStringLiteral("囲まない"));
}

// Rows 0 and 1 (printer, font) for printing, rows 2 and 3 (delimiter, quoting) for text.
void frmPrintOut::showSettingRows(bool printer) {
  for (int i = 0; i < 4; ++i) {
    lblPfx[i]->setVisible((i < 2) == printer);
    PrFnTx[i]->setVisible((i < 2) == printer);
  }
  fraPrFnTx->setTitle(printer ? QStringLiteral("ﾌﾟﾘﾝﾀの設定") : QStringLiteral("ﾃｷｽﾄ出力の設定"));
}

void frmPrintOut::lstPrintout_Click() {
  QListWidgetItem* item = lstPrintout->currentItem();
  if (!item) return;
  const Integer sheet = GetSheetType(item->text());
  CurSheetNo = sheet;
  if (sheet != -1 && SheetHasItems(sheet)) {
    txtCnt[0]->setText(QString::number(Ros().FILE_OUT[sheet][1]));
    txtCnt[1]->setText(QString::number(Ros().FILE_OUT[sheet][2]));
    OutKou_Sheet_Set(sheet);
  }
  PrFnTx[0]->setText(printerText(sheet));
  setWindowTitle(QStringLiteral("印刷 [") + item->text() + u']');
  OutTab_Set(sheet);
}

void frmPrintOut::OutTab_Set(Integer sheet) {
  struct Look {
    QString label0, label1;
    int counts; // count boxes shown: 0, 1 or 2
    bool dxf, upDown, stations, firstFixed, initial, itemTab, classTab;
    int blank;   // blank button: 1 enabled, 0 disabled, -1 unchanged
    int centroid; // centroid box: 0 hidden, 1 shown enabled, 2 shown disabled
  };
  const QString items = QStringLiteral("１行の項目数"), rows = QStringLiteral("１ページの行数");
  Look l;
  switch (sheet) {
  case 1:
  case 2: l = {items, rows, 2, false, true, true, false, false, true, false, 1, 0}; break;
  case 3: l = {rows, {}, 1, false, true, true, false, false, true, false, 1, 1}; break;
  case 4: l = {rows, {}, 1, false, false, true, false, true, true, true, 0, 1}; break;
  case 5: l = {{}, {}, 0, true, false, true, false, true, true, true, 0, 1}; break;
  case 6:
  case 7: l = {{}, {}, 0, false, true, false, false, false, false, false, -1, 0}; break;
  case 8: l = {rows, {}, 1, false, true, true, false, false, true, false, -1, 0}; break;
  case 12: l = {rows, {}, 1, false, true, true, true, false, false, false, -1, 2}; break;
  case 13: l = {{}, {}, 0, false, true, true, true, false, false, false, -1, 2}; break;
  case 14: l = {{}, {}, 0, true, true, true, true, false, false, false, -1, 2}; break;
  default: return;
  }
  Label1[0]->setText(l.label0);
  Label1[1]->setText(l.label1);
  txtCnt[0]->setVisible(l.counts >= 1);
  txtCnt[1]->setVisible(l.counts >= 2);
  cmdOkCancel[3]->setText(l.dxf ? QStringLiteral("DXF出力") : QStringLiteral("ﾃｷｽﾄ出力"));
  lblMessage->setText(l.dxf ? kDxfNote : QString());
  lblMessage->setVisible(l.dxf);
  cmdUpDown[0]->setEnabled(l.upDown);
  cmdUpDown[1]->setEnabled(l.upDown);
  fraPout->setVisible(l.stations);
  cmbPout[0]->setEnabled(!l.firstFixed);
  if (l.firstFixed && cmbPout[0]->count() > 0) cmbPout[0]->setCurrentIndex(0);
  FraDsk->setVisible(l.initial);
  SSTab1->setTabEnabled(1, l.itemTab);
  SSTab1->setTabEnabled(2, l.classTab);
  SSTab1->setTabEnabled(3, true);
  if (l.blank >= 0) cmdAddDel[2]->setEnabled(l.blank == 1);
  chkJusin_Type->setVisible(l.centroid != 0);
  chkJusin_Type->setEnabled(l.centroid == 1);
}

void frmPrintOut::OutKub_Sheet_Set() {
  const RosData& r = Ros();
  ssKub_l->setText(0, 1, QStringLiteral("区分名"));
  ssKub_l->setText(0, 2, QStringLiteral("区分率"));
  ssKub_l->setMaxRows(int(std::max<Long>(r.KUBCNT, 0)));
  for (Long k = 1; k <= r.KUBCNT && k < Long(r.KubData.size()); ++k) {
    ssKub_l->setText(int(k), 1, r.KubData[k].DKNAME);
    ssKub_l->setText(int(k), 2, r.KubData[k].RITU);
  }
  for (int c = 1; c <= 2; ++c) ssKub_l->setColWidth(c, std::max(ssKub_l->MaxTextColWidth(c), 1.0) + 1);
}

void frmPrintOut::OutKou_Sheet_Set(Integer sheet) {
  const RosData& r = Ros();
  ssorg->setForeColor(SsBlock(-1, -1), Qt::black);
  ssud->setMaxRows(0);
  const std::vector<Long> rows = SheetItems(r, sheet);
  ssud->setMaxRows(int(rows.size()));
  for (int n = 1; n <= int(rows.size()); ++n) {
    UiYield();
    const Long k = rows[n - 1];
    if (k < 1) continue;
    ssud->setText(n, 1, r.KouData[k].KNAME);
    ssud->setText(n, 2, QString::number(k));
    for (int j = 1; j <= ssorg->MaxRows(); ++j) {
      if (ssorg->text(j, 2).toLong() == k) {
        ssorg->setForeColor(SsBlock(j, -1, j, -1), kGrey);
        break;
      }
    }
  }
}

std::vector<Long> frmPrintOut::chosenItems() const {
  std::vector<Long> rows;
  for (int n = 1; n <= ssud->MaxRows(); ++n) rows.push_back(Long(std::max(ssud->text(n, 2).toLong(), 0L)));
  return rows;
}

void frmPrintOut::savePno(Integer sheet) {
  RosData& r = Ros();
  SavePno(r, sheet, chosenItems());
  for (int j = 1; j <= sskub->MaxRows(); ++j) {
    const Long item = ssorg->text(j, 2).toLong();
    const int choice = sskub->comboCurSel(j, 2);
    // An item whose class list offers nothing keeps its class.
    if (item >= 1 && item < Long(r.KouData.size()) && choice >= 0) r.KouData[item].KUBUN = choice;
  }
}

void frmPrintOut::SSTab1_Click() {
  const bool text = SSTab1->currentIndex() == 3;
  cmdOkCancel[0]->setVisible(!text);
  cmdOkCancel[2]->setVisible(!text);
  cmdOkCancel[3]->setVisible(text);
  (text ? cmdOkCancel[3] : cmdOkCancel[0])->setDefault(true);
  (text ? cmdOkCancel[0] : cmdOkCancel[3])->setDefault(false);
  fraPrFnTx->setVisible(!(text && (CurSheetNo == 5 || CurSheetNo == 14)));
  showSettingRows(!text);
}

void frmPrintOut::appendRow(Long item) {
  const int row = ssud->MaxRows() + 1;
  ssud->setMaxRows(row);
  if (item > 0) {
    ssud->setText(row, 1, Ros().KouData[item].KNAME);
    ssud->setText(row, 2, QString::number(item));
  }
  ssud->setActiveCell(row, 1);
}

void frmPrintOut::cmdAddDel_Click(int index) {
  if (index == 0) {
    const int row = ssorg->ActiveRow();
    const Long item = ssorg->text(row, 2).toLong();
    if (row < 1 || item < 1 || ssorg->ForeColor(row, 1) == kGrey || !ItemFitsSheet(Ros(), CurSheetNo, item)) return;
    appendRow(item);
    ssorg->setForeColor(SsBlock(row, -1, row, -1), kGrey);
    ssorg->setActiveCell(std::min(row + 1, int(Ros().KOUCNT)), 1);
  } else if (index == 2) {
    appendRow(0);
  } else if (index == 1) {
    const int row = ssud->ActiveRow();
    if (row < 1 || row > ssud->MaxRows()) return;
    const Long item = ssud->text(row, 2).toLong();
    if (item > 0)
      for (int j = 1; j <= ssorg->MaxRows(); ++j)
        if (ssorg->text(j, 2).toLong() == item) ssorg->setForeColor(SsBlock(j, -1, j, -1), Qt::black);
    ssud->cells()->deleteRow(row);
    ssud->setMaxRows(std::max(ssud->MaxRows() - 1, 0));
  }
}

void frmPrintOut::cmdUpDown_Click(int index) {
  const int row = ssud->ActiveRow();
  const int other = index == 0 ? row - 1 : row + 1;
  if (row < 1 || other < 1 || other > ssud->MaxRows()) return;
  for (int c = 1; c <= 2; ++c) {
    const QString t = ssud->text(row, c);
    ssud->setText(row, c, ssud->text(other, c));
    ssud->setText(other, c, t);
  }
  ssud->setActiveCell(other, 1);
}

void frmPrintOut::cmdOpt_Click() {
  SetNotTopmost(this);
  if (PrintOutHooks().ShowSystemSet) PrintOutHooks().ShowSystemSet(this, SSTab1->currentIndex() == 3 ? 3 : 2);
  SetTopmost(this);
  TxtOpt_Disp();
}

void frmPrintOut::cmdoptKeiset_Click() {
  QListWidgetItem* item = lstPrintout->currentItem();
  if (!item) return;
  SetNotTopmost(this);
  ShowHyoJo(this, HyoModeOfSheet(item->text()));
  SetTopmost(this);
}

void frmPrintOut::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A run disables the dialog: it stays out of the topmost band until the sheet is done, so
  // that the sheet's questions, dialogs and preview come to the front.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isEnabled()) {
    SetTopmost(this);
    askPrinter();
  }
}

// A run holds its dialog until the sheet is done: a close that reaches the disabled dialog
// meanwhile (its title bar, the window manager, the main window's end) is refused, as the
// sheet's turns of the event loop would otherwise delete the dialog under the run.
void frmPrintOut::closeEvent(QCloseEvent* event) {
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Every way the dialog closes (its buttons, Esc, the title bar, the window manager) ends here.
void frmPrintOut::done(int result) {
  SetNotTopmost(this);
  if (PrintOutHooks().QuickMenuShown && PrintOutHooks().QuickMenuShown() && PrintOutHooks().SetQuickMenuActive)
    PrintOutHooks().SetQuickMenuActive(true);
  if (main_) {
    CallHook(Hooks().EnableMainWindow, true);
    ActivateInProgram(main_);
  }
  QDialog::done(result);
}

void frmPrintOut::cmdOkCancel_Click(int index) {
  if (index != 0 && index != 2 && index != 3) {
    close();
    return;
  }
  QListWidgetItem* item = lstPrintout->currentItem();
  if (!item) return;
  PrintOut().PrnSheetName = item->text();
  const Integer sheet = GetSheetType(item->text());

  if (chkJusin_Type->isChecked() && AsksCentroid(sheet) &&
      MsgBox(QStringLiteral("重心位置を考慮して出力します"), MsgIcon::Exclamation, MsgButtons::OkCancel,
             QStringLiteral("印刷")) != MsgAnswer::Ok)
    return;

  if (SheetHasItems(sheet)) {
    savePno(sheet);
    if (ssud->MaxRows() == 0) {
      MsgBox(QStringLiteral("少なくとも1つ以上出力項目を選択して下さい。"), MsgIcon::Exclamation, MsgButtons::Ok,
             QStringLiteral("印刷"));
      SSTab1->setCurrentIndex(1);
      return;
    }
    if (sheet == 4 || sheet == 5) {
      PrintOut().McvRuiInit = Val(txtdkset[0]->text());
      PrintOut().TuikyoInit = Val(txtdkset[1]->text());
    }
    Prog().RosChanged = -1;
  }

  if (index == 3) {
    if (!CountFitsItems(sheet, txtCnt[0]->text(), Ros().KOUCNT)) {
      MsgBox(QStringLiteral("「１行の項目数」を ") + QString::number(Ros().KOUCNT) +
                 QStringLiteral(" 以下に設定してください"),
             MsgIcon::Exclamation, MsgButtons::Ok, Prog().AppTitle);
      SSTab1->setCurrentIndex(3);
      txtCnt[0]->setFocus();
      return;
    }
    if (sheet != 5 && sheet != 14) {
      SetNotTopmost(this);
      const std::optional<QString> path =
          FileSaveDialog(QStringLiteral("名前を付けて保存"), QStringLiteral("ﾃｷｽﾄ(*.Txt)|*.TXT|CSV(*.Csv)|*.CSV"),
                         Prog().Txtdir);
      SetTopmost(this);
      if (!path) return;
      lblOuttxt->setText(*path);
    }
  }
  runSheet(index, sheet);
}

void frmPrintOut::runSheet(int index, Integer sheet) {
  CurSheetNo = sheet;
  // A print or preview asks the print system once, up front, and draws on its answers; a print
  // system that does not answer, or asks for a user name and password (to tell of its printers
  // or of the printer used), ends it with a box, as memory too short to ask does; a wait
  // cancelled ends it quietly. One that cannot be reached ends a print on a queue so; a preview,
  // or a print into a PDF file, goes on as with no printer. Text output draws on what it said last.
  if (index != 3) {
    PrintSystemAnswer asked = AskPrinters();
    showPrinter();
    if (asked == PrintSystemAnswer::Answered && PrinterAsksForPassword(printerText(sheet)))
      asked = PrintSystemAnswer::AsksForPassword;
    if (asked == PrintSystemAnswer::Unreachable && (index != 0 || IsPdfPrinter(printerText(sheet))))
      asked = PrintSystemAnswer::Answered;
    if (const PrintResult cannot = CannotPrint(asked, printerText(sheet)); !cannot.failure.isEmpty())
      MsgBox(cannot.failure, cannot.icon, MsgButtons::Ok, Prog().AppTitle);
    if (asked != PrintSystemAnswer::Answered) return;
  }
  // A PDF file the print would replace is asked about before the sheet is drawn.
  const PdfReplaceAsked replacing(index == 0 ? printerText(sheet) : QString());
  if (replacing.refused()) return;
  const PrinterAnswersHeld held;
  RosData& r = Ros();
  StoreCounts(r, sheet, txtCnt[0]->text(), txtCnt[1]->text());
  r.JUDOR_PRN.JUSIN_TYPE = chkJusin_Type->isChecked() ? 1 : 0;
  if (RunHooks().MenChoSv) RunHooks().MenChoSv(Prog().EditSokNo);
  if (RunHooks().SaveSok) RunHooks().SaveSok();
  Prog().PrnDest = index == 0 ? QStringLiteral("PRN") : index == 2 ? QStringLiteral("DSP") : QStringLiteral("FILE");
  setEnabled(false);

  const int p = lstPrintout->currentRow();
  const bool volume = Prog().ModeCode != u"IDO";
  if (Hooks().ShowState)
    Hooks().ShowState(volume && p + 1 == 5 ? QStringLiteral("計算中です。しばらくお待ち下さい")
                                             : QStringLiteral("出力中です。しばらくお待ち下さい"));
  QApplication::setOverrideCursor(Qt::WaitCursor);

  const int pos0 = cmbPout[0]->currentIndex(), pos1 = cmbPout[1]->currentIndex();
  const bool stations = pos0 >= 0 && pos1 >= 0 && pos0 < int(listed_.size()) && pos1 < int(listed_.size());
  QString file;
  Long count1 = -1, count2 = -1;
  if (Prog().PrnDest == u"FILE") {
    file = lblOuttxt->text();
    if (!(volume && p + 1 >= 5 && p + 1 <= 7)) {
      const bool stored = sheet >= 1 && sheet <= 14;
      count1 = CountValue(txtCnt[0]->text()).value_or(stored ? r.FILE_OUT[sheet][1] : -1);
      count2 = CountValue(txtCnt[1]->text()).value_or(stored ? r.FILE_OUT[sheet][2] : -1);
    }
  }
  PrintOut().ExitPrintOut = 0;
  SetNotTopmost(this);
  // Where the keys are is taken before a window of the run goes: the window manager may then hand
  // them to any window, also another program's.
  std::unique_ptr<frmNwPout> progress;
  if (Prog().PrnDest == u"PRN") {
    const bool keysHere = KeysInProgram();
    hide();
    progress = std::make_unique<frmNwPout>();
    ShowInProgram(progress.get(), keysHere);
  }
  // Only a file written by this run opens its folder afterwards.
  const QString written = PrintOut().Explor_Folder;
  PrintOut().Explor_Folder.clear();
  if (stations) CallSheet(lstPrintout->item(p)->text(), listed_[pos0], listed_[pos1], file, count1, count2);
  const bool wrote = !PrintOut().Explor_Folder.isEmpty();
  if (!wrote) PrintOut().Explor_Folder = written;
  // The keys stay where the user is as the run ends: in another program, if he went there.
  const bool keysHere = KeysInProgram();
  progress.reset();
  ShowInProgram(this, keysHere);
  SetTopmost(this);
  if (main_) CallHook(Hooks().EnableMainWindow, false);
  QApplication::restoreOverrideCursor();
  // Whatever the sheet did (or did not), the status line is given back.
  if (Hooks().ShowState) Hooks().ShowState({});

  if (chkOpenfile->isChecked() && wrote && (Prog().PrnDest == u"FILE" || Prog().PrnDest == u"DXF"))
    OpenWithDesktop(AddBackslash(GetDirName(PrintOut().Explor_Folder)));
  setEnabled(true);
}

frmPrintOut* OpenPrintOut(QWidget* mainWindow) {
  if (Ros().SOKCNT < 1) {
    MsgBox(QStringLiteral("測点を１点以上入力して下さい"), MsgIcon::Exclamation, MsgButtons::Ok, Prog().AppTitle);
    return nullptr;
  }
  QPointer<frmPrintOut>& dialog = openDialog();
  if (!dialog || !dialog->isVisible()) dialog = new frmPrintOut(mainWindow); // rebuilt on every opening
  if (mainWindow) CallHook(Hooks().EnableMainWindow, false);
  ShowInProgram(dialog);
  dialog->raise();
  ActivateInProgram(dialog);
  dialog->lstPrintout->setFocus();
  return dialog;
}
