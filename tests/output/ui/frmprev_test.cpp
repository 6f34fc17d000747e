#include "output/ui/frmprev.h"

#include "../FakePrinters.h"
#include "../TestSheet.h"
#include "output/PrevHost.h"
#include "output/PrnLayer.h"
#include "output/ui/QtPrinting.h"
#include "route/common/ScriptedDialogs.h"
#include "support/AddressSpaceLimit.h"
#include "support/PointerProbe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <new>

namespace {

class PreviewTest : public ::testing::Test {
protected:
  // Draws the test sheet for the preview and saves it as the work file, as a sheet does.
  void writeWork(int pages) {
    Prog().PrnDest = QStringLiteral("DSP");
    Prn() = PrnState{};
    DrawTestSheet(PrevVp(), pages);
    ASSERT_TRUE(PrevVp().SaveDoc(PrevWorkFile()));
    PrevVp().KillDoc();
  }
  void open(frmprev& f, int pages) {
    writeWork(pages);
    f.PCNT = pages;
    f.AskOk = [this](const QString& text) {
      questions << text;
      return answer;
    };
    frmprev::LoadWork();
    f.show();
  }
  static bool backOn(frmprev& f) {
    EXPECT_EQ(f.p_mnu3[0]->isEnabled(), f.tb1Button(QStringLiteral("Back"))->isEnabled());
    return f.p_mnu3[0]->isEnabled();
  }
  static bool nextOn(frmprev& f) {
    EXPECT_EQ(f.p_mnu3[2]->isEnabled(), f.tb1Button(QStringLiteral("Next"))->isEnabled());
    return f.p_mnu3[2]->isEnabled();
  }

