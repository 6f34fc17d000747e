/*
 * These tests check how the sheet settings dialog reads a route and writes it back. HyoLoad fills
 * a form from the blocks of one kind of sheet, the test edits a copy, and HyoSave compares that
 * copy with the form as loaded and stores what differs. Stored values the dialog cannot show
 * therefore survive an OK without edits. The kind is given by its mode name, and some kinds share
 * a block, so an edit in one can change what another prints.
 */
#include "output/HyoSettings.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// The form holds positions in these two lists, not the values: paper position 1 stands for 9 and
// style position 1 for "dor02.qxp". Changing the order changes what the tests expect.
const std::vector<Integer> kPapers{8, 9, 11, 256};
const QStringList kStyles{"DOR01.QXP", "dor02.qxp"};

// Every print-settings block of the route, for comparing two routes.
auto blocks(const RosData& r) {
  // The tuple holds references, so the route must outlive the comparison. A block added to the
  // route has to be added here too, or changes to it go unnoticed.
  return std::tie(r.DAT_PRN, r.DOR_PRN, r.DRS_PRN, r.DSK_PRN, r.MCV_PRN, r.ZLT_PRN, r.JSK_PRN,
                  r.JUDOR_PRN, r.IDO_PRN, r.IOUDAN_PRN, r.IIDOKEI_PRN, r.ISYUKEI_PRN, r.IMACV_PRN);
}

RosData route() {
  RosData r;
  InitRosData(r);
  return r;
}

// The form as loaded is kept beside the edited one, because the save needs both to tell an edit
// from a value that was shown differently from how it is stored.
struct Edit {
  HyoForm loaded, form;
};

Edit load(const QString& mode, const RosData& r, Integer prnUdType = 0,
          const std::vector<Integer>& papers = kPapers) {
  Edit e;
  HyoLoad(mode, r, prnUdType, papers, e.loaded);
  e.form = e.loaded;
  return e;
}

// The route, the print type and the changed mark are written in place; the paper list should be
// the one the form was loaded with, since the paper is a position in it.
HyoSaveResult save(const QString& mode, const Edit& e, RosData& r, Integer& prnUdType,
                   Integer& changed, const std::vector<Integer>& papers = kPapers) {
  return HyoSave(mode, e.loaded, e.form, kStyles, papers, r, prnUdType, changed);
}

// Damaged or unusual stored values that the dialog cannot show as they are.
RosData oddRoute() {
  RosData r = route();
  r.DOR_PRN.SOKUPDOWN = 7;
  r.DOR_PRN.KOUUPDOWN[1] = 1;
  r.DOR_PRN.KOUUPDOWN[2] = 1;
  r.DOR_PRN.KOUNAME[1] = 0;
  r.DOR_PRN.KOUNAMEOPT = 3;
  r.DOR_PRN.ZEROMODE = -1;
  r.DOR_PRN.PAPERSIZE = 12; // not in the paper list
  r.DOR_PRN.ORIENT = 5;
  // This name differs from the one in the style list in letter case alone, and a save without
  // edits must not replace it with the spelling of the list.
  r.DOR_PRN.PFILE = QStringLiteral("dor01.qxp");
  r.DAT_PRN.PFILE = QStringLiteral("none.qxp");
  r.DSK_PRN.KUBLISTON = -1;
  r.IDO_PRN.ZEROMODE = 0;
  r.IDO_PRN.HEIKO1DS = 9;
  r.IDO_PRN.PLOTTYPE = 4;
  r.JUDOR_PRN.COLUPDOWN = 0;
  r.MCV_PRN.PLOTWIDTH = -3;
  // The fraction 0.1 has no exact binary form, so a margin that went through its text and back
  // could come out as a different number.
  r.ZLT_PRN.TOPMAR = 0.1f;
  return r;
}

} // namespace

TEST(HyoSettings, UneditedOkLeavesEveryKindAsItWasButMarksTheRoute) {
  for (const RosData& start : {route(), oddRoute()}) {
    for (const QString& mode : HyoModes()) {
      // The second list holds one paper, so positions shift and more stored sizes are missing from
      // it. With two routes and eleven kinds this makes 44 rounds.
      for (const std::vector<Integer>& papers : {kPapers, std::vector<Integer>{9}}) {
        RosData r = start;
        Integer prnUdType = 1, changed = 0;
        Edit e = load(mode, r, prnUdType, papers);
        EXPECT_EQ(save(mode, e, r, prnUdType, changed, papers), HyoSaveResult::Saved);
        EXPECT_TRUE(blocks(r) == blocks(start)) << mode.toStdString();
        EXPECT_EQ(prnUdType, 1);
        // The changed mark is set to -1 by any OK that saves, even when no block has changed.
        EXPECT_EQ(changed, -1) << mode.toStdString();
      }
    }
  }
}

