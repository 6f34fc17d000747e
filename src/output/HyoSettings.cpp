/*
 * Carries the print settings of each sheet kind between the stored records and the plain control
 * states of a form. A mode string such as "DAT" picks the records: HyoLoad fills the form from
 * them, and HyoSave compares the form before and after editing and writes back only what differs.
 * A stored value that the controls can't show exactly therefore survives a save that did not touch
 * its control. HyoSavedPage applies the same page rules to a copy, to tell the page a save would
 * give without making it. The rest are lookups between modes, sheet names and line styles, and a
 * sample of a printed name.
 */
#include "output/HyoSettings.h"

#include "route/common/Format.h"

#include <algorithm>
#include <cmath>

namespace {

// A choice coded from 1 shown as option max(code - 1, 0), bounded by the last option.
int optionFrom1(Integer code, int last) { return std::clamp(code - 1, 0, last); }
// A choice coded from 0 shown as that option; a code outside the options selects none.
int optionFrom0(Integer code, int last) { return code >= 0 && code <= last ? code : -1; }

// Seven digits suit a single-precision value: a stored 12.3 reads "12.3", without the digits that
// widening to double adds.
QString decimal(float v) { return QString::number(double(v), 'g', 7); }

// The whole number of a text: leading number rounded half to even, within 0..32767.
Integer wholeText(const QString& text) {
  // "2.5" gives 2 and "3.5" gives 4; "-3" gives 0 and "40000" gives 32767, so the cast always
  // fits.
  return static_cast<Integer>(std::clamp(std::nearbyint(Val(text)), 0.0, 32767.0));
}
float numberText(const QString& text) {
  double v = Val(text);
  // A number too large for single precision becomes 0 instead of being converted out of range.
  return std::fabs(v) <= 3.4e38 ? float(v) : 0.0f;
}

// Moves the states of the controls into the fields, one field at a time, when the user
// changed the controls that make it.
struct Saver {
  // References, not copies: both forms must outlive the Saver.
  const HyoForm& was;
  const HyoForm& now;

  template <typename Member>
  bool changed(Member m) const { return was.*m != now.*m; }

