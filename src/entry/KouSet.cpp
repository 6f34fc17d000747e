/*
 * Turns the route's items into grid rows and back, and applies an accepted grid to the route. Each
 * row carries in Old the item index it came from, which lets KouRemapMencho bring the stations'
 * cells to the new positions after rows were added, deleted or moved. KouSetOk surrounds this with
 * steps that depend on the mode.
 */
#include "entry/KouSet.h"

#include "entry/CondHooks.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "hooks/ShellHooks.h"

#include "route/RosValue.h"
#include "route/common/Format.h"

namespace {

QString orderText(Long v) { return v == 0 ? QString() : QString::number(v); }

template <typename T>
T wholeOf(const QString& text) {
  return ToWhole<T>(Val(text));
}

} // namespace

const QStringList& KouShuNames() {
  static const QStringList names{QStringLiteral("切土"), QStringLiteral("盛土"), QStringLiteral("法長"),
                                 QStringLiteral("敷幅"), QStringLiteral("切控"), QStringLiteral("盛控")};
  return names;
}

std::vector<KouRow> KouRows(const RosData& ros) {
  std::vector<KouRow> rows;
  // Records count from 1, and the size test guards against a KOUCNT larger than the vector.
  for (Long i = 1; i <= ros.KOUCNT && i < Long(ros.KouData.size()); ++i) {
    const KouRec& k = ros.KouData[std::size_t(i)];
    KouRow row;
    row.Old = i;
    row.KNAME = k.KNAME;
    row.KNAME2 = k.KNAME2;
    // SHU counts from 1 and the list from 0, so SHU 3 selects position 2. KUBUN is already a list
    // position: with two classes 0 and 1 are kept and 2 becomes -1.
    row.ShuSel = k.SHU >= 1 && k.SHU <= KouShuNames().size() ? k.SHU - 1 : -1;
    row.KubSel = k.KUBUN >= 0 && k.KUBUN < ros.KUBCNT ? int(k.KUBUN) : -1;
    row.Keta = QString::number(k.KETA);
    row.Orders[0] = orderText(k.YJUN);
    for (int s = 1; s <= 8; ++s) row.Orders[std::size_t(s)] = orderText(k.PJUN[s]);
    row.Orders[9] = orderText(k.IDOPJUN);
    rows.push_back(row);
  }
  return rows;
}

KouRec KouFromRow(const KouRow& row, bool noClasses) {
  KouRec k;
  k.KNAME = row.KNAME;
  k.KNAME2 = row.KNAME2;
  // No selection, -1, is stored as 0.
  k.SHU = Integer(row.ShuSel + 1);
  k.KUBUN = noClasses ? 0 : row.KubSel;
  k.KETA = wholeOf<Byte>(row.Keta);
  k.YJUN = wholeOf<Integer>(row.Orders[0]);
  for (int s = 1; s <= 8; ++s) k.PJUN[s] = wholeOf<Integer>(row.Orders[std::size_t(s)]);
  k.IDOPJUN = wholeOf<Long>(row.Orders[9]);
  return k;
}

QString KouDelMsg(int r, const QString& name1) {
  const QString head = name1.trimmed().isEmpty()
                           ? QStringLiteral("項目No.") + QString::number(r) + QStringLiteral("を削除します")
                           : QStringLiteral("項目 「") + name1 + QStringLiteral("」を削除します");
  return head + QStringLiteral("\n\nこの項目に対し入力されていた面積・長さは\n全測点分消去されます");
}

void KouSetApply(RosData& ros, const std::vector<KouRow>& rows, Integer dankkou) {
  const bool noClasses = ros.KUBCNT <= 0;
  std::vector<KouRec> items(rows.size() + 1);
  std::vector<Long> oldIndex;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Index 0 stays a default record, since items are numbered from 1.
    items[i + 1] = KouFromRow(rows[i], noClasses);
    oldIndex.push_back(rows[i].Old);
  }
  ros.KouData = std::move(items);
  KouRemapMencho(ros, oldIndex);
  ros.DANKKOU = dankkou;
  ros.KOUCNT = Long(rows.size());
}

// With oldIndex 3, 0, 1 the new cell 1 is old cell 3, cell 2 is empty, cell 3 is old cell 1, and
// old cell 2 is dropped. An old index may occur only once, because its cell is moved out and not
// copied.
void KouRemapMencho(RosData& ros, const std::vector<Long>& oldIndex) {
  // Every record is remapped, the entry row past the last station included.
  for (std::size_t k = 1; k < ros.SokData.size(); ++k) {
    CellList& cells = ros.SokData[k].MENCHO;
    CellList moved(oldIndex.size() + 1);
    if (!cells.empty()) moved[0] = std::move(cells[0]);
    for (std::size_t i = 0; i < oldIndex.size(); ++i) {
      const Long o = oldIndex[i];
      if (o >= 1 && std::size_t(o) < cells.size()) moved[i + 1] = std::move(cells[std::size_t(o)]);
    }
    cells = std::move(moved);
  }
}

KouOk KouSetOk(const std::vector<KouRow>& rows, Integer dankkou) {
  RosData& ros = Ros();
  ProgState& prog = Prog();
  const bool ido = prog.ModeCode == u"IDO";
  if (!ido) {
    if (!ChkIdoChange()) return KouOk::Refused;
    ros.IdoDataBroken = -1;
    // Has to come before KouSetApply, so that the pending values are in the cells when these are
    // moved.
    CallHook(Shell().MenChoSv, prog.EditSokNo);
  }
  KouSetApply(ros, rows, dankkou);
  // Set before the movement rebuild, because the items are changed even when that rebuild is
  // refused.
  prog.RosChanged = -1;
  if (ido) return IdoRebuildAfterKou() ? KouOk::Done : KouOk::Stopped;
  CallHook(Shell().SetKoumei);
  // The station it was committed into: a hidden area window is not on the cursor's.
  CallHook(Shell().MenChoEd, prog.EditSokNo);
  return KouOk::Done;
}
