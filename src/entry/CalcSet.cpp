/*
 * Moves the calculation settings between the route and program state and a plain form that stands
 * for the dialog's controls. CalcLoad turns stored values into list positions and CalcStore turns
 * them back, skipping lists that stand at -1, so a value that such a list cannot show survives an
 * OK. CalcSetOk drives the OK: it checks by mode, has the no-move boundaries reset if needed, and
 * then stores, hides the dialog and rebuilds. Haul-method rows count from 0 in the form and from 1
 * in the route.
 */
#include "entry/CalcSet.h"

#include "entry/CondHooks.h"
#include "entry/TypedNumber.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace {

constexpr Integer kRudKinds[] = {0, 4, 5, 9};

// Entry i belongs to Keta[i] of the form, so moving one here alone would store a digit setting in
// another's field.
Integer RosData::*const kKetas[kCalcKetas] = {
    &RosData::SOKKETA,   &RosData::DANKETA,   &RosData::HEIKETA,    &RosData::DORKETA,
    &RosData::ZAKETA,    &RosData::JHANKETA,  &RosData::JCZUSIKETA, &RosData::JZUSIKETA,
    &RosData::JJUDANKETA, &RosData::JHEIKYOKETA};

int listSel(Integer v, int count) { return v >= 0 && v < count ? v : -1; }

} // namespace

const QStringList& CalcKeihouNames() {
  static const QStringList names{QStringLiteral("平均断面法"), QStringLiteral("平均距離法")};
  return names;
}

QString CalcHeiLabel(int keihouSel) {
  if (keihouSel == 0) return QStringLiteral("断面の平均");
  if (keihouSel == 1) return QStringLiteral("距離の平均");
  return QStringLiteral("平均");
}

const QStringList& CalcRudNames() {
  static const QStringList names{QStringLiteral("切り捨て"), QStringLiteral("四捨五入"),
                                 QStringLiteral("五捨五入"), QStringLiteral("切り上げ")};
  return names;
}

int CalcRudSel(Integer kind) {
  for (int i = 0; i < 4; ++i)
    if (kRudKinds[i] == kind) return i;
  return -1;
}

// The position must be 0 to 3; CalcStore tests for -1 before it calls this.
Integer CalcRudKind(int sel) { return kRudKinds[sel]; }

Integer& CalcKeta(RosData& ros, int i) { return ros.*kKetas[i]; }
Integer CalcKeta(const RosData& ros, int i) { return ros.*kKetas[i]; }

CalcForm CalcLoad(const RosData& ros, const ProgState& prog) {
  CalcForm f;
  // KEIHOU 1 and 2 become positions 0 and 1; 0 or 3 becomes -1.
  f.Keihou = listSel(Integer(ros.KEIHOU - 1), 2);
  for (int i = 0; i < kCalcKetas; ++i) f.Keta[std::size_t(i)] = listSel(CalcKeta(ros, i), 4);
  f.DanKkou = ros.DANKKOU != 0;
  f.Rud = {CalcRudSel(ros.HEIRUD), CalcRudSel(ros.DORRUD)};
  f.UseMencho = ros.USEMENCHO == 1 ? 0 : 1;
  for (Long i = 1; i <= ros.IDO_PTNCNT && i < Long(ros.IdoPtn.size()); ++i) {
    const IdoPtnRec& p = ros.IdoPtn[std::size_t(i)];
    f.Ido.push_back({VTrim(QVariant(p.IDO_KYORI)), p.IDO_NAME});
  }
  // The last row shows the fixed limit whatever is stored for it; with no methods a single empty
  // row is shown.
  if (f.Ido.empty()) f.Ido.push_back({});
  else f.Ido.back().Kyori = QString::fromLatin1(kIdoLastLoad);
  f.Jusin = ros.JUDOR_PRN.JUSIN_TYPE != 0;
  f.PlsOut = ros.DSK_PRN.PLSOUT != 0;
  f.HCalc2 = prog.HCalc2 != 0;
  f.IdoMvMax = prog.IdoMvMax != 0;
  return f;
}

// Row 2 below a limit of 50 reads "2 :(50 <)"; row 1 starts from 0.
QString IdoRowHead(int r, const QString& prevKyori) {
  const QString prev = r <= 1 ? QStringLiteral("0") : VTrim(QVariant(Val(prevKyori)));
  return QString::number(r) + QStringLiteral(" :(") + prev + QStringLiteral(" <)");
}

