/*
 * Checks that text boxes and grid cells turn away characters code page 932 cannot hold and name
 * them in a tooltip. RefuseUnmappableIn guards the boxes under a window, text arrives by key
 * presses or inserts, and content and tooltip are compared afterwards. The grid's cell editor
 * refuses without that call being made in the test.
 */
#include "route/common/ui/Cp932Guard.h"

#include "route/common/Cp932.h"
#include "route/common/ui/SsGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString kYoshi = QString::fromUtf16(u"\U00020BB7"); // 𠮷, outside code page 932
const QString kSmile = QString::fromUtf16(u"\U0001F600");

void type(QWidget* w, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
}

} // namespace

TEST(Cp932Guard, TextBoxesRefuseWhatTheCodePageCannotHoldAndNameIt) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit;
  auto* number = new QLineEdit;
  number->setValidator(new QIntValidator(number)); // a box with its own rule keeps it
  auto* memo = new QPlainTextEdit;
  layout->addWidget(line);
  layout->addWidget(number);
  layout->addWidget(memo);
  // Called after the layout has made the three boxes children of the window and after the number
  // box has its validator, so both are there to be found.
  RefuseUnmappableIn(&window);
  window.show();

  line->setFocus();
  type(line, "ab");
  type(line, kYoshi);
  type(line, u"ü"_qs);
  EXPECT_EQ(line->text(), "ab");
  EXPECT_EQ(QToolTip::text(), Cp932Refusal(u"ü"_qs));
  line->insert(u"c"_qs + kSmile + u"漢"_qs); // a paste holding one is refused whole
  EXPECT_EQ(line->text(), "ab");
  EXPECT_TRUE(QToolTip::text().contains(kSmile));
  type(line, u"漢ｱ～"_qs);
  EXPECT_EQ(line->text(), u"ab漢ｱ～"_qs);
  EXPECT_NE(dynamic_cast<const QIntValidator*>(number->validator()), nullptr);

  memo->insertPlainText(u"一行目\n"_qs);
  // The line edit refuses a whole insert, but here only the offending characters go: x and y stay,
  // and the tooltip names both removed ones together.
  memo->insertPlainText(u"x"_qs + kYoshi + u"y"_qs + kSmile);
  EXPECT_EQ(memo->toPlainText(), u"一行目\nxy"_qs);
  EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size());
  EXPECT_EQ(QToolTip::text(), Cp932Refusal(kYoshi + kSmile));
}

TEST(Cp932Guard, GridCellsRefuseItToo) {
  SsGrid g;
  g.setMaxCols(2);
  g.setMaxRows(2);
  g.resize(300, 200);
  g.show();
  g.setActiveCell(1, 1);
  // Typing on the active cell opens its editor with "A" already in it, which is why the final text
  // is "AB".
  type(&g, "A");
  auto* editor = g.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  type(editor, kYoshi);
  type(editor, "B");
  EXPECT_EQ(editor->text(), "AB");
  EXPECT_EQ(QToolTip::text(), Cp932Refusal(kYoshi));
}
