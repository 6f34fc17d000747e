#pragma once
// Walking the lines of a code-page-932 text file in time linear in its size, whatever the
// length of its lines.
#include "route/UiYield.h"
#include "route/common/ContentHash.h"
#include "route/common/Cp932.h"

#include <QFile>
#include <QStringView>
#include <algorithm>

// The first place of c in the text, or -1. A plain walk: for characters that stand near the
// start of a line (a key's "=", the comma after a list's first element), where a search call
// costs more than the walk.
inline qsizetype IndexNearStart(QStringView text, char16_t c) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == c) return i;
  return -1;
}

// Calls f for every line of the text; lines end with CR LF, CR or LF. False as soon as f
// returns false.
template <typename F>
bool ForEachLine(QStringView text, F f) {
  // The next CR and the next LF are each searched for again only once a line passed them.
  const qsizetype n = text.size();
  qsizetype cr = text.indexOf(u'\r'), lf = text.indexOf(u'\n');
  for (qsizetype start = 0; start < n;) {
    if (cr >= 0 && cr < start) cr = text.indexOf(u'\r', start);
    if (lf >= 0 && lf < start) lf = text.indexOf(u'\n', start);
    qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
    if (end < 0) end = n;
    if (!f(text.sliced(start, end - start))) return false;
    if (end + 1 < n && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return true;
}

// Reads the file in pieces that end with a line feed (never inside a character of code page
// 932) and hands each piece, decoded, to f, with whether it holds a control character other
// than its line ends (CR, LF). Only each new block is searched for a line feed, so a long line
// costs no more than short ones; the bytes and the decoded text keep their storage from piece
// to piece. False when the file is empty or cannot be read, or as soon as f returns false;
// endsInLine tells whether the file's last line has no ending. With yield the user interface
// handles its events between blocks. With hash every byte read is added to it.
template <typename F>
bool ForEachPiece(QFile& file, bool& endsInLine, bool yield, F f, ContentHash* hash = nullptr) {
  constexpr qint64 kBlock = 1 << 16;
  QByteArray bytes; // what the last piece left, then the block read
  QString text;
  bool any = false;
  endsInLine = false;
  for (;;) {
    if (yield) UiYield(256);
    // No larger than what is left, so a small file never costs a full block.
    const qsizetype kept = bytes.size();
    const qint64 want = std::clamp<qint64>(file.bytesAvailable(), 1, kBlock);
    bytes.resize(kept + qsizetype(want));
    const qint64 got = file.read(bytes.data() + kept, want);
    if (got < 0 || file.error() != QFileDevice::NoError) return false;
    bytes.resize(kept + qsizetype(got));
    const QByteArrayView block = QByteArrayView(bytes).sliced(kept);
    if (hash) hash->addData(block);
    const bool end = block.isEmpty();
    if (!end) endsInLine = !block.endsWith('\n') && !block.endsWith('\r');
    any = any || !end;
    const qsizetype lastFeed = block.lastIndexOf('\n');
    const qsizetype cut = end ? bytes.size() : lastFeed < 0 ? 0 : kept + lastFeed + 1;
    if (cut > 0) {
      bool controls = false;
      fromCp932(QByteArrayView(bytes).first(cut), text, &controls);
      if (!f(QStringView(text), controls)) return false;
      bytes.remove(0, cut);
    }
    if (end) return any;
  }
}
