/*
 * Drives the folder chooser through its own buttons, list and label, and checks what a caller
 * would read from it. The directory list holds the open folder and the label holds the result:
 * empty at first, filled when the folder changes, emptied by a cancel. The result cases go through
 * choose, which shows a fresh dialog, lets the test act on it, clicks one button and returns the
 * label.
 */
#include "route/common/ui/frmDirSel.h"

#include "route/common/ui/DirList.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The result after the chooser was opened, worked on and closed by a button.
QString choose(const std::function<void(frmDirSel&)>& work, int button) {
  frmDirSel d(nullptr);
  d.show();
  work(d);
  // Button 0 accepts and button 1 cancels; the label is read only after the click, since a cancel
  // empties it.
  d.cmdOkcansel[std::size_t(button)]->click();
  EXPECT_FALSE(d.isVisible());
  return d.lblDirpath->text();
}

} // namespace

TEST(FolderChooser, OneDriveAndTheHomeFolderAtStart) {
  frmDirSel d(nullptr);
  EXPECT_EQ(d.windowTitle(), "ﾌｫﾙﾀﾞの選択");
  ASSERT_EQ(d.drvSel->count(), 1);
  EXPECT_EQ(d.drvSel->itemText(0), "/");
  EXPECT_EQ(d.dirSel->path(), QDir::homePath());
  EXPECT_EQ(d.lblDirpath->text(), ""); // empty until the folder changes
  EXPECT_EQ(d.lblDirSel[0]->text(), "ﾌｫﾙﾀﾞ");
  EXPECT_EQ(d.lblDirSel[1]->text(), "ﾄﾞﾗｲﾌﾞ");
  EXPECT_TRUE(d.cmdOkcansel[0]->isDefault());
  EXPECT_EQ(frmDirSel::DriveOf("/home/u"), "/");
}

TEST(FolderChooser, ResultIsTheOpenFolderWithOneClosingMark) {
  const QString base = makeTempDir();
  QDir(base).mkpath("データ/sub");
  const QString data = base + "/データ";
  // Nothing opened: no result, the caller keeps its value.
  EXPECT_EQ(choose([](frmDirSel&) {}, 0), "");
  EXPECT_EQ(choose([&](frmDirSel& d) { d.dirSel->setPath(data + "/"); }, 0), data + "/");
  // The root already ends in the mark, so the result is "/" and not "//".
  EXPECT_EQ(choose([](frmDirSel& d) { d.dirSel->setPath("/"); }, 0), "/");
  EXPECT_EQ(choose([&](frmDirSel& d) { d.dirSel->setPath(data); }, 1), "");
  // A folder opened from the list.
  EXPECT_EQ(choose([&](frmDirSel& d) {
              d.dirSel->setPath(data);
              const QList<QListWidgetItem*> items = d.dirSel->findItems("sub", Qt::MatchEndsWith);
              // A failed assertion leaves only this lambda; choose still clicks the button and
              // compares the result.
              ASSERT_EQ(items.size(), 1);
              emit d.dirSel->itemActivated(items[0]);
            }, 0),
            data + "/sub/");
  // A preset start folder; one that does not exist leaves the list where it was.
  EXPECT_EQ(choose([&](frmDirSel& d) { d.preset(data + "/sub"); }, 0), data + "/sub/");
  // Unlike an untouched dialog, a failed preset still gives a result: the home folder the list was
  // showing.
  EXPECT_EQ(choose([&](frmDirSel& d) { d.preset(base + "/missing"); }, 0), QDir::homePath() + "/");
}

TEST(FolderChooser, DirectoryListShowsThePathDownAndTheFoldersInside) {
  const QString base = makeTempDir();
  QDir(base).mkpath("b/x");
  QDir(base).mkpath("A");
  DirList list;
  ASSERT_TRUE(list.setPath(base));
  QStringList rows;
  for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text().trimmed();
  const QStringList parts = base.split('/', Qt::SkipEmptyParts);
  // With a base of /tmp/q the rows are "/", "tmp", "q", "A", "b"; x lies a level deeper and is
  // left out.
  EXPECT_EQ(rows, QStringList({"/"}) + parts + QStringList({"A", "b"}));
  EXPECT_EQ(list.currentItem()->text().trimmed(), parts.last());
  EXPECT_FALSE(list.setPath(base + "/none"));
  EXPECT_FALSE(list.setPath(""));
  EXPECT_EQ(list.path(), base);
}

TEST(FolderChooser, EscapeAndTheCloseBoxAreCancel) {
  const QString base = makeTempDir();
  for (bool closeBox : {false, true}) {
    frmDirSel d(nullptr);
    d.show();
    d.dirSel->setPath(base);
    EXPECT_EQ(d.lblDirpath->text(), base + "/");
    if (closeBox)
      d.close();
    else
      QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.lblDirpath->text(), "");
  }
}
