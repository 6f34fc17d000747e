/*
 * Moves the input settings between the route and a plain form that the dialog edits. IpLoad turns
 * stored flags into bools and numbers counted from 1 into list positions counted from 0, and
 * IpStore reverses this. IpSetOk joins the steps: check, store, mark the route modified and,
 * outside movement mode, refresh the screens through hooks.
 */
#include "entry/MenSet.h"

#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "hooks/MenuHooks.h"

#include <algorithm>

// The leading entry makes a list position equal to its key number, with 0 for no key; IpLoad and
// IpStore rely on this.
QStringList IpFuncKeyList(const QString& kbType, int keys) {
  QStringList list{QStringLiteral("--")};
  const QString head = kbType == u"AT" ? QStringLiteral("F") : QStringLiteral("f･");
  for (int n = 1; n <= keys; ++n) {
    const QString key = head + QString::number(n);
    list << (n == 1 || n == 2 || n == 10 ? u'(' + key + u')' : key);
  }
  return list;
}

QStringList IpKetaList() {
  QStringList list{QStringLiteral("-")};
  for (int n = 1; n <= 10; ++n) list << QString::number(n);
  return list;
}

QString IpEtcCaption(bool ta, bool tu) {
  // Only tu typed without ta gives the second caption; both or neither give the first.
  if (ta || !tu) return IpEtcCaptionAfterClick(true);
  return IpEtcCaptionAfterClick(false);
}

QString IpEtcCaptionAfterClick(bool ta) {
  return ta ? QStringLiteral("自動で単距離の値から追加距離を計算") : QStringLiteral("自動で追加距離の値から単距離を計算");
}

const QStringList& IpJukeiNames() {
  static const QStringList names{QStringLiteral("しない"), QStringLiteral("横のみ"), QStringLiteral("縦横とも")};
  return names;
}

IpForm IpLoad(const RosData& ros, int keys) {
  IpForm f;
  f.InpNo = ros.IPSOK_NO != 0;
  f.InpTa = ros.IPSOK_Ta != 0;
  f.InpTu = ros.IPSOK_tu != 0;
  f.AutoCal = ros.AUTOCALKYO != 0;
  for (Long i = 1; i <= ros.SKMCNT && i < Long(ros.SkmData.size()); ++i) {
    const SkmRec& s = ros.SkmData[std::size_t(i)];
    f.Names << s.SNAME;
    // A key number above keys or a digit count above 10 has no list entry and falls back to
    // position 0.
    f.Skm.push_back({s.SNAME, s.AUTOFIT != 0, s.FUNC >= 0 && s.FUNC <= keys ? int(s.FUNC) : 0,
                     s.KETA >= 0 && s.KETA <= 10 ? int(s.KETA) : 0});
  }
  const auto count = Long(f.Names.size());
  // Without prefix names the four name selections keep their default of -1.
  if (count > 0) {
    // Of five names, index 3 selects position 2, while 0 and 6 select nothing.
    f.AutoSkmSel = ros.AUTOSKMIDX >= 1 && ros.AUTOSKMIDX <= count ? int(ros.AUTOSKMIDX - 1) : -1;
    const Long kui[] = {ros.KUIBC, ros.KUISP, ros.KUIEC};
    // Unlike the automatic name, an index past the end selects the last name: 7 of five names
    // gives position 4. Values below 1 give -1.
    for (int i = 0; i < 3; ++i) f.BSE[std::size_t(i)] = kui[i] >= 1 ? int(std::min(kui[i], count) - 1) : -1;
  }
  f.AutoSkm = ros.AUTOSKM != 0;
  f.AutoInc = ros.AUTOINC != 0;
  f.Kuikyo = IpKuikyoText(ros.AUTOKUIKYO, ros.SOKKETA);
  // Stored 1 and 2 become 0 and 1; values outside are pulled to the nearer end.
  f.IpMencho = std::clamp(int(ros.IPMENCHO) - 1, 0, 1);
  f.DigiUse = ros.DIGIUSE != 0;
  f.AfterRud = ros.AFTERRUD != 0;
  f.Dbeep = ros.DIGIBEEP != 0;
  f.XYLog = ros.XYLOG != 0;
  // An unknown value becomes -1, and IpStore then leaves the stored one alone.
  f.Jukei = ros.JUKEI >= 0 && ros.JUKEI <= 2 ? ros.JUKEI : -1;
  return f;
}

