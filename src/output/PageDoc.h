#pragma once
// The print document: pages of drawing operations in twips (1440 per inch), measured from
// the top-left corner of the paper, with one paper and orientation for the whole document.
// It is what the sheets draw, what the preview shows and prints, and what the preview's work
// file holds.
#include "output/PaperSize.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <deque>
#include <vector>

struct DocFont {
  QString Name; // family as the program names it ("ＭＳ 明朝")
  double Size = 12; // points
  bool Underline = false;
  bool operator==(const DocFont&) const = default;
};

struct PageItem {
  enum Kind : quint8 { Text, Line, Box, Circle };
  Kind kind = Text;
  quint8 penStyle = 0; // line style code 0..5 of lines, boxes and circles
  quint16 font = 0;    // texts: index into PageDoc::fonts
  qint16 angle = 0;    // texts: tenths of a degree, counter-clockwise
  // Text: the top-left corner of the text's line cell before turning (its anchor);
  // line: both ends; box: two opposite corners; circle: the centre, and x2 the radius.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double penWidth = 0; // twips; 0 is the thinnest line
  QString text;
  bool operator==(const PageItem&) const = default;
};

using Page = std::vector<PageItem>;

// Appends one item in the work file's form (as QDataStream writes it).
void AppendPageItem(QByteArray& bytes, const PageItem& item);

// The work file: its head, each page with its item count, then the end mark, the paper and
// the fonts, so that pages can be written while the next ones are still being drawn.
QByteArray PageDocHead();
void AppendPage(QByteArray& bytes, const Page& page);
QByteArray PageDocTail(const struct PageDoc& doc);

struct PageDoc {
  int Papersize = 9;
  PaperOrient Orientation = PaperOrient::Portrait;
  QSizeF PageSize = PageTwips(QPageSize(QPageSize::A4), PaperOrient::Portrait); // twips, turned
  std::vector<DocFont> fonts;
  std::deque<Page> pages; // a page stays where it is while later pages are added

  int fontIndex(const DocFont& font); // adds the font when it is new
  int PageCount() const { return static_cast<int>(pages.size()); }

  // The work-file form. load() leaves the document unchanged when the file is unreadable.
  bool save(const QString& path) const;
  bool load(const QString& path);
  bool operator==(const PageDoc&) const = default;
};

// A recorded view of the texts of a page (from 1), in drawing order, for checking layouts.
struct PrintedText {
  double X = 0, Y = 0; // twips, top-left corner
  QString Text;
  DocFont Font;
  int Angle = 0;
};
std::vector<PrintedText> PageTexts(const PageDoc& doc, int page);