TEST(HyoSettings, LoadsTheVolumeSheetAsTheDialogShowsIt) {
  RosData r = route();
  r.DOR_PRN.SOKUPDOWN = 4;
  r.DOR_PRN.KOUUPDOWN[1] = 1;
  r.DOR_PRN.KOUUPDOWN[2] = 1;
  r.DOR_PRN.KOUNAMESPACE = 2;
  r.DOR_PRN.TOPMAR = 12.5f;
  r.DOR_PRN.ZEROMODE = 2;
  r.DOR_PRN.ORIENT = 3;
  HyoForm f = load(QStringLiteral("DOR"), r, 1).loaded;
  // The stored number holds two choices: 1, plus 1 for OptSokUD, plus 2 for chkPlus. So 4 is taken
  // apart into 1 + 1 + 2.
  EXPECT_EQ(f.OptSokUD, 1);
  EXPECT_TRUE(f.chkPlus);
  EXPECT_EQ(f.OptColumn1, 0); // both sets on the upper line, as stored
  // The two column choices number their options differently: the upper line is 0 in OptColumn1 but
  // 2 in OptColumn2.
  EXPECT_EQ(f.OptColumn2, 2);
  EXPECT_EQ(f.chkColumn, (std::array<bool, 2>{true, false}));
  EXPECT_EQ(f.txtKouname, QStringLiteral("2"));
  EXPECT_EQ(f.optZeromode, 2);
  EXPECT_EQ(f.ssHyo[0], QStringLiteral("土　量　計　算　表"));
  EXPECT_EQ(f.ssKou[2], QStringLiteral("敷幅"));
  EXPECT_EQ(f.txtMar[0], QStringLiteral("12.5"));
  EXPECT_EQ(f.txtMar[1], QStringLiteral("1"));
  EXPECT_EQ(f.cmbPap, 1); // A4 in 8, 9, 11, 256
  // An orientation of 3 matches no option, so none is selected, which the form shows as -1.
  EXPECT_EQ(f.optPDir, -1);
  EXPECT_EQ(f.cmbPrnUdType, 1);
}

TEST(HyoSettings, StoresWhatTheUserEdited) {
  RosData r = route();
  Integer prnUdType = 0, changed = 0;
  Edit e = load(QStringLiteral("DOR"), r);
  e.form.chkPlus = true;     // SOKUPDOWN 1 -> 3
  e.form.OptColumn1 = 1;     // set 1 lower, so set 2 upper
  e.form.OptColumn2 = 2;
  e.form.txtKouname = QStringLiteral("3.5");
  e.form.optZeromode = 1;
  e.form.ssKou[0] = QStringLiteral("断面");
  // The number at the start of a margin text is read and the rest ignored, so "12.5mm" gives 12.5.
  // An emptied field gives 0 and does not keep the old margin.
  e.form.txtMar = {QStringLiteral("12.5mm"), QString()};
  e.form.cmbPtype = 1;
  e.form.cmbPap = 0;
  e.form.optPDir = 0;
  e.form.cmbPrnUdType = 1;
  e.form.chkRosnamePrn = true;
  ASSERT_EQ(save(QStringLiteral("DOR"), e, r, prnUdType, changed), HyoSaveResult::Saved);
  const DorPrn& p = r.DOR_PRN;
  EXPECT_EQ(p.SOKUPDOWN, 3);
  EXPECT_EQ(p.KOUUPDOWN[1], 2);
  EXPECT_EQ(p.KOUUPDOWN[2], 1);
  // Halves are rounded to the even number, so 3.5 gives 4 while 2.5 would give 2.
  EXPECT_EQ(p.KOUNAMESPACE, 4);
  EXPECT_EQ(p.ZEROMODE, 1);
  // The column headings follow others in the same array: ssKou[0] lies at HEAD[8]. The entry at
  // HEAD[1] was not edited and keeps its default.
  EXPECT_EQ(p.HEAD[8], QStringLiteral("断面"));
  EXPECT_EQ(p.HEAD[1], route().DOR_PRN.HEAD[1]);
  EXPECT_EQ(p.TOPMAR, 12.5f);
  EXPECT_EQ(p.LFTMAR, 0.0f);
  EXPECT_EQ(p.PFILE, QStringLiteral("dor02.qxp"));
  EXPECT_EQ(p.PAPERSIZE, 8);
  EXPECT_EQ(p.ORIENT, 1);
  EXPECT_EQ(p.ROSNAMEPRN, 1);
  EXPECT_EQ(prnUdType, 1);
  EXPECT_EQ(changed, -1);
}

