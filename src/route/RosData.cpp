/*
 * Gives a route its start values and holds the program's one current route and its state.
 * InitRosData works on the route it is handed, so an import can prepare a separate one without
 * changing what Ros returns. It sets the print blocks through small templates, because the blocks
 * are different types that share field names. Counts and their arrays are reset together so that
 * they agree.
 */
#include "route/RosData.h"

namespace {

// Works for any block that has these five fields; a block lacking one fails to compile.
template <typename Prn>
void setPage(Prn& p, float top, float left, Integer paper, Integer orient, const QString& file) {
  p.TOPMAR = top;
  p.LFTMAR = left;
  p.PAPERSIZE = paper;
  p.ORIENT = orient;
  p.PFILE = file;
}

template <typename Prn>
void setNames(Prn& p) {
  p.KOUNAME[1] = 1;
  p.KOUNAME[2] = 0;
  p.KOUNAMEOPT = 1;
  p.KOUNAMESPACE = 0;
}

// For the blocks that hold KOUUPDOWN and KOUPRN as pairs. It sets the names as well, so blocks
// with a single KOUPRN call setNames by themselves.
template <typename Prn>
void setValueSets(Prn& p) {
  p.KOUUPDOWN[1] = 1;
  p.KOUUPDOWN[2] = 2;
  p.KOUPRN[1] = 1;
  p.KOUPRN[2] = 0;
  setNames(p);
}

void initPrintBlocks(RosData& r) {
  setValueSets(r.DAT_PRN);
  r.DAT_PRN.HYODAI = QStringLiteral("デ ー タ リ ス ト");
  setPage(r.DAT_PRN, 1, 1, 9, 2, QStringLiteral("dat01.qxp"));

  r.DOR_PRN.SOKUPDOWN = 1;
  setValueSets(r.DOR_PRN);
  r.DOR_PRN.ZEROMODE = 0;
  const char16_t* heads[] = {u"土　量　計　算　表", u"面　積　計　算　表", u"面　積　計　算　表",
                             u"土量・面積計算表",   u"土量・面積計算表",   u"面　積　計　算　表",
                             u"土量・面積計算表",   u"面積",               u"法長",
                             u"敷幅"};
  // HEAD counts from 1 and the list from 0; a heading added or removed must keep the ten places
  // filled.
  for (int i = 1; i <= 10; ++i) r.DOR_PRN.HEAD[i] = QString::fromUtf16(heads[i - 1]);
  r.DOR_PRN.ROSNAMEPRN = 0;
  setPage(r.DOR_PRN, 1, 1, 9, 2, QStringLiteral("dor01.qxp"));

  setValueSets(r.DRS_PRN);
  r.DRS_PRN.ZEROMODE = 0;
  r.DRS_PRN.HYODAI = QStringLiteral("土 量 集 計 表");
  setPage(r.DRS_PRN, 1, 1, 9, 2, QStringLiteral("drs11.qxp"));

  r.DSK_PRN.SOKUPDOWN = 1;
  r.DSK_PRN.PLSOUT = 1;
  r.DSK_PRN.KOUPRN = 1;
  r.DSK_PRN.ZEROMODE = 0;
  r.DSK_PRN.HYODAI = QStringLiteral("土 積 計 算 表");
  setPage(r.DSK_PRN, 1, 1, 8, 2, QStringLiteral("dsk01.qxp"));
  r.DSK_PRN.KUBLISTON = 0;

  r.MCV_PRN.KOUPRN = 1;
  r.MCV_PRN.ZEROMODE = 0;
  r.MCV_PRN.PLOTTYPE = 1;
  r.MCV_PRN.PLOTWIDTH = 10;
  setPage(r.MCV_PRN, 1, 1, 8, 2, QStringLiteral("mcv21.qxp"));

  setNames(r.ZLT_PRN);
  setPage(r.ZLT_PRN, 1, 1, 9, 1, QStringLiteral("zlt01.qxp"));
  setNames(r.JSK_PRN);
  setPage(r.JSK_PRN, 1, 1, 9, 1, QStringLiteral("jsk01.qxp"));

  r.JUDOR_PRN.SOKUPDOWN = 2;
  r.JUDOR_PRN.KOUPRN = 1;
  setNames(r.JUDOR_PRN);
  r.JUDOR_PRN.ZEROMODE = 0;
  for (int i = 1; i <= 10; ++i) {
    // Places 1 and 8 to 10 get the volume title, 2 and 3 the area title, and 4 to 7 the joint one.
    r.JUDOR_PRN.HYODAI[i] = i <= 1 || i >= 8 ? QStringLiteral("土 量 計 算 表")
                            : i <= 3         ? QStringLiteral("面 積 計 算 表")
                                             : QStringLiteral("土量・面積計算表");
  }
  setPage(r.JUDOR_PRN, 1, 1, 9, 1, QStringLiteral("Jdor11.qxp"));
  r.JUDOR_PRN.JUSIN_TYPE = 0;
  r.JUDOR_PRN.COLUPDOWN = 2;

  // The values are given by position, so they depend on the order in which IdoPrn takes them.
  r.IDO_PRN = IdoPrn{1, 0, 2, 10, 1, 3};

  r.IOUDAN_PRN.HYODAI = QStringLiteral("横方向流用計算表");
  setPage(r.IOUDAN_PRN, 0, 0, 8, 2, QStringLiteral("i_OUD01.qxp"));
  r.IIDOKEI_PRN.HYODAI = QStringLiteral("土量移動計算表");
  setPage(r.IIDOKEI_PRN, 0, 0, 8, 2, QStringLiteral("i_KEI01.qxp"));
  r.ISYUKEI_PRN.HYODAI = QStringLiteral("移動計算集計表");
  setPage(r.ISYUKEI_PRN, 0, 0, 8, 2, QStringLiteral("i_SYU01.qxp"));
  setPage(r.IMACV_PRN, 0, 0, 8, 2, QStringLiteral("i_MCV11.qxp"));
}

} // namespace

