// Sheet outputs that cannot be made, run from the main window's print command as the program
// wires its sheets: the output dialog, the plot settings dialog and the style files of the
// program's SCR folder. Each failure is told once, with why.
#include "../ShellFixture.h"
#include "PrintCommand.h"
#include "entry/ui/EntryWindows.h"
#include "hooks/MenuHooks.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/Printers.h"
#include "output/ui/QtPrinting.h"
#include "output/ui/frmPrintOut.h"
#include "output/ui/frmprev.h"
#include "route/common/Cp932.h"
#include "sheets/accumulation/DskOutput.h"
#include "sheets/masscurve/McvOutput.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "shell/ui/EntryWiring.h"
#include "shell/ui/mfmMain.h"
#include "support/FileSizeLimit.h"
#include "volume/calc_sheet/DorPrintOut.h"
#include "volume/data_list/DatSheet.h"
#include "volume/summary/DrsSheet.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

// The sample route in the real main window, the installed styles in the program's SCR folder.
class SheetOutputFailures : public ShellFixture {
protected:
  std::unique_ptr<mfmMain> w;
  std::vector<double> previews;
  Restore<SheetEntries> sheets_{Sheets()};
  Restore<PrintRunHooks> runHooks_{RunHooks()};
  Restore<MenuHooks> menuHooks_{MenuHook()};

  void SetUp() override {
    ShellFixture::SetUp();
    QFile::remove(testWinDir() + "/QXWINMOK.INI");
    Shell() = ShellHooks{};
    PrintOut() = PrintOutState{};
    const QString scr = prog + "/SCR/";
    QDir().mkpath(scr);
    for (const QString& name : QDir(QXMOK_DATA_DIR "/SCR").entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(QXMOK_DATA_DIR "/SCR/" + name, scr + name));
    ASSERT_TRUE(QFile::copy(QXMOK_SOURCE_DIR "/samples/sample.MOK", dat + "r.MOK"));
    Dat_Install();
    Drs_Install();
    Dsk_Install();
    Mcv_Install();
    SetPlot_Install();
    SetPrevShowHandler([this](double pages) { previews.push_back(pages); });
    w = std::make_unique<mfmMain>(prog);
    InstallEntryWindows(*w);
    ASSERT_TRUE(w->MDIForm_Load({true, dat + "r.MOK"}));
    ASSERT_EQ(Prog().Scrdir, scr);
    w->show();
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    UnloadEntryWindows();
    w.reset();
    SetPrevShowHandler(nullptr);
    ShellFixture::TearDown();
  }

  // The output dialog the print command opened, on the sheet.
  frmPrintOut* printOut(const QString& sheet) { return PrintCommandOn(*w, sheet); }
  QString style(const QString& name) const { return prog + "/SCR/" + name; }
  static void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
};

} // namespace

// A style the sheet cannot use is refused with the style's name, whatever the output, and
// nothing is drawn or written.
TEST_F(SheetOutputFailures, AStyleTheSheetCannotUseIsRefusedByEveryOutput) {
  QByteArray dsk = contents(style("dsk01.qxp"));
  const QByteArray cut = dsk.left(dsk.indexOf("\r\n", dsk.indexOf("\r\n", dsk.indexOf("\r\n") + 2) + 2) + 2);
  ASSERT_EQ(cut.count("\r\n"), 3);
  const struct {
    const char* sheet;
    const char* file;
    QByteArray text;
    int button; // 2 preview, 3 text
  } cases[] = {
      {"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp", "garbage\r\n", 2},
      {"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp", "CALCNO              =5\r\n", 2},
      {"ﾃﾞｰﾀﾘｽﾄ", "dat01.qxp", "CALCNO              =1\r\n", 2},
      {"土量集計表", "drs11.qxp", "CALCNO              =5\r\n", 2},
      {"土積計算表", "dsk01.qxp", cut, 3},
      {"土積計算表", "dsk01.qxp", cut, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + " " + c.text.toStdString() + " " + std::to_string(c.button));
    const QByteArray installed = contents(style(c.file));
    write(style(c.file), c.text);
    dialogs.messages.clear();
    previews.clear();
    const QString text = dat + "out.txt";
    QFile::remove(text);
    dialogs.paths = {text};
    frmPrintOut* d = printOut(QString::fromUtf8(c.sheet));
    ASSERT_TRUE(d);
    d->cmdOkCancel_Click(c.button);
    EXPECT_EQ(messageTexts(), QStringList{"パラメータファイル " + style(c.file) + " に誤りがあります"});
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(QFile::exists(text));
    d->close();
    write(style(c.file), installed);
  }
}

