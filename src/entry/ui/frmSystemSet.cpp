/*
 * Lets the user edit the system settings in a four-tab dialog: folders, digitizer, printer and
 * font, text and DXF output. The constructor builds the tabs, then copies the SysForm from SysLoad
 * into the widgets and asks the print system for its printers. OK gathers the widgets back into a
 * SysForm with Form(), has the paths checked, and only then creates folders and stores the
 * settings. The widget arrays share their indexes with the SysForm arrays, so the order of rows is
 * part of the data. Changing the printer is the exception: it takes effect through its own dialog
 * without waiting for OK.
 */
#include "entry/ui/frmSystemSet.h"

#include "entry/ui/CondUi.h"
#include "output/Printers.h"
#include "output/ui/QtPrinting.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/WinPlace.h"
#include "route/common/ui/frmDirSel.h"
#include "route/common/ui/TextGuard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The print set-up form of the printer dialog.
constexpr int kPrintSetup = 64;

// The button is made without a parent, so the caller must add it to a layout, which hands it to
// the group box. The id is the number kept in the settings.
QRadioButton* option(QButtonGroup* group, int id, const QString& caption) {
  auto* b = new QRadioButton(caption);
  group->addButton(b, id);
  return b;
}

// An id without a button checks nothing; selected() then reports -1 if no button was checked
// before.
void select(QButtonGroup* group, int id) {
  if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

// Returns the array position, which equals the stored id only because the options are created in
// the order 0, 1.
int selected(const std::array<QRadioButton*, 2>& options) {
  for (int i = 0; i < 2; ++i)
    if (options[std::size_t(i)]->isChecked()) return i;
  return -1;
}

// Fills the list and selects the stored choice; a choice the list lacks comes first, so that
// it stays the choice.
void offer(QComboBox* list, QStringList entries, const QString& choice) {
  // With entries A, B and the choice C, the list becomes C, A, B and index 0 is selected. An empty
  // choice is not added; if the entries hold no empty text, indexOf gives -1 and nothing is
  // selected.
  if (!choice.isEmpty() && !entries.contains(choice)) entries.prepend(choice);
  list->addItems(entries);
  list->setCurrentIndex(int(entries.indexOf(choice)));
}

} // namespace

