// Outputs of the program, wired as main() wires it, that are refused: a mass curve with
// nothing to draw, a DXF target that is a folder. Each refusal says why, once, and writes
// nothing.
#include "PrintCommand.h"
#include "WiredProgram.h"
#include "output/FakePrinters.h"
#include "sheets/masscurve/ui/frmSetPlot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace {

// The sample route of eight stations opened in the program, its styles in the program's SCR
// folder; previews are counted, not shown.
class OutputRefusals : public WiredProgram {
protected:
  QString route;
  std::vector<double> previews;
  int plotShows = 0; // shows of the plot settings dialog in the last run

  void SetUp() override {
    WiredProgram::SetUp();
    const QString scr = prog + "/SCR/";
    QDir().mkpath(scr);
    for (const QString& name : QDir(QXMOK_DATA_DIR "/SCR").entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(QXMOK_DATA_DIR "/SCR/" + name, scr + name));
    route = dat + "r.MOK";
    ASSERT_TRUE(QFile::copy(QXMOK_SOURCE_DIR "/samples/sample.MOK", route));
    start(route);
    SetPrevShowHandler([this](double pages) { previews.push_back(pages); });
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
  }

  // The output dialog of the print command on the sheet; with a station, its range is that
  // station alone (the first of its lists is 0).
  frmPrintOut* printOut(const QString& sheet, int station = -1) {
    frmPrintOut* d = PrintCommandOn(*w, sheet);
    if (d && station >= 0)
      for (QComboBox* box : d->cmbPout) box->setCurrentIndex(station);
    return d;
  }
  // Runs a button of the output dialog (0 print, 2 preview, 3 text or DXF); the plot settings
  // dialog is confirmed at its first show and cancelled at the next.
  void run(frmPrintOut* d, int button) {
    plotShows = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* plot = qobject_cast<frmSetPlot*>(top); plot && plot->isVisible())
          plot->cmdSetPlot[plotShows++ == 0 ? 0 : 1]->click();
    });
    timer.start(20);
    d->cmdOkCancel_Click(button);
  }
  void forget() {
    dialogs.messages.clear();
    dialogs.fileRequests.clear();
    previews.clear();
  }
};

struct Curve {
  bool movement;
  const char* sheet;
  const char* name; // in the messages
};
const Curve kCurves[] = {{false, "ﾏｽｶｰﾌﾞ", "マスカーブ"}, {true, "移動ﾏｽｶｰﾌﾞ", "移動マスカーブ"}};

} // namespace

// A range of one station has no curve to draw at any scale: the mass curve and the movement
// mass curve say so for the printer, the preview and DXF alike, before their plot settings
// dialog, and nothing is drawn or asked.
TEST_F(OutputRefusals, AMassCurveOfOneStationIsRefusedForItsOwnReason) {
  FakePrinters printers;
  printers.names = {"LP1"};
  printers.defaultName = "LP1";
  printers.sizes = {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4)};
  const QString dxf = makeTempDir() + "/one.DXF";
  for (const Curve& curve : kCurves) {
    if (curve.movement) {
      w->mnuIdo_Click();
      ASSERT_EQ(Prog().ModeCode, "IDO");
    }
    for (int button : {0, 2, 3}) {
      SCOPED_TRACE(std::string(curve.sheet) + " " + std::to_string(button));
      forget();
      dialogs.paths = {dxf};
      frmPrintOut* d = printOut(curve.sheet, 2);
      ASSERT_TRUE(d);
      run(d, button);
      EXPECT_EQ(messageTexts(), QStringList{"測点が１つしかないため" + QString::fromUtf8(curve.name) + "を描けません"});
      EXPECT_EQ(plotShows, 0);
      EXPECT_TRUE(dialogs.fileRequests.empty());
      EXPECT_TRUE(previews.empty());
      EXPECT_TRUE(printers.jobs.empty());
      EXPECT_FALSE(QFile::exists(dxf));
      d->close();
    }
  }
}

// A DXF target that is a folder (typed with or without its extension) is refused when it is
// chosen, with why, and never asked about: the save dialog comes back, and its ｷｬﾝｾﾙ returns
// to the plot settings dialog.
TEST_F(OutputRefusals, ADxfTargetThatIsAFolderIsRefusedAtOnce) {
  const QString dxf = makeTempDir();
  const QString taken = dxf + "/taken.DXF";
  QDir().mkpath(taken);
  for (const Curve& curve : kCurves) {
    if (curve.movement) {
      w->mnuIdo_Click();
      ASSERT_EQ(Prog().ModeCode, "IDO");
    }
    for (const QString& typed : {taken, dxf + "/taken"}) {
      SCOPED_TRACE(std::string(curve.sheet) + " " + typed.toStdString());
      forget();
      dialogs.paths = {typed};
      frmPrintOut* d = printOut(curve.sheet);
      ASSERT_TRUE(d);
      run(d, 3);
      EXPECT_EQ(messageTexts(), QStringList{"ファイルに書き込めません。\n" + taken + "\n同じ名前のフォルダがあります"});
      ASSERT_FALSE(dialogs.messages.empty());
      EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
      EXPECT_EQ(dialogs.fileRequests.size(), 2u);
      EXPECT_EQ(plotShows, 2);
      EXPECT_TRUE(QFileInfo(taken).isDir());
      EXPECT_EQ(QDir(dxf).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken.DXF"});
      d->close();
    }
  }
}
