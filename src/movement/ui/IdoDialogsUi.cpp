/*
 * Builds and runs the modal dialogs of the movement commands. Those with a form copy it into their
 * member f, build their controls from that copy and write the user's choices back to it. On OK
 * they hand f to a function declared outside the dialog (SagyoOk, JS1Ok, HunoOk), and where that
 * returns a DlgEnd, the answer decides whether the dialog stays open. The initialise-moves choice
 * has no form and answers through its window title. The Show functions at the end create each
 * dialog on the stack and block in exec() until it is closed.
 */
#include "movement/ui/IdoDialogsUi.h"

#include "movement/IdoCmd.h"
#include "movement/IdoText.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmsok.h"
#include "route/RosHooks.h"
#include "route/common/Ini.h"
#include "route/common/WinRect.h"
#include "route/common/ui/ScreenFit.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Key releases of a volume box reach a handler; taking the focus selects its whole text.
class KeyUpFilter : public QObject {
public:
  // The parent owns the filter, so it lives as long as the dialog whose handler run_ calls.
  KeyUpFilter(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}
  // The handler runs before the box itself sees the event, and returning false lets the box
  // process it as usual. The selection is queued because the box's own focus and mouse handling
  // comes after this filter and could drop a selection made at once.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease) run_();
    if (e->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(watched)) QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return false;
  }

private:
  std::function<void()> run_;
};

// A volume box takes no minus sign: an input that brings one, typed, pasted or dropped, is
// refused, so no negative volume reaches the OK.
class NoMinusValidator : public QValidator {
public:
  using QValidator::QValidator;
  // Invalid makes the line edit refuse the whole edit, so pasting "-5" changes nothing. Everything
  // else passes, including an empty text or letters: "12a" is Acceptable here and is left to the
  // key-up and OK functions.
  State validate(QString& input, int&) const override { return input.contains(u'-') ? Invalid : Acceptable; }
};

// The dialog's position from the settings file, wholly on its screen; centred by default (a
// key missing or no place takes the centred value). All four keys on close.
void placeFrom(QDialog& dlg, const QString& section) {
  KeepFrameOnScreenAtShow(&dlg); // after the centring at show
  CenterOnScreen(&dlg);
  TwipsRect stored = ReadWinRect(Prog().IniFile, section);
  // Without both keys the dialog keeps its centred place. With just one of them, ScreenPlace below
  // gets the centred rectangle for the other.
  if (std::isnan(stored.Top) && std::isnan(stored.Left)) return;
  stored.Height = stored.Width = 0; // the designed size
  // The size comes from sizeHint() because the dialog has not been shown yet, so its real size is
  // not settled.
  dlg.move(ScreenPlace(stored, QRect(dlg.pos(), dlg.sizeHint())).topLeft());
}

// Pixels are stored as twips, 15 to the pixel: a top edge at 100 is written as 1500. The frame's
// corner is stored, and move() in placeFrom also positions the frame, so the title bar does not
// make the dialog creep. The callers save after an accepted OK step and not on ｷｬﾝｾﾙ.
void savePlace(const QDialog& dlg, const QString& section) {
  const QRect r = dlg.frameGeometry();
  const QString& ini = Prog().IniFile;
  PutIni(ini, section, QStringLiteral("Top"), QString::number(r.top() * 15));
  PutIni(ini, section, QStringLiteral("Left"), QString::number(r.left() * 15));
  PutIni(ini, section, QStringLiteral("Height"), QString::number(r.height() * 15));
  PutIni(ini, section, QStringLiteral("Width"), QString::number(r.width() * 15));
}

// Null when no window of the program is active; the dialog then has no parent.
QWidget* owner() { return QApplication::activeWindow(); }

} // namespace

