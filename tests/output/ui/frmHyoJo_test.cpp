/*
 * Drives the dialog that edits the print settings of the calculation sheets, one kind of sheet at
 * a time, and checks what reaches the route data. A test prepares the program-wide Ros(), Prog()
 * and Papers(), opens the dialog for a kind, works its controls and ends with cmdOkCancel_Click, 0
 * for OK and 1 for cancel. OK writes the controls back into the route's print blocks and sets
 * RosChanged to -1; a cancel or a refusal leaves both alone. Styles come from the QXP files in
 * Scrdir, which several tests fill themselves.
 */
#include "output/ui/frmHyoJo.h"

#include "output/StyleList.h"
#include "output/PaperSize.h"
#include "route/common/Cp932.h"
#include "route/common/ScriptedDialogs.h"
#include "route/common/ui/SsGrid.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

// The tuple holds references, so r must outlive it, and comparing two of them compares the print
// blocks one by one. Route data outside these blocks is not covered.
auto blocks(const RosData& r) {
  return std::tie(r.DAT_PRN, r.DOR_PRN, r.DRS_PRN, r.DSK_PRN, r.MCV_PRN, r.ZLT_PRN, r.JSK_PRN,
                  r.JUDOR_PRN, r.IDO_PRN, r.IOUDAN_PRN, r.IIDOKEI_PRN, r.ISYUKEI_PRN, r.IMACV_PRN);
}

void writeStyle(const QString& dir, const QString& name, const QString& code, const QString& title,
                int paper = 9, int orient = 2) {
  QFile f(QDir(dir).filePath(name));
  f.open(QIODevice::WriteOnly);
  // Each key is padded to 20 characters before the equals sign, and the lines end in CR LF. The
  // first arg call fills %1 and %2 together; the later two fill %3 and %4.
  f.write(toCp932(QStringLiteral("CALCTYPE            =%1\r\nSTYLENAME           =%2\r\n"
                                 "ORGPAPERSIZE        =%3\r\nORGORIENT           =%4\r\n")
                      .arg(code, title).arg(paper).arg(orient)));
}

class HyoJo : public ::testing::Test {
protected:
  // Ros(), Prog() and Papers() outlive a test, so what the checks depend on is set afresh here;
  // one test also calls this between its kinds.
  void SetUp() override {
    InitRosData(Ros());
    // The names a read route holds for the movement sheets.
    Ros().IIDOKEI_PRN.PFILE = QStringLiteral("I_KEI11.QXP");
    Ros().IMACV_PRN.PFILE = QStringLiteral("I_MCV21.QXP");
    Prog().Scrdir = QStringLiteral(QXMOK_DATA_DIR "/SCR/");
    Prog().RosChanged = 0;
    Prog().UsePlotter = 0;
    Prog().PrnUdType = 0;
    Papers() = PaperListState{{8, 9, 256}, 2};
  }

  // The dialog of a kind, loaded as its opener shows it.
  std::unique_ptr<frmHyoJo> open(const QString& mode) {
    auto d = std::make_unique<frmHyoJo>();
    d->Hyomode = mode;
    d->setWindowTitle(QStringLiteral("計算表[") + HyoSheetName(mode) + u']');
    // Showing the dialog loads it, so the kind and the title must be in place: the kind decides
    // what is loaded, and the title can appear as the caption of a message box raised on the way.
    d->show();
    return d;
  }

  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
};

} // namespace

TEST_F(HyoJo, EveryKindOpensOnItsStoredStyleAndAnUneditedOkKeepsIt) {
  struct Look { const char* mode; QList<int> tabs; int front; };
  const Look looks[] = {{"DAT", {0, 2, 3}, 0},   {"DOR", {0, 2, 3}, 0}, {"DRS", {0, 2, 3}, 0},
                        {"DSK", {0, 2, 3}, 0},   {"MCV", {1, 3}, 1},    {"ZLT", {0, 3}, 0},
                        {"JSK", {0, 3}, 0},      {"JDOR", {0, 2, 3}, 0}, {"I_KEI", {0, 2, 3}, 0},
                        {"I_SYU", {2, 3}, 2},    {"I_MCV", {1, 3}, 1}};
  for (const Look& look : looks) {
    // The previous OK has left RosChanged at -1, so each kind starts from fresh state.
    SetUp();
    const RosData before = Ros();
    auto d = open(QString::fromLatin1(look.mode));
    for (int t = 0; t < 4; ++t) EXPECT_EQ(d->SSTab1->isTabEnabled(t), look.tabs.contains(t)) << look.mode << t;
    EXPECT_EQ(d->SSTab1->currentIndex(), look.front) << look.mode;
    ASSERT_GE(d->cmbPtype->currentIndex(), 0) << look.mode;
    EXPECT_FALSE(d->cmbPtype->currentText().isEmpty());
    EXPECT_FALSE(d->IsLoading);
    d->cmdOkCancel_Click(0);
    EXPECT_TRUE(blocks(Ros()) == blocks(before)) << look.mode;
    EXPECT_EQ(Prog().RosChanged, -1) << look.mode;
    EXPECT_TRUE(dialogs.messages.empty()) << look.mode;
  }
}

