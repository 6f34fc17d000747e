#include "../../masscurve/McvFixture.h"

#include "movement/IdoState.h"
#include "movement/balance/HeikouData.h"
#include "output/ui/QtPrinting.h"
#include "output/ui/frmPrintOut.h"
#include "route/common/ui/SsGrid.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "sheets/movement/IMcvPage.h"
#include "sheets/movement/IMcvPrn.h"
#include "sheets/movement/IMcvStyle.h"
#include "sheets/movement/IdoMcvPrev.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <deque>

namespace {

// "移動ﾏｽｶｰﾌﾞ" chosen in the output dialog in movement mode, with the real plot settings
// dialog: No. stakes 1, 3, 5 and 7 with plus stations between them, a rise and a fall, one
// haul over the top.
class IMcvRunTest : public McvFixture {
protected:
  Restore<SheetEntries> sheets_{Sheets()};
  Restore<PrintRunHooks> runHooks_{RunHooks()};
  Restore<IdoState> ido_{Ido()};
  Restore<IMcvStyleRec> style_{IMcvStyle()};
  Restore<HeikouData> heikou_{Heikou()};
  QWidget main;
  QPointer<frmPrintOut> dialog;
  std::deque<bool> confirms; // what the plot dialog answers, show by show
  int shows = 0;

  IMcvRunTest() {
    Prog().ModeCode = QStringLiteral("IDO");
    Prog().Dxfdir = makeTempDir();
    ros.DSK_PRN.PLSOUT = 0;
    ros.IDO_PRN.PLOTTYPE = 2;
    ros.IDO_PTNCNT = 2;
    ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{u"ブル"_qs, 60}, IdoPtnRec{u"ダンプ"_qs, 500}};
    KouRec cut;
    cut.KNAME = u"切土"_qs;
    cut.SHU = ShuCut;
    cut.IDOPJUN = 1;
    ros.KouData = {KouRec{}, cut};
    ros.KOUCNT = 1;
    IdoState& st = Ido();
    st = IdoState{};
    st.IdoZan0 = st.IdoFus0 = {0};
    const double zan[] = {100, 0, 100, 0, 0, 0, 0}, fus[] = {0, 0, 0, 0, 100, 0, 100};
    for (int i = 1; i <= 7; ++i) {
      station(i % 2 ? QStringLiteral("NO.") : QStringLiteral("+"), QString::number(i),
              i == 1 ? QString() : QStringLiteral("10"), 0);
      st.IdoZan0.push_back(zan[i - 1]);
      st.IdoFus0.push_back(fus[i - 1]);
    }
    st.IdoZan = st.IdoZan0;
    st.IdoFus = st.IdoFus0;
    st.NoKuiList = {0, 1, 3, 5, 7};
    st.NoKuiCnt = 4;
    SokRec& from = ros.SokData[3];
    from.ACTION = {ActRec{}, ActRec{-1, ActSend, 5, 0, 100, {}}};
    from.ACTCNT = 1;
    RunHooks().NoKuiList = [] { return std::vector<Long>{1, 3, 5, 7}; };
    style({}, QStringLiteral("I_MCV21.QXP"));
    ros.IMACV_PRN.PFILE = QStringLiteral("test.qxp");
    QFile::copy(QStringLiteral(QXMOK_DATA_DIR "/SCR/I_MCAL01.QXP"), Prog().Scrdir + QStringLiteral("/I_MCAL01.QXP"));
    SetPlot_Install();
    IdoMcv_Install();
    IMcv_Install();
    dialog = OpenPrintOut(&main);
    dialog->lstPrintout->setCurrentItem(
        dialog->lstPrintout->findItems(QStringLiteral("移動ﾏｽｶｰﾌﾞ"), Qt::MatchExactly).first());
  }
  ~IMcvRunTest() override {
    if (dialog) dialog->close();
  }

  // Runs the output dialog's button; the plot dialog answers from `confirms` each time it shows.
  void run(int button, std::deque<bool> answers, bool tableWanted) {
    confirms = std::move(answers);
    ros.IMACV_PRN.MVCALON = tableWanted ? -1 : 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* plot = qobject_cast<frmSetPlot*>(w);
        if (!plot || !plot->isVisible()) continue;
        ++shows;
        const bool ok = !confirms.empty() && confirms.front();
        if (!confirms.empty()) confirms.pop_front();
        EXPECT_EQ(ros.SOKCNT, 7); // the dialog sees the whole route
        plot->chkMvCalcOn->setChecked(ros.IMACV_PRN.MVCALON != 0);
        plot->cmdSetPlot[ok ? 0 : 1]->click();
      }
    });
    timer.start(20);
    const std::vector<SokRec> before = ros.SokData;
    dialog->cmdOkCancel_Click(button);
    EXPECT_TRUE(ros.SokData == before);
    EXPECT_EQ(ros.SOKCNT, 7);
  }
  // The station names of the band of page 1.
  QStringList names() const {
    QStringList out;
    for (const QString& t : vertical(doc(), 1))
      if (t.startsWith(u"NO.") || t.startsWith(u'+')) out << t;
    return out;
  }
};

} // namespace

