/*
 * Checks that both help commands open the file named by Help_FileSet, and that they do nothing
 * while it does not exist.
 */
#include "shell/Help.h"

#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Help, OpensTheShippedHelpFileThroughTheDesktopOrNothing) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  const QString prog = makeTempDir();
  Help_FileSet(prog, "mok.html");
  Help_Index();
  Help_KeySearch();
  EXPECT_TRUE(dialogs.opened.empty());

  QFile file(prog + "/mok.html");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // An empty file is enough; it is created after Help_FileSet, so existence is tested at each
  // call.
  file.close();
  Help_Index();
  Help_KeySearch();
  EXPECT_EQ(dialogs.opened, (std::vector<QString>{prog + "/mok.html", prog + "/mok.html"}));
}