// Each case edits the form of one kind and looks for the result in the route. The functions are
// plain pointers, so the lambdas cannot capture anything. The volume sheet DOR has its own test
// above.
TEST(HyoSettings, StoresEachKindIntoItsOwnBlock) {
  struct Case {
    const char* mode;
    void (*edit)(HyoForm&);
    bool (*check)(const RosData&);
  } cases[] = {
      {"DAT", [](HyoForm& f) { f.txtHyodai = "T"; f.chkColumn[1] = true; },
       [](const RosData& r) { return r.DAT_PRN.HYODAI == "T" && r.DAT_PRN.KOUPRN[2] == 1; }},
      {"DRS", [](HyoForm& f) { f.optZeromode = 2; f.chkKouname[1] = true; },
       [](const RosData& r) { return r.DRS_PRN.ZEROMODE == 2 && r.DRS_PRN.KOUNAME[2] == 1; }},
      {"DSK", [](HyoForm& f) { f.chkPlsOut = false; f.optOutsel = 1; f.chkKubListOn = true; },
       [](const RosData& r) {
         // An option counted from 0 in the form is stored counted from 1, so optOutsel 1 becomes
         // KOUPRN 2, while check boxes are stored as 0 or 1.
         return r.DSK_PRN.PLSOUT == 0 && r.DSK_PRN.KOUPRN == 2 && r.DSK_PRN.KUBLISTON == 1;
       }},
      {"MCV", [](HyoForm& f) { f.chkMcvPlsout = false; f.optPlotType = 2; f.txtPlotWidth = "2.5"; },
       [](const RosData& r) {
         // The mass curve keeps its PLSOUT in the block of DSK, so changing it here changes it for
         // that kind too. The plot width "2.5" is rounded to the even 2.
         return r.DSK_PRN.PLSOUT == 0 && r.MCV_PRN.PLOTTYPE == 2 && r.MCV_PRN.PLOTWIDTH == 2;
       }},
      {"ZLT", [](HyoForm& f) { f.optKouname = 1; },
       [](const RosData& r) { return r.ZLT_PRN.KOUNAMEOPT == 2 && r.JSK_PRN.KOUNAMEOPT == 1; }},
      {"JSK", [](HyoForm& f) { f.cmbPtype = 0; },
       [](const RosData& r) { return r.JSK_PRN.PFILE == "DOR01.QXP" && r.ZLT_PRN.PFILE == "zlt01.qxp"; }},
      {"JDOR", [](HyoForm& f) { f.OptColumn1 = 0; f.ssHyo[6] = "X"; f.optOutsel = 1; },
       [](const RosData& r) {
         // The arrays of the block start at 1 and those of the form at 0, so ssHyo[6] is stored as
         // HYODAI[7].
         return r.JUDOR_PRN.COLUPDOWN == 1 && r.JUDOR_PRN.HYODAI[7] == "X" && r.JUDOR_PRN.KOUPRN == 2;
       }},
      {"I_KEI", [](HyoForm& f) { f.OptSokUD = 1; f.optZeromode = 2; f.txtMar[1] = "3"; },
       [](const RosData& r) {
         // The choices go into IDO_PRN, which I_MCV below also writes, but the margin goes into
         // the block of this kind alone.
         return r.IDO_PRN.SOKUPDOWN == 2 && r.IDO_PRN.ZEROMODE == 2 && r.IIDOKEI_PRN.LFTMAR == 3.0f;
       }},
      {"I_SYU", [](HyoForm& f) { f.txtHyodai = "S"; f.optPDir = 0; },
       [](const RosData& r) { return r.ISYUKEI_PRN.HYODAI == "S" && r.ISYUKEI_PRN.ORIENT == 1; }},
      {"I_MCV", [](HyoForm& f) { f.cmbHeiko = {5, 0}; f.chkMvCalcOn = true; f.optPlotType = 1; },
       [](const RosData& r) {
         return r.IDO_PRN.HEIKO1DS == 5 && r.IDO_PRN.HEIKO2DS == 0 && r.IMACV_PRN.MVCALON == 1 &&
                r.IDO_PRN.PLOTTYPE == 1;
       }},
  };
  for (const Case& c : cases) {
    // A fresh route per case keeps the edits of one kind from satisfying the check of another
    // through a shared block.
    RosData r = route();
    Integer prnUdType = 0, changed = 0;
    Edit e = load(QString::fromLatin1(c.mode), r);
    c.edit(e.form);
    save(QString::fromLatin1(c.mode), e, r, prnUdType, changed);
    EXPECT_TRUE(c.check(r)) << c.mode;
    EXPECT_EQ(changed, -1);
  }
}

