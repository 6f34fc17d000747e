#include "output/ui/frmprev.h"

#include "../FakePrinters.h"
#include "../TestSheet.h"
#include "output/PrevHost.h"
#include "output/PrnLayer.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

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
  f.show();
  EXPECT_EQ(f.StatusText(), u" 1 / 1 ﾍﾟｰｼﾞ");
  EXPECT_EQ(PrevVp().Doc().PageCount(), 0);
}

} // namespace
