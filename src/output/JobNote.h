#pragma once
// Notes of the jobs a send may leave on a print server. While a job is sent, a note in a private
// folder of the temporary folder ("qxmok-job-" and six letters) names the server, the queue and
// the job; it goes once nothing is left there. A run killed or ended while a job waits to be
// withdrawn leaves its note, and the next start or print withdraws the job it names.
#include "output/CupsLink.h"
#include "route/common/PrivateFolder.h"

#include <QByteArray>
#include <optional>

class JobNote {
public:
  // Noted before the job is created; a note that cannot be written is done without.
  JobNote(const CupsServer& server, const QByteArray& queue, const QByteArray& title);
  void created(int id);
  // The send was cancelled or failed: the job must not print, whatever the server made of it.
  void givenUp();
  // Nothing of the send is left on the server: the note goes.
  void forget();
  // The note stays for the next start or print: this run gives up withdrawing the job.
  void leave();

private:
  bool write();

  std::optional<PrivateFolder> folder_;
  CupsServer server_;
  QByteArray queue_, title_, user_;
  qint64 since_ = 0;
  int id_ = 0;
  bool givenUp_ = false;
};

// Withdraws what the notes left by killed or ended runs name, and removes each note whose job is
// withdrawn or needs nothing more: a job that never got its document, and any job of a send the
// user was told had failed or was cancelled. Only a job on the note's queue, by its title and user,
// created while its send ran, is withdrawn: a job the server numbers as the note does but that is
// another (the user's own, held on purpose) is never touched, nor one another program's note
// names, and a job whose document arrived whole from a run killed afterwards prints. A note whose
// server does not answer as a print system within the time limit stays for the next time, and so
// does one without a job number while another program is creating a job just like it; every note
// stays when memory is too short for the print system on the calling thread.
void WithdrawLeftJobs();
