#include "output/PageDoc.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <bit>

#include <algorithm>

namespace {
constexpr quint32 kMagic = 0x51585044; // "QXPD"
constexpr quint16 kVersion = 2;
constexpr quint32 kEndMark = 0xFFFFFFFF; // stands where the next page's item count would
constexpr qint64 kMinItemBytes = 46; // kind, style, font, angle and five doubles
constexpr double kMaxPageTwips = 1440.0 * 200; // a page of 5 metres
} // namespace

int PageDoc::fontIndex(const DocFont& font) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == font) return static_cast<int>(i);
  fonts.push_back(font);
  return static_cast<int>(fonts.size()) - 1;
}

void AppendPageItem(QByteArray& bytes, const PageItem& it) {
  // The page items are most of a document: written directly, byte for byte as a QDataStream
  // writes them (big-endian, strings as their byte length and UTF-16 code units).
  char head[6 + 5 * 8];
  char* p = head;
  *p++ = char(it.kind);
  *p++ = char(it.penStyle);
  qToBigEndian(it.font, p);
  qToBigEndian(it.angle, p + 2);
  p += 4;
  for (double v : {it.x1, it.y1, it.x2, it.y2, it.penWidth}) {
    qToBigEndian(std::bit_cast<quint64>(v), p);
    p += 8;
  }
  bytes.append(head, sizeof head);
  if (it.kind != PageItem::Text) return;
  char size[4];
  qToBigEndian(it.text.isNull() ? quint32(0xFFFFFFFF) : quint32(it.text.size() * 2), size);
  bytes.append(size, 4);
  const qsizetype at = bytes.size();
  bytes.resize(at + it.text.size() * 2);
  qToBigEndian<quint16>(it.text.utf16(), it.text.size(), bytes.data() + at);
}

QByteArray PageDocHead() {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << kMagic << kVersion;
  return bytes;
}

void AppendPage(QByteArray& bytes, const Page& page) {
  char count[4];
  qToBigEndian(quint32(page.size()), count);
  bytes.append(count, 4);
  for (const PageItem& it : page) AppendPageItem(bytes, it);
}

QByteArray PageDocTail(const PageDoc& doc) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << kEndMark << qint32(doc.Papersize) << quint8(doc.Orientation) << doc.PageSize;
  out << quint32(doc.fonts.size());
  for (const DocFont& f : doc.fonts) out << f.Name << f.Size << f.Underline;
  return bytes;
}

bool PageDoc::save(const QString& path) const {
  // The document is put together in memory a page at a time and written unbuffered, so
  // that a write that falls short (a full disk) is seen before the file is put in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  QByteArray bytes = PageDocHead();
  for (const Page& page : pages) {
    AppendPage(bytes, page);
    if (file.write(bytes) != bytes.size()) return false;
    bytes.resize(0);
  }
  bytes = PageDocTail(*this);
  return file.write(bytes) == bytes.size() && file.commit();
}

bool PageDoc::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QDataStream in(&file);
  quint32 magic = 0;
  quint16 version = 0;
  in >> magic >> version;
  if (magic != kMagic || version != kVersion) return false;

  PageDoc doc;
  quint32 items = 0;
  quint16 mostFont = 0; // the highest font index a text uses, checked against the fonts at the end
  bool texts = false;
  for (in >> items; items != kEndMark && in.status() == QDataStream::Ok; in >> items) {
    Page& page = doc.pages.emplace_back();
    // A damaged count must not reserve more than the file can hold.
    page.reserve(std::min<qint64>(items, file.bytesAvailable() / kMinItemBytes));
    for (quint32 i = 0; i < items && in.status() == QDataStream::Ok; ++i) {
      PageItem& it = page.emplace_back();
      quint8 kind = 0;
      in >> kind >> it.penStyle >> it.font >> it.angle >> it.x1 >> it.y1 >> it.x2 >> it.y2 >> it.penWidth;
      if (kind > PageItem::Circle || it.penStyle > 5) return false;
      it.kind = static_cast<PageItem::Kind>(kind);
      if (it.kind == PageItem::Text) {
        in >> it.text;
        mostFont = std::max(mostFont, it.font);
        texts = true;
      }
    }
  }
  qint32 paper = 0;
  quint8 orient = 0;
  quint32 count = 0;
  in >> paper >> orient >> doc.PageSize >> count;
  if (!(doc.PageSize.width() > 0 && doc.PageSize.width() < kMaxPageTwips && doc.PageSize.height() > 0 &&
        doc.PageSize.height() < kMaxPageTwips))
    return false;
  doc.Papersize = paper;
  doc.Orientation = orient == quint8(PaperOrient::Landscape) ? PaperOrient::Landscape : PaperOrient::Portrait;
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    DocFont f;
    in >> f.Name >> f.Size >> f.Underline;
    doc.fonts.push_back(f);
  }
  if (in.status() != QDataStream::Ok || !in.atEnd() || (texts && mostFont >= doc.fonts.size())) return false;
  *this = std::move(doc);
  return true;
}

std::vector<PrintedText> PageTexts(const PageDoc& doc, int page) {
  std::vector<PrintedText> texts;
  if (page < 1 || page > doc.PageCount()) return texts;
  for (const PageItem& it : doc.pages[page - 1])
    if (it.kind == PageItem::Text) texts.push_back({it.x1, it.y1, it.text, doc.fonts[it.font], it.angle});
  return texts;
}