// The mass curve to DXF: a page that cannot be written or created is told in one box that
// names the file and says why, and nothing is left in its place.
TEST_F(SheetOutputFailures, ADxfPageThatCannotBeWrittenIsToldOnceWithWhy) {
  const QString dxf = makeTempDir();
  QDir().mkpath(dxf + "/taken.DXF");
  const struct {
    QString file, why;
    bool fullDisk;
  } cases[] = {
      {dxf + "/mc.DXF", "ファイルの大きさが上限を超えました", true},
      {dxf + "/taken.DXF", "同じ名前のフォルダがあります", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    dialogs.messages.clear();
    dialogs.paths = {c.file};
    frmPrintOut* d = printOut("ﾏｽｶｰﾌﾞ");
    ASSERT_TRUE(d);
    // The plot settings dialog draws once, then is closed.
    int shows = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* plot = qobject_cast<frmSetPlot*>(top); plot && plot->isVisible())
          plot->cmdSetPlot[shows++ == 0 ? 0 : 1]->click();
    });
    timer.start(20);
    {
      std::optional<FileSizeLimit> limit;
      if (c.fullDisk) limit.emplace(1024);
      d->cmdOkCancel_Click(3);
    }
    timer.stop();
    EXPECT_EQ(shows, 2);
    // A folder is refused by the save dialog itself, never asked about.
    EXPECT_EQ(messageTexts(), QStringList{"ファイルに書き込めません。\n" + c.file + "\n" + c.why});
    EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Critical);
    EXPECT_TRUE(QFileInfo(c.file).isDir() != c.fullDisk); // no file left cut short
    d->close();
  }
}

// 土量計算表 printed with no print queue goes through the print dialog to the PDF file typed in
// its file field, from the output dialog's print button and from the preview's. Under a file
// size limit the PDF cannot be written whole: one box names the file and says why, nothing is
// left under the chosen name (nor a temporary file beside it), and a PDF that stood there stays
// as it was. Without the limit the PDF is written whole.
TEST_F(SheetOutputFailures, APdfThatCannotBeWrittenWholeIsToldAndLeavesNoCutFile) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "print queues are installed";
  Dor_InstallEntry();
  PrinterHost* printers = Printers();
  InstallOutputUi();
  const QString folder = makeTempDir();
  const QString pdf = folder + "/out.pdf";
  const QByteArray before = "%PDF-1.4\n% printed before\n%%EOF\n";
  const QString tooBig = "ファイルに書き込めません。\n" + pdf + "\nファイルの大きさが上限を超えました";
  const struct {
    const char* name;
    bool preview;    // printed from the preview's print button
    bool pdfBefore;  // a PDF stands at the chosen name
    bool limited;
  } cases[] = {
      {"print, new file", false, false, true},
      {"print, over a PDF", false, true, true},
      {"preview, new file", true, false, true},
      {"preview, over a PDF", true, true, true},
      {"print, room enough", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pdf);
    if (c.pdfBefore) write(pdf, before);
    dialogs.messages.clear();
    std::optional<FileSizeLimit> limit;
    bool printed = false;     // the preview's print button was pressed
    bool previewBusy = false; // a step in the preview is under way
    QStringList seen;     // the dialogs answered, in order
    // Each dialog is answered once, after the timer's call has returned: a dialog opened
    // inside that call would stop the timer. The print dialog is modal again while it takes
    // the answer of its own question: it is not answered twice.
    QSet<QWidget*> answered;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || answered.contains(modal)) return;
      answered.insert(modal);
      if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
        seen << "print dialog";
        print->findChild<QLineEdit*>("filename")->setText(pdf);
        if (c.limited) limit.emplace(8192);
        QTimer::singleShot(0, print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), &QPushButton::click);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen << "overwrite question"; // the print dialog's own, for a file that is there
        QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click);
      } else if (auto* preview = qobject_cast<frmprev*>(modal)) {
        answered.remove(modal); // the preview is answered twice: its print button, then close
        if (previewBusy) return;
        previewBusy = true;
        QTimer::singleShot(0, preview, [preview, &printed, &previewBusy] {
          if (printed) {
            preview->p_mnu1_Click(6);
            return;
          }
          printed = true;
          preview->tb1_ButtonClick("Print");
          previewBusy = false;
        });
      }
    });
    timer.start(20);
    frmPrintOut* d = printOut("土量計算表");
    ASSERT_TRUE(d);
    d->cmdOkCancel_Click(c.preview ? 2 : 0);
    timer.stop();
    limit.reset();
    EXPECT_EQ(seen, c.pdfBefore ? QStringList({"print dialog", "overwrite question"}) : QStringList{"print dialog"});
    QStringList told = messageTexts();
    if (c.preview) {
      EXPECT_EQ(told.takeFirst(), "計算表を出力します");
    }
    const QStringList folderHolds = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (c.limited) {
      EXPECT_EQ(told, QStringList{tooBig});
      EXPECT_TRUE(!dialogs.messages.empty() && dialogs.messages.back().icon == MsgIcon::Critical);
      EXPECT_EQ(folderHolds, c.pdfBefore ? QStringList{"out.pdf"} : QStringList{});
      if (c.pdfBefore) {
        EXPECT_TRUE(contents(pdf) == before);
      }
    } else {
      EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
      EXPECT_EQ(folderHolds, QStringList{"out.pdf"});
      const QByteArray written = contents(pdf);
      EXPECT_GT(written.size(), 8192);
      EXPECT_TRUE(written.startsWith("%PDF-") && written.trimmed().endsWith("%%EOF"));
    }
    d->close();
  }
  SetPrinterHost(printers);
}