  void check(bool HyoForm::*m, Integer& field) const {
    if (changed(m)) field = now.*m ? 1 : 0;
  }
  void text(QString HyoForm::*m, QString& field) const {
    if (changed(m)) field = now.*m;
  }
  // An option group coded from `base` (0 or 1); no selected option keeps the field.
  void option(int HyoForm::*m, Integer& field, int base) const {
    // The selected option counts from 0, so with base 1 the second button stores 2. A group that
    // lost its selection has -1 and is passed over.
    if (changed(m) && now.*m >= 0) field = Integer(now.*m + base);
  }
  // Two controls make one code from 1 to 4: the option gives 1 or 2 and chkPlus adds 2. Option 1
  // with chkPlus gives 1 + 1 + 2 = 4, so a change of either control rebuilds the whole code.
  void sokUpDown(Integer& field) const {
    if ((changed(&HyoForm::OptSokUD) || changed(&HyoForm::chkPlus)) && now.OptSokUD >= 0)
      field = Integer(now.OptSokUD + 1 + (now.chkPlus ? 2 : 0));
  }
  template <typename Prn>
  void valueSets(Prn& p) const {
    // The two groups are numbered differently: OptColumn1 has options 0 and 1, OptColumn2 has 2
    // and 3, and both are stored as 1 or 2. The record's arrays count from 1, the form's from 0.
    if (changed(&HyoForm::OptColumn1) && now.OptColumn1 >= 0) p.KOUUPDOWN[1] = Integer(now.OptColumn1 + 1);
    if (changed(&HyoForm::OptColumn2) && now.OptColumn2 >= 2) p.KOUUPDOWN[2] = Integer(now.OptColumn2 - 1);
    for (int i = 1; i <= 2; ++i)
      if (was.chkColumn[i - 1] != now.chkColumn[i - 1]) p.KOUPRN[i] = now.chkColumn[i - 1] ? 1 : 0;
  }
  template <typename Prn>
  void names(Prn& p) const {
    // Each check box is compared by itself, so changing one name's box leaves the other name's
    // stored value alone.
    for (int i = 1; i <= 2; ++i)
      if (was.chkKouname[i - 1] != now.chkKouname[i - 1]) p.KOUNAME[i] = now.chkKouname[i - 1] ? 1 : 0;
    option(&HyoForm::optKouname, p.KOUNAMEOPT, 1);
    if (changed(&HyoForm::txtKouname)) p.KOUNAMESPACE = wholeText(now.txtKouname);
  }
  // The ten titles lie in one array counted from 1: ssHyo fills 1 to 7 and ssKou 8 to 10.
  // loadTitles splits them the same way.
  void titles(Arr1<QString, 10>& head) const {
    for (int i = 0; i < 7; ++i)
      if (was.ssHyo[i] != now.ssHyo[i]) head[i + 1] = now.ssHyo[i];
    for (int j = 0; j < 3; ++j)
      if (was.ssKou[j] != now.ssKou[j]) head[j + 8] = now.ssKou[j];
  }
  void plot(Integer& plotType, Integer& plotWidth) const {
    option(&HyoForm::optPlotType, plotType, 0);
    if (changed(&HyoForm::txtPlotWidth)) plotWidth = wholeText(now.txtPlotWidth);
  }
  void prnUdType(Integer& setting) const {
    if (changed(&HyoForm::cmbPrnUdType) && now.cmbPrnUdType >= 0) setting = Integer(now.cmbPrnUdType);
  }
  // Margins, style, paper and orientation of a block. `emptyStyle`: a list without a
  // selected entry stores an empty style name.
  template <typename Prn>
  void page(Prn& p, const QStringList& styles, const std::vector<Integer>& papers, bool emptyStyle) const {
    if (changed(&HyoForm::cmbPtype)) {
      // The index is into the same style list that filled the control; an index outside it counts
      // as no selection.
      if (now.cmbPtype >= 0 && now.cmbPtype < styles.size()) p.PFILE = styles[now.cmbPtype];
      else if (emptyStyle) p.PFILE.clear();
    }
    if (was.txtMar[0] != now.txtMar[0]) p.TOPMAR = numberText(now.txtMar[0]);
    if (was.txtMar[1] != now.txtMar[1]) p.LFTMAR = numberText(now.txtMar[1]);
    // A changed list with no selection (-1) takes the first paper, and an index past the end the
    // last. With no papers at all the stored size stays, which also keeps size() - 1 from wrapping
    // round.
    if (changed(&HyoForm::cmbPap) && !papers.empty())
      p.PAPERSIZE = papers[std::clamp<std::size_t>(std::max(now.cmbPap, 0), 0, papers.size() - 1)];
    option(&HyoForm::optPDir, p.ORIENT, 1);
  }
};

// The style list is not set here, as its names are not at hand: cmbPtype is left to the caller.
template <typename Prn>
void loadPage(const Prn& p, const std::vector<Integer>& papers, HyoForm& f) {
  f.txtMar = {decimal(p.TOPMAR), decimal(p.LFTMAR)};
  auto at = std::find(papers.begin(), papers.end(), p.PAPERSIZE);
  // A stored size that is not among the papers shows as no selection, and stays stored as long as
  // the list is not changed.
  f.cmbPap = at == papers.end() ? -1 : int(at - papers.begin());
  // Orientations other than 1 and 2 select neither button, so saving leaves them alone until one
  // is chosen.
  f.optPDir = p.ORIENT == 1 || p.ORIENT == 2 ? p.ORIENT - 1 : -1;
}

// The reverse of Saver::sokUpDown: code 4 gives chkPlus and, from 4 - 2 = 2, option 1; code 1
// gives no chkPlus and option 0.
void loadSokUpDown(Integer code, HyoForm& f) {
  f.chkPlus = code >= 3;
  f.OptSokUD = optionFrom1(f.chkPlus ? code - 2 : code, 1);
}

// Each value set's line as stored, even when both name the same line.
template <typename Prn>
void loadValueSets(const Prn& p, HyoForm& f) {
  f.OptColumn1 = optionFrom1(p.KOUUPDOWN[1], 1);
  // Stored 1 and 2 become options 2 and 3; the clamp keeps other codes within the group.
  f.OptColumn2 = std::clamp(p.KOUUPDOWN[2] + 1, 2, 3);
  f.chkColumn = {p.KOUPRN[1] != 0, p.KOUPRN[2] != 0};
}

template <typename Prn>
void loadNames(const Prn& p, HyoForm& f) {
  f.chkKouname = {p.KOUNAME[1] != 0, p.KOUNAME[2] != 0};
  f.optKouname = optionFrom1(p.KOUNAMEOPT, 1);
  f.txtKouname = QString::number(p.KOUNAMESPACE);
  if (!f.chkKouname[0] && !f.chkKouname[1]) f.chkKouname[0] = true; // one name always prints
}

void loadTitles(const Arr1<QString, 10>& head, HyoForm& f) {
  for (int i = 0; i < 7; ++i) f.ssHyo[i] = head[i + 1];
  for (int j = 0; j < 3; ++j) f.ssKou[j] = head[j + 8];
}

void loadPlot(Integer plotType, Integer plotWidth, HyoForm& f) {
  f.optPlotType = optionFrom0(plotType, 2);
  f.txtPlotWidth = QString::number(plotWidth);
}

// Modes ZLT and JSK share one record type and all their handling; only the record differs.
// Anything but "ZLT" gets JSK_PRN, so callers check the mode first.
const ZltPrn& zltJsk(const RosData& r, const QString& mode) { return mode == u"ZLT" ? r.ZLT_PRN : r.JSK_PRN; }
ZltPrn& zltJsk(RosData& r, const QString& mode) { return mode == u"ZLT" ? r.ZLT_PRN : r.JSK_PRN; }

} // namespace