TEST_F(HyoJo, CancelAfterEditsChangesNothing) {
  const RosData before = Ros();
  auto d = open("DOR");
  d->OptSokUD[1]->setChecked(true);
  d->txtMar[0]->setText("20");
  d->cmdOkCancel_Click(1);
  EXPECT_TRUE(blocks(Ros()) == blocks(before));
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(HyoJo, ValueSetsKeepToDifferentLines) {
  // Buttons 0 and 1 are the upper and lower line of set 1, buttons 2 and 3 those of set 2; stored,
  // upper is 1 and lower is 2.
  Ros().DOR_PRN.KOUUPDOWN[1] = 1;
  Ros().DOR_PRN.KOUUPDOWN[2] = 1;
  auto d = open("DOR");
  EXPECT_TRUE(d->OptColumn[0]->isChecked()); // both upper, as stored
  EXPECT_TRUE(d->OptColumn[2]->isChecked());
  d->OptColumn[1]->setChecked(true); // a choice puts the other set on the other line
  EXPECT_TRUE(d->OptColumn[2]->isChecked());
  // Set 2 moves to the lower line, which sends set 1 back from the lower to the upper.
  d->OptColumn[3]->setChecked(true);
  EXPECT_TRUE(d->OptColumn[0]->isChecked());
  // Without set 2 its line buttons are disabled, but the line chosen for it is still stored:
  // KOUPRN[2] becomes 0 while KOUUPDOWN[2] keeps 2.
  d->chkColumn[2]->setChecked(false);
  EXPECT_FALSE(d->OptColumn[2]->isEnabled());
  EXPECT_FALSE(d->OptColumn[3]->isEnabled());
  EXPECT_FALSE(d->cmbPrnUdType->isEnabled());
  EXPECT_TRUE(d->OptColumn[0]->isEnabled());
  d->chkPlus0->setChecked(true);
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().DOR_PRN.KOUUPDOWN[1], 1);
  EXPECT_EQ(Ros().DOR_PRN.KOUUPDOWN[2], 2);
  EXPECT_EQ(Ros().DOR_PRN.KOUPRN[2], 0);
  EXPECT_EQ(Ros().DOR_PRN.SOKUPDOWN, 3);
}

TEST_F(HyoJo, ItemNameSampleFollowsTheNameControls) {
  Ros().KOUCNT = 2;
  // Items count from 1, so two of them need three entries; entry 0 is left empty.
  Ros().KouData.resize(3);
  Ros().KouData[1].KNAME = QStringLiteral("盛土");
  Ros().KouData[2].KNAME = QStringLiteral("切土A");
  Ros().KouData[2].KNAME2 = QStringLiteral("K2");
  auto d = open("DRS");
  EXPECT_EQ(d->lblPrev_Kou->text(), QStringLiteral("切土A"));
  EXPECT_FALSE(d->txtKouname->isEnabled());
  d->chkKouname[1]->click();
  EXPECT_TRUE(d->txtKouname->isEnabled());
  // The number of blanks is rounded half to even: 2.5 gives two and 3.5 gives four, and 2.5 is
  // stored as 2 below.
  d->txtKouname->setText("2.5");
  EXPECT_EQ(d->lblPrev_Kou->text(), QStringLiteral("切土A  K2"));
  d->txtKouname->setText("3.5");
  EXPECT_EQ(d->lblPrev_Kou->text(), QStringLiteral("切土A    K2"));
  d->optKouname[1]->setChecked(true);
  EXPECT_EQ(d->lblPrev_Kou->text(), QStringLiteral("K2    切土A"));
  d->chkKouname[1]->click();
  d->chkKouname[0]->click(); // the only ticked box: ticked again
  EXPECT_TRUE(d->chkKouname[0]->isChecked());
  EXPECT_FALSE(d->fraKounameopt->isEnabled());
  d->chkKouname[1]->click();
  d->txtKouname->setText("2.5");
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().DRS_PRN.KOUNAME[2], 1);
  EXPECT_EQ(Ros().DRS_PRN.KOUNAMESPACE, 2);
  EXPECT_EQ(Ros().DRS_PRN.KOUNAMEOPT, 2);
}