// The controls are filled and set first and connected afterwards, so that filling the list and
// choosing its first entry run no handler on a half-built dialog.
frmsagyo::frmsagyo(const SagyoForm& form, QWidget* parent) : QDialog(parent), f(form) {
  setWindowTitle(f.caption);
  auto* grid = new QGridLayout(this);
  lbl1[0] = new QLabel(QStringLiteral("現在の測点"), this);
  lbl_s = new QLabel(f.label, this);
  lbl1[3] = new QLabel(this);
  lbl1[1] = new QLabel(this);
  cmb1 = new QComboBox(this);
  for (Long s : f.list) cmb1->addItem(IdoSokEntry(Ros(), s));
  lbl1[2] = new QLabel(QStringLiteral("移動する土量"), this);
  txt1 = new QLineEdit(f.volume, this);
  fra = new QGroupBox(QStringLiteral("移動方向"), this);
  auto* dirBox = new QVBoxLayout(fra);
  opt1[0] = new QRadioButton(QStringLiteral("から移動(↑)"), fra);
  opt1[1] = new QRadioButton(QStringLiteral("へ移動(↓)"), fra);
  dirBox->addWidget(opt1[0]);
  dirBox->addWidget(opt1[1]);
  cmd[0] = new QPushButton(QStringLiteral("OK"), this);
  cmd[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  grid->addWidget(lbl1[0], 0, 0);
  grid->addWidget(lbl_s, 0, 1);
  grid->addWidget(lbl1[3], 1, 1);
  grid->addWidget(lbl1[1], 2, 0);
  grid->addWidget(cmb1, 2, 1);
  grid->addWidget(lbl1[2], 3, 0);
  grid->addWidget(txt1, 3, 1);
  grid->addWidget(fra, 0, 2, 3, 1);
  grid->addWidget(cmd[0], 4, 1);
  grid->addWidget(cmd[1], 4, 2);

  // f.dir indexes the two buttons, so it must be 0 or 1. Checking a button in code emits no
  // clicked signal, hence the direct call that sets the partner label and the arrow.
  opt1[size_t(f.dir)]->setChecked(true);
  opt1_Click(f.dir);
  fra->setEnabled(f.dirEnabled);
  // SagyoActivate gets f before the list takes its selection from f.sel; cmb1_Click then reads the
  // index back and sets the OK button.
  SagyoActivate(Ros(), Ido(), f);
  cmb1->setCurrentIndex(f.sel);
  cmb1_Click();

  connect(cmb1, &QComboBox::currentIndexChanged, this, [this](int i) {
    f.sel = i;
    cmb1_Click();
  });
  for (int i = 0; i < 2; ++i) {
    connect(opt1[size_t(i)], &QRadioButton::clicked, this, [this, i] { opt1_Click(i); });
    connect(cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
  }
  // textEdited comes from the user's edits and not from setText, so the rewriting in txt1_KeyUp
  // does not enable OK by itself.
  connect(txt1, &QLineEdit::textEdited, this, [this] { cmd[0]->setEnabled(true); });
  txt1->setValidator(new NoMinusValidator(txt1));
  txt1->installEventFilter(new KeyUpFilter(this, [this] { txt1_KeyUp(); }));
  placeFrom(*this, QStringLiteral("IdoSagyo"));
}

// Repeats the constructor's last steps. The direct call of cmb1_Click is needed because
// setCurrentIndex emits nothing when the index stays the same.
void frmsagyo::Form_Activate() {
  SagyoActivate(Ros(), Ido(), f);
  cmb1->setCurrentIndex(f.sel);
  cmb1_Click();
}

// The index is -1 when the list is empty; SagyoOkEnabled decides from the form whether OK can be
// pressed.
void frmsagyo::cmb1_Click() {
  f.sel = cmb1->currentIndex();
  cmd[0]->setEnabled(SagyoOkEnabled(f));
}

void frmsagyo::opt1_Click(int index) {
  f.dir = index;
  lbl1[1]->setText(SagyoPartnerLabel(index));
  lbl1[3]->setText(SagyoArrow(index));
}

// The text is set again only if it changed, since setText moves the cursor to the end and would
// disturb typing in the middle of a number.
void frmsagyo::txt1_KeyUp() {
  const QString kept = SagyoVolumeKeyUp(txt1->text());
  if (kept != txt1->text()) txt1->setText(kept);
}

// Index 0 is OK, any other cancels without running SagyoOk. On StayOpen the volume box gets the
// focus, which also selects its text for retyping. Otherwise the place is saved while the dialog
// is still visible, and Done alone gives accept().
void frmsagyo::cmd_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  f.volume = txt1->text();
  f.sel = cmb1->currentIndex();
  const DlgEnd end = SagyoOk(f);
  if (end == DlgEnd::StayOpen) {
    txt1->setFocus();
    return;
  }
  savePlace(*this, QStringLiteral("IdoSagyo"));
  end == DlgEnd::Done ? accept() : reject();
}

// f.kind must be 0 (純盛土) or 1 (捨土), as it indexes the buttons. No handler follows these buttons;
// the choice is read when OK is pressed.
frmJS1::frmJS1(const JS1Form& form, QWidget* parent) : QDialog(parent), f(form) {
  setWindowTitle(f.caption);
  auto* grid = new QGridLayout(this);
  auto* fra = new QGroupBox(QStringLiteral("種別"), this);
  auto* kindBox = new QVBoxLayout(fra);
  opt[0] = new QRadioButton(QStringLiteral("純盛土"), fra);
  opt[1] = new QRadioButton(QStringLiteral("捨土"), fra);
  kindBox->addWidget(opt[0]);
  kindBox->addWidget(opt[1]);
  opt[size_t(f.kind)]->setChecked(true);
  txt = new QLineEdit(f.volume, this);
  cmd[0] = new QPushButton(QStringLiteral("OK"), this);
  cmd[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  grid->addWidget(fra, 0, 0, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("土量"), this), 0, 1);
  grid->addWidget(txt, 0, 2);
  grid->addWidget(cmd[0], 1, 1);
  grid->addWidget(cmd[1], 1, 2);
  for (int i = 0; i < 2; ++i) connect(cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
  txt->setValidator(new NoMinusValidator(txt));
  txt->installEventFilter(new KeyUpFilter(this, [this] { txt_KeyUp(); }));
  placeFrom(*this, QStringLiteral("IdoJs1"));
}

void frmJS1::txt_KeyUp() {
  const QString kept = JS1VolumeKeyUp(txt->text());
  if (kept != txt->text()) txt->setText(kept);
}

// Works as frmsagyo::cmd_Click does: the form is filled from the controls, then JS1Ok decides
// between staying open, accept() and reject().
void frmJS1::cmd_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  f.kind = opt[1]->isChecked() ? 1 : 0;
  f.volume = txt->text();
  const DlgEnd end = JS1Ok(f);
  if (end == DlgEnd::StayOpen) {
    txt->setFocus();
    return;
  }
  savePlace(*this, QStringLiteral("IdoJs1"));
  end == DlgEnd::Done ? accept() : reject();
}

dlgDelopt::dlgDelopt(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kDeloptCaption);
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(kDeloptText, this));
  auto* buttons = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    cmddelopt[size_t(i)] = new QPushButton(kDeloptButtons[i], this);
    buttons->addWidget(cmddelopt[size_t(i)]);
    connect(cmddelopt[size_t(i)], &QPushButton::clicked, this, [this, i] { cmddelopt_Click(i); });
  }
  box->addLayout(buttons);
}