// Also serves a route that was filled before: lists are emptied and texts set anew, so nothing of
// the earlier content stays in the fields named here.
void InitRosData(RosData& r) {
  const QString noText;
  r.RosInf = RosInfRec{noText, noText, noText, noText, noText, -1};

  r.KEIHOU = 1;
  r.SOKKETA = r.DANKETA = r.HEIKETA = r.DORKETA = r.ZAKETA = 3;
  r.DANKKOU = 999; // no file has given a value yet
  r.JHANKETA = r.JCZUSIKETA = r.JZUSIKETA = 1;
  r.HEIRUD = r.DORRUD = 4;

  initPrintBlocks(r);

  r.KIRIHOSE = 1;
  r.MORIHOSE = 0;
  // The count and the list go back together; a count left above 0 would point into an empty list.
  r.KUBCNT = 0;
  r.KubData.clear();

  r.IPMENCHO = 1;
  r.USEMENCHO = 1;
  r.MENBA = 0;
  r.DIGIUSE = 0;
  r.DIGIBEEP = 0;
  r.XYLOG = 1;
  r.JUKEI = 1;
  r.AFTERRUD = 0;
  r.XSCALE = 100;
  r.YSCALE = 100;

  r.SKMCNT = 0;
  r.SkmData.clear();
  r.IPSOK_NO = 1;
  r.IPSOK_Ta = 1;
  r.IPSOK_tu = 0;
  r.AUTOCALKYO = 1;
  r.AUTOSKM = 1;
  r.AUTOSKMIDX = 1;
  r.AUTOINC = 1;
  // Held as text, so the three decimals stay as written.
  r.AUTOKUIKYO = QStringLiteral("20.000");
  r.KUIBC = r.KUISP = r.KUIEC = 0;

  r.SOKCNT = 0;
  // Even the unused element 0 is gone after this. Whoever fills the list has to put it back before
  // adding station 1, as the imports do for records counted from 1.
  r.SokData.clear();
  r.KOUCNT = 0;
  r.KouData.clear();

  // The one list that does not start empty: two entries counted from 1 behind a blank element 0.
  // The count has to match the entries below.
  r.IDO_PTNCNT = 2;
  r.IdoPtn = {IdoPtnRec{QString(), 0}, IdoPtnRec{QStringLiteral("ブルドーザ"), 60},
              IdoPtnRec{QStringLiteral("ダンプトラック"), 9999999}};

  r.IdoDataFlag = 0;
  r.IdoDataBroken = 0;
}

// Made at the first call and kept until the program ends, so it is ready even for code that runs
// during start-up. Callers get a reference to the same object, and a change through one is seen by
// all.
RosData& Ros() {
  static RosData route;
  return route;
}

// Kept apart from the route, so InitRosData resets a route without touching the program's state.
ProgState& Prog() {
  static ProgState state;
  return state;
}