std::optional<IdoError> CalcIdoCheck(const std::vector<IdoRow>& rows) {
  double limit = 0;
  // Stopping one short exempts the last row, so a single row passes. Limits 50 and 50 above a last
  // row fail at row 2, since equal is not greater.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const std::optional<double> v = TypedNumber(rows[i].Kyori);
    // The distance is held in single precision: one past its range is refused as a letter is.
    if (!v || *v < 1 || *v > std::numeric_limits<float>::max()) return IdoError{int(i + 1), QStringLiteral("距離の値が入力されていません"), false};
    if (*v <= limit)
      return IdoError{int(i + 1), QStringLiteral("距離の値は上の距離より大きい値を指定して下さい"), true};
    limit = *v;
  }
  return std::nullopt;
}

bool CalcPlsOutClearsIdofuno(const RosData& ros, bool plsOut) {
  // Compares with the stored option, so it must run before CalcStore overwrites PLSOUT.
  if ((plsOut ? 1 : 0) == ros.DSK_PRN.PLSOUT) return false;
  for (std::size_t k = 1; k < ros.SokData.size() && Long(k) <= ros.SOKCNT; ++k)
    if (ros.SokData[k].IDOFUNO != 0) return true;
  return false;
}

void CalcStore(RosData& ros, ProgState& prog, const CalcForm& f) {
  if (f.Keihou >= 0) ros.KEIHOU = Integer(f.Keihou + 1);
  for (int i = 0; i < kCalcKetas; ++i)
    if (f.Keta[std::size_t(i)] >= 0) CalcKeta(ros, i) = Integer(f.Keta[std::size_t(i)]);
  ros.DANKKOU = f.DanKkou ? 1 : 0;
  if (f.Rud[0] >= 0) ros.HEIRUD = CalcRudKind(f.Rud[0]);
  if (f.Rud[1] >= 0) ros.DORRUD = CalcRudKind(f.Rud[1]);
  ros.USEMENCHO = f.UseMencho == 0 ? 1 : 2;
  // A single row with both cells empty means no methods, the counterpart of what CalcLoad shows
  // for none.
  const bool none = f.Ido.empty() || (f.Ido.size() == 1 && f.Ido[0].Kyori.isEmpty() && f.Ido[0].Name.isEmpty());
  if (none) {
    ros.IDO_PTNCNT = 0;
  } else {
    ros.IdoPtn.assign(f.Ido.size() + 1, IdoPtnRec{});
    for (std::size_t i = 0; i < f.Ido.size(); ++i) {
      // Unchecked in volume mode: a distance past single precision counts as a letter, 0.
      const float kyori = float(Val(f.Ido[i].Kyori));
      // Single precision turns the last row's 99999999 into 100000000; CalcLoad shows the fixed
      // text again.
      ros.IdoPtn[i + 1] = {f.Ido[i].Name, std::isfinite(kyori) ? kyori : 0.0f};
    }
    ros.IDO_PTNCNT = Long(f.Ido.size());
  }
  ros.JUDOR_PRN.JUSIN_TYPE = f.Jusin ? 1 : 0;
  ros.DSK_PRN.PLSOUT = f.PlsOut ? 1 : 0;
  prog.HCalc2 = f.HCalc2 ? 1 : 0;
  prog.IdoMvMax = f.IdoMvMax ? 1 : 0;
}

bool CalcSetOk(const CalcForm& f, const std::function<void()>& hide, std::optional<IdoError>& error) {
  RosData& ros = Ros();
  ProgState& prog = Prog();
  const bool ido = prog.ModeCode == u"IDO";
  error.reset();
  // The refusals come first, so a false return has stored nothing of the form.
  if (!ido) {
    if (!ChkIdoChange()) return false;
    ros.IdoDataBroken = -1;
  } else if ((error = CalcIdoCheck(f.Ido))) {
    return false;
  }
  if (ido && CalcPlsOutClearsIdofuno(ros, f.PlsOut)) {
    MsgBox(QStringLiteral("プラス杭の出力設定を変更しましたので、移動不能区間の設定を設定を解除しました。\n"
                          "再度設定してください"),
           MsgIcon::Exclamation);
    CallHook(Hooks().Idofuno_Reset);
  }
  CalcStore(ros, prog, f);
  if (hide) hide();
  if (ido) IdoRebuildAfterCalc();
  prog.RosChanged = -1;
  return true;
}