TEST_F(IMcvRunTest, PreviewsPrintsToPdfAndWritesDxfFromTheOutputDialog) {
  run(2, {true, false}, false);
  EXPECT_EQ(shows, 2) << messageTexts().join(u'|').toStdString();
  ASSERT_EQ(previews.size(), 1u);
  // Only the No. stakes are drawn; the route is whole again afterwards.
  EXPECT_EQ(names(), (QStringList{"NO.1", "NO.3", "NO.5", "NO.7"}));
  EXPECT_TRUE(horizontal(doc(), 1).contains(u"100.0"_qs)); // the balance line's volume

  // The same document printed to a PDF file.
  const QString pdf = makeTempDir() + QStringLiteral("/imcv.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(PrintPages(printer, doc(), 1, doc().PageCount()).printed);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (text.waitForStarted() && text.waitForFinished(60000)) {
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(u"累加土量"_qs)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"NO.5"_qs)) << out.toStdString();
  }

  // DXF: the file chosen in the save dialog, then the offer of the table, previewed.
  const QString file = Prog().Dxfdir + QStringLiteral("/imcv.DXF");
  dialogs.paths = {file};
  dialogs.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
  previews.clear();
  run(3, {true, false}, true);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(previews.size(), 1u); // the balance-line table
  QStringList texts = messageTexts();
  EXPECT_TRUE(texts.contains(u"引き続き、平衡線計算表を出力します\n"_qs));
  EXPECT_TRUE(texts.contains(u"ＤＸＦ出力が正常に行われました\nファイル名は "_qs + file + u" です"_qs));
  EXPECT_EQ(Prog().PrnDest, u"DXF");
}

// A net fill of 300 at NO.3 and a waste of 700 at NO.5 take the curve to 500 and -400 while the
// balances before the moves stay between 0 and 200: the plot settings offer a scale that holds
// every point drawn, the balance line's ends with them, and the drawing stays in its frame.
TEST_F(IMcvRunTest, TheOfferedScaleHoldsTheCurveWithWasteAndNetFill) {
  const auto add = [this](Long s, Integer act, double ryo) {
    SokRec& rec = ros.SokData[size_t(s)];
    if (rec.ACTION.empty()) rec.ACTION.resize(1);
    rec.ACTION.push_back(ActRec{0, act, 0, 0, ryo, {}});
    rec.ACTCNT = Long(rec.ACTION.size()) - 1;
  };
  add(3, ActNetFill, 300);
  add(5, ActWaste, 700);
  ros.IDO_PRN.PLOTTYPE = 0; // every point and balance-line end a circle
  ros.IMACV_PRN.TOPMAR = ros.IMACV_PRN.LFTMAR = 0;
  run(2, {true, false}, false);
  ASSERT_EQ(previews.size(), 1u) << messageTexts().join(u'|').toStdString();
  const McvScaleState& sc = McvScale();
  EXPECT_GE(sc.McvScaleTop, 500);
  EXPECT_LE(sc.McvScaleBottom, -400);
  const IMcvPageGeom g = IMcv_Geometry(IMcvStyle(), sc, 0, 0);
  // Heights are rounded to the 0.1 mm of the volume rounding: a point at an end of the scale
  // may lie 0.05 mm beyond it.
  const double top = MmToTwip(g.IMcvZeroY - sc.McvScaleTop * 1000 / sc.McvYScale - 0.05);
  const double bottom = MmToTwip(g.IMcvZeroY - sc.McvScaleBottom * 1000 / sc.McvYScale + 0.05);
  int circles = 0;
  for (int page = 1; page <= doc().PageCount(); ++page)
    for (const PageItem& it : doc().pages[size_t(page - 1)]) {
      if (it.kind != PageItem::Circle) continue;
      ++circles;
      EXPECT_GE(it.y1, top) << "page " << page;
      EXPECT_LE(it.y1, bottom) << "page " << page;
    }
  EXPECT_GE(circles, 4 + 2 * 2); // four stations and the ends of the balance line
}