  FakePrinters printers;
  QStringList questions;
  bool answer = true;
};

TEST_F(PreviewTest, AOnePageDocumentCannotBePaged) {
  frmprev f;
  open(f, 1);
  EXPECT_EQ(f.windowTitle(), u"ﾌﾟﾚﾋﾞｭ-");
  EXPECT_EQ(f.p_mnu1[0]->text(), u"印刷(&P)...");
  EXPECT_EQ(f.p_mnu1[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(f.p_mnu2[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(f.tb1Button(QStringLiteral("PagePrint"))->toolTip(), u"現在表示しているﾍﾟｰｼﾞを印刷");
  EXPECT_EQ(f.StatusText(), u" 1 / 1 ﾍﾟｰｼﾞ");
  EXPECT_FALSE(backOn(f));
  EXPECT_FALSE(nextOn(f));
  ASSERT_EQ(PrevVp().Doc().PageCount(), 1);
  EXPECT_EQ(PageTexts(PrevVp().Doc(), 1)[0].Text, TestSheetTitle(1));

  f.p_mnu1_Click(0);
  EXPECT_EQ(questions, QStringList{QStringLiteral("計算表を出力します")});
  ASSERT_EQ(printers.jobs.size(), 1u);
  EXPECT_EQ(printers.jobs[0].first, 1);
  EXPECT_EQ(printers.jobs[0].last, 1);
  EXPECT_FALSE(backOn(f));
  EXPECT_FALSE(nextOn(f));
}

TEST_F(PreviewTest, PagingEnablesByThePageShown) {
  frmprev f;
  open(f, 3);
  EXPECT_FALSE(backOn(f));
  EXPECT_TRUE(nextOn(f));
  f.p_mnu3_Click(2);
  EXPECT_TRUE(backOn(f));
  EXPECT_TRUE(nextOn(f));
  f.tb1_ButtonClick(QStringLiteral("Next"));
  EXPECT_EQ(f.StatusText(), u" 3 / 3 ﾍﾟｰｼﾞ");
  EXPECT_EQ(PrevVp().PreviewPage(), 3);
  EXPECT_TRUE(backOn(f));
  EXPECT_FALSE(nextOn(f));
  f.p_mnu3_Click(0);
  f.tb1_ButtonClick(QStringLiteral("Back"));
  EXPECT_EQ(f.StatusText(), u" 1 / 3 ﾍﾟｰｼﾞ");
  EXPECT_FALSE(backOn(f));
  EXPECT_TRUE(nextOn(f));

  f.tb1_ButtonClick(QStringLiteral("Unknown")); // not one of the seven keys: nothing
  f.p_mnu3_Click(4);
  EXPECT_EQ(f.StatusText(), u" 1 / 3 ﾍﾟｰｼﾞ");
  EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(PreviewTest, ZoomRunsFrom25To300InStepsOf25) {
  frmprev f;
  open(f, 1);
  auto zoomIn = [&] { return f.p_mnu3[6]->isEnabled() && f.tb1Button(QStringLiteral("Kakudai"))->isEnabled(); };
  auto zoomOut = [&] { return f.p_mnu3[8]->isEnabled() && f.tb1Button(QStringLiteral("Syukusyo"))->isEnabled(); };
  EXPECT_DOUBLE_EQ(PrevVp().Zoom(), 100);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(zoomIn());
    f.p_mnu3_Click(6);
  }
  EXPECT_DOUBLE_EQ(PrevVp().Zoom(), 300);
  EXPECT_FALSE(zoomIn());
  f.tb1_ButtonClick(QStringLiteral("Syukusyo"));
  EXPECT_TRUE(zoomIn());
  for (int i = 0; i < 7; ++i) f.p_mnu3_Click(8);
  EXPECT_DOUBLE_EQ(PrevVp().Zoom(), 100);
  for (int i = 0; i < 3; ++i) f.p_mnu3_Click(8);
  EXPECT_DOUBLE_EQ(PrevVp().Zoom(), 25);
  EXPECT_FALSE(zoomOut());
  f.p_mnu3_Click(6);
  EXPECT_TRUE(zoomOut());
}

TEST_F(PreviewTest, PrintingAllReturnsToPageOneAndPrintingThePageStaysOnIt) {
  frmprev f;
  open(f, 6);
  for (int i = 0; i < 3; ++i) f.p_mnu3_Click(2);
  f.p_mnu3_Click(6);
  f.p_mnu1_Click(2);
  EXPECT_EQ(questions.last(), u"現在表示している計算表を出力します");
  ASSERT_EQ(printers.jobs.size(), 1u);
  EXPECT_EQ(printers.jobs[0].first, 4);
  EXPECT_EQ(printers.jobs[0].last, 4);
  EXPECT_EQ(f.StatusText(), u" 4 / 6 ﾍﾟｰｼﾞ");

  f.tb1_ButtonClick(QStringLiteral("Print"));
  ASSERT_EQ(printers.jobs.size(), 2u);
  EXPECT_EQ(printers.jobs[1].first, 1);
  EXPECT_EQ(printers.jobs[1].last, 6);
  EXPECT_EQ(f.StatusText(), u" 1 / 6 ﾍﾟｰｼﾞ");
  EXPECT_EQ(PrevVp().PreviewPage(), 1);
  EXPECT_FALSE(backOn(f));
  EXPECT_TRUE(nextOn(f));
  EXPECT_DOUBLE_EQ(PrevVp().Zoom(), 125);

  answer = false; // Cancel prints nothing and changes nothing
  f.p_mnu3_Click(2);
  f.p_mnu1_Click(0);
  f.p_mnu1_Click(2);
  EXPECT_EQ(printers.jobs.size(), 2u);
  EXPECT_EQ(f.StatusText(), u" 2 / 6 ﾍﾟｰｼﾞ");
}

// A print that fails (a PDF file that cannot be written) is told in a box with the printer's
// words, and the preview stays on the page it showed.
TEST_F(PreviewTest, APrintThatFailsIsToldAndChangesNothing) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  frmprev f;
  open(f, 3);
  f.p_mnu3_Click(2);
  const QString why = QStringLiteral("ファイルに書き込めません。\n/tmp/out.pdf\nディスクの空き容量が足りません");
  printers.result = {false, why};
  f.tb1_ButtonClick(QStringLiteral("Print"));
  f.tb1_ButtonClick(QStringLiteral("PagePrint"));
  ASSERT_EQ(printers.jobs.size(), 2u);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  for (const MsgRequest& box : dialogs.messages) {
    EXPECT_EQ(box.text, why);
    EXPECT_EQ(box.icon, MsgIcon::Critical);
  }
  EXPECT_EQ(f.StatusText(), u" 2 / 3 ﾍﾟｰｼﾞ");
  EXPECT_EQ(PrevVp().PreviewPage(), 2);
  EXPECT_TRUE(backOn(f));
}

TEST_F(PreviewTest, CopyPutsThePageShownOnTheClipboard) {
  frmprev f;
  open(f, 2);
  QGuiApplication::clipboard()->clear();
  f.p_mnu3_Click(2);
  f.tb1_ButtonClick(QStringLiteral("Copy"));
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(image.isNull());
  EXPECT_NEAR(double(image.width()) / image.height(), 297.0 / 210, 0.01); // A4 landscape
}

TEST_F(PreviewTest, ClosingRemovesTheWorkFile) {
  {
    frmprev f;
    open(f, 2);
    ASSERT_TRUE(QFile::exists(PrevWorkFile()));
    f.p_mnu1_Click(6);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(QFile::exists(PrevWorkFile()));
    EXPECT_EQ(PrevVp().Doc().PageCount(), 0);
  }
  writeWork(1); // a later run writes a new one; a window that goes away takes it along
  {
    frmprev f;
  }
  EXPECT_FALSE(QFile::exists(PrevWorkFile()));
}

TEST_F(PreviewTest, AWorkFileThatCannotBeReadShowsAnEmptyPreview) {
  QFile::remove(PrevWorkFile());
  frmprev f;
  f.PCNT = 1;
  frmprev::LoadWork();
  f.show();
  EXPECT_EQ(f.StatusText(), u" 1 / 1 ﾍﾟｰｼﾞ");
  EXPECT_EQ(PrevVp().Doc().PageCount(), 0);
}

} // namespace

// The scroll bars move the page as the wheel does: the thumb at the top while the top
// shows, the thumb dragged right shows the right part of the page.
TEST_F(PreviewTest, TheScrollBarsShowThePartOfThePageTheirThumbsStandFor) {
  frmprev f;
  open(f, 1);
  for (int i = 0; i < 4; ++i) f.p_mnu3_Click(6); // 200 %: the page overflows both ways
  QCoreApplication::processEvents();
  auto* area = f.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  QWidget* page = area->widget();
  QScrollBar* h = area->horizontalScrollBar();
  QScrollBar* v = area->verticalScrollBar();
  ASSERT_GT(h->maximum(), 0);
  ASSERT_GT(v->maximum(), 0);
  EXPECT_EQ(v->value(), v->minimum());
  EXPECT_EQ(h->value(), h->minimum());

  // What the screen shows of the viewport against the page drawn at the part the bars stand for.
  auto shows = [&](int x, int y) {
    QCoreApplication::processEvents();
    const QRect port = area->viewport()->rect();
    const QPoint at = area->viewport()->mapTo(&f, QPoint(0, 0));
    const QImage screen = f.screen()->grabWindow(f.winId(), at.x(), at.y(), port.width(), port.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage want = page->grab(QRect(QPoint(x, y), port.size())).toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.size() != want.size()) return false;
    qsizetype differ = 0;
    for (int r = 0; r < screen.height(); ++r)
      for (int c = 0; c < screen.width(); ++c) differ += screen.pixel(c, r) != want.pixel(c, r);
    return differ * 50 < qsizetype(screen.width()) * screen.height(); // dash phases may differ by strip
  };
  EXPECT_EQ(page->pos(), QPoint(0, 0));
  EXPECT_TRUE(shows(0, 0));

  // Drag the horizontal thumb to the right end.
  QStyleOptionSlider opt;
  opt.initFrom(h);
  opt.orientation = Qt::Horizontal;
  opt.minimum = h->minimum();
  opt.maximum = h->maximum();
  opt.sliderPosition = opt.sliderValue = h->value();
  opt.pageStep = h->pageStep();
  opt.singleStep = h->singleStep();
  const QRect thumb = h->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, h);
  QTest::mousePress(h, Qt::LeftButton, {}, thumb.center());
  for (int x = thumb.center().x() + 7; x < h->width(); x += 7) { // in small steps: strips are repainted
    QTest::mouseMove(h, QPoint(x, thumb.center().y()));
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(shows(h->value(), 0));
  QTest::mouseMove(h, QPoint(h->width() + 50, thumb.center().y()));
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(h->width() + 50, thumb.center().y()));
  EXPECT_EQ(h->value(), h->maximum());
  EXPECT_EQ(page->x(), -h->maximum());
  EXPECT_TRUE(shows(h->maximum(), 0));

  for (int y = 0; y <= v->maximum(); y += 9) v->setValue(y);
  v->setValue(v->maximum());
  EXPECT_EQ(page->y(), -v->maximum());
  EXPECT_TRUE(shows(h->maximum(), v->maximum()));
  v->setValue(v->minimum());
  EXPECT_TRUE(shows(h->maximum(), 0));
}

TEST_F(PreviewTest, ARunsPreviewWaitsWithTheNormalPointer) {
  writeWork(2);
  PrinterHost* host = Printers();
  InstallOutputUi();
  clearPointer();
  QApplication::setOverrideCursor(Qt::WaitCursor); // the run's hourglass
  PointerProbe probe;
  PrevShow(2);
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_TRUE(probe.seen[0].empty());
  EXPECT_EQ(pointerStack(), std::vector<Qt::CursorShape>{Qt::WaitCursor});
  clearPointer();
  SetPrevShowHandler(nullptr);
  SetPrinterHost(host);
}

namespace {

// Notes whether a preview window was ever shown.
struct PreviewShowWatch : QObject {
  bool shown = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<frmprev*>(watched)) shown = true;
    return false;
  }
};

} // namespace

