// The papers of the printer chosen while the program runs, on a print server of the test's own with
// an envelope queue, the default printer the program starts on, and an A4/A3 laser queue whose
// driver cannot print within 4.2 mm of the paper's edges: 計算表設定 lists the papers of the printer
// chosen through the output dialog's 変更, and a sheet on a paper the queue's driver does not define
// is refused before anything is drawn, naming the paper, the printer and where the paper is set:
// nothing reaches the queue, and its preview says the same. A PDF file as the printer takes every
// paper.
#include "PrintDialogScript.h"
#include "QueuePrint.h"
#include "entry/ui/frmSystemSet.h"
#include "output/PaperSize.h"
#include "output/ui/frmHyoJo.h"
#include "support/OnceOpen.h"

#include <QComboBox>
#include <QPushButton>

namespace {

constexpr double kPt = 72 / 25.4; // points to a millimetre

class QueuePapers : public QueuePrint {
protected:
  void SetUp() override {
    startNow = false;
    QueuePrint::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QMarginsF laser(4.2 * kPt, 4.2 * kPt, 4.2 * kPt, 4.2 * kPt);
    ASSERT_TRUE(server->addQueue("qxenv", {{"EnvDL", {110 * kPt, 220 * kPt}, {}},
                                           {"EnvC5", {162 * kPt, 229 * kPt}, {}},
                                           {"EnvB6", {176 * kPt, 125 * kPt}, {}}}));
    ASSERT_TRUE(server->addQueue("qxlaser", {{"A4", {595, 842}, laser}, {"A3", {842, 1191}, laser}}));
    ASSERT_TRUE(server->run("lpadmin", {"-d", "qxenv"}));
    start(dat + "r.MOK");
  }

  // The papers 計算表設定 of the output dialog's sheet lists, left with ｷｬﾝｾﾙ.
  static QStringList papersListed(frmPrintOut* out) {
    QStringList papers{"<no dialog>"};
    OnceOpen<frmHyoJo>(
        [&](frmHyoJo* h) {
          papers.clear();
          for (int i = 0; i < h->cmbPap->count(); ++i) papers << h->cmbPap->itemText(i);
          h->cmdOkCancel[1]->click();
        },
        [out] { out->cmdoptKeiset->click(); });
    return papers;
  }
  static QStringList names(std::initializer_list<int> codes) {
    QStringList out;
    for (int code : codes) out << GetPaperName(code);
    return out;
  }

  // The printer changed through the output dialog's 変更: ｼｽﾃﾑ条件's printer 変更 pressed, the
  // queue chosen in the printer dialog, and OK.
  static void changePrinter(frmPrintOut* out, const QString& queue) {
    PrintDialogScript script;
    script.openSettings = false;
    script.fill = [queue](QPrintDialog* d) { pick(d->findChild<QComboBox*>("printers"), queue); };
    script.during([&] {
      OnceOpen<frmSystemSet>(
          [](frmSystemSet* d) {
            d->cmdPrinterDEFSET->click();
            d->cmdOkcansel[0]->click();
          },
          [out] { out->cmdOpt->click(); });
    });
  }
};

} // namespace

// Started on the envelope queue, 計算表設定 lists its envelopes; the laser queue chosen through the
// output dialog's 変更, it lists A3 and A4, in that dialog and after it is closed and opened again.
TEST_F(QueuePapers, TheSheetSettingsListThePapersOfThePrinterChosenWhileTheProgramRuns) {
  frmPrintOut* out = PrintCommandOn(*w, sheet);
  ASSERT_TRUE(out);
  const QStringList envelopes = names({27, 28, 35, 256});
  const QStringList laser = names({8, 9, 256});
  EXPECT_EQ(papersListed(out), envelopes);
  changePrinter(out, "qxlaser");
  EXPECT_EQ(out->PrFnTx[0]->text(), "qxlaser");
  EXPECT_EQ(papersListed(out), laser);
  closeOutputDialog(out);
  out = PrintCommandOn(*w, sheet);
  ASSERT_TRUE(out);
  EXPECT_EQ(papersListed(out), laser);
  closeOutputDialog(out);
}

// The laser queue chosen, 土量計算表 on the envelope DL chosen while the envelope queue was the
// printer, and on B5 and Legal, which the laser's driver does not define: its print and its preview
// are each refused in a box naming the paper and the printer, and nothing reaches the queue. On A4
// it prints. A PDF file as the printer takes each of those papers.
TEST_F(QueuePapers, ASheetOnAPaperTheQueueLacksIsRefusedNamingThePaperAndThePrinter) {
  frmPrintOut* out = PrintCommandOn(*w, sheet);
  ASSERT_TRUE(out);
  changePrinter(out, "qxlaser");
  closeOutputDialog(out);
  const QString pdf = makeTempDir() + "/sheet.pdf";
  for (const Integer code : {27, 13, 5}) {
    SCOPED_TRACE(code);
    Ros().DOR_PRN.PAPERSIZE = code;
    for (const bool fromPreview : {false, true}) {
      print(fromPreview);
      EXPECT_EQ(told(), QStringList{"用紙 " + GetPaperName(code).trimmed() + " はﾌﾟﾘﾝﾀ qxlaser では使用出来ません。\n"
                                    "（計算表様式と用紙は［計算表設定］の［帳票］で変更できます）"});
      EXPECT_TRUE(shownOpened.isEmpty()) << "a preview was shown";
    }
    EXPECT_EQ(server->jobsKnown(), 0);

    const Restore<PrinterState> kept{CurrentPrinter()};
    CurrentPrinter().DeviceName = pdf;
    QFile::remove(pdf);
    print(false);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
  }
  Ros().DOR_PRN.PAPERSIZE = 9;
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  ASSERT_TRUE(server->jobsEnded());
  EXPECT_EQ(server->jobFiles().size(), 1);
}