// Runs parallel to sheetNames: the same position in both lists is the same sheet, so an entry must
// be added, moved or removed in both.
const QStringList& HyoModes() {
  static const QStringList modes{"DAT", "DOR", "DRS", "DSK", "MCV", "ZLT",
                                 "JSK", "JDOR", "I_KEI", "I_SYU", "I_MCV"};
  return modes;
}

namespace {
const QStringList& sheetNames() {
  static const QStringList names{
      QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"),   QStringLiteral("土量計算表"), QStringLiteral("土量集計表"),
      QStringLiteral("土積計算表"), QStringLiteral("ﾏｽｶｰﾌﾞ"),     QStringLiteral("座標ﾘｽﾄ"),
      QStringLiteral("重心計算表"), QStringLiteral("重心土量計算表"), QStringLiteral("移動計算表"),
      QStringLiteral("移動集計表"), QStringLiteral("移動ﾏｽｶｰﾌﾞ")};
  return names;
}
} // namespace

// Matches the whole mode exactly, case included; an unknown mode gives an empty name.
QString HyoSheetName(const QString& hyomode) {
  qsizetype i = HyoModes().indexOf(hyomode);
  return i < 0 ? QString() : sheetNames()[i];
}

QString HyoModeOfSheet(const QString& sheetName) {
  qsizetype i = sheetNames().indexOf(sheetName);
  return i < 0 ? QString() : HyoModes()[i];
}