QString IpKuikyoText(const QString& text, Integer sokketa) { return FmtNum(Val(text), sokketa); }

int IpRefillSel(int sel, int count) { return sel >= 0 && sel < count ? sel : -1; }

SkmRow IpNewSkmRow() { return {}; }

QString IpDelMsg(const QString& name) {
  return name.isEmpty() ? QStringLiteral("この測点名を削除します")
                        : QStringLiteral("測点名'") + name + QStringLiteral("'を削除します");
}

// Reports only the first rule broken; an empty result means OK may go on.
std::optional<QString> IpCheck(const IpForm& f) {
  if (!f.InpNo && !f.InpTa && !f.InpTu) return QStringLiteral("入力項目は最低でも１つ設定して下さい");
  if (f.AutoSkm && f.AutoSkmSel < 0) return QStringLiteral("自動測点名が設定されていません");
  return std::nullopt;
}

void IpStore(RosData& ros, const IpForm& f) {
  ros.IPSOK_NO = f.InpNo ? 1 : 0;
  ros.IPSOK_Ta = f.InpTa ? 1 : 0;
  ros.IPSOK_tu = f.InpTu ? 1 : 0;
  ros.AUTOCALKYO = f.AutoCal ? 1 : 0;
  ros.AUTOSKM = f.AutoSkm ? 1 : 0;
  // No selection, -1, is stored as 0 here and in the three stake fields below.
  ros.AUTOSKMIDX = f.AutoSkmSel + 1;
  ros.AUTOINC = f.AutoInc ? 1 : 0;
  ros.AUTOKUIKYO = f.Kuikyo;
  ros.KUIBC = f.BSE[0] + 1;
  ros.KUISP = f.BSE[1] + 1;
  ros.KUIEC = f.BSE[2] + 1;
  // Replaces all prefixes; index 0 stays a default record because they are numbered from 1.
  ros.SkmData.assign(f.Skm.size() + 1, SkmRec{});
  for (std::size_t i = 0; i < f.Skm.size(); ++i) {
    const SkmRow& r = f.Skm[i];
    ros.SkmData[i + 1] = {r.SNAME, Byte(r.AutoFit ? 1 : 0), Integer(std::max(r.Func, 0)), Integer(std::max(r.Keta, 0))};
  }
  ros.SKMCNT = Integer(f.Skm.size());
  ros.IPMENCHO = f.IpMencho == 0 ? 1 : 2;
  ros.DIGIUSE = f.DigiUse ? 1 : 0;
  ros.DIGIBEEP = f.Dbeep ? 1 : 0;
  ros.XYLOG = f.XYLog ? 1 : 0;
  ros.AFTERRUD = f.AfterRud ? 1 : 0;
  if (f.Jukei >= 0) ros.JUKEI = Integer(f.Jukei);
}

bool IpSetOk(const IpForm& form) {
  // A refusal returns before anything is stored, so the route is unchanged.
  if (const std::optional<QString> msg = IpCheck(form)) {
    MsgBox(*msg, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("値の入力"));
    return false;
  }
  IpStore(Ros(), form);
  Prog().RosChanged = -1;
  if (Prog().ModeCode == u"IDO") return true;
  CallHook(Hooks().SokIpProtect);
  CallHook(MenuHook().Refresh_Sheet);
  CallHook(Hooks().SkmPalstrset);
  CallHook(Hooks().MenchoIpProtect);
  return true;
}
