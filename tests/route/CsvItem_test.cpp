/*
 * Pins that comma splitting neither trims nor unquotes a field, and that a field past the end
 * reads as empty just as an empty last field does.
 */
#include "route/CsvItem.h"

#include <gtest/gtest.h>

TEST(CsvItem, TakesFieldsUnchangedBetweenCommas) {
  const QString text = QStringLiteral("a,b,,d");
  EXPECT_EQ(GetCsvItem(text, 1), "a");
  EXPECT_EQ(GetCsvItem(text, 2), "b");
  EXPECT_EQ(GetCsvItem(text, 3), "");
  EXPECT_EQ(GetCsvItem(text, 4), "d");
  EXPECT_EQ(GetCsvItem(text, 5), "");
  EXPECT_EQ(GetCsvItem(QStringLiteral("a,b,"), 3), "");
  EXPECT_EQ(GetCsvItem(QStringLiteral(" H01 , \"x\" "), 2), " \"x\" ");
}

TEST(CsvItem, SplitsAtMostNFields) {
  // The fifth field is dropped, not joined to the fourth.
  EXPECT_EQ(SplitCsv(QStringLiteral("1,2,3,4,5"), 4), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(SplitCsv(QStringLiteral("1,2"), 4), QStringList({"1", "2"}));
  EXPECT_EQ(SplitCsv(QStringLiteral("1,2,"), 4), QStringList({"1", "2", ""}));
  EXPECT_EQ(SplitCsv(QString(), 4), QStringList({""}));
}