// Sets only the controls its mode uses and leaves the others as the caller passed them; an unknown
// mode sets just cmbPrnUdType. Each branch must agree with the one in HyoSave on fields and on the
// base of their codes.
void HyoLoad(const QString& m, const RosData& r, Integer prnUdType, const std::vector<Integer>& papers,
             HyoForm& f) {
  f.cmbPrnUdType = optionFrom0(prnUdType, 1);
  if (m == u"DAT") {
    loadValueSets(r.DAT_PRN, f);
    loadNames(r.DAT_PRN, f);
    f.txtHyodai = r.DAT_PRN.HYODAI;
    loadPage(r.DAT_PRN, papers, f);
  } else if (m == u"DOR") {
    loadSokUpDown(r.DOR_PRN.SOKUPDOWN, f);
    loadValueSets(r.DOR_PRN, f);
    loadNames(r.DOR_PRN, f);
    f.optZeromode = optionFrom0(r.DOR_PRN.ZEROMODE, 2);
    loadTitles(r.DOR_PRN.HEAD, f);
    f.chkRosnamePrn = r.DOR_PRN.ROSNAMEPRN != 0;
    loadPage(r.DOR_PRN, papers, f);
  } else if (m == u"DRS") {
    loadValueSets(r.DRS_PRN, f);
    loadNames(r.DRS_PRN, f);
    f.optZeromode = optionFrom0(r.DRS_PRN.ZEROMODE, 2);
    f.txtHyodai = r.DRS_PRN.HYODAI;
    loadPage(r.DRS_PRN, papers, f);
  } else if (m == u"DSK") {
    loadSokUpDown(r.DSK_PRN.SOKUPDOWN, f);
    f.chkPlsOut = r.DSK_PRN.PLSOUT != 0;
    f.optOutsel = optionFrom1(r.DSK_PRN.KOUPRN, 1);
    f.optZeromode = optionFrom0(r.DSK_PRN.ZEROMODE, 2);
    f.txtHyodai = r.DSK_PRN.HYODAI;
    loadPage(r.DSK_PRN, papers, f);
    f.chkKubListOn = r.DSK_PRN.KUBLISTON != 0;
  } else if (m == u"MCV") {
    // Comes from the DSK record, not the MCV one: both sheets show and change the same setting.
    f.chkMcvPlsout = r.DSK_PRN.PLSOUT != 0;
    f.optmcvOutsel = optionFrom1(r.MCV_PRN.KOUPRN, 1);
    loadPlot(r.MCV_PRN.PLOTTYPE, r.MCV_PRN.PLOTWIDTH, f);
    loadPage(r.MCV_PRN, papers, f);
  } else if (m == u"ZLT" || m == u"JSK") {
    loadNames(zltJsk(r, m), f);
    loadPage(zltJsk(r, m), papers, f);
  } else if (m == u"JDOR") {
    const JudorPrn& p = r.JUDOR_PRN;
    loadSokUpDown(p.SOKUPDOWN, f);
    f.optOutsel = optionFrom1(p.KOUPRN, 1);
    f.OptColumn1 = optionFrom1(p.COLUPDOWN, 1);
    // The second column always shows the opposite line: option 0 above goes with 3, option 1 with
    // 2. HyoSave reads only OptColumn1 for this sheet.
    f.OptColumn2 = 3 - f.OptColumn1;
    f.optZeromode = optionFrom0(p.ZEROMODE, 2);
    loadNames(p, f);
    loadTitles(p.HYODAI, f);
    loadPage(p, papers, f);
  } else if (m == u"I_KEI") {
    loadSokUpDown(r.IDO_PRN.SOKUPDOWN, f);
    // A stored 0 is shown as option 1, and the record keeps its 0 unless the user picks another
    // option.
    f.optZeromode = optionFrom0(std::max<Integer>(r.IDO_PRN.ZEROMODE, 1), 2);
    f.txtHyodai = r.IIDOKEI_PRN.HYODAI;
    loadPage(r.IIDOKEI_PRN, papers, f);
  } else if (m == u"I_SYU") {
    f.txtHyodai = r.ISYUKEI_PRN.HYODAI;
    loadPage(r.ISYUKEI_PRN, papers, f);
  } else if (m == u"I_MCV") {
    // This sheet draws on two records: plot and line styles are in IDO_PRN, page and calculation
    // switch in IMACV_PRN.
    loadPlot(r.IDO_PRN.PLOTTYPE, r.IDO_PRN.PLOTWIDTH, f);
    loadPage(r.IMACV_PRN, papers, f);
    f.cmbHeiko = {optionFrom0(r.IDO_PRN.HEIKO1DS, 5), optionFrom0(r.IDO_PRN.HEIKO2DS, 5)};
    f.chkMvCalcOn = r.IMACV_PRN.MVCALON != 0;
  }
}

