/*
 * Scripted dialogs take the place of real boxes, so the single message that MsgNoYosiki raises is
 * recorded and its caption, icon and text can be compared.
 */
#include "route/common/MsgNoYosiki.h"

#include "route/common/ScriptedDialogs.h"

#include <gtest/gtest.h>

TEST(MsgNoYosiki, ShowsTheCriticalPrintMessage) {
  ScriptedDialogs d;
  ScriptedDialogsScope scope(d);
  MsgNoYosiki();
  ASSERT_EQ(d.messages.size(), 1);
  EXPECT_EQ(d.messages[0].caption, QStringLiteral("印刷"));
  EXPECT_EQ(d.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(d.messages[0].text, QStringLiteral("計算表様式ファイルが設定されていません\n"
                                               "ﾒﾆｭｰ「条件(O)」-「計算表(P)」にて設定して下さい"));
}
