/*
 * Converts the correction classes to grid rows and back, checks them and applies an accepted grid
 * to the route. Items refer to a class by KUBUN, one less than the class's number, so rebuilding
 * the list also has to translate those references through each row's Old number. KubSetOk replaces
 * the classes only after its checks have passed.
 */
#include "entry/KubSet.h"

#include "entry/CondHooks.h"
#include "route/KubRitu.h"
#include "route/RosOpen.h"
#include "route/common/Dialogs.h"

const QStringList& KubShuNames() {
  static const QStringList names{QStringLiteral("切土区分"), QStringLiteral("盛土区分")};
  return names;
}

std::vector<KubRow> KubRows(const RosData& ros) {
  std::vector<KubRow> rows;
  for (Long i = 1; i <= ros.KUBCNT && i < Long(ros.KubData.size()); ++i) {
    const KubRec& k = ros.KubData[std::size_t(i)];
    // SHU 0 and 1 are list positions as they stand; a larger value shows as no selection.
    rows.push_back({k.DKNAME, k.SHU <= 1 ? int(k.SHU) : -1, k.RITU, i, k.RYU_FUKA != 0, k.UME_MODOSHI != 0});
  }
  return rows;
}

bool KubAnyBackfill(const RosData& ros) {
  for (Long i = 1; i <= ros.KUBCNT && i < Long(ros.KubData.size()); ++i)
    if (ros.KubData[std::size_t(i)].UME_MODOSHI != 0) return true;
  return false;
}

// A marked row without a kind counts too, because KubSetApply stores such a row as SHU 0 and keeps
// its mark.
int KubBackfillCount(const std::vector<KubRow>& rows) {
  int n = 0;
  for (const KubRow& r : rows) n += r.Ume && r.ShuSel != 1 ? 1 : 0;
  return n;
}

int KubFirstBadRate(const std::vector<KubRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!KubRituWritten(rows[i].RITU)) return int(i + 1);
  return 0;
}

QString KubRituMsg() {
  return QStringLiteral("補正率は数値、または「1/」に続けて0より大きい数値を入力して下さい\n"
                        "（例 0.9、1/1.2。空白は補正なしです）");
}

QString KubDelMsg(int r, const QString& name) {
  const QString head = name.trimmed().isEmpty()
                           ? QStringLiteral("区分No.") + QString::number(r) + QStringLiteral("を削除します")
                           : QStringLiteral("区分 「") + name + QStringLiteral("」を削除します");
  return head + QStringLiteral("\n\nこの補正区分を使用していた項目の区分を再度設定して下さい");
}

void KubSetApply(RosData& ros, const std::vector<KubRow>& rows, Integer kirihose, Integer morihose,
                 Long filledCount) {
  ros.KIRIHOSE = kirihose;
  ros.MORIHOSE = morihose;
  ros.KUBCNT = Long(rows.size());
  // Discards every old class; index 0 stays a default record so that row i becomes class i + 1.
  ros.KubData.assign(rows.size() + 1, KubRec{});
  std::vector<Long> oldNumbers;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const KubRow& r = rows[i];
    KubRec& k = ros.KubData[i + 1];
    k.DKNAME = r.DKNAME;
    k.SHU = Byte(r.ShuSel == 1 ? 1 : 0);
    k.RITU = r.RITU;
    k.RYU_FUKA = r.Ryu ? 1 : 0;
    // Reads the SHU set just above, so a mark on a row of kind 1 is dropped.
    k.UME_MODOSHI = r.Ume && k.SHU == 0 ? 1 : 0;
    oldNumbers.push_back(r.Old);
  }
  KubRemapKubun(ros, oldNumbers, filledCount);
}

// With oldNumbers 2, 0, 1 and filledCount 3, KUBUN 1 becomes 0 and KUBUN 0 becomes 2. KUBUN 2 was
// class 3, which has no row now, so it becomes -1. KUBUN 5 is class 6, above filledCount, and
// stays.
void KubRemapKubun(RosData& ros, const std::vector<Long>& oldNumbers, Long filledCount) {
  for (Long t = 1; t <= ros.KOUCNT && t < Long(ros.KouData.size()); ++t) {
    Long& kubun = ros.KouData[std::size_t(t)].KUBUN;
    const Long c = kubun + 1;
    // An item without a class has c = 0, which would otherwise match an added row, whose old
    // number is also 0.
    if (c < 1) continue;
    bool found = false;
    for (std::size_t i = 0; i < oldNumbers.size() && !found; ++i) {
      if (oldNumbers[i] != c) continue;
      kubun = Long(i);
      found = true;
    }
    if (!found && c <= filledCount) kubun = -1;
  }
}

// The earlier backfill state is passed in because the classes in ros have been replaced by the
// time this is asked.
bool KubRyuFukaNotice(bool hadBackfill, const RosData& ros) {
  if (hadBackfill) return false;
  for (Long i = 1; i <= ros.KUBCNT && i < Long(ros.KubData.size()); ++i)
    if (ros.KubData[std::size_t(i)].RYU_FUKA != 0) return true;
  return false;
}

bool KubSetOk(const std::vector<KubRow>& rows, Integer kirihose, Integer morihose, Long filledCount,
              bool hadBackfill, int& badRate) {
  const QString caption = QStringLiteral("補正区分");
  badRate = 0;
  if (KubBackfillCount(rows) >= 2) {
    MsgBox(QStringLiteral("埋め戻しは切土区分の中で１つしか設定できません"), MsgIcon::Exclamation, MsgButtons::Ok, caption);
    return false;
  }
  RosData& ros = Ros();
  const bool ido = Prog().ModeCode == u"IDO";
  if (!ido) {
    if (!ChkIdoChange()) return false;
    ros.IdoDataBroken = -1;
  }
  // The assignment inside the condition hands the failing row number to the caller; 0 means every
  // rate passed.
  if ((badRate = KubFirstBadRate(rows)) != 0) {
    MsgBox(KubRituMsg(), MsgIcon::Exclamation, MsgButtons::Ok, caption);
    return false;
  }
  KubSetApply(ros, rows, kirihose, morihose, filledCount);
  // Reads the stored classes, so it must follow KubSetApply.
  if (KubRyuFukaNotice(hadBackfill, ros))
    MsgBox(QStringLiteral("流用不可となっている区分は移動マスカーブでは出力されません"), MsgIcon::Information,
           MsgButtons::Ok, caption);
  if (ido) IdoRebuildAfterKub();
  Prog().RosChanged = -1;
  return true;
}
