#include "support/FileSizeLimit.h"
#include "output/PageDoc.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A work file that cannot be written whole is reported and leaves the earlier one.
TEST(PageDocSave, AShortWriteFailsAndKeepsTheEarlierFile) {
  PageDoc doc;
  doc.pages.assign(3, Page(4, PageItem{PageItem::Text, 0, 0, 0, 1, 2, 0, 0, 0, QStringLiteral("12345.678")}));
  doc.fonts.push_back({QStringLiteral("ＭＳ 明朝"), 9, false});
  const QString path = makeTempDir() + QStringLiteral("/work");
  ASSERT_TRUE(doc.save(path));
  const qint64 whole = QFile(path).size();
  doc.pages.pop_back();
  {
    FileSizeLimit limit(100);
    EXPECT_FALSE(doc.save(path));
  }
  EXPECT_EQ(QFile(path).size(), whole);
  PageDoc back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.PageCount(), 3);
}

} // namespace
