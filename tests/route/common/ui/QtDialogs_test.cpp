/*
 * Turns description and pattern pairs into Qt filters, then shows that a message box carries the
 * stay-on-top flag whether an ordinary or a topmost window is active.
 */
#include "route/common/ui/QtDialogs.h"

#include "route/common/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtFileFilter, TurnsDescriptionPatternPairsIntoQtFilters) {
  // Each pattern is joined by its spelling in the other case, so *.a;*.B becomes *.a *.A *.B *.b.
  // A description with no pattern after it yields no filter.
  const std::pair<const char*, const char*> cases[] = {
      {"QX-MOK基本条件(*.Din)|*.DIN", "QX-MOK基本条件(*.Din) (*.DIN *.din)"},
      {"ﾃｷｽﾄ(*.Txt)|*.TXT|CSV(*.Csv)|*.CSV", "ﾃｷｽﾄ(*.Txt) (*.TXT *.txt);;CSV(*.Csv) (*.CSV *.csv)"},
      {"PC版データ (ROSPARA.INI)|ROSPARA.INI",
       "PC版データ (ROSPARA.INI) (ROSPARA.INI rospara.ini)"},
      {"All|*.a;*.B", "All (*.a *.A *.B *.b)"},
      {"", ""},
      {"lonely description", ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(QtFileFilter(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// A message box comes in front of the topmost band (the quick menu): it is in that band itself,
// whichever window asked for it.
TEST(QtDialogsBox, StandsInFrontOfTheTopmostBand) {
  QtDialogs dialogs;
  DialogsScope scope(&dialogs, nullptr, nullptr);
  QWidget main;
  main.show();
  QWidget tool(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
  tool.show();
  for (QWidget* asking : {&main, &tool}) {
    QApplication::setActiveWindow(asking);
    bool topmost = false;
    // MsgBox blocks until it is answered, so the look at the box is queued beforehand and runs
    // inside the box's own event loop, where the click on the default button ends the wait.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      topmost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->defaultButton()->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("?"), MsgIcon::Information), MsgAnswer::Ok);
    EXPECT_TRUE(topmost);
  }
}
