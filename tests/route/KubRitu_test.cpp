/*
 * Pins how a rate text becomes a factor. KubRitu gives the factor or no value, and KubRituWritten
 * tells whether the text may stand as written; 2/4 is applied as 0.25 but not accepted.
 */
#include "route/KubRitu.h"

#include <QString>
#include <gtest/gtest.h>

TEST(KubRitu, ReadsRatesAsTheSheetsApplyThem) {
  struct Case { const char* text; std::optional<double> rate; };
  const Case cases[] = {{"", 1.0},      {"  ", 1.0},     {"0.9", 0.9},   {"1.25", 1.25},
                        {"1/4", 0.25},  {"2/4", 0.25},   {"1/1.2", 1 / 1.2}, {"abc", 0.0},
                        {"1/0", std::nullopt}, {"1/", std::nullopt}, {"/3", std::nullopt}, {"1/x", std::nullopt}};
  for (const Case& c : cases) {
    const std::optional<double> r = KubRitu(QString::fromLatin1(c.text));
    // Must stop the test on a mismatch, because the expected rate is dereferenced below whenever r
    // has a value.
    ASSERT_EQ(r.has_value(), c.rate.has_value()) << c.text;
    if (r) {
      EXPECT_DOUBLE_EQ(*r, *c.rate) << c.text;
    }
  }
}

TEST(KubRitu, AcceptsOnlyRatesReadAsWritten) {
  for (const char* ok : {"", " ", "0.9", " 0.9 ", "1.25", "-1", "1e1", "1/3", "1/1.2", "1/ 3", "1/3 "})
    EXPECT_TRUE(KubRituWritten(QString::fromLatin1(ok))) << ok;
  for (const char* bad : {"2/3", "10/4", "1/0", "1/", "/3", "1/x", "abc", "1/-2", " 1/3", "0.9x", "1,2"})
    EXPECT_FALSE(KubRituWritten(QString::fromLatin1(bad))) << bad;
}
