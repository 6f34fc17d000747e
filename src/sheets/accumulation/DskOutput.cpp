/*
 * Decides whether a run of the accumulation table may start and sends it on as text file, printed
 * table or mass-curve feed. The checks go from the style names through the style file, the class
 * grouping, the rates and the calculation method to the layout number and curve distances, and the
 * first that fails ends the run. The margin query goes through similar steps for the whole route
 * with a style set of its own, and answers with empty limits where the run would refuse. Both
 * entries are hooked into the output dialog by the install step.
 */
#include "sheets/accumulation/DskOutput.h"

#include "entry/KubSet.h"
#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "route/KubRitu.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/MsgNoYosiki.h"
#include "sheets/accumulation/DskPrint.h"
#include "sheets/accumulation/DskPrintPages.h"
#include "sheets/accumulation/DskText.h"
#include "sheets/accumulation/McvData.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

namespace {

const QString kPrint = QStringLiteral("印刷");

// Returns false so that a check can show its message and fail in one statement.
bool refuse(const QString& text, MsgIcon icon = MsgIcon::Critical, const QString& caption = kPrint) {
  MsgBox(text, icon, MsgButtons::Ok, caption);
  return false;
}

// The style names the run needs.
bool stylesNamed(const RosData& ros, Integer kind) {
  if (kind == 5 && ros.DSK_PRN.PFILE.isEmpty())
    return refuse(QStringLiteral("土積計算表の出力様式も設定して下さい\nﾒﾆｭｰ「条件(O)」-「計算表(P)」にて設定して下さい"));
  if (ros.DSK_PRN.PFILE.isEmpty() || (kind == 5 && ros.MCV_PRN.PFILE.isEmpty())) {
    MsgNoYosiki();
    return false;
  }
  return true;
}

// A class whose rate applies must give a factor.
bool ratesReadable(const RosData& ros, const DskColumns& cols) {
  for (Integer g = 1; g <= 2; ++g) {
    // A group whose correction is switched off is passed over, so an unreadable rate there does
    // not stop the run.
    if ((g == 1 ? ros.KIRIHOSE : ros.MORIHOSE) != 1) continue;
    for (Integer j = 1; j <= cols.count(g); ++j) {
      const KubRec& kub = ros.KubData[std::size_t(cols.kubNo(g, j))];
      if (!KubRitu(kub.RITU))
        return refuse(QStringLiteral("補正区分 「") + kub.DKNAME + QStringLiteral("」 の補正率が正しくありません\n") +
                          KubRituMsg(),
                      MsgIcon::Exclamation);
    }
  }
  return true;
}

} // namespace

