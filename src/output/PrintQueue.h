#pragma once
// Print jobs handed to a print queue of the print system (CUPS): a PDF drawn whole goes to the
// queue as one job, and every answer of the print system is checked, so a job the queue does
// not take is told. The job is sent on a thread of its own, so a print server that stalls
// never holds the window.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

using JobOption = std::pair<QByteArray, QByteArray>; // an option's name and value

struct QueueJob {
  QString queue; // the queue itself, never an instance of it
  QString title;
  QList<JobOption> options; // sent in this order, as they are
  QString instance;         // the instance of the queue printed on, if any
};

// How a send ended: cancelled by the user, short of memory, or with the text of the box
// ("ﾌﾟﾘﾝﾀに出力できません。", the queue, and why); none of them when the queue took the job.
struct SendEnd {
  bool cancelled = false;
  bool outOfMemory = false;
  QString failure;
};

// Hands the PDF file to the queue as the print system's own commands do, so that the queue and
// the user decide whether the job is held. While the job is sent, wait(msec) is called again and
// again on the calling thread: it keeps the window answering for about msec and returns false
// once the user cancelled. A pause of the server is waited out; one that does not answer for 30 s
// is told as not answering. A job cancelled or given up is withdrawn in the background when the
// server answers again (within 10 minutes), else by the next start or print; one whose document
// was cut short cannot print meanwhile.
SendEnd SendPdfToQueue(const QString& pdf, const QueueJob& job, const std::function<bool(int msec)>& wait);

// Withdraws, in the background, the jobs that killed or ended runs left on print servers.
void StartWithdrawingLeftJobs();
