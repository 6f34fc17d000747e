/*
 * Runs argument lists through ParseCommandLine and compares the title switch and route path that
 * come back. What is left besides the switch is joined with blanks, so an unquoted name containing
 * a space survives as one path. An empty result stays empty instead of becoming the start folder.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, SwitchAndPath) {
  struct Case {
    QStringList args;
    bool noTitle;
    QString path;
  } cases[] = {
      {{}, false, ""},
      {{"/NOT"}, true, ""},
      {{"/NOT", "/data/r.MOK"}, true, "/data/r.MOK"},
      {{"/data/r.MOK", "/NOT"}, true, "/data/r.MOK"},
      // only the whole argument is the switch; case matters
      {{"/data/NOTES/r.MOK"}, false, "/data/NOTES/r.MOK"},
      {{"/not"}, false, "/not"},
      {{"\"/data/my route.MOK\""}, false, "/data/my route.MOK"},
      {{"/data/my", "route.MOK"}, false, "/data/my route.MOK"},
      {{"  /data/r.MOK  "}, false, "/data/r.MOK"},
      // relative paths come from the folder the program was started in
      {{"r.MOK"}, false, "/start/r.MOK"},
      {{"\"sub/r.MOK\""}, false, "/start/sub/r.MOK"},
      {{"\""}, false, "/start/\""},
      {{"\"\""}, false, ""},
  };
  for (const Case& c : cases) {
    const StartArgs start = ParseCommandLine(c.args, "/start");
    // The joined arguments tell which row failed.
    EXPECT_EQ(start.NoTitle, c.noTitle) << c.args.join('|').toStdString();
    EXPECT_EQ(start.RosPath, c.path) << c.args.join('|').toStdString();
  }
}
