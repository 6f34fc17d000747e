/*
 * Checks the texts of the button menu and its remembered position. Captions are found by button
 * index and hints by caption, while the position is kept in the AllWindow section of an INI file.
 */
#include "shell/Qmenu.h"

#include "route/common/Ini.h"
#include "support/TestEnv.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(Qmenu, CaptionsAndHints) {
  const QStringList captions = {"開く", "路線条件の設定", "移動計算モード", "", "測点・距離の入力", "面積･長さ", "図面読取",
                                "", "印刷", "保存", "QX-MOKの終了", "新規路線", "重心位置の入力"};
  for (int i = 0; i < kQmenuButtons; ++i) EXPECT_EQ(QmenuCaption(i), captions[i]) << i;
  EXPECT_EQ(QmenuHint(QStringLiteral("面積･長さ")), QStringLiteral("面積・長さの入力を行います"));
  // This caption is not in the list above but still has a hint, because hints go by text and not
  // by button.
  EXPECT_EQ(QmenuHint(QStringLiteral("土量計算モード")), QStringLiteral("土量計算モードに入ります"));
  EXPECT_EQ(QmenuHint(QStringLiteral("移動計算モード")), QStringLiteral("移動計算モードに入ります"));
  EXPECT_EQ(QmenuHint(QStringLiteral("重心位置の入力")), QStringLiteral("断面の重心位置と半径（Ｒ）の入力を行います"));
  EXPECT_EQ(QmenuHint(QString()), QString());
  for (int i = 0; i < kQmenuButtons; ++i)
    if (!captions[i].isEmpty()) {
      EXPECT_FALSE(QmenuHint(captions[i]).isEmpty()) << i;
    }
}

TEST(Qmenu, PositionDefaultsBelowAndRightOfTheMainWindowAndIsKept) {
  const QString ini = makeTempDir() + QStringLiteral("/QXWINMOK.INI");
  EXPECT_EQ(ReadQmenuPos(ini, {300, 450}), QPoint(400, 550));
  // Each coordinate falls back alone: the unreadable top becomes 450 + 100 = 550, while the stored
  // left of 1500 is used.
  PutIni(ini, QStringLiteral("ALLWINDOW"), QStringLiteral("QMENUTOP"), QStringLiteral("abc"));
  PutIni(ini, QStringLiteral("ALLWINDOW"), QStringLiteral("QMENULEFT"), QStringLiteral("1500"));
  EXPECT_EQ(ReadQmenuPos(ini, {300, 450}), QPoint(1500, 550));
  WriteQmenuPos(ini, {1200, -30});
  EXPECT_EQ(GetIni(ini, QStringLiteral("AllWindow"), QStringLiteral("QMenuTop"), QString()), QStringLiteral("-30"));
  EXPECT_EQ(ReadQmenuPos(ini, {0, 0}), QPoint(1200, -30));
}