// A run's work file that does not fit in the memory left: the preview tells the run that
// memory ran out (and the run says so) before its window is made, so no preview of a document
// it could not read appears.
TEST_F(PreviewTest, AWorkFileThatDoesNotFitInMemoryShowsNoWindow) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  PageDoc doc;
  PageItem text;
  text.text = QString(8 << 20, u'A');
  doc.pages.assign(1, Page(4, text)); // 64 MB read back, far past what the heap has spare
  doc.fonts = {DocFont{}};
  ASSERT_TRUE(doc.save(PrevWorkFile()));
  PrinterHost* host = Printers();
  InstallOutputUi();
  EXPECT_EQ(InChild([] {
              PreviewShowWatch watch;
              qApp->installEventFilter(&watch);
              PointerProbe probe; // closes a window that shows
              bool ranOut = false;
              {
                AddressSpaceLimit limit(std::size_t(4) << 20);
                try {
                  PrevShow(1);
                } catch (const std::bad_alloc&) {
                  ranOut = true;
                }
              }
              const QWidgetList windows = QApplication::topLevelWidgets();
              return ranOut && !watch.shown &&
                             std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<frmprev*>(w); })
                         ? 0 : 1;
            }),
            "exit 0");
  SetPrevShowHandler(nullptr);
  SetPrinterHost(host);
  QFile::remove(PrevWorkFile());
#endif
}
