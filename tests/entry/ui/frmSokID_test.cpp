/*
 * Runs the dialog that asks how many stations to insert or delete and in which way, covering its
 * captions, refused input and rounding.
 */
#include "entry/ui/frmSokID.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(frmSokID, CaptionsFollowTheModeAndOkWantsANumber) {
  frmSokID d;
  // ShowSokId() blocks until the dialog closes, so the checks are queued first and run inside its
  // event loop.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(d.windowTitle(), "測点の削除");
    EXPECT_EQ(d.frasokID->title(), "削除の方法");
    EXPECT_EQ(d.optsokIDmode[1]->text(), "測点の行を空白にする(&C)");
    EXPECT_EQ(d.lblsokidmode->text(), "測点を削除する(&L)");
    EXPECT_TRUE(d.optsokIDmode[1]->isChecked());
    EXPECT_EQ(d.txtSokId->text(), "4");
    for (const char* typed : {"x", "1e400"}) {
      d.txtSokId->setText(QString::fromUtf8(typed));
      d.cmdOkCancel_Click(0); // refused: the dialog stays open
      EXPECT_TRUE(d.isVisible()) << typed;
    }
    d.txtSokId->setText(QStringLiteral("2.5"));
    d.cmdOkCancel_Click(0);
  });
  EXPECT_TRUE(d.ShowSokId(2, 2, 4));
  EXPECT_EQ(d.linecnt(), 2); // halves to even
  EXPECT_EQ(d.selopt(), 2);
  QTimer::singleShot(0, [&] { d.cmdOkCancel_Click(1); });
  EXPECT_FALSE(d.ShowSokId(1, 1, 1));
  EXPECT_EQ(d.windowTitle(), "測点の挿入");
  EXPECT_EQ(d.selopt(), 1);
  d.txtSokId->setText(QStringLiteral("3.5"));
  // 3.5 becomes 4 where 2.5 became 2: a half goes to the even neighbour.
  EXPECT_EQ(d.linecnt(), 4);
}