TEST(HyoSettings, EmptiedStyleChoiceStoresAnEmptyNameOnlyForSomeKinds) {
  for (const char* mode : {"DAT", "ZLT", "JSK", "JDOR", "DOR", "MCV"}) {
    RosData r = route();
    Integer prnUdType = 0, changed = 0;
    Edit e = load(QString::fromLatin1(mode), r);
    // The loaded form must hold a different position from the edited one, or the missing selection
    // would not count as an edit and nothing would be stored.
    e.loaded.cmbPtype = 0; // the stored style was shown, the list then has no selection
    e.form.cmbPtype = -1;
    save(QString::fromLatin1(mode), e, r, prnUdType, changed);
    const bool emptied = r.DAT_PRN.PFILE.isEmpty() || r.ZLT_PRN.PFILE.isEmpty() ||
                         r.JSK_PRN.PFILE.isEmpty() || r.JUDOR_PRN.PFILE.isEmpty();
    EXPECT_EQ(emptied, QStringList({"DAT", "ZLT", "JSK", "JDOR"}).contains(QString::fromLatin1(mode))) << mode;
  }
}

TEST(HyoSettings, MassCurveWithoutPaperStoresNothing) {
  RosData r = route();
  const RosData before = r;
  Integer prnUdType = 0, changed = 0;
  Edit e = load(QStringLiteral("MCV"), r, 0, {});
  e.form.optPlotType = 2;
  e.form.optPDir = 0;
  // A refused paper stops the save before anything is written: the edited plot type and
  // orientation are dropped too, and the changed mark stays 0.
  EXPECT_EQ(save(QStringLiteral("MCV"), e, r, prnUdType, changed, {}), HyoSaveResult::PaperRefused);
  EXPECT_TRUE(blocks(r) == blocks(before));
  EXPECT_EQ(changed, 0);
  // Other kinds keep their paper and store the rest.
  Edit d = load(QStringLiteral("DRS"), r, 0, {});
  d.form.optPDir = 0;
  // Position 0 points at nothing in an empty list, so the stored paper 9 stays, while the
  // orientation is saved.
  d.form.cmbPap = 0;
  EXPECT_EQ(save(QStringLiteral("DRS"), d, r, prnUdType, changed, {}), HyoSaveResult::Saved);
  EXPECT_EQ(r.DRS_PRN.ORIENT, 1);
  EXPECT_EQ(r.DRS_PRN.PAPERSIZE, 9);
}

TEST(HyoSettings, ComposesTheItemNameSample) {
  RosData r = route();
  EXPECT_EQ(HyoKouNameSample(r, true, true, 0, QStringLiteral("2")), QStringLiteral("切土  C1"));
  r.KOUCNT = 2;
  // Entries count from 1, so two of them need a size of 3. The sample is made from entry 2 here,
  // not from entry 1.
  r.KouData.resize(3);
  r.KouData[1].KNAME = QStringLiteral("盛土");
  r.KouData[2].KNAME = QStringLiteral("切土A");
  r.KouData[2].KNAME2 = QStringLiteral("K2");
  // The spacing is a number of blanks between the two names, rounded as in the save: "2.5" gives
  // two and "3.5" four. Text that is no number and negative numbers give none. Order 1 puts the
  // second name first. With one name chosen the spacing has no effect, and with neither chosen the
  // first name is shown.
  struct Case { bool n1, n2; int order; const char* spacing; const char16_t* sample; } cases[] = {
      {true, true, 0, "2.5", u"切土A  K2"}, {true, true, 0, "3.5", u"切土A    K2"},
      {true, true, 1, "1", u"K2 切土A"},    {true, false, 0, "9", u"切土A"},
      {false, true, 0, "9", u"K2"},         {false, false, 0, "9", u"切土A"},
      {true, true, 0, "x", u"切土AK2"},     {true, true, 0, "-4", u"切土AK2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HyoKouNameSample(r, c.n1, c.n2, c.order, QString::fromLatin1(c.spacing)),
              QString::fromUtf16(c.sample)) << c.spacing;
}

TEST(HyoSettings, NamesKindsAndStyles) {
  EXPECT_EQ(HyoModes().size(), 11);
  EXPECT_EQ(HyoSheetName(QStringLiteral("I_MCV")), QStringLiteral("移動ﾏｽｶｰﾌﾞ"));
  EXPECT_EQ(HyoModeOfSheet(QStringLiteral("重心土量計算表")), QStringLiteral("JDOR"));
  // A sheet that has no settings of this sort gives an empty mode, which callers can test for.
  EXPECT_EQ(HyoModeOfSheet(QStringLiteral("面積・長さ")), QString());
  EXPECT_EQ(HeikoStyleCode(QStringLiteral("引かない")), 5);
  EXPECT_EQ(HeikoStyleCode(QStringLiteral("鎖線")), 1);
  // An unknown style name falls back to code 0 and is not reported as an error.
  EXPECT_EQ(HeikoStyleCode(QStringLiteral("?")), 0);
}
