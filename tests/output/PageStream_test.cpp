#include "output/PrintControl.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Draws a document of the given pages into the control, each page a few texts and a line.
void draw(PrintControl& vp, int pages) {
  vp.Action(PrintControl::ActStartDoc);
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) vp.NewPage();
    vp.FontName = p % 2 ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック"); // a font that arrives late
    for (int i = 0; i < 5; ++i) {
      vp.CurrentX = 100 * i;
      vp.CurrentY = 50 * p;
      vp.Text(QStringLiteral("頁 %1 - %2").arg(p).arg(i));
    }
    vp.Drawline(0, p, 1000, p);
  }
}

// The work file written while the pages were drawn holds the document as drawn.
TEST(PageStream, TheWorkFileHoldsTheDocumentAsDrawn) {
  const QString path = makeTempDir() + QStringLiteral("/work");
  PrintControl vp;
  vp.Preview = true;
  vp.setWorkFile(path);
  for (int pages : {1, 3, 250}) {
    draw(vp, pages);
    vp.Action(PrintControl::ActEndDoc);
    ASSERT_TRUE(vp.SaveDoc(path)) << pages;
    PageDoc back;
    ASSERT_TRUE(back.load(path)) << pages;
    EXPECT_EQ(back, vp.Doc()) << pages;
  }
}

// A document given up, or never saved, leaves the work file that was kept before.
TEST(PageStream, ADocumentNotSavedLeavesTheEarlierFile) {
  const QString path = makeTempDir() + QStringLiteral("/work");
  PrintControl vp;
  vp.Preview = true;
  vp.setWorkFile(path);
  draw(vp, 2);
  vp.Action(PrintControl::ActEndDoc);
  ASSERT_TRUE(vp.SaveDoc(path));
  const PageDoc kept = vp.Doc();

  draw(vp, 7);
  vp.KillDoc();
  draw(vp, 4);
  vp.Action(PrintControl::ActEndDoc);
  draw(vp, 5); // the next document starts before the last one was saved
  PageDoc back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back, kept);
}

} // namespace
