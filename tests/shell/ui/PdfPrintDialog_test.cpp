// 土量計算表 of the sample route printed with no print queue, in the program wired as main()
// wires it: the print dialog comes up, and its PDF file is written. The dialog shows the
// sheet's paper and takes no other; a print short of memory stops with the program's word for
// it and leaves the PDF that stood there.
#include "PrintCommand.h"
#include "PrintDialogScript.h"
#include "WiredProgram.h"
#include "output/ui/frmprev.h"
#include "support/AddressSpaceLimit.h"
#include "support/MemoryNotice.h"
#include "support/OnceOpen.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The program's printers, with a call as a print reaches them (after the sheet was drawn into its
// pages, before any print dialog).
struct PrintersWatched : PrinterHost {
  PrinterHost& host;
  std::function<void()> onPrint;
  explicit PrintersWatched(PrinterHost& h) : host(h) {}
  QStringList PrinterNames() const override { return host.PrinterNames(); }
  QString DefaultPrinter() const override { return host.DefaultPrinter(); }
  QList<QPageSize> PageSizes(const QString& printer) const override { return host.PageSizes(printer); }
  QString MakeAndModel(const QString& printer) const override { return host.MakeAndModel(printer); }
  std::optional<DriverPaper> PaperOfDriver(const QString& printer, const QSizeF& mm) const override {
    return host.PaperOfDriver(printer, mm);
  }
  PrintResult Print(const PageDoc& doc, int first, int last, const QString& printer) override {
    if (onPrint) onPrint();
    return host.Print(doc, first, last, printer);
  }
};

QString pdfinfo(const QString& file) {
  QProcess p;
  p.start("pdfinfo", {file});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The fonts pdffonts lists in a PDF, without the tags of their subsets; empty when it cannot run.
QStringList fontsOf(const QString& file) {
  QProcess p;
  p.start("pdffonts", {file});
  if (!p.waitForFinished(60000)) return {};
  QStringList fonts;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n').mid(2))
    if (!line.trimmed().isEmpty()) fonts << line.section(' ', 0, 0).remove(QRegularExpression("^[A-Z]{6}\\+"));
  fonts.sort();
  return fonts;
}

// The page count and page size pdfinfo reads from a PDF.
QStringList pagesOf(const QString& file) {
  return pdfinfo(file).split('\n').filter(QRegularExpression("^(Pages|Page size):"));
}

class PdfPrintDialog : public WiredProgram {
protected:
  QString folder, pdf;
  const QByteArray before = "%PDF-1.4\n% printed before\n%%EOF\n";
  PrintDialogScript script;
  QString sheet = "土量計算表";
  std::function<void()> onPrintButton; // runs as the output dialog's print button is pressed

  void SetUp() override {
    WiredProgram::SetUp();
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "print queues are installed";
    installStyles();
    const QString route = dat + "r.MOK";
    ASSERT_TRUE(QFile::copy(QXMOK_SOURCE_DIR "/samples/sample.MOK", route));
    start(route);
    folder = makeTempDir();
    pdf = folder + "/out.pdf";
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
  }

  // The sheet printed from the output dialog's print button to the PDF file typed in the print
  // dialog, each print dialog's page settings opened before its OK; or from the print button of
  // its preview (button 2), whose page count as it opened is kept in `previewed`.
  QString previewed;
  void printToPdf(int button = 0) {
    dialogs.messages.clear();
    previewed = "<no preview>";
    script.fill = [this](QPrintDialog* print) { print->findChild<QLineEdit*>("filename")->setText(pdf); };
    script.during([this, button] {
      frmPrintOut* d = PrintCommandOn(*w, sheet);
      ASSERT_TRUE(d);
      // What the output dialog's opening left to paint is painted, as before a user's click.
      QCoreApplication::processEvents();
      if (onPrintButton) onPrintButton();
      const auto click = [d, button] { d->cmdOkCancel_Click(button); };
      if (button == 2) {
        OnceOpen<frmprev>(
            [this](frmprev* p) {
              previewed = p->StatusText();
              p->tb1_ButtonClick("Print");
              p->p_mnu1_Click(6);
            },
            click);
      } else {
        click();
      }
      d->close();
    });
  }
  // The print under an address-space limit of mb MB above what the process holds when the hook
  // runs; the limit is lifted after the print.
  void printLimited(std::function<void()>& hook, int mb) {
    std::optional<AddressSpaceLimit> limit;
    hook = [&] { limit.emplace(std::size_t(mb) << 20); };
    printToPdf();
    limit.reset();
    hook = nullptr;
  }
  QStringList folderHolds() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
  void writeBefore() {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(before);
  }
  bool whole(const QString& file) const {
    const QByteArray bytes = contents(file);
    return bytes.size() > 8192 && bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
  }
};

} // namespace

