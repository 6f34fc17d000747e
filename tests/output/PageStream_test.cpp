#include "output/PrintControl.h"
#include "support/AddressSpaceLimit.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <new>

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
  vp.setWorkFile([path] { return path; });
  for (int pages : {1, 3, 250}) {
    draw(vp, pages);
    vp.Action(PrintControl::ActEndDoc);
    ASSERT_TRUE(vp.SaveDoc(path)) << pages;
    PageDoc back;
    ASSERT_TRUE(back.load(path)) << pages;
    EXPECT_EQ(back, vp.Doc()) << pages;
  }
}

// A document ended with the count of pages its sheet kept, after a page begun past them (a
// sheet's page end after its last row): the work file holds the pages counted, as they were
// drawn. A page left blank between drawn pages stays, a blank page counted stays, and a
// document with nothing drawn keeps its one page.
TEST(PageStream, APageBegunPastTheCountedPagesIsNotKept) {
  const QString path = makeTempDir() + QStringLiteral("/work");
  PrintControl vp;
  vp.Preview = true;
  vp.setWorkFile([path] { return path; });
  const struct {
    int drawn;
    bool blankBetween, counted;
    int pages;
  } cases[] = {{1, false, false, 1}, {3, false, false, 3}, {1, true, false, 3}, {3, false, true, 4}, {0, false, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.drawn) + (c.blankBetween ? " with a blank page" : "") +
                 (c.counted ? ", the page after counted" : ""));
    draw(vp, c.drawn);
    if (c.blankBetween) {
      vp.NewPage();
      vp.NewPage();
      vp.Text(QStringLiteral("after the blank page"));
    }
    const PageDoc drawn = vp.Doc();
    vp.NewPage();
    const PageDoc kept = c.counted ? vp.Doc() : drawn;
    vp.EndDoc(c.pages);
    EXPECT_EQ(vp.Doc().PageCount(), c.pages);
    EXPECT_EQ(vp.Doc(), kept);
    ASSERT_TRUE(vp.SaveDoc(path));
    PageDoc back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back, kept);
  }
}

// A document given up, or never saved, leaves the work file that was kept before.
TEST(PageStream, ADocumentNotSavedLeavesTheEarlierFile) {
  const QString path = makeTempDir() + QStringLiteral("/work");
  PrintControl vp;
  vp.Preview = true;
  vp.setWorkFile([path] { return path; });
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

// Memory running short while the work file is written: a page the writing thread has no room
// for fails the save on the drawing thread as memory running out, where the output run tells
// it, and leaves the earlier work file; a thread that cannot start at all (no room for its
// stack) leaves the pages to the save, which writes them whole.
TEST(PageStream, MemoryRunningShortIsToldOnTheDrawingThread) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const QString path = makeTempDir() + QStringLiteral("/work");
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();
  const QString longText(8 << 20, u'A'); // 16 MB, on the page five times
  EXPECT_EQ(InChild([&] {
              PrintControl vp;
              vp.Preview = true;
              vp.setWorkFile([path] { return path; });
              vp.Action(PrintControl::ActStartDoc);
              for (int i = 0; i < 5; ++i) vp.Text(longText);
              AddressSpaceLimit limit(std::size_t(4) << 20);
              vp.NewPage(); // the page goes to the writing thread
              vp.Action(PrintControl::ActEndDoc);
              try {
                vp.SaveDoc(path);
              } catch (const std::bad_alloc&) {
                return 0;
              }
              return 1;
            }),
            "exit 0");
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "earlier");
  kept.close();

  EXPECT_EQ(InChild([&] {
              PrintControl vp;
              vp.Preview = true;
              vp.setWorkFile([path] { return path; });
              PrintControl fonts; // the fonts are loaded and measured before the limit
              draw(fonts, 3);
              HoldKeptStacks(); // a stack an ended thread left is not there to reuse
              AddressSpaceLimit limit(std::size_t(1) << 20);
              draw(vp, 3);
              vp.Action(PrintControl::ActEndDoc);
              const bool saved = vp.SaveDoc(path);
              limit.lift();
              PageDoc back;
              return saved && back.load(path) && back == vp.Doc() ? 0 : 1;
            }),
            "exit 0");
#endif
}
