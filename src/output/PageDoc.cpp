#include "output/PageDoc.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <bit>

#include <algorithm>

namespace {
constexpr quint32 kMagic = 0x51585044; // "QXPD"
constexpr quint16 kVersion = 1;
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

bool PageDoc::save(const QString& path) const {
  // The document is put together in memory a page at a time and written unbuffered, so
  // that a write that falls short (a full disk) is seen before the file is put in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  auto flush = [&] {
    const bool written = file.write(bytes) == bytes.size();
    out.device()->seek(0);
    bytes.resize(0);
    return written;
  };
  out << kMagic << kVersion << qint32(Papersize) << quint8(Orientation) << PageSize;
  out << quint32(fonts.size());
  for (const DocFont& f : fonts) out << f.Name << f.Size << f.Underline;
  out << quint32(pages.size());
  for (const Page& page : pages) {
    out << quint32(page.size());
    for (const PageItem& it : page) AppendPageItem(bytes, it);
    if (!flush()) return false;
  }
  return out.status() == QDataStream::Ok && flush() && file.commit();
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
  in >> count;
  for (quint32 p = 0; p < count && in.status() == QDataStream::Ok; ++p) {
    quint32 items = 0;
    in >> items;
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
        if (it.font >= doc.fonts.size()) return false;
      }
    }
  }
  if (in.status() != QDataStream::Ok || !in.atEnd()) return false;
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