// The print dialog opens on the paper and orientation the sheet is laid out on (A4 landscape
// for 土量計算表), not on the printer's first paper. Another paper chosen there is refused with
// a word that names the sheet's paper and where it is changed, and the dialog comes back on the
// sheet's paper; its OK then prints the PDF on it.
TEST_F(PdfPrintDialog, ThePrintDialogShowsTheSheetsPaperAndTakesNoOther) {
  const Paper sheet{"A4", true};
  script.choose = Paper{"A3", true};
  printToPdf();
  ASSERT_EQ(script.shown.size(), 2);
  EXPECT_EQ(script.shown[0], sheet) << script.shown[0].size.toStdString() << script.shown[0].landscape;
  EXPECT_EQ(script.shown[1], sheet) << script.shown[1].size.toStdString() << script.shown[1].landscape;
  EXPECT_EQ(messageTexts(), QStringList{"この計算表は A4、210 x 297 mm 横 の用紙にﾚｲｱｳﾄされています。\n"
                                        "用紙サイズと向きは、印刷画面の［計算表設定］で変更して下さい。"});
  ASSERT_TRUE(whole(pdf));
  const QString info = pdfinfo(pdf);
  if (info.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();

  // The sheet's own paper chosen again: printed at once.
  script.choose = sheet;
  QFile::remove(pdf);
  printToPdf();
  EXPECT_EQ(script.shown.size(), 1);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
  EXPECT_TRUE(whole(pdf));
}

// ユーザー定義のサイズ with no printer is A4, whatever paper a print before left in effect: after
// 土量計算表 was printed on A3, the print dialog opens on A4 for it and the PDF is written on A4.
TEST_F(PdfPrintDialog, ThePaperOfTheUsersSizeIsA4WhateverPaperWasInEffect) {
  Ros().DOR_PRN.PAPERSIZE = 8;
  printToPdf();
  ASSERT_EQ(script.shown, QList<Paper>{(Paper{"A3", true})});
  Ros().DOR_PRN.PAPERSIZE = 256;
  QFile::remove(pdf);
  printToPdf();
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
  ASSERT_EQ(script.shown.size(), 1);
  EXPECT_EQ(script.shown[0], (Paper{"A4", true})) << script.shown[0].size.toStdString();
  const QString info = pdfinfo(pdf);
  if (info.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
}

// Address-space limits swept across the PDF print, from a little above what the program holds
// to well above what the print needs, each in a child process with the limit set as the print
// dialog's OK is pressed. Every child ends normally: the print either stops with the program's
// word for it, leaving the PDF that stood there byte for byte and no temporary file, or writes
// the PDF whole; the next print in that child, without the limit, writes it whole.
TEST_F(PdfPrintDialog, APdfPrintShortOfMemoryStopsWithTheWordAndTheNextPrintRuns) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  printToPdf(); // the control, with memory
  ASSERT_TRUE(messageTexts().isEmpty());
  ASSERT_TRUE(whole(pdf));
  const QStringList control = pagesOf(pdf);
  ASSERT_EQ(control.size(), 2);
  int stopped = 0, printed = 0;
  for (int mb : {2, 16, 30, 39, 41, 48, 64, 128}) {
    SCOPED_TRACE(std::to_string(mb) + " MB");
    writeBefore();
    const QString limited = folder + "/limited";
    const std::string ended = InChild([&] {
      printLimited(script.onOk, mb);
      int outcome = 0;
      if (messageTexts() == QStringList{"メモリが不足しているため出力できません"} && contents(pdf) == before &&
          folderHolds() == QStringList{"out.pdf"})
        outcome = 10;
      else if (messageTexts().isEmpty() && whole(pdf) && folderHolds() == QStringList{"out.pdf"})
        outcome = 11;
      else
        return 1;
      if (outcome == 11 && !QFile::rename(pdf, limited)) return 2;
      QFile::remove(pdf);
      printToPdf();
      return messageTexts().isEmpty() && whole(pdf) ? outcome : 3;
    });
    EXPECT_TRUE(ended == "exit 10" || ended == "exit 11") << ended;
    stopped += ended == "exit 10";
    printed += ended == "exit 11";
    if (ended == "exit 11") {
      EXPECT_EQ(pagesOf(folder + "/limited"), control);
    }
    EXPECT_EQ(pagesOf(pdf), control);
    QFile::remove(folder + "/limited");
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(printed, 0);
#endif
}

// Address-space limits from what the program holds to 30 MB above it, in 2 MB steps, and two
// above what the print needs, set as the print reaches the printers (before the print dialog),
// each in a child process, for a sheet of several pages and one of a page. Every child ends
// normally: the print either stops with the program's word for it before the print dialog
// opens, leaving the PDF that stood there, or writes the PDF whole; the next print in that
// child, without the limit, writes it whole.
TEST_F(PdfPrintDialog, APrintShortOfMemoryForTheDialogStopsBeforeItOpensAndTheNextPrintRuns) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  PrintersWatched printers(*Printers());
  SetPrinterHost(&printers);
  QList<int> limits;
  for (int mb = 0; mb <= 30; mb += 2) limits << mb;
  limits << 96 << 128;
  for (const char* name : {"土量計算表", "土積計算表"}) {
    sheet = name;
    int stopped = 0, printed = 0;
    for (int mb : limits) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(mb) + " MB");
      writeBefore();
      const std::string ended = InChild([&] {
        printLimited(printers.onPrint, mb);
        int outcome = 0;
        if (messageTexts() == QStringList{"メモリが不足しているため出力できません"} && script.dialogs == 0 &&
            contents(pdf) == before)
          outcome = 10;
        else if (messageTexts().isEmpty() && script.dialogs == 1 && whole(pdf))
          outcome = 11;
        else
          return 1;
        QFile::remove(pdf);
        printToPdf();
        return messageTexts().isEmpty() && whole(pdf) ? outcome : 2;
      });
      EXPECT_TRUE(ended == "exit 10" || ended == "exit 11") << ended;
      stopped += ended == "exit 10";
      printed += ended == "exit 11";
    }
    EXPECT_GT(stopped, 0);
    EXPECT_GT(printed, 0);
  }
