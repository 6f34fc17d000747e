#pragma once
// Print jobs handed to a print queue of the print system (CUPS): a PDF drawn whole goes to the
// queue as one job, and every answer of the print system is checked, so a job the queue does
// not take is told.
#include <QSizeF>
#include <QString>

struct QueueJob {
  QString queue;
  QString title;
  int copies = 1;
  int duplex = 0;   // DuplexMode
  QSizeF paperMm;   // the sheet's paper, unturned
};

// Hands the PDF file to the queue: empty when the queue took the job, else the text of the
// box ("ﾌﾟﾘﾝﾀに出力できません。", the queue, and why).
QString SendPdfToQueue(const QString& pdf, const QueueJob& job);
