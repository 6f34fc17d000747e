/*
 * Lists the items of the movement order, each in the row its IDOPJUN gives. Kou_Window_Set builds
 * the rows and names, while frmsok::Kou_Data_set writes the volumes and centroids into the same
 * rows, so the rows must be built first. Double clicks on the headings lead to the item and
 * display settings, and Form_Activate offers the item settings when the grid has no rows.
 */
#include "movement/ui/frmkou.h"

#include "entry/ui/frmKouSet.h"
#include "movement/IdoText.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmScrSet.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/SsGrid.h"

#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kFile = QStringLiteral("QxWinIdo");
const QString kSection = QStringLiteral("IdoKou");

} // namespace

frmkou::frmkou(QWidget* parent) : EntryForm(parent), ss(new SsGrid(this)), sbar(new QStatusBar(this)) {
  setWindowTitle(QStringLiteral("移動項目"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ss);
  layout->addWidget(sbar);
  ss->setEditTriggers(QAbstractItemView::NoEditTriggers);
  KouGridHead();
  connect(ss, &SsGrid::dblClick, this, &frmkou::ss_DblClick);
  connect(ss, &SsGrid::mouseMove, this,
          [] { CallHook(Hooks().ShowState, QStringLiteral("項目ごとの土量・重心位置が表示されます")); });
}

SsGrid* frmkou::focusGrid() const { return ss; }

void frmkou::KouGridHead() {
  ss->setMaxCols(2);
  // This starting row keeps Form_Activate from asking before Kou_Window_Set has emptied the grid
  // and looked for items.
  ss->setMaxRows(1);
  ss->setText(0, 1, QStringLiteral("値"));
  ss->setText(0, 2, QStringLiteral("重心(横)"));
  for (int c = 0; c <= 2; ++c) ss->setColWidth(c, 10);
  ss->setBackColor(SsBlock(-1, 1, -1, 2), QColor(192, 192, 192));
}

void frmkou::Form_Load() { GetKouWindow(); }

void frmkou::Form_Unload() { SaveKouWindow(); }

void frmkou::GetKouWindow() {
  loadWinRect(kFile, kSection, {0, 5300, 3000, 4100});
  ViewCol();
}

void frmkou::SaveKouWindow() { saveWinRect(kFile, kSection); }

void frmkou::ViewCol() { ss->setColHidden(2, Prog().ViewJyuCol == 0); }

void frmkou::Kou_Window_Set() {
  const RosData& ros = Ros();
  ss->setMaxRows(0);
  ss->setColWidth(0, 10);
  ss->setText(0, 0, QStringLiteral("     "));
  bool lengthItem = false;
  for (Long i = 1; i <= ros.KOUCNT && i < Long(ros.KouData.size()); ++i) {
    const KouRec& k = ros.KouData[size_t(i)];
    if (k.IDOPJUN <= 0) continue;
    if (!IdoKouShown(k)) {
      lengthItem = true;
      continue;
    }
    // The grid grows to the highest position met: positions 3 and then 1 give three rows, and row
    // 2 stays blank if no item claims it.
    if (ss->MaxRows() < k.IDOPJUN) ss->setMaxRows(int(k.IDOPJUN));
    ss->setText(int(k.IDOPJUN), 0, k.KNAME);
  }
  if (lengthItem) {
    CallHook(Hooks().Beep);
    MsgBox(QStringList{QStringLiteral("移動計算では法長・敷幅の項目は使用できません"),
                       QStringLiteral("項目の出力順を再度設定して下さい")},
           MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("移動計算"));
    // Raised just around this call; the calls from Form_Activate and ss_DblClick go without it.
    frmKouSet::OutSetFlg = -1;
    ShowKouSet(this);
    frmKouSet::OutSetFlg = 0;
  }
  // The width was put back to 10 above, so the column is at least 10 wide and can shrink again
  // after a long name is gone.
  ss->setColWidth(0, std::max(ss->ColWidth(0), ss->MaxTextColWidth(0)));
}

void frmkou::Form_Activate() {
  if (ss->MaxRows() > 0) return;
  if (MsgBox(QStringLiteral("使用項目が設定されていません、設定しますか？"), MsgIcon::Question, MsgButtons::YesNo,
             QStringLiteral("QX-MOK 土量計算システム")) != MsgAnswer::Yes)
    return;
  ShowKouSet(this);
}

void frmkou::ss_DblClick(int col, int row) {
  // Column 0 is tested first, so the corner cell opens the item settings, not the display
  // settings.
  if (col == 0)
    ShowKouSet(this);
  else if (row == 0)
    ShowScrSet(this);
}
