/*
 * Lets the user choose which optional columns the station and item windows show. The constructor
 * reads the flags from the shared program state; OK writes them back and has the windows that are
 * loaded apply them, while cancel changes nothing.
 */
#include "movement/ui/frmScrSet.h"

#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmkou.h"
#include "movement/ui/frmsok.h"
#include "route/RosData.h"
#include "route/RosHooks.h"
#include "route/common/ui/WinPlace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

frmScrSet::frmScrSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("表示設定"));
  setMouseTracking(true);
  auto* grid = new QGridLayout(this);
  auto* fraSok = new QGroupBox(QStringLiteral("測点・距離"), this);
  auto* sokBox = new QVBoxLayout(fraSok);
  const char16_t* names[] = {u"単距離", u"Ｒ", u"補正区分"};
  const ProgState& prog = Prog();
  // The order must match the captions above and the chkSok indexes read back on OK, or a box would
  // switch another column.
  const Integer flags[] = {prog.ViewSokcol, prog.ViewRcol, prog.ViewKubCol};
  for (int i = 0; i < 3; ++i) {
    chkSok[size_t(i)] = new QCheckBox(QString::fromUtf16(names[i]), fraSok);
    // A flag is -1 for shown and 0 for hidden; a value other than -1 leaves the box unchecked.
    chkSok[size_t(i)]->setChecked(flags[i] == -1);
    sokBox->addWidget(chkSok[size_t(i)]);
  }
  auto* fraKou = new QGroupBox(QStringLiteral("項目"), this);
  auto* kouBox = new QVBoxLayout(fraKou);
  chkKou = new QCheckBox(QStringLiteral("重心（横）"), fraKou);
  chkKou->setChecked(prog.ViewJyuCol == -1);
  kouBox->addWidget(chkKou);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  ok->setDefault(true);
  grid->addWidget(fraSok, 0, 0, 2, 1);
  grid->addWidget(fraKou, 0, 1, 1, 2);
  grid->addWidget(ok, 1, 1);
  grid->addWidget(cancel, 1, 2);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOkcansel_Click(0); });
  connect(cancel, &QPushButton::clicked, this, [this] { cmdOkcansel_Click(1); });
}

// Index 0 is OK. All flags are stored before the windows are called, so both see the complete new
// setting. Windows not loaded are skipped rather than created for this.
void frmScrSet::cmdOkcansel_Click(int index) {
  if (index == 0) {
    ProgState& prog = Prog();
    auto flag = [](const QCheckBox* box) { return Integer(box->isChecked() ? -1 : 0); };
    prog.ViewSokcol = flag(chkSok[0]);
    prog.ViewRcol = flag(chkSok[1]);
    prog.ViewKubCol = flag(chkSok[2]);
    prog.ViewJyuCol = flag(chkKou);
    if (frmsok* sok = SokLoaded()) sok->ViewCol();
    if (frmkou* kou = KouLoaded()) kou->ViewCol();
    accept();
  } else {
    reject();
  }
}

// Mouse tracking, set in the constructor, brings moves here without a pressed button, so the hint
// appears on mere hovering.
void frmScrSet::mouseMoveEvent(QMouseEvent* event) {
  CallHook(Hooks().ShowState, QStringLiteral("測点・土量ウィンドウの項目の表示・非表示を選択します"));
  QDialog::mouseMoveEvent(event);
}

// Blocks until the dialog is closed. The result of exec() is not needed, as OK has already applied
// the choices.
void ShowScrSet(QWidget* parent) {
  frmScrSet dlg(parent);
  CenterOnScreen(&dlg);
  dlg.exec();
}
