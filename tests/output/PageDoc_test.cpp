/*
 * Saves recorded documents to a work file and loads them back, checking that a good file gives an
 * equal document and a bad one leaves the receiver as it was. Most tests start from the same
 * sample document, whose page layout the expected counts depend on. The last test compares the
 * bytes of single items with those of QDataStream.
 */
#include "output/PageDoc.h"

#include "support/TestEnv.h"

#include <QDataStream>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Page 1 holds a text, a line, a box and a circle, page 2 nothing, and page 3 one turned text. The
// fonts must be registered first, as the items refer to them by index.
PageDoc sampleDoc() {
  PageDoc doc;
  doc.Papersize = 8;
  doc.Orientation = PaperOrient::Landscape;
  doc.PageSize = PageTwips(QPageSize(QPageSize::A3), PaperOrient::Landscape);
  const int mincho = doc.fontIndex({QStringLiteral("ＭＳ 明朝"), 10.5, false});
  const int gothic = doc.fontIndex({QStringLiteral("ＭＳ ゴシック"), 9, true});
  EXPECT_EQ(doc.fontIndex({QStringLiteral("ＭＳ 明朝"), 10.5, false}), mincho);
  doc.pages.resize(3);
  doc.pages[0].push_back({PageItem::Text, 0, quint16(mincho), 0, 1.25, 2.5, 0, 0, 0, QStringLiteral("土量計算表")});
  doc.pages[0].push_back({PageItem::Line, 2, 0, 0, 10, 20, 30, 40, 0, {}});
  doc.pages[0].push_back({PageItem::Box, 0, 0, 0, 1, 2, 3, 4, 30, {}});
  doc.pages[0].push_back({PageItem::Circle, 1, 0, 0, 5, 6, 56.7, 0, 10, {}});
  doc.pages[2].push_back({PageItem::Text, 0, quint16(gothic), 900, 7, 8, 0, 0, 0, QStringLiteral("縦 ｶﾅ")});
  return doc;
}

TEST(PageDoc, TheWorkFileKeepsTheWholeDocument) {
  const QString path = makeTempDir() + QStringLiteral("/work");
  const PageDoc doc = sampleDoc();
  ASSERT_TRUE(doc.save(path));
  PageDoc back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back, doc);
  EXPECT_EQ(back.PageCount(), 3);
  EXPECT_TRUE(back.pages[1].empty());
}

TEST(PageDoc, AnUnreadableWorkFileLeavesTheDocumentAlone) {
  const QString dir = makeTempDir();
  const QString path = dir + QStringLiteral("/work");
  ASSERT_TRUE(sampleDoc().save(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray good = f.readAll();
  f.close();

  // Besides empty, foreign and cut files, a whole file with one byte too many must be refused.
  const QList<QByteArray> broken = {
      QByteArray(),
      QByteArray("not a work file"),
      good.left(good.size() - 3),
      good.left(good.size() / 2),
      good + "x",
  };
  for (const QByteArray& bytes : broken) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    // Papersize 11 differs from the 8 in the file, so a load that filled fields before it failed
    // would show here.
    PageDoc doc;
    doc.Papersize = 11;
    EXPECT_FALSE(doc.load(path)) << bytes.size();
    EXPECT_EQ(doc.Papersize, 11);
    EXPECT_TRUE(doc.pages.empty());
  }
  PageDoc doc;
  EXPECT_FALSE(doc.load(dir + QStringLiteral("/missing")));

  PageDoc wrong = sampleDoc();
  // The sample has two fonts, so only indexes 0 and 1 exist. Saving accepts the item; loading
  // refuses it.
  wrong.pages[0][0].font = 7; // a font the document does not have
  ASSERT_TRUE(wrong.save(path));
  EXPECT_FALSE(doc.load(path));
}

TEST(PageDoc, TheRecordedTextsOfAPage) {
  const PageDoc doc = sampleDoc();
  const std::vector<PrintedText> texts = PageTexts(doc, 1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"土量計算表");
  EXPECT_DOUBLE_EQ(texts[0].X, 1.25);
  EXPECT_DOUBLE_EQ(texts[0].Y, 2.5);
  EXPECT_EQ(texts[0].Font.Name, u"ＭＳ 明朝");
  EXPECT_EQ(PageTexts(doc, 3)[0].Angle, 900);
  EXPECT_TRUE(PageTexts(doc, 2).empty());
  // Pages count from 1, so 0 and 4 lie outside the three pages and give an empty list.
  EXPECT_TRUE(PageTexts(doc, 0).empty());
  EXPECT_TRUE(PageTexts(doc, 4).empty());
}

} // namespace

// The work file's items are written directly; they must read back as a QDataStream reads them.
TEST(PageDocItems, AreWrittenAsADataStreamWritesThem) {
  // The null and the empty string are separate cases because QDataStream writes them with
  // different length fields.
  const PageItem items[] = {
      {PageItem::Text, 0, 3, 900, 1.5, -2.25, 0, 0, 0, QStringLiteral("土量 No.1")},
      {PageItem::Text, 0, 0, -450, 0, 0, 0, 0, 0, QString()},
      {PageItem::Text, 0, 1, 0, 1e9, 3, 0, 0, 0, QStringLiteral("")},
      {PageItem::Line, 4, 0, 0, 10, 20, 30.125, 40, 7.5, {}},
      {PageItem::Circle, 2, 0, 0, -1, 1, 5, 0, 0, {}},
  };
  for (const PageItem& it : items) {
    QByteArray expected;
    QDataStream out(&expected, QIODevice::WriteOnly);
    out << quint8(it.kind) << it.penStyle << it.font << it.angle << it.x1 << it.y1 << it.x2 << it.y2 << it.penWidth;
    // Only texts carry a string; other kinds end after the pen width.
    if (it.kind == PageItem::Text) out << it.text;
    QByteArray written;
    AppendPageItem(written, it);
    EXPECT_EQ(written, expected) << it.text.toStdString();
  }
}