TEST_F(HyoJo, EachKindShowsItsOwnControls) {
  auto dsk = open("DSK");
  // isHidden tells the control's own state, whereas isVisible would also be false for a control on
  // a tab that is not in front.
  EXPECT_TRUE(dsk->chkColumn[1]->isHidden());
  EXPECT_TRUE(dsk->piccolumn[1]->isHidden());
  EXPECT_TRUE(dsk->fraHyo[3]->isHidden());
  EXPECT_FALSE(dsk->optZeromode[1]->isEnabled());
  EXPECT_FALSE(dsk->chkKubListOn->isHidden());
  EXPECT_TRUE(dsk->chkPlus0->isEnabled()); // PLSOUT 1
  dsk->chkPlsOut->setChecked(false);
  EXPECT_FALSE(dsk->chkPlus0->isEnabled());

  auto zlt = open("ZLT");
  EXPECT_TRUE(zlt->chkKouname[0]->isEnabled());
  EXPECT_FALSE(zlt->OptSokUD[0]->isEnabled());
  EXPECT_TRUE(zlt->optOutsel[0]->isHidden());
  EXPECT_TRUE(zlt->lblNoCngPaper->isHidden());

  auto dor = open("DOR");
  EXPECT_FALSE(dor->chkRosnamePrn->isHidden());
  EXPECT_TRUE(dor->txtHyodai->isHidden());
  // Set after the dialog has opened: the label takes the name when the box is ticked, not at
  // loading.
  Ros().RosInf.ROSNAME = QStringLiteral("試験路線");
  dor->chkRosnamePrn->setChecked(true);
  EXPECT_FALSE(dor->lblRosnamePrn->isHidden());
  EXPECT_EQ(dor->lblRosnamePrn->text(), QStringLiteral("試験路線"));

  auto mcv = open("MCV");
  EXPECT_FALSE(mcv->lblNoCngPaper->isHidden());
  EXPECT_FALSE(mcv->cmbPap->isEnabled());
  EXPECT_FALSE(mcv->chkMvCalcOn->isEnabled());
  EXPECT_TRUE(mcv->txtPlotWidth->isEnabled()); // cross plot by default
  mcv->optPlotType[2]->setChecked(true);
  EXPECT_FALSE(mcv->txtPlotWidth->isEnabled());

  auto imcv = open("I_MCV");
  EXPECT_TRUE(imcv->chkMvCalcOn->isEnabled());
  EXPECT_EQ(imcv->cmbHeiko[0]->currentIndex(), 1);
  EXPECT_EQ(imcv->picHeiko[0]->penStyle(), Qt::DashLine);
  imcv->cmbHeiko[1]->setCurrentIndex(5);
  EXPECT_EQ(imcv->picHeiko[1]->penStyle(), Qt::NoPen);
  imcv->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().IDO_PRN.HEIKO2DS, 5);
}

TEST_F(HyoJo, ChoosingAStyleSetsTheOrientationItsNameTells) {
  const QString dir = makeTempDir();
  // The files become entries 0, 1 and 2 in the order of their names. The first title tells
  // portrait; the second holds the signs for both directions and gives landscape; the third tells
  // neither and keeps what is set.
  writeStyle(dir, "a.QXP", "DOR", QStringLiteral("標準 縦"));
  writeStyle(dir, "b.QXP", "DOR", QStringLiteral("縦横"));
  writeStyle(dir, "c.QXP", "DOR", QStringLiteral("plain"));
  Prog().Scrdir = dir;
  Ros().DOR_PRN.PFILE = "b.QXP"; // the stored style, selected while loading, changes nothing
  Ros().DOR_PRN.ORIENT = 1;
  auto d = open("DOR");
  EXPECT_EQ(d->cmbPtype->currentIndex(), 1);
  // b.QXP would give landscape, yet the stored ORIENT 1 stays until a style is chosen.
  EXPECT_TRUE(d->optPDir[0]->isChecked());
  d->cmbPtype->setCurrentIndex(0);
  EXPECT_TRUE(d->optPDir[0]->isChecked());
  d->cmbPtype->setCurrentIndex(1);
  EXPECT_TRUE(d->optPDir[1]->isChecked());
  d->cmbPtype->setCurrentIndex(2);
  EXPECT_TRUE(d->optPDir[1]->isChecked());
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().DOR_PRN.PFILE, QStringLiteral("c.QXP"));
  EXPECT_EQ(Ros().DOR_PRN.ORIENT, 2);
}

