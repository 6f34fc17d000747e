// The papers of the printer chosen while the program runs, on a print server of the test's own
// with an envelope queue, the default printer the program starts on, whose driver defines
// envelopes alone, wider than tall, and cannot print within 10 to 15 mm of their edges, and an
// A3/A4 laser queue, A4 its default, whose driver cannot print within 4.2 mm of the paper's
// edges: 計算表設定 lists the papers of the printer chosen through the output dialog's 変更, and a
// sheet on a paper the queue's driver does not define is refused before anything is drawn,
// naming the paper, the printer and where the paper is set: nothing reaches the queue, and its
// preview says the same. A PDF file as the printer takes every paper. ユーザー定義のサイズ is the
// printer's own paper.
#include "InkRoom.h"
#include "PrintDialogScript.h"
#include "QueuePrint.h"
#include "entry/ui/frmSystemSet.h"
#include "output/PaperSize.h"
#include "output/ui/frmHyoJo.h"
#include "support/OnceOpen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

constexpr double kPt = 72 / 25.4; // points to a millimetre

// The envelope queue's papers, DL its default: 長形3号 is a paper the paper list knows by no name.
const QMarginsF kEnvelopeEdge(15 * kPt, 10 * kPt, 12 * kPt, 14 * kPt);
const std::vector<QueuePaper> kEnvelopes{{"EnvDL", {220 * kPt, 110 * kPt}, kEnvelopeEdge},
                                         {"EnvC5", {229 * kPt, 162 * kPt}, kEnvelopeEdge},
                                         {"EnvB6", {176 * kPt, 125 * kPt}, kEnvelopeEdge},
                                         {"EnvChou3", {235 * kPt, 120 * kPt}, kEnvelopeEdge},
                                         {"EnvMonarch", {540, 279}, kEnvelopeEdge}};
const QMarginsF kLaserEdge(4.2 * kPt, 4.2 * kPt, 4.2 * kPt, 4.2 * kPt);
const std::vector<QueuePaper> kLaser{{"A3", {842, 1191}, kLaserEdge}, {"A4", {595, 842}, kLaserEdge}};

class QueuePapers : public QueuePrint {
protected:
  void SetUp() override {
    startNow = false;
    QueuePrint::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(server->addQueue("qxenv", kEnvelopes, "Plus90"));
    ASSERT_TRUE(server->addQueue("qxlaser", kLaser));
    ASSERT_TRUE(server->run("lpadmin", {"-p", "qxlaser", "-o", "PageSize=A4"})); // its default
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

  // 計算表設定 of the output dialog's sheet set to ユーザー定義のサイズ at the margins typed (top,
  // left) and OK pressed, left with ｷｬﾝｾﾙ when OK did not close it: the boxes it showed.
  QStringList usersSizeAtOk(frmPrintOut* out, const QString& top, const QString& left) {
    dialogs.messages.clear();
    OnceOpen<frmHyoJo>(
        [&](frmHyoJo* h) {
          h->cmbPap->setCurrentIndex(h->cmbPap->findText(GetPaperName(256)));
          h->txtMar[0]->setText(top);
          h->txtMar[1]->setText(left);
          h->cmdOkCancel[0]->click();
          if (h->isVisible()) h->cmdOkCancel[1]->click();
        },
        [out] { out->cmdoptKeiset->click(); });
    return messageTexts();
  }
};

// The size in millimetres of a PDF's first page, as pdfinfo reads it; empty without poppler-utils.
QSizeF pageMm(const QString& pdf) {
  static const QRegularExpression size("Page size:\\s+([0-9.]+) x ([0-9.]+) pts");
  const QRegularExpressionMatch m = size.match(poppler("pdfinfo", pdf));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) / kPt : QSizeF();
}

// Whether a page of `page` millimetres is the paper of `paper` millimetres, either way up.
bool onPaper(const QSizeF& page, const QSizeF& paper) {
  const auto near = [](const QSizeF& a, const QSizeF& b) {
    return std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
  };
  return near(page, paper) || near(page, paper.transposed());
}

// The paper a job the queue received was sent with (its media option).
QString jobMedia(const QString& pdf) {
  QFile args(QString(pdf).replace(".pdf", ".args"));
  if (!args.open(QIODevice::ReadOnly)) return {};
  for (const QString& option : QString::fromUtf8(args.readAll()).split('\n').value(1).split(' '))
    if (option.startsWith("media=")) return option.mid(6);
  return {};
}

} // namespace