// The title carries the answer to ShowDelopt. Hiding a dialog ends its exec(), and the object
// still exists afterwards, so the title can be read there.
void dlgDelopt::cmddelopt_Click(int index) {
  setWindowTitle(kDeloptButtons[index]);
  hide();
}

frmHuno::frmHuno(const HunoForm& form, QWidget* parent) : QDialog(parent), f(form) {
  setWindowTitle(QStringLiteral("移動不能境界"));
  auto* grid = new QGridLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("移動不能境界の追加"), this);
  auto* add = new QVBoxLayout(frame);
  add->addWidget(new QLabel(QStringLiteral("移動不能境界の前点を指示"), frame));
  cmb1 = new QComboBox(frame);
  cmb1->addItems(f.entries);
  cmb1->setCurrentIndex(f.sel);
  add->addWidget(cmb1);
  cmd2[0] = new QPushButton(QStringLiteral("追加"), frame);
  add->addWidget(cmd2[0]);
  ss = new SsGrid(this);
  ss->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ss->setMaxCols(2);
  ss->setText(0, 1, QStringLiteral("測点名"));
  ss->setColWidth(1, 24);
  ss->setColWidth(2, 10);
  // The hidden second column carries each row's id beside the visible station name.
  ss->setColHidden(2, true);
  cmd2[1] = new QPushButton(QStringLiteral("削除"), this);
  cmd1[0] = new QPushButton(QStringLiteral("OK"), this);
  cmd1[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  grid->addWidget(frame, 0, 0);
  grid->addWidget(ss, 0, 1, 2, 2);
  grid->addWidget(cmd2[1], 1, 0);
  grid->addWidget(cmd1[0], 2, 1);
  grid->addWidget(cmd1[1], 2, 2);
  for (int i = 0; i < 2; ++i) {
    connect(cmd1[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd1_Click(i); });
    connect(cmd2[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd2_Click(i); });
  }
  connect(cmb1, &QComboBox::currentIndexChanged, this, [this](int i) { f.sel = i; });
  showRows();
  CenterOnScreen(this);
}

