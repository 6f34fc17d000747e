/*
 * Checks the about box's texts, then clicks its icon with different buttons and modifier keys.
 * What the box opens is recorded by ScriptedDialogs, and the paths come from values planted in
 * Prog().
 */
#include "shell/ui/frmVerInf.h"

#include "route/RosData.h"
#include "route/common/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(AboutBox, TextsAndTheHiddenShortcutsOnItsIcon) {
  const ProgState saved = Prog();
  Prog().IniFile = "/home/u/.config/qxmok/QXWINMOK.INI";
  Prog().Datdir = "/home/u/qxmok/DAT";
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  frmVerInf box(nullptr);
  EXPECT_EQ(box.windowTitle(), "ﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_EQ(box.lblVerinf[0]->text(), "QX-MOK");
  EXPECT_EQ(box.lblVerinf[1]->text(), "Version  2.08c");
  EXPECT_EQ(box.lblVerinf[3]->text(), "for Linux");
  EXPECT_EQ(box.lblVerinf[4]->text(), "土量計算システム");
  EXPECT_TRUE(box.cmdOk->isDefault());
  EXPECT_FALSE(box.imgIcon->pixmap().isNull());
  box.show();

  struct Case { Qt::MouseButton button; Qt::KeyboardModifiers keys; const char* opened; };
  // The modifiers must match exactly: Alt alone opens the settings file and Shift alone the data
  // folder with a slash added, but both together open nothing.
  const Case cases[] = {
      {Qt::LeftButton, Qt::AltModifier, "/home/u/.config/qxmok/QXWINMOK.INI"},
      {Qt::LeftButton, Qt::ShiftModifier, "/home/u/qxmok/DAT/"},
      {Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier, nullptr},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, nullptr},
      {Qt::LeftButton, Qt::NoModifier, nullptr},
      {Qt::RightButton, Qt::AltModifier, nullptr},
  };
  for (const Case& c : cases) {
    // Emptied for each case, since the whole list is compared and a null opened expects no entry.
    dialogs.opened.clear();
    QTest::mousePress(box.imgIcon, c.button, c.keys);
    QTest::mouseRelease(box.imgIcon, c.button, c.keys);
    EXPECT_EQ(dialogs.opened, c.opened ? std::vector<QString>{c.opened} : std::vector<QString>{}) << int(c.keys);
  }
  // A failing desktop is passed over: the box stays open.
  dialogs.openResult = false;
  QTest::mousePress(box.imgIcon, Qt::LeftButton, Qt::AltModifier);
  EXPECT_TRUE(box.isVisible());
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  // Reached even when a check fails, because the test uses only EXPECT; a failing ASSERT would
  // return before it.
  Prog() = saved;
}
