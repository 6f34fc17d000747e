#pragma once
// Where a job the queue received may hold ink: within the edges the queue's driver keeps on each
// paper, checked word by word on the PDF the queue's filters passed on.
#include "support/PrintServer.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using QueuePaper = PrintServer::DriverPaper;

// Where a page of `page` points may hold ink on a driver's paper: within the edges the driver
// keeps, the page turned a quarter onto a paper defined the other way up, the way the driver turns
// it (+90 counter-clockwise, -90 clockwise), or either way where it does not say. The whole page
// where the driver does not define the paper (a PDF file).
inline QRectF inkRoom(const QSizeF& page, const std::vector<QueuePaper>& papers, int turn) {
  const auto same = [](QSizeF a, QSizeF b) { return std::abs(a.width() - b.width()) < 3 && std::abs(a.height() - b.height()) < 3; };
  const QRectF whole(QPointF(0, 0), page);
  for (const QueuePaper& p : papers) {
    if (same(p.size, page)) return whole.marginsRemoved(p.edge);
    if (!same(p.size, page.transposed())) continue;
    const QMarginsF& e = p.edge;
    if (turn == 90) return whole.marginsRemoved(QMarginsF(e.bottom(), e.left(), e.top(), e.right()));
    if (turn == -90) return whole.marginsRemoved(QMarginsF(e.top(), e.right(), e.bottom(), e.left()));
    const double across = std::max(e.top(), e.bottom()), along = std::max(e.left(), e.right());
    return whole.marginsRemoved(QMarginsF(across, along, across, along));
  }
  return whole;
}

// The words of a PDF (pdftotext -bbox) that reach out of the ink room of their page by more
// than a point; empty for none. Every page's size is read from the PDF.
inline std::optional<QString> wordsOutside(const QString& pdf, const std::vector<QueuePaper>& papers, int turn) {
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  if (!p.waitForStarted()) return std::nullopt;
  EXPECT_TRUE(p.waitForFinished(60000));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"|<word xMin=\"([-0-9.]+)\" "
                                      "yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
  QString out;
  QRectF room;
  int page = 0, words = 0;
  for (QRegularExpressionMatchIterator it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      ++page;
      room = inkRoom({m.captured(1).toDouble(), m.captured(2).toDouble()}, papers, turn).marginsAdded({1, 1, 1, 1});
      continue;
    }
    ++words;
    const QRectF box(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                     QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
    if (!room.contains(box))
      out += QString("page %1 \"%2\" at %3,%4-%5,%6 past %7,%8-%9,%10\n")
                 .arg(page)
                 .arg(m.captured(7))
                 .arg(box.left())
                 .arg(box.top())
                 .arg(box.right())
                 .arg(box.bottom())
                 .arg(room.left())
                 .arg(room.top())
                 .arg(room.right())
                 .arg(room.bottom());
  }
  EXPECT_GT(words, 0) << pdf.toStdString();
  return out;
}
