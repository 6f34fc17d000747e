#include "route/common/ui/TextGuard.h"

#include "route/common/Cp932.h"
#include "route/common/ui/SsGrid.h"

#include <QApplication>
#include <QClipboard>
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

TEST(TextGuard, TextBoxesRefuseWhatTheCodePageCannotHoldAndNameIt) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit;
  auto* number = new QLineEdit;
  number->setValidator(new QIntValidator(number)); // a box with its own rule keeps it
  auto* memo = new QPlainTextEdit;
  layout->addWidget(line);
  layout->addWidget(number);
  layout->addWidget(memo);
  GuardTextIn(&window);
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
  memo->insertPlainText(u"x"_qs + kYoshi + u"y"_qs + kSmile);
  EXPECT_EQ(memo->toPlainText(), u"一行目\nxy"_qs);
  EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size());
  EXPECT_EQ(QToolTip::text(), Cp932Refusal(kYoshi + kSmile));
}

TEST(TextGuard, GridCellsGuardTheirTextsToo) {
  SsGrid g;
  g.setMaxCols(2);
  g.setMaxRows(2);
  g.resize(300, 200);
  g.show();
  g.setActiveCell(1, 1);
  type(&g, "A");
  auto* editor = g.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  type(editor, kYoshi);
  type(editor, "B");
  EXPECT_EQ(editor->text(), "AB");
  EXPECT_EQ(QToolTip::text(), Cp932Refusal(kYoshi));
  // Ctrl+V of a spreadsheet cell of three lines.
  QApplication::clipboard()->setText(u"12\n13\t14\n"_qs);
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::sendEvent(editor, &paste);
  EXPECT_EQ(editor->text(), u"AB12 13 14"_qs);
  g.setEditMode(false);
  EXPECT_EQ(g.text(1, 1), u"AB12 13 14"_qs);
}

// What a copied spreadsheet cell brings, pasted or dropped: its line breaks and tabs become
// blanks, the line break that ends it goes, and the cursor stays behind what was pasted.
TEST(TextGuard, PastedControlCharactersBecomeBlanksInEveryTextBox) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit;
  auto* memo = new QPlainTextEdit;
  layout->addWidget(line);
  layout->addWidget(memo);
  GuardTextIn(&window);
  window.show();

  line->setText(u"ab"_qs);
  line->setCursorPosition(1);
  line->insert(u"12\r\n13\t14\r\n"_qs);
  EXPECT_EQ(line->text(), u"a12 13 14 b"_qs);
  EXPECT_EQ(line->cursorPosition(), 10);
  line->end(false);
  line->insert(u"\x7f" u"c\n"_qs);
  EXPECT_EQ(line->text(), u"a12 13 14 b c"_qs);
  line->setText(u"x\ty\n"_qs); // also when the program fills the box
  EXPECT_EQ(line->text(), u"x y"_qs);

  // The memo keeps its lines.
  memo->insertPlainText(u"一\t二\n三\x01\n"_qs);
  EXPECT_EQ(memo->toPlainText(), u"一 二\n三 \n"_qs);
  EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size());
}