TEST_F(HyoJo, AStoredStyleNotInstalledStaysShownUntilAnotherIsChosen) {
  const QString dir = makeTempDir();
  writeStyle(dir, "a.QXP", "DOR", QStringLiteral("標準"));
  writeStyle(dir, "b.QXP", "DOR", QStringLiteral("罫線"));
  Prog().Scrdir = dir;
  Ros().DOR_PRN.PFILE = "gone.qxp";
  {
    auto d = open("DOR");
    EXPECT_EQ(d->cmbPtype->currentText(), QStringLiteral("gone.qxp（見つかりません）"));
    d->cmdOkCancel_Click(0); // an unedited OK changes nothing
    EXPECT_EQ(Ros().DOR_PRN.PFILE, QStringLiteral("gone.qxp"));
  }
  auto d = open("DOR");
  d->cmbPtype->setCurrentIndex(1);
  d->cmbPtype->setCurrentIndex(0); // the first entry again: it is the choice
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().DOR_PRN.PFILE, QStringLiteral("a.QXP"));
  // Stored in another letter case, the installed style is the one shown.
  Ros().DOR_PRN.PFILE = "B.qxp";
  auto e = open("DOR");
  EXPECT_EQ(e->cmbPtype->currentText(), QStringLiteral("罫線"));
}

TEST_F(HyoJo, ValueSetLinesShowAsStoredAndAClickStoresAChoice) {
  Ros().DOR_PRN.KOUUPDOWN[1] = 1;
  Ros().DOR_PRN.KOUUPDOWN[2] = 1;
  {
    auto d = open("DOR");
    EXPECT_TRUE(d->OptColumn[0]->isChecked()); // set 1 上段
    EXPECT_TRUE(d->OptColumn[2]->isChecked()); // set 2 上段
    // Loading must not force the sets apart, or this OK would change data the user never touched.
    d->cmdOkCancel_Click(0);
    EXPECT_EQ(Ros().DOR_PRN.KOUUPDOWN[1], 1);
    EXPECT_EQ(Ros().DOR_PRN.KOUUPDOWN[2], 1);
  }
  auto d = open("DOR");
  d->OptColumn[1]->click(); // set 1 下段: set 2 goes to 上段
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().DOR_PRN.KOUUPDOWN[1], 2);
  EXPECT_EQ(Ros().DOR_PRN.KOUUPDOWN[2], 1);
}

TEST_F(HyoJo, MassCurveStyleBringsItsPaperUnlessThePlotterIsUsed) {
  const QString dir = makeTempDir();
  // Paper 8 is A3 and 9 is A4; orientation 1 is portrait and 2 landscape, so the second style
  // differs from the first in both.
  writeStyle(dir, "MCV21.QXP", "MCV", "A3", 8, 2);
  writeStyle(dir, "MCV22.QXP", "MCV", "A4", 9, 1);
  Prog().Scrdir = dir;
  Ros().MCV_PRN.PFILE = "MCV21.QXP";
  auto d = open("MCV");
  EXPECT_EQ(d->cmbPap->currentText(), GetPaperName(8));
  d->cmbPtype->setCurrentIndex(1);
  EXPECT_EQ(d->cmbPap->currentText(), GetPaperName(9));
  EXPECT_TRUE(d->optPDir[0]->isChecked());
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().MCV_PRN.PAPERSIZE, 9);
  EXPECT_EQ(Ros().MCV_PRN.ORIENT, 1);
  EXPECT_EQ(Ros().MCV_PRN.PFILE, QStringLiteral("MCV22.QXP"));

  Prog().UsePlotter = 1;
  Prog().PlotterName = QStringLiteral("PLOTTER");
  auto p = open("MCV");
  EXPECT_TRUE(p->cmbPap->isHidden());
  EXPECT_EQ(p->lblPrnname->text(), QStringLiteral("PLOTTER"));
  // Entry 0 would bring A3 landscape; on the plotter the portrait setting and the stored paper 9
  // stay.
  p->cmbPtype->setCurrentIndex(0);
  EXPECT_TRUE(p->optPDir[0]->isChecked());
  p->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().MCV_PRN.PAPERSIZE, 9); // unedited paper stays
}