Integer DosekiOutput(Long first, Long last, const QString& file, Long count1, Long /*count2*/) {
  const RosData& ros = Ros();
  const Integer kind = PrintOut().SheetKind;
  if ((kind != 4 && kind != 5) || !stylesNamed(ros, kind)) return 0;
  const bool text = kind == 4 && Prog().PrnDest == u"FILE";
  const bool table = kind == 4 && !text;
  const QString path = StylePath(ros.DSK_PRN.PFILE);
  DskStyle fileStyle;
  // The text run fills a local set, so the shared values keep what the last read left in them.
  DskStyle& st = text ? fileStyle : DskStyleValues();
  if (table) st = DskStyle{}; // no value of a style read before
  // The text takes its bars from the style that lays out the table: a style that cannot lay
  // it out (cut short, or no style at all) is refused alike.
  const bool read = DosekiReadParam(path, st);
  if (!VolDoc_StyleUsable(path, read, kind == 5 || st.usable())) return 0;
  Mcv() = McvData{};
  // SOKCNT 20 gives 21 entries, so that station 20 is a valid index; a negative count still gives
  // one entry.
  Mcv().McvRuiVol.assign(std::size_t(std::max<Long>(ros.SOKCNT, 0)) + 1, 0.0);

  DskColumns cols;
  if (const std::optional<QString> refusal = Dsk_Group(ros, kind, cols)) {
    refuse(*refusal);
    return 0;
  }
  // With KUBPERPAGE 9, a count of 8 passes and 9 is refused. The text file and the mass-curve run
  // have no page width to keep to and skip this check.
  if (table && cols.DskKubCnt() > st.KUBPERPAGE - 1) {
    refuse(QStringLiteral("使用可能な区分数の合計は最大") + QString::number(st.KUBPERPAGE - 1) +
           QStringLiteral("種までです。"));
    return 0;
  }
  if (table && cols.DskUmeCnt > 1) {
    refuse(QStringLiteral("埋め戻しは切土区分の中で１つしか設定できません"), MsgIcon::Exclamation);
    return 0;
  }
  if (table && cols.DskUmeCol > 0 && st.UMEMODOSHI == 0) {
    refuse(QStringLiteral("補正区分に「埋め戻し」が設定されていますが、本帳票では出力できません。\n"
                          "埋め戻しに対応した土積計算表の帳票を選択して下さい。"),
           MsgIcon::Critical, QString());
    return 0;
  }
  if (!ratesReadable(ros, cols)) return 0;
  if (ros.KEIHOU != 1 && ros.KEIHOU != 2) {
    refuse(QStringLiteral("土量の計算方法が正しく設定されていません"), MsgIcon::Exclamation);
    return 0;
  }

  DskCalcSetup setup;
  setup.first = first;
  setup.last = last;
  // The text has backfill columns when the route has a backfill class, the table when its style
  // provides them, and the mass-curve run sets the flag regardless.
  setup.ume = text ? cols.DskUmeCol > 0 : kind == 5 || st.UMEMODOSHI != 0;
  setup.TuikyoInit = PrintOut().TuikyoInit;
  setup.McvRuiInit = PrintOut().McvRuiInit;

  Integer calcNo = -1;
  if (!text) {
    // A missing CALCNO is handed on as kNoParam, which leaves the decision to VolDoc_Layout.
    const QString value = ReadParamValue(path, QStringLiteral("CALCNO")).value_or(QString(kNoParam));
    const std::optional<Integer> layout = VolDoc_Layout({path, value}, {{0, 29}});
    if (!layout) return 0;
    calcNo = *layout;
  }
  if (ros.JUDOR_PRN.JUSIN_TYPE != 0) {
    if (const std::optional<Long> bad = Jusin_KyoriCalc(ros, first, last, kind)) {
      refuse(Jusin_NoRadiusMsg(ros, *bad), MsgIcon::Exclamation);
      return 0;
    }
    // Set only once the distances have been worked out for the range without a refusal.
    setup.jusin = &Jusin();
  }
  if (text) {
    DosekiCalcFile(ros, cols, setup, {st.DORBAR, st.DORBAR2, st.RYUBAR}, first, last, file, count1);
    return 0;
  }
  DskPrintSetup print;
  print.calc = setup;
  print.sheetKind = kind;
  print.CALCNO = calcNo;
  // The style has a backfill column but no class fills it. Without this flag the drawing would ask
  // for cut column 0.
  print.DskUmeEmpty = table && st.UMEMODOSHI != 0 && cols.DskUmeCol == 0;
  print.file = file;
  DosekiCalcPrn(ros, cols, st, print);
  return 0;
}

MarginLimits Dsk_MarginLimits(const RosData& ros, const SheetPage& page) {
  const QString path = StylePath(page.PFILE);
  DskStyle st;
  DskColumns cols;
  Integer calcNo = -1;
  const std::optional<QString> value = ReadParamValue(path, QStringLiteral("CALCNO"));
  // The order matters: cols is filled only after the style has been read, is usable and gives a
  // number for CALCNO. Dsk_Group returns a text when it refuses, so a value from it also ends in
  // empty limits.
  if (!DosekiReadParam(path, st) || !st.usable() || !value || !StyleToInteger(*value, calcNo) ||
      Dsk_Group(ros, 4, cols))
    return {};
  // The whole route as the table prints it.
  DskPrintSetup print;
  print.calc.first = 1;
  print.calc.last = ros.SOKCNT;
  print.calc.ume = st.UMEMODOSHI != 0;
  print.calc.TuikyoInit = PrintOut().TuikyoInit;
  print.calc.McvRuiInit = PrintOut().McvRuiInit;
  if (ros.JUDOR_PRN.JUSIN_TYPE != 0) {
    if (Jusin_KyoriCalc(ros, 1, ros.SOKCNT, 4)) return {}; // refused when printed
    print.calc.jusin = &Jusin();
  }
  print.CALCNO = calcNo;
  print.DskUmeEmpty = st.UMEMODOSHI != 0 && cols.DskUmeCol == 0;
  return VolDoc_DrawnLimits(Dsk_DocSetup(st, page), Dsk_Fit(st), Dsk_Draw(ros, cols, st, print));
}

void Dsk_Install() {
  // first and last are passed on by value, so the run leaves the dialog's range as it is.
  Sheets().DosekiOutput = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return DosekiOutput(first, last, file, count1, count2);
  };
  MarginHook().Dsk = Dsk_MarginLimits;
}
