/*
 * Checks that a NormalPointer empties the stack of override cursors while it lives and restores it
 * when it ends, and that message boxes and file dialogs wait under an empty stack too. The stack
 * belongs to the whole application, so each test clears it before starting and leaves it empty.
 */
#include "route/common/ui/NormalPointer.h"

#include "route/common/ui/QtDialogs.h"
#include "support/PointerProbe.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>


TEST(NormalPointer, LiftsTheWholeStackAndPutsItBackAsItWas) {
  clearPointer();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  {
    NormalPointer normal;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Pairs pushed and popped inside stay balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
  }
  // The stack is listed from the top: the busy cursor was set last and comes first, so the order
  // was restored too.
  EXPECT_EQ(pointerStack(), (std::vector<Qt::CursorShape>{Qt::BusyCursor, Qt::WaitCursor}));
  clearPointer();
  { NormalPointer nothingToLift; }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(NormalPointer, MessageBoxesAndFileDialogsWaitWithTheNormalPointer) {
  clearPointer();
  QtDialogs dialogs;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PointerProbe probe;
  dialogs.show({QStringLiteral("平衡線計算表出力"), QStringLiteral("引き続き、平衡線計算表を出力します\n"),
                MsgIcon::Information, MsgButtons::OkCancel});
  dialogs.choose({FileRequest::Save, QStringLiteral("名前を付けて保存"), QStringLiteral("DXFﾌｧｲﾙ(*.Dxf)|*.DXF"),
                  QDir::tempPath(), {}});
  ASSERT_EQ(probe.seen.size(), 2u);
  for (const auto& during : probe.seen) EXPECT_TRUE(during.empty());
  EXPECT_EQ(pointerStack(), std::vector<Qt::CursorShape>{Qt::WaitCursor});
  clearPointer();
}