// prnUdType is written for DAT and DOR alone, although HyoLoad shows it for every mode. The flag
// passed to page says whether a cleared style selection is stored as an empty name.
HyoSaveResult HyoSave(const QString& m, const HyoForm& was, const HyoForm& now, const QStringList& styles,
                      const std::vector<Integer>& papers, RosData& r, Integer& prnUdType,
                      Integer& rosChanged) {
  const Saver s{was, now};
  if (m == u"DAT") {
    s.valueSets(r.DAT_PRN);
    s.names(r.DAT_PRN);
    s.text(&HyoForm::txtHyodai, r.DAT_PRN.HYODAI);
    s.prnUdType(prnUdType);
    s.page(r.DAT_PRN, styles, papers, true);
  } else if (m == u"DOR") {
    s.sokUpDown(r.DOR_PRN.SOKUPDOWN);
    s.valueSets(r.DOR_PRN);
    s.names(r.DOR_PRN);
    s.prnUdType(prnUdType);
    s.option(&HyoForm::optZeromode, r.DOR_PRN.ZEROMODE, 0);
    s.titles(r.DOR_PRN.HEAD);
    s.check(&HyoForm::chkRosnamePrn, r.DOR_PRN.ROSNAMEPRN);
    s.page(r.DOR_PRN, styles, papers, false);
  } else if (m == u"DRS") {
    s.valueSets(r.DRS_PRN);
    s.names(r.DRS_PRN);
    s.option(&HyoForm::optZeromode, r.DRS_PRN.ZEROMODE, 0);
    s.text(&HyoForm::txtHyodai, r.DRS_PRN.HYODAI);
    s.page(r.DRS_PRN, styles, papers, false);
  } else if (m == u"DSK") {
    s.sokUpDown(r.DSK_PRN.SOKUPDOWN);
    s.check(&HyoForm::chkPlsOut, r.DSK_PRN.PLSOUT);
    s.option(&HyoForm::optOutsel, r.DSK_PRN.KOUPRN, 1);
    s.option(&HyoForm::optZeromode, r.DSK_PRN.ZEROMODE, 0);
    s.text(&HyoForm::txtHyodai, r.DSK_PRN.HYODAI);
    s.page(r.DSK_PRN, styles, papers, false);
    s.check(&HyoForm::chkKubListOn, r.DSK_PRN.KUBLISTON);
  } else if (m == u"MCV") {
    // Refused before the first field is written, so neither the record nor rosChanged is touched.
    if (papers.empty()) return HyoSaveResult::PaperRefused;
    s.check(&HyoForm::chkMcvPlsout, r.DSK_PRN.PLSOUT);
    s.option(&HyoForm::optmcvOutsel, r.MCV_PRN.KOUPRN, 1);
    s.plot(r.MCV_PRN.PLOTTYPE, r.MCV_PRN.PLOTWIDTH);
    s.page(r.MCV_PRN, styles, papers, false);
  } else if (m == u"ZLT" || m == u"JSK") {
    s.names(zltJsk(r, m));
    s.page(zltJsk(r, m), styles, papers, true);
  } else if (m == u"JDOR") {
    JudorPrn& p = r.JUDOR_PRN;
    s.sokUpDown(p.SOKUPDOWN);
    s.option(&HyoForm::optOutsel, p.KOUPRN, 1);
    s.option(&HyoForm::OptColumn1, p.COLUPDOWN, 1);
    s.option(&HyoForm::optZeromode, p.ZEROMODE, 0);
    s.names(p);
    s.titles(p.HYODAI);
    s.page(p, styles, papers, true);
  } else if (m == u"I_KEI") {
    s.sokUpDown(r.IDO_PRN.SOKUPDOWN);
    s.option(&HyoForm::optZeromode, r.IDO_PRN.ZEROMODE, 0);
    s.text(&HyoForm::txtHyodai, r.IIDOKEI_PRN.HYODAI);
    s.page(r.IIDOKEI_PRN, styles, papers, false);
  } else if (m == u"I_SYU") {
    s.text(&HyoForm::txtHyodai, r.ISYUKEI_PRN.HYODAI);
    s.page(r.ISYUKEI_PRN, styles, papers, false);
  } else if (m == u"I_MCV") {
    s.plot(r.IDO_PRN.PLOTTYPE, r.IDO_PRN.PLOTWIDTH);
    s.page(r.IMACV_PRN, styles, papers, false);
    // An unselected list (-1) keeps the stored style; otherwise the position itself is the code,
    // in the order of HeikoStyles.
    if (was.cmbHeiko[0] != now.cmbHeiko[0] && now.cmbHeiko[0] >= 0) r.IDO_PRN.HEIKO1DS = Integer(now.cmbHeiko[0]);
    if (was.cmbHeiko[1] != now.cmbHeiko[1] && now.cmbHeiko[1] >= 0) r.IDO_PRN.HEIKO2DS = Integer(now.cmbHeiko[1]);
    s.check(&HyoForm::chkMvCalcOn, r.IMACV_PRN.MVCALON);
  } else {
    return HyoSaveResult::Saved;
  }
  // Set for every known mode, even when no control differed; an unknown mode has returned before
  // this.
  rosChanged = -1;
  return HyoSaveResult::Saved;
}

