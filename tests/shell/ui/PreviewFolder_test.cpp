// The preview's private folder in the temporary folder, held while the program runs: one removed
// meanwhile (a clean-up of the temporary folder, or a test's own temporary folder that went) is
// made anew by the next preview.
#include "QueuePrint.h"

#include <QFileInfo>

// A preview, then its folder removed while the program runs: the next preview shows the sheet, and
// its print arrives whole.
TEST_F(QueuePrint, APreviewAfterItsFolderWentShowsAndPrintsTheSheet) {
  const PrivateTemp temp;
  print(true);
  expectWholeJob(*server, pages, "the first preview");
  server->clearJobs();
  const QString folder = QFileInfo(PrevWorkFile()).path();
  ASSERT_TRUE(QDir(folder).exists());
  ASSERT_TRUE(QDir(folder).removeRecursively());
  print(true);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  EXPECT_EQ(shownBefore.left(4), " 2 /");
  expectWholeJob(*server, pages, "the preview after");
  EXPECT_TRUE(QFileInfo(PrevWorkFile()).dir().exists());
}
