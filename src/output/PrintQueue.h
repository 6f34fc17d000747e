#pragma once
// Print jobs handed to a print queue of the print system (CUPS): a PDF drawn whole goes to the
// queue as one job, and every answer of the print system is checked, so a job the queue does
// not take is told.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

using JobOption = std::pair<QByteArray, QByteArray>; // an option's name and value

struct QueueJob {
  QString queue; // the queue itself, never an instance of it
  QString title;
  QList<JobOption> options; // sent in this order, as they are
};

// Hands the PDF file to the queue: empty when the queue took the job, else the text of the
// box ("ﾌﾟﾘﾝﾀに出力できません。", the queue, and why).
QString SendPdfToQueue(const QString& pdf, const QueueJob& job);
