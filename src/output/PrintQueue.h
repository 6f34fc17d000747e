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

// How a send ended, with the text of its box where one is due:
// - Taken: the queue took the job whole (a box only when ｷｬﾝｾﾙ came after: it can no longer be);
// - Cancelled by the user before the document was whole at the server (no box);
// - OutOfMemory;
// - Failed: the job was not taken and never prints ("ﾌﾟﾘﾝﾀに出力できません。", the queue, and why);
// - MayPrint: given up (ｷｬﾝｾﾙ, or the server silent for the time limit) once the whole document was
//   handed to the server: the job is withdrawn, but it may have printed first.
struct SendEnd {
  enum How { Taken, Cancelled, OutOfMemory, Failed, MayPrint };
  How how = Taken;
  QString told;
};

// Hands the PDF file to the queue as the print system's own commands do, so that the queue and
// the user decide whether the job is held. While the job is sent, wait(msec) is called again and
// again on the calling thread: it keeps the window answering for about msec and returns false
// once the user cancelled. A pause of the server is waited out; one that does not answer for 30 s
// is told as not answering. Once given up, nothing more of the document is sent; the job is
// withdrawn in the background when the server answers again (within 10 minutes), else by the next
// start or print; one whose document was cut short cannot print meanwhile.
SendEnd SendPdfToQueue(const QString& pdf, const QueueJob& job, const std::function<bool(int msec)>& wait);

// Withdraws, in the background, the jobs that killed or ended runs left on print servers.
void StartWithdrawingLeftJobs();
