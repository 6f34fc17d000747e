/*
 * Shows the current station's surplus and shortage volumes in four labels, two for before the
 * movement and two for after. The form keeps no station of its own: PrnData takes the active row
 * of the station grid as a 1-based index into the balance arrays of Ido(). It runs once on loading
 * and again whenever frmsok::ss_KeyUp refreshes the views. Both the button and the window frame
 * close through ZFShow(false).
 */
#include "movement/ui/frmZF.h"

#include "movement/IdoState.h"
#include "movement/IdoText.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmsok.h"
#include "route/RosHooks.h"
#include "route/common/Format.h"
#include "route/common/ui/SsGrid.h"

#include <QFont>
#include <QCloseEvent>
#include <QGridLayout>
#include <QTimer>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("IdoZF");

} // namespace

frmZF::frmZF(QWidget* parent) : EntryForm(parent) {
  setWindowTitle(QStringLiteral("残土・不足土"));
  // Without tracking, Qt sends move events only while a button is held, and the hint of
  // mouseMoveEvent would not appear on hovering.
  setMouseTracking(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("移動(変更)前"), this), 0, 1, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("移動(変更)後"), this), 0, 3, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("残土"), this), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("不足土"), this), 2, 0);
  for (int i = 0; i < 4; ++i) {
    QLabel* l = new QLabel(this);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(73);
    lbl1[size_t(i)] = l;
    // Fills downwards, then across: i = 1 lands in row 2, column 1 (shortage before), i = 2 in row
    // 1, column 3 (surplus after).
    grid->addWidget(l, 1 + i % 2, i < 2 ? 1 : 3);
  }
  for (int r = 1; r <= 2; ++r) {
    auto* arrow = new QLabel(QStringLiteral("→"), this);
    QFont bold = arrow->font();
    bold.setBold(true);
    arrow->setFont(bold);
    grid->addWidget(arrow, r, 2);
  }
  auto* ok = new QPushButton(QStringLiteral("閉じる"), this);
  grid->addWidget(ok, 3, 3);
  connect(ok, &QPushButton::clicked, this, [] { ZFShow(false); });
}

void frmZF::Form_Load() {
  GetWindow();
  if (Ros().SOKCNT > 0) PrnData();
}

void frmZF::Form_Unload() {
  SaveWindow();
}

void frmZF::closeEvent(QCloseEvent* event) {
  // Closed by the user: unloaded as by its menu entry, once the close has returned.
  event->ignore();
  QTimer::singleShot(0, [] { ZFShow(false); });
}

void frmZF::PrnData() {
  // Null while the station window is not loaded; there is then no current station to show.
  const frmsok* sok = SokLoaded();
  if (!sok) return;
  const Long i = sok->ss->ActiveRow();
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  // A station outside the balances leaves the labels as they were.
  const std::vector<double>* values[] = {&st.IdoZan0, &st.IdoFus0, &st.IdoZan, &st.IdoFus};
  // Each array is checked against its own size, so a short one leaves just its own label
  // unchanged.
  for (int k = 0; k < 4; ++k)
    if (i >= 1 && i < Long(values[k]->size())) lbl1[size_t(k)]->setText(IdoVolText(ros, (*values[k])[size_t(i)]));
}

void frmZF::GetWindow() { loadWinPos(Prog().IniFile, kSection); }

void frmZF::SaveWindow() { saveWinPos(Prog().IniFile, kSection); }

void frmZF::mouseMoveEvent(QMouseEvent* event) {
  CallHook(Hooks().ShowState, QStringLiteral("移動前・後の残土・不足土の土量を表示します"));
  EntryForm::mouseMoveEvent(event);
}