#endif
}

// A print whose question to the print system starts its thread on a stack an ended thread left,
// with memory too short for what libcups keeps for that thread (the heap holds free memory only
// in blocks of 16 KB, none can be mapped): the print stops with the program's word for it and
// leaves the PDF that stood there; the next print, without the limit, writes it whole.
TEST_F(PdfPrintDialog, APrintWhoseQuestionThreadFindsNoRoomForThePrintSystemStops) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  PrintersWatched printers(*Printers());
  SetPrinterHost(&printers);
  writeBefore();
  EXPECT_EQ(InChild([&] {
              std::optional<HeapInBlocksLimit> limit;
              printers.onPrint = [&] {
                KeepAStack();
                limit.emplace(std::size_t(16) << 10, 8);
              };
              printToPdf();
              limit.reset();
              printers.onPrint = nullptr;
              if (WithoutMemoryNotice(messageTexts()) != QStringList{"メモリが不足しているため出力できません"} ||
                  contents(pdf) != before ||
                  folderHolds() != QStringList{"out.pdf"})
                return 1;
              printToPdf();
              return messageTexts().isEmpty() && whole(pdf) ? 0 : 2;
            }),
            "exit 0");
#endif
}

// Memory short while the sheet is drawn, in a process that has not printed yet: Qt could not load
// the sheet's Mincho (IPAMincho) and fell back on other fonts, and kept them for the next print.
// Address-space limits from 1 to 15 MB above what the program holds, set as the output dialog's
// print button is pressed, each in a child process, for 土量計算表 of 101 pages. Each print shows
// the program's word for the shortage at most once, and the next print, without the limit, writes
// the PDF in the fonts a print of a fresh process writes.
TEST_F(PdfPrintDialog, APrintShortOfMemoryToldOnceAndTheNextPrintKeepsTheSheetsFonts) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  start(stationsRoute(1910));
  const QString fresh = folder + "/fresh.pdf";
  ASSERT_EQ(InChild([&] {
              printToPdf();
              return messageTexts().isEmpty() && QFile::rename(pdf, fresh) ? 0 : 1;
            }),
            "exit 0");
  const QStringList freshFonts = fontsOf(fresh);
  if (freshFonts.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  ASSERT_EQ(pagesOf(fresh).filter(QRegularExpression("^Pages:\\s+101$")).size(), 1) << pagesOf(fresh).join(" ").toStdString();
  int stopped = 0;
  for (int mb : {1, 3, 5, 7, 8, 9, 11, 13, 14, 15}) {
    SCOPED_TRACE(std::to_string(mb) + " MB");
    QFile::remove(pdf);
    const std::string ended = InChild([&] {
      // Qt's painting of text fails short of memory, a fault of its own: the main window, which
      // the print repaints (its status text and grid), is hidden; what is measured is the print.
      w->hide();
      printLimited(onPrintButton, mb);
      const QStringList told = WithoutMemoryNotice(messageTexts());
      const auto boxes = told.size();
      if (boxes > 1 || (boxes == 1 && told[0] != "メモリが不足しているため出力できません")) return 1;
      QFile::remove(pdf);
      printToPdf();
      return messageTexts().isEmpty() && whole(pdf) ? 10 + int(boxes) : 2;
    });
    EXPECT_TRUE(ended == "exit 10" || ended == "exit 11") << ended;
    stopped += ended == "exit 11";
    EXPECT_EQ(fontsOf(pdf), freshFonts);
  }
  EXPECT_GT(stopped, 0);
#endif
}