// Started on the envelope queue, 計算表設定 lists its envelopes; the laser queue chosen through the
// output dialog's 変更, it lists A3 and A4, in that dialog and after it is closed and opened again.
TEST_F(QueuePapers, TheSheetSettingsListThePapersOfThePrinterChosenWhileTheProgramRuns) {
  frmPrintOut* out = PrintCommandOn(*w, sheet);
  ASSERT_TRUE(out);
  const QStringList envelopes = names({27, 28, 35, 37, 256});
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

// ユーザー定義のサイズ is the printer's own paper, named in the job, whatever paper a print before
// left in effect: on a route of 20 stations, after 土量計算表 printed on A3 on the laser queue
// (chosen through 変更), it is put on ユーザー定義のサイズ there at a top margin of 5 mm and, the
// envelope queue chosen again through 変更, there at a left margin of 199 mm, which its 計算表設定's
// OK refuses naming the largest that fits, at that one, which OK takes, and at margins 0. Each is
// printed: the job is sent with the queue's own paper, the laser's A4 (its default, after A3 in its
// driver) and the envelope queue's default DL, lies on it and holds no word in the edges its driver
// keeps. A PDF file as the printer is written on A4.
TEST_F(QueuePapers, ThePaperOfTheUsersSizeIsThePrintersOwnWhateverPaperWasInEffect) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  start(stationsRoute(20)); // a few pages a print
  frmPrintOut* out = PrintCommandOn(*w, sheet);
  ASSERT_TRUE(out);
  changePrinter(out, "qxlaser");
  closeOutputDialog(out);
  Ros().DOR_PRN.PAPERSIZE = 8;
  print(false);
  ASSERT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  ASSERT_TRUE(server->jobsEnded());
  server->clearJobs();

  const struct {
    const char* queue;
    QString top, left; // the margins typed at OK
    bool refused;      // the left one refused, naming the largest that fits
    QStringList media; // the queue's name for its own paper, or the print system's
    QSizeF mm;
    const std::vector<QueuePaper>& papers;
  } steps[] = {{"qxlaser", "5", "0", false, {"A4", "iso_a4_210x297mm"}, {210, 297}, kLaser},
               {"qxenv", "0", "199", true, {"EnvDL", "iso_dl_110x220mm"}, {110, 220}, kEnvelopes},
               {"qxenv", "0", "0", false, {"EnvDL", "iso_dl_110x220mm"}, {110, 220}, kEnvelopes}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.queue + (" at " + step.top + "/" + step.left).toStdString());
    out = PrintCommandOn(*w, sheet);
    ASSERT_TRUE(out);
    if (out->PrFnTx[0]->text() != step.queue) changePrinter(out, step.queue);
    const QStringList said = usersSizeAtOk(out, step.top, step.left);
    if (step.refused) {
      ASSERT_EQ(said.size(), 1);
      EXPECT_TRUE(said[0].startsWith("左ﾏｰｼﾞﾝ " + step.left + " mm では計算表が用紙の印刷できる範囲に収まりません。\n左ﾏｰｼﾞﾝは "))
          << said[0].toStdString();
      const QRegularExpressionMatch largest = QRegularExpression("は ([0-9.]+) mm 以下").match(said[0]);
      ASSERT_TRUE(largest.hasMatch());
      EXPECT_EQ(usersSizeAtOk(out, step.top, largest.captured(1)), QStringList());
      EXPECT_FLOAT_EQ(Ros().DOR_PRN.LFTMAR, largest.captured(1).toFloat());
    } else {
      EXPECT_EQ(said, QStringList());
    }
    closeOutputDialog(out);
    EXPECT_EQ(Ros().DOR_PRN.PAPERSIZE, 256);
    print(false);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    ASSERT_TRUE(server->jobsEnded());
    const QStringList jobs = server->jobFiles();
    ASSERT_EQ(jobs.size(), 1);
    const QString job = server->jobsFolder() + '/' + jobs[0];
    EXPECT_TRUE(step.media.contains(jobMedia(job))) << jobMedia(job).toStdString();
    EXPECT_TRUE(onPaper(pageMm(job), step.mm)) << pageMm(job).width() << " x " << pageMm(job).height();
    EXPECT_EQ(wordsOutside(job, step.papers, 90), QString());
    server->clearJobs();
  }

  const Restore<PrinterState> kept{CurrentPrinter()};
  const QString pdf = makeTempDir() + "/sheet.pdf";
  CurrentPrinter().DeviceName = pdf;
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  EXPECT_TRUE(onPaper(pageMm(pdf), {210, 297})) << pageMm(pdf).width() << " x " << pageMm(pdf).height();
}