// The page comes from a read-only record and the edits go into this local copy, so the settings
// stay as they are. With no papers it keeps the stored size, also for MCV, where HyoSave would
// refuse.
SheetPage HyoSavedPage(const QString& m, const HyoForm& was, const HyoForm& now, const QStringList& styles,
                       const std::vector<Integer>& papers, const RosData& r) {
  SheetPage page = m == u"DAT"     ? PageOf(r.DAT_PRN)
                   : m == u"DOR"   ? PageOf(r.DOR_PRN)
                   : m == u"DRS"   ? PageOf(r.DRS_PRN)
                   : m == u"DSK"   ? PageOf(r.DSK_PRN)
                   : m == u"MCV"   ? PageOf(r.MCV_PRN)
                   : m == u"ZLT" || m == u"JSK" ? PageOf(zltJsk(r, m))
                   : m == u"JDOR"  ? PageOf(r.JUDOR_PRN)
                   : m == u"I_KEI" ? PageOf(r.IIDOKEI_PRN)
                   : m == u"I_SYU" ? PageOf(r.ISYUKEI_PRN)
                   : m == u"I_MCV" ? PageOf(r.IMACV_PRN)
                                   : SheetPage{};
  // Must name the same modes for which HyoSave passes true to page, or the page foretold would
  // differ from the one saved.
  const bool emptyStyle = m == u"DAT" || m == u"ZLT" || m == u"JSK" || m == u"JDOR";
  Saver{was, now}.page(page, styles, papers, emptyStyle);
  return page;
}

// Compares exactly the controls that Saver::page reads; a control added there belongs here too.
bool HyoPageEdited(const HyoForm& was, const HyoForm& now) {
  return was.txtMar != now.txtMar || was.cmbPtype != now.cmbPtype || was.cmbPap != now.cmbPap ||
         was.optPDir != now.optPDir;
}

// The same conversion that HyoSave uses for KOUNAMESPACE, so a sample shows the gap that would be
// stored.
int HyoSpacing(const QString& text) { return wholeText(text); }

QString HyoKouNameSample(const RosData& r, bool name1, bool name2, int order, const QString& spacing) {
  QString n1 = QStringLiteral("切土"), n2 = QStringLiteral("C1");
  // Entries count from 1, and the second bound guards against a count larger than the list. The
  // first entry with both names filled in is used, so the pair always belongs together; without
  // one the built-in pair stays.
  for (Long i = 1; i <= r.KOUCNT && i < Long(r.KouData.size()); ++i) {
    const KouRec& k = r.KouData[i];
    if (!k.KNAME.trimmed().isEmpty() && !k.KNAME2.trimmed().isEmpty()) {
      n1 = k.KNAME;
      n2 = k.KNAME2;
      break;
    }
  }
  if (name1 && name2) {
    // With a spacing of "2" and the built-in names, order 0 gives "切土  C1" and any other order "C1
    // 切土".
    const QString gap(HyoSpacing(spacing), u' ');
    return order == 0 ? n1 + gap + n2 : n2 + gap + n1;
  }
  // Name 2 is shown only when it alone is chosen; with neither chosen the sample is name 1.
  return name2 && !name1 ? n2 : n1;
}

// The position is the code kept in HEIKO1DS and HEIKO2DS, so reordering would change the meaning
// of stored settings. HyoLoad bounds these codes by 5, the last position here.
const QStringList& HeikoStyles() {
  static const QStringList styles{QStringLiteral("実線"), QStringLiteral("鎖線"),
                                  QStringLiteral("点線"), QStringLiteral("一点鎖線"),
                                  QStringLiteral("二点鎖線"), QStringLiteral("引かない")};
  return styles;
}

// A text not in the list is found at -1 and raised to 0, the first style.
int HeikoStyleCode(const QString& text) { return std::max<int>(HeikoStyles().indexOf(text), 0); }