// 土積計算表 whose station rows and 合計 fill exactly one page (29 stations with the installed
// style; 25 with a top margin of 40 mm) printed into a PDF, from the output dialog and from its
// preview, which shows one page: the PDF holds that page alone.
TEST_F(PdfPrintDialog, ATableThatFillsOnePagePrintsThatPageAloneIntoThePdf) {
  sheet = "土積計算表";
  script.openSettings = false;
  for (const FullTable& c : kFullDskTables) {
    SCOPED_TRACE(std::to_string(c.stations) + " stations, top " + std::to_string(c.top));
    start(sampleStations(c.stations));
    Ros().DSK_PRN.TOPMAR = c.top;
    for (int button : {2, 0}) {
      QFile::remove(pdf);
      printToPdf(button);
      EXPECT_EQ(messageTexts(), button == 2 ? QStringList{"計算表を出力します"} : QStringList());
      if (button == 2) {
        EXPECT_EQ(previewed, " 1 / 1 ﾍﾟｰｼﾞ");
      }
      ASSERT_TRUE(whole(pdf));
      const QStringList pages = pagesOf(pdf);
      if (pages.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
      EXPECT_EQ(pages.filter(QRegularExpression("^Pages:\\s+1$")).size(), 1) << pages.join(' ').toStdString();
    }
  }
}