// Rebuilds the list from f.rows. Going through 0 rows first drops the old contents. Grid rows
// count from 1 with row 0 as the heading, so f.rows[0] lands in row 1, and an f.active of 0 sets
// no active cell.
void frmHuno::showRows() {
  ss->setMaxRows(0);
  ss->setMaxRows(int(f.rows.size()));
  for (size_t r = 0; r < f.rows.size(); ++r) {
    ss->setText(int(r + 1), 1, f.rows[r].text);
    ss->setText(int(r + 1), 2, QString::number(f.rows[r].id));
  }
  if (f.active >= 1) ss->setActiveCell(f.active, 1);
}

// The form takes the list choice and the active row before the command uses them. Adding redraws
// only when HunoAdd returns true. Deleting also redraws on false while rows remain: false with 2
// rows left redraws, false with none left does not.
void frmHuno::cmd2_Click(int index) {
  f.sel = cmb1->currentIndex();
  f.active = ss->ActiveRow();
  if (index == 0 ? HunoAdd(f) : HunoDelete(f) || !f.rows.empty()) showRows();
}

void frmHuno::cmd1_Click(int index) {
  if (index == 0) {
    HunoOk(f);
    accept();
  } else {
    reject();
  }
}

// The dialog works on its own copy, so the caller's form is not changed by it.
void ShowSagyo(SagyoForm& form) {
  frmsagyo dlg(form, owner());
  dlg.exec();
}

void ShowJS1(JS1Form& form) {
  frmJS1 dlg(form, owner());
  dlg.exec();
  // Runs after OK and after cancel alike.
  CallHook(IdoWin().MainFocus);
}

// Returns the text of the pressed button, or still kDeloptCaption when the dialog was closed
// without one. The beep comes before exec(), which blocks until the answer.
QString ShowDelopt() {
  dlgDelopt dlg(owner());
  CenterOnOwner(&dlg, owner());
  CallHook(Hooks().Beep);
  dlg.exec();
  return dlg.windowTitle();
}

void ShowHuno() {
  // SokLoaded is used so that asking for the row does not create the station window; without that
  // window the row is 0.
  const frmsok* sok = SokLoaded();
  frmHuno dlg(HunoLoad(Ros(), Ido(), sok ? sok->ss->ActiveRow() : 0), owner());
  dlg.exec();
}
