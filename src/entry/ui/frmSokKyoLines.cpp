// Inserting, deleting, blanking and excluding the selected stations.
#include "entry/SokFields.h"
#include "entry/SokLines.h"
#include "entry/ui/frmSokID.h"
#include "entry/ui/frmSokKyo.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/SsGrid.h"

#include <QStatusBar>
#include <algorithm>
#include <new>

namespace {

// The hourglass while stations are inserted or removed.
struct Busy {
  Busy() { CallHook(Hooks().BusyCursor, true); }
  ~Busy() { CallHook(Hooks().BusyCursor, false); }
};

} // namespace

std::pair<Long, Long> frmSokKyo::selectedRows() const {
  if (ss->IsBlockSelected() && ss->SelBlockRow() == -1) return {1, ss->MaxRows()};
  return {ss->SelBlockRow(), ss->SelBlockRow2()};
}

QStringList frmSokKyo::entryTexts() const {
  QStringList texts;
  for (int c = ColName1; c <= ColTuikyo; ++c) texts << ss->text(Ros().SOKCNT + 1, c);
  return texts;
}

void frmSokKyo::setEntryTexts(const QStringList& texts) {
  for (int c = ColName1; c <= ColTuikyo; ++c) ss->setText(Ros().SOKCNT + 1, c, texts.value(c - 1));
}

// The movement-data warning, then the count and the variant; nothing when the command ends
// there. What was typed into the area window is committed to the station it shows before
// any station moves.
std::optional<frmSokKyo::LinesAsked> frmSokKyo::askLines(Integer mode) {
  if (!ChkIdoChange()) return std::nullopt;
  Ros().IdoDataBroken = -1;
  const auto [first, last] = selectedRows();
  frmSokID dialog(this);
  if (!dialog.ShowSokId(mode, 1, last == -1 ? 1 : last - first + 1) || dialog.linecnt() < 1) return std::nullopt;
  if (mode == 1 && dialog.linecnt() > kMaxStations - Ros().SOKCNT) {
    MsgBox(QStringLiteral("測点は %1 点までです。挿入できるのはあと %2 点です")
               .arg(kMaxStations)
               .arg(std::max<Long>(kMaxStations - Ros().SOKCNT, 0)),
           MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("測点の挿入"));
    return std::nullopt;
  }
  commitMencho();
  return LinesAsked{first, last, dialog.linecnt(), dialog.selopt()};
}

// Rows from `from` on show the stations again after the count changed; the entry row below
// them shows entry.
void frmSokKyo::showLines(Long from, const QStringList& entry) {
  ss->setMaxRows(Ros().SOKCNT + 1);
  Refresh_Sheet(from);
  setEntryTexts(entry);
}

void frmSokKyo::linesDone() {
  ss->deselectBlock();
  Prog().RosChanged = -1;
  Jogai_Disp();
}

void frmSokKyo::Insert_AddLine() {
  const std::optional<LinesAsked> a = askLines(1);
  if (!a) return;
  const Busy busy;
  const RedrawOff off(ss);
  if (a->opt == 1) sbar->showMessage(QStringLiteral("測点を挿入中です"));
  const Long pos = std::min<Long>(a->opt == 1 ? a->first : (a->last == -1 ? a->first : a->last) + 1, Ros().SOKCNT + 1);
  const QStringList entry = entryTexts();
  try {
    SokInsertLines(Ros(), pos, a->n);
  } catch (const std::bad_alloc&) {
    // The route keeps what it had; the user can still save it.
    sbar->clearMessage();
    MsgBox(QStringLiteral("メモリが不足しているため測点を挿入できません"), MsgIcon::Exclamation, MsgButtons::Ok,
           QStringLiteral("測点の挿入"));
    return;
  }
  showLines(pos, entry);
  if (a->opt == 1) sbar->clearMessage();
  menchoToStation(false);
  linesDone();
}

void frmSokKyo::Insert_DelLine() {
  const std::optional<LinesAsked> a = askLines(2);
  if (!a) return;
  const Busy busy;
  const RedrawOff off(ss);
  RosData& ros = Ros();
  // A block that reaches into the entry row takes what was typed there along.
  const bool entryToo = a->first + a->n - 1 >= ros.SOKCNT + 1;
  if (a->opt == 1) {
    const QStringList entry = entryTexts();
    SokDeleteLines(ros, a->first, a->n, entryToo);
    showLines(a->first, entryToo ? QStringList() : entry);
    sokudflg();
    menchoToStation(entryToo);
  } else {
    SokBlankLines(ros, a->first, a->n, entryToo);
    ss->clearText(SsBlock(a->first, ColName1, std::min<Long>(a->first + a->n - 1, ss->MaxRows()), ColTuikyo));
    menchoToStation(false);
  }
  linesDone();
}

void frmSokKyo::JogaiSet(Integer mode) {
  RosData& ros = Ros();
  if (ros.SOKCNT < 1) return;
  auto [first, last] = selectedRows();
  if (!ss->IsBlockSelected()) last = first;
  last = std::min(last, ros.SOKCNT);
  SokJogaiSet(ros, first, last, mode == 0);
  for (Long r = std::max<Long>(first, 1); r <= last; ++r) ss->setText(r, 0, JogaiLabel(ros, r));
  ss->deselectBlock();
  Prog().RosChanged = -1;
}

void frmSokKyo::Jogai_Disp() {
  const RosData& ros = Ros();
  const RedrawOff off(ss);
  for (Long r = 1; r <= ros.SOKCNT; ++r) ss->setText(r, 0, JogaiLabel(ros, r));
  ss->setText(ros.SOKCNT + 1, 0, QString());
}
