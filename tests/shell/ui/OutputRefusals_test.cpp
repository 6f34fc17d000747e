// Outputs of the program, wired as main() wires it, that are refused: a mass curve with
// nothing to draw, a DXF target that is a folder, and writes that no retry can change. Each
// refusal says why, once, and writes nothing.
#include "PrintCommand.h"
#include "WiredProgram.h"
#include "output/FakePrinters.h"
#include "route/common/Cp932.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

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

// A text output of a sheet and 上書き保存 of the route, refused for what they hold (a character
// code page 932 cannot hold, a figure that overflows), offer OK alone and end as ｷｬﾝｾﾙ ends
// them: nothing is written, the route stays modified. A write that may pass on a second try
// (a full disk) still offers 再試行 and ｷｬﾝｾﾙ.
TEST_F(OutputRefusals, AWriteThatRetryingCannotChangeOffersOkAlone) {
  const QString yoshi = QString::fromUtf16(u"\U00020BB7");
  const QString text = dat + "dor.txt";
  const auto textOut = [&] {
    dialogs.paths = {text};
    frmPrintOut* d = printOut("土量計算表");
    ASSERT_TRUE(d);
    d->txtCnt[0]->setText("4"); // items on a line, as many as the route has
    d->cmdOkCancel_Click(3);
    d->close();
  };
  const auto save = [&] {
    Prog().RosChanged = -1;
    w->mnuFile_Save->trigger();
  };
  const struct {
    const char* what;
    std::function<void()> hold; // what the route is made to hold
    std::function<void()> write;
    QString said; // the start of the box's text
    MsgButtons buttons;
  } cases[] = {
      {"text, a name", [&] { Ros().KouData[1].KNAME = yoshi; }, textOut, Cp932Refusal(yoshi), MsgButtons::Ok},
      {"text, a figure",
       [&] {
         for (Long s : {2, 3})
           for (int side : {1, 2}) Ros().SokData[size_t(s)].MENCHO[1].SIDE[side].VALUE = "1e308";
       },
       textOut, "オーバーフローしました。\n", MsgButtons::Ok},
      {"save, a name", [&] { Ros().RosInf.ROSNAME = yoshi; }, save, Cp932Refusal(yoshi), MsgButtons::Ok},
      {"text, a full disk", [] {}, textOut, "ファイルに書き込めません。\n" + text, MsgButtons::RetryCancel},
      {"save, a full disk", [] { Ros().RosInf.BACKFILE = 0; }, save, "ファイルに書き込めません。\n" + route,
       MsgButtons::RetryCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start(route);
    const QByteArray saved = contents(route);
    QFile::remove(text);
    c.hold();
    forget();
    dialogs.answers = {MsgAnswer::Retry};
    dialogs.defaultAnswer = MsgAnswer::Cancel;
    {
      std::optional<FileSizeLimit> fullDisk;
      if (c.buttons == MsgButtons::RetryCancel) fullDisk.emplace(64);
      c.write();
    }
    // Retry is offered again only where it may pass: the second box is the one ｷｬﾝｾﾙ answered.
    ASSERT_EQ(dialogs.messages.size(), c.buttons == MsgButtons::Ok ? 1u : 2u) << messageTexts().join("\n").toStdString();
    for (const MsgRequest& m : dialogs.messages) {
      EXPECT_TRUE(m.text.startsWith(c.said)) << m.text.toStdString();
      EXPECT_EQ(m.buttons, c.buttons);
      EXPECT_EQ(m.icon, MsgIcon::Critical);
    }
    EXPECT_FALSE(QFile::exists(text));
    EXPECT_EQ(contents(route), saved);
    dialogs.defaultAnswer.reset();
  }
}
