#pragma once
// Notes of the jobs a send may leave on a print server. While a job is sent, a note in a private
// folder of the temporary folder ("qxmok-job-" and six letters) names the server, the queue and
// the job, by its number and by a mark of its own the job is created with (its job-uuid); it
// goes once nothing is left there. A run killed or ended while a job waits to be withdrawn
// leaves its note, and the next start or print withdraws the job it names.
#include "output/CupsLink.h"
#include "route/common/PrivateFolder.h"

#include <QByteArray>
#include <optional>

class JobNote {
public:
  // Noted before the job is created; a note that cannot be written is done without.
  JobNote(const CupsServer& server, const QByteArray& queue, const QByteArray& title);
  // The job's mark ("urn:uuid:" and a random UUID), for its job-uuid: no other job has it.
  const QByteArray& uuid() const { return uuid_; }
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
  QByteArray queue_, title_, user_, uuid_;
  qint64 since_ = 0;
  int id_ = 0;
  bool givenUp_ = false;
};

// Withdraws what the notes left by killed or ended runs name, and removes each note whose job is
// withdrawn or needs nothing more: a job that never got its document, and any job of a send the
// user was told had failed or was cancelled. Only a job on the note's queue, by its title and user,
// created while its send ran, is withdrawn: a job the server numbers as the note does but that is
// another (the user's own, held on purpose) is never touched, and a job whose document arrived
// whole from a run killed afterwards prints. A note without a job number withdraws only the job
// that bears its mark: a server that did not keep the mark ends that job itself, once it waited
// long enough for its document. The notes of each server are withdrawn on a thread and a
// connection of their own, up to 16 servers at once; a server that does not answer as a print
// system within the time limit keeps its notes for the next time and holds up no other server's.
// Every note stays when memory is too short for the print system on the calling thread.
void WithdrawLeftJobs();