frmSystemSet::frmSystemSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSystemSet"));
  setWindowTitle(QStringLiteral("ｼｽﾃﾑ条件"));
  PrinterDialog = [](QWidget* owner) { return ShowPrinterDlg(owner, kPrintSetup); };
  SSTab1 = new QTabWidget;
  // Six path rows are made together because they share one index range: 0 to 3 are laid out on tab
  // 0, 4 and 5 on tab 3. They get their parent when a layout takes them.
  for (int i = 0; i < 6; ++i) {
    txtPathSet[std::size_t(i)] = new QLineEdit;
    cmdPathSet[std::size_t(i)] = new QPushButton(QStringLiteral("参照"));
    connect(cmdPathSet[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPathSet_Click(i); });
  }

  // Tab 0 "ﾌｫﾙﾀﾞ"
  const QStringList folders{QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ"), QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ"), QStringLiteral("基本条件"),
                            QStringLiteral("ﾊﾟﾗﾒｰﾀ")};
  auto* tab0 = new QWidget;
  auto* t0 = new QGridLayout(tab0);
  for (int i = 0; i < 4; ++i) {
    lblPathSet[std::size_t(i)] = new QLabel(folders[i]);
    t0->addWidget(lblPathSet[std::size_t(i)], i, 0);
    t0->addWidget(txtPathSet[std::size_t(i)], i, 1);
    t0->addWidget(cmdPathSet[std::size_t(i)], i, 2);
  }
  t0->setRowStretch(4, 1);

  // Tab 1 "座標読み取り機"
  const QStringList comm{QStringLiteral("機種"),     QStringLiteral("ﾎﾟｰﾄ"),     QStringLiteral("ﾋﾞｯﾄ/秒"),
                         QStringLiteral("ﾃﾞｰﾀﾋﾞｯﾄ"), QStringLiteral("ﾊﾟﾘﾃｨ"),    QStringLiteral("ｽﾄｯﾌﾟﾋﾞｯﾄ"),
                         QStringLiteral("ﾌﾛｰ制御")};
  auto* tab1 = new QWidget;
  auto* t1 = new QGridLayout(tab1);
  // Row i shows list i of SysCommList and holds SysForm::Comm[i]. Row 0, the model, is also the
  // key for the standard settings, and row 1 is the port.
  for (int i = 0; i < 7; ++i) {
    lblcomm[std::size_t(i)] = new QLabel(comm[i]);
    CmbComm[std::size_t(i)] = new QComboBox;
    CmbComm[std::size_t(i)]->addItems(SysCommList(i));
    t1->addWidget(lblcomm[std::size_t(i)], i, 0);
    t1->addWidget(CmbComm[std::size_t(i)], i, 1);
  }
  cmdStdset = new QPushButton(QStringLiteral("標準設定"));
  t1->addWidget(cmdStdset, 7, 1);
  // The path fields are labelled with the first four entries of the port list, so that list needs
  // at least four. They fill grid rows 8 to 11, below the seven lists and the button in row 7; row
  // 12 takes the spare height.
  for (int i = 0; i < 4; ++i) {
    txtDigiPath[std::size_t(i)] = new QLineEdit;
    t1->addWidget(new QLabel(SysCommList(1)[i]), 8 + i, 0);
    t1->addWidget(txtDigiPath[std::size_t(i)], 8 + i, 1);
  }
  t1->setRowStretch(12, 1);

  // Tab 2 "ﾌﾟﾘﾝﾀ"
  fraPrnset = {new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀ")), new QGroupBox(QStringLiteral("ﾌｫﾝﾄ"))};
  lblPrinter = new QLabel;
  cmdPrinterDEFSET = new QPushButton(QStringLiteral("変更"));
  lblMSGDEFPrinter = new QLabel(QStringLiteral("※本設定はこのシステムで使うﾌﾟﾘﾝﾀだけを変更します（ﾃﾞｽｸﾄｯﾌﾟの既定のﾌﾟﾘﾝﾀは変わりません）"));
  lblMSGDEFPrinter->setWordWrap(true);
  chkUsePlotter = new QCheckBox(QStringLiteral("ﾏｽｶｰﾌﾞ・移動ﾏｽｶｰﾌﾞは別のﾌﾟﾘﾝﾀを使用する"));
  cmbPrns = new QComboBox;
  auto* prn = new QGridLayout(fraPrnset[0]);
  prn->addWidget(lblPrinter, 0, 0);
  prn->addWidget(cmdPrinterDEFSET, 0, 1);
  prn->addWidget(lblMSGDEFPrinter, 1, 0, 1, 2);
  prn->addWidget(chkUsePlotter, 2, 0, 1, 2);
  prn->addWidget(cmbPrns, 3, 0, 1, 2);
  cmbFonts = new QComboBox;
  lblFontsmp = new QLabel(QStringLiteral("サンプル"));
  txtFontsSmp = new QLineEdit(QStringLiteral("あいう ｱｲｳ ABC abc"));
  auto* fonts = new QGridLayout(fraPrnset[1]);
  fonts->addWidget(cmbFonts, 0, 0, 1, 2);
  fonts->addWidget(lblFontsmp, 1, 0);
  fonts->addWidget(txtFontsSmp, 1, 1);
  auto* tab2 = new QWidget;
  auto* t2 = new QVBoxLayout(tab2);
  t2->addWidget(fraPrnset[0]);
  t2->addWidget(fraPrnset[1]);
  t2->addStretch(1);

  // Tab 3 "ﾃｷｽﾄﾌｧｲﾙ･DXF出力"
  FraKugiri = new QGroupBox(QStringLiteral("桁区切りの方法"));
  // The group supplies the ids 0 and 1 by which select() finds the button for a stored setting.
  auto* kugiri = new QButtonGroup(this);
  OptDatakugiri = {option(kugiri, 0, QStringLiteral("ｶﾝﾏ(,)で区切る")), option(kugiri, 1, QStringLiteral("ﾀﾌﾞで区切る"))};
  auto* k = new QVBoxLayout(FraKugiri);
  for (QRadioButton* b : OptDatakugiri) k->addWidget(b);
  FraStrDquo = new QGroupBox(QStringLiteral("文字列を\"\"で"));
  auto* dquo = new QButtonGroup(this);
  OptStrDquo = {option(dquo, 0, QStringLiteral("囲む")), option(dquo, 1, QStringLiteral("囲まない"))};
  auto* d = new QVBoxLayout(FraStrDquo);
  for (QRadioButton* b : OptStrDquo) d->addWidget(b);
  fraFileDirDefault = new QGroupBox(QStringLiteral("保存先のﾌｫﾙﾀﾞ(標準)"));
  lblFileOutDefault = {new QLabel(QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ")), new QLabel(QStringLiteral("DXFﾌｧｲﾙ"))};
  auto* out = new QGridLayout(fraFileDirDefault);
  for (int i = 0; i < 2; ++i) {
    out->addWidget(lblFileOutDefault[std::size_t(i)], i, 0);
    // Field 4 is the text-file folder and field 5 the DXF folder; both were created in the first
    // loop with the other paths.
    out->addWidget(txtPathSet[std::size_t(4 + i)], i, 1);
    out->addWidget(cmdPathSet[std::size_t(4 + i)], i, 2);
  }
  auto* tab3 = new QWidget;
  auto* t3 = new QGridLayout(tab3);
  t3->addWidget(FraKugiri, 0, 0);
  t3->addWidget(FraStrDquo, 0, 1);
  t3->addWidget(fraFileDirDefault, 1, 0, 1, 2);
  t3->setRowStretch(2, 1);

  SSTab1->addTab(tab0, QStringLiteral("ﾌｫﾙﾀﾞ"));
  SSTab1->addTab(tab1, QStringLiteral("座標読み取り機"));
  SSTab1->addTab(tab2, QStringLiteral("ﾌﾟﾘﾝﾀ"));
  SSTab1->addTab(tab3, QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ･DXF出力"));
  cmdOkcansel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  // The tabs and buttons have to be in the dialog before the loop below, as findChildren finds
  // only widgets already parented under it.
  DialogLayout(this, SSTab1, {nullptr, cmdOkcansel[0], cmdOkcansel[1]});
  // No default button: Enter presses nothing, Escape cancels.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

  // Connected after the lists were filled, so that filling them does not call the handler while
  // cmdStdset does not exist yet. The handler looks at the model only, whichever list changed.
  for (QComboBox* c : CmbComm) connect(c, &QComboBox::currentIndexChanged, this, &frmSystemSet::CmbComm_Click);
  connect(cmdStdset, &QPushButton::clicked, this, &frmSystemSet::cmdStdset_Click);
  connect(chkUsePlotter, &QCheckBox::toggled, cmbPrns, &QWidget::setVisible);
  connect(cmbFonts, &QComboBox::currentIndexChanged, this, &frmSystemSet::cmbFonts_Click);
  connect(cmdPrinterDEFSET, &QPushButton::clicked, this, &frmSystemSet::cmdPrinterDEFSET_Click);
  for (int i = 0; i < 2; ++i)
    connect(cmdOkcansel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkcansel_Click(i); });

  // Form_Load
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CenterOnScreen(this);
  // From here the stored settings go into the widgets; Form() reads them back by the same indexes.
  const SysForm f = SysLoad(Prog());
  for (int i = 0; i < 6; ++i) txtPathSet[std::size_t(i)]->setText(f.Paths[std::size_t(i)]);
  for (int i = 0; i < 4; ++i) txtDigiPath[std::size_t(i)]->setText(f.DigiPaths[std::size_t(i)]);
  for (int i = 0; i < 7; ++i) CmbComm[std::size_t(i)]->setCurrentIndex(f.Comm[std::size_t(i)]);
  // Called directly because a stored model at index 0 is already current after addItems. No change
  // signal would come then, and the button would keep its initial state.
  CmbComm_Click();
  // Hidden first, because the check box starts unchecked and setting it to false sends no toggled
  // signal. When the setting is true, the signal shows the list again.
  cmbPrns->setVisible(false);
  chkUsePlotter->setChecked(f.UsePlotter);
  // The text-output options show the settings whether a printer is installed or not.
  select(kugiri, f.Kugiri);
  select(dquo, f.Dquo);
  // The answer is kept because an empty printer list alone does not tell whether there are no
  // printers or the print system failed to reply. The branches below use it to choose the message.
  const PrintSystemAnswer asked = AskPrinters();
  const QStringList printers = InstalledPrinters();
  const QString current = CurrentPrinterName();
  // A PDF file chosen as the program's printer is a printer of its own, queues or none.
  if (!printers.isEmpty() || IsPdfPrinter(current)) {
    lblPrinter->setText(current);
    // A plotter whose queue is not there now (switched off, CUPS down) stays the choice; the
    // mass curve says so when it prints.
    offer(cmbPrns, printers, f.PlotterName);
    // Only families that SysFontListed accepts are offered. Filling the list also triggers
    // cmbFonts_Click, which sets the sample's font.
    QStringList names;
    for (const QString& family : QFontDatabase::families())
      if (SysFontListed(family)) names << family;
    // A font the sheets name but this machine lacks stays the choice; drawing maps it.
    offer(cmbFonts, names, f.FontName);
  } else if (const QString why = PrintSystemWhy(asked); !why.isEmpty()) {
    // The printers are not known: the box says why, not that none is installed.
    MsgBox(QStringLiteral("ﾌﾟﾘﾝﾀの一覧を読み込めません。\n") + why, MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
  } else if (asked == PrintSystemAnswer::Answered) {
    // Shown only when the print system did answer and the list is really empty. An answer with
    // neither a reason nor this state passes without a box.
    MsgBox(QStringLiteral("ﾌﾟﾘﾝﾀが組み込まれていません。ﾃﾞｽｸﾄｯﾌﾟの[設定]-[ﾌﾟﾘﾝﾀ]（CUPS）で、ﾌﾟﾘﾝﾀを組み込んで下さい。"),
           MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
  }
  QApplication::restoreOverrideCursor();
  SSTab1->setCurrentIndex(0);
  GuardTextIn(this);
}

// The button works only for models with known standard settings; the lookup goes by the model's
// text, not its index.
void frmSystemSet::CmbComm_Click() { cmdStdset->setEnabled(SysStdSettings(CmbComm[0]->currentText()).has_value()); }

void frmSystemSet::cmdStdset_Click() {
  const std::optional<DigiStdSet> s = SysStdSettings(CmbComm[0]->currentText());
  if (!s) return;
  // values[i - 1] belongs to list i, since the model in list 0 is the key and stays: i = 3 takes
  // values[2], the data bits. The order must follow the rows of tab 1. findText gives -1 for a
  // text the list lacks, which leaves that list without a selection.
  const QString values[] = {QStringLiteral("COM1:"), s->Bps, s->Bit, s->Parity, s->StopBit, QStringLiteral("ﾊｰﾄﾞｳｪｱ")};
  for (int i = 1; i <= 6; ++i) CmbComm[std::size_t(i)]->setCurrentIndex(CmbComm[std::size_t(i)]->findText(values[i - 1]));
}

void frmSystemSet::cmbFonts_Click() { txtFontsSmp->setFont(QFont(cmbFonts->currentText(), 24)); }

void frmSystemSet::cmdPrinterDEFSET_Click() {
  // A wait for the print system cancelled or not answered, or the dialog cancelled, ends the
  // command: nothing changes. A choice is shown from the answers the dialog was opened with.
  if (!PrinterDialog || !PrinterDialog(this)) return;
  // Lives to the end of the method, so that it covers both the name lookup and the list lookup
  // below.
  const PrinterAnswersHeld said;
  const QString name = CurrentPrinterName();
  lblPrinter->setText(name);
  // A PDF printer is not one of the installed queues, so it is exempt from the check.
  if (!IsPdfPrinter(name) && !InstalledPrinters().contains(name)) {
    MsgBox(QStringLiteral("該当するプリンタがありません"), MsgIcon::Exclamation, MsgButtons::Ok,
           QStringLiteral("QX-MOK 土量計算"));
  }
  // The printer dialog made the chosen printer the program's own and kept it in the settings;
  // the system's default printer stays as it is.
}

// Only paths 0 to 3 add their label to the chooser's title; lblPathSet has no entry for 4 and 5.
// The result of exec() is not used: the text in lblDirpath decides, and an empty one leaves the
// field as it was.
void frmSystemSet::cmdPathSet_Click(int index) {
  QLineEdit* text = txtPathSet[std::size_t(index)];
  frmDirSel chooser(this);
  if (index < 4) chooser.setWindowTitle(chooser.windowTitle() + u'[' + lblPathSet[std::size_t(index)]->text() + u']');
  if (!text->text().isEmpty()) chooser.preset(text->text());
  chooser.exec();
  if (!chooser.lblDirpath->text().isEmpty()) text->setText(chooser.lblDirpath->text());
}

// Reads the widgets without checking or storing anything. Lists are read by index for the
// digitizer and by text for plotter and font, so a list without a selection gives -1 or an empty
// text.
SysForm frmSystemSet::Form() const {
  SysForm f;
  for (int i = 0; i < 6; ++i) f.Paths[std::size_t(i)] = txtPathSet[std::size_t(i)]->text();
  for (int i = 0; i < 7; ++i) f.Comm[std::size_t(i)] = CmbComm[std::size_t(i)]->currentIndex();
  for (int i = 0; i < 4; ++i) f.DigiPaths[std::size_t(i)] = txtDigiPath[std::size_t(i)]->text();
  f.UsePlotter = chkUsePlotter->isChecked();
  f.PlotterName = cmbPrns->currentText();
  f.FontName = cmbFonts->currentText();
  f.Kugiri = selected(OptDatakugiri);
  f.Dquo = selected(OptStrDquo);
  return f;
}

// The paths are checked before anything is written, so a refusal leaves the settings untouched and
// the dialog open for correction. Cancel stores nothing, but it does not take back a printer
// already changed with the printer button.
void frmSystemSet::cmdOkcansel_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  const SysForm f = Form();
  if (const std::optional<SysPathRefusal> refused = SysRefusedPath(Prog(), f)) {
    refusePath(*refused);
    return;
  }
  SysMakeOutFolders(f);
  SysStore(Prog(), f);
  accept();
}

// refused.path counts through both arrays: 0 to 5 are txtPathSet, from 6 on txtDigiPath. For
// example, 5 is the DXF folder on tab 3, and 7 is txtDigiPath[1] on tab 1, captioned with the
// second port entry.
void frmSystemSet::refusePath(const SysPathRefusal& refused) {
  const std::size_t i = std::size_t(refused.path);
  QLineEdit* box = i < 6 ? txtPathSet[i] : txtDigiPath[i - 6];
  const QString caption = i < 4   ? lblPathSet[i]->text()
                          : i < 6 ? lblFileOutDefault[i - 4]->text()
                                  : SysCommList(1)[int(i - 6)];
  MsgBox(caption + u'\n' + box->text() + QStringLiteral("\n\n") + refused.why, MsgIcon::Exclamation);
  // The tab comes to the front before the focus is set, so that the user sees the refused field
  // with its text selected for retyping.
  SSTab1->setCurrentIndex(i < 4 ? 0 : i < 6 ? 3 : 1);
  box->setFocus();
  box->selectAll();
}

// A negative tab keeps the first one, which the constructor selected. The dialog stores its own
// settings on OK, so the result of exec() is not needed.
void ShowSystemSet(QWidget* parent, int tab) {
  frmSystemSet dialog(parent);
  if (tab >= 0) dialog.SSTab1->setCurrentIndex(tab);
  dialog.exec();
}