// On the plotter the paper list is not built afresh as the dialog opens: with none, OK refuses.
TEST_F(HyoJo, MassCurveWithoutPaperRefusesAndStoresNothing) {
  Prog().UsePlotter = 1;
  Papers().PaperList.clear();
  const RosData before = Ros();
  auto d = open("MCV");
  d->optPlotType[0]->setChecked(true);
  d->cmdOkCancel_Click(0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("この用紙サイズは使用出来ません"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(dialogs.messages[0].caption, Prog().AppTitle);
  EXPECT_TRUE(blocks(Ros()) == blocks(before));
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(HyoJo, MovementSheetsProbeThePrinterForTheirPaperList) {
  // Code 11 is not among the three of SetUp, so it can only be shown once the probed list has
  // replaced them.
  Ros().IIDOKEI_PRN.PAPERSIZE = 11;
  auto d = open("I_KEI");
  // Without a printer the probe offers the standard sizes, without the user size.
  const std::vector<Integer> probed = PrinterPaperCodes();
  ASSERT_FALSE(probed.empty());
  EXPECT_EQ(d->cmbPap->count(), int(probed.size()));
  EXPECT_EQ(d->cmbPap->currentText(), GetPaperName(11));
  EXPECT_EQ(Papers().PaperList, probed);
  EXPECT_EQ(Papers().PaperMax, Long(probed.size()) - 1);
  EXPECT_TRUE(d->optZeromode[1]->isChecked()); // a stored 0 shows as a blank
  d->cmdOkCancel_Click(0);
  // The blank choice made at loading goes back as 0, so showing it does not alter the stored
  // value.
  EXPECT_EQ(Ros().IDO_PRN.ZEROMODE, 0);
}

TEST_F(HyoJo, MissingStylesAreReportedAndTheDialogStillOpens) {
  Prog().Scrdir = makeTempDir();
  auto d = open("DAT");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, Scr_NotFoundMsg());
  EXPECT_EQ(dialogs.messages[0].caption, Prog().AppTitle);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(d->cmbPtype->count(), 0);

  // A style of another kind does not count for DAT. This second message carries the dialog's own
  // title as its caption, where the one for an empty folder carried the program's.
  writeStyle(Prog().Scrdir, "x.QXP", "DOR", "x");
  auto e = open("DAT");
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("計算表[ﾃﾞｰﾀﾘｽﾄ]"));
  // With an empty style list there is no choice to store, and the old file name must survive.
  e->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().DAT_PRN.PFILE, QStringLiteral("dat01.qxp"));
}

TEST_F(HyoJo, TitlesAndHeadingsAreEditedInTheirGrids) {
  auto d = open("JDOR");
  EXPECT_EQ(d->ssHyo->text(1, 1), QStringLiteral("土 量 計 算 表"));
  EXPECT_EQ(d->ssHyo->text(7, 0), QStringLiteral("土量・法面積・敷面積が混在"));
  // Column 1 holds the titles, and the row is the index in HYODAI, so row 2 lands in HYODAI[2].
  d->ssHyo->setText(2, 1, QStringLiteral("面積"));
  d->OptColumn[0]->setChecked(true);
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().JUDOR_PRN.HYODAI[2], QStringLiteral("面積"));
  EXPECT_EQ(Ros().JUDOR_PRN.HYODAI[1], QStringLiteral("土 量 計 算 表"));
  EXPECT_EQ(Ros().JUDOR_PRN.COLUPDOWN, 1);
}

// The title goes into the route file and the sheets' texts: a pasted line break or tab comes
// in as a blank, the line break that ends it not at all.
TEST_F(HyoJo, APastedTitleStaysOnOneLine) {
  auto d = open("DSK");
  d->txtHyodai->selectAll();
  // insert replaces the selected old title. The tab becomes one blank, the CR LF before (1)
  // becomes one as well, and the closing CR LF is dropped.
  d->txtHyodai->insert(QStringLiteral("土積\t計算表\r\n(1)\r\n"));
  d->cmdOkCancel_Click(0);
  EXPECT_EQ(Ros().DSK_PRN.HYODAI, QStringLiteral("土積 計算表 (1)"));
}
