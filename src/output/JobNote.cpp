#include "output/JobNote.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace {

constexpr char kPrefix[] = "qxmok-job-";
constexpr char kNoteName[] = "/job";
// A note without a job number names the job the send was creating: one of this user on the
// queue, by the send's title, still waiting for its document, created since the note was written.
constexpr qint64 kCreatedWithin = 15 * 60; // seconds, allowing for the server's clock

struct Noted {
  CupsServer server;
  QByteArray queue, title, user;
  qint64 since = 0;
  int id = 0;
  bool givenUp = false;
};

bool readNote(const QString& folder, Noted& note) {
  QFile f(folder + QLatin1String(kNoteName));
  if (!f.open(QIODevice::ReadOnly) || f.size() > 4096) return false;
  bool haveServer = false, haveQueue = false;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QByteArray key = line.left(eq), value = line.mid(eq + 1);
    if (key == "server") {
      note.server.host = value;
      haveServer = !value.isEmpty();
    } else if (key == "port") {
      note.server.port = value.toInt();
    } else if (key == "encryption") {
      note.server.encryption = http_encryption_t(value.toInt());
    } else if (key == "queue") {
      note.queue = value;
      haveQueue = !value.isEmpty();
    } else if (key == "title") {
      note.title = value;
    } else if (key == "user") {
      note.user = value;
    } else if (key == "since") {
      note.since = value.toLongLong();
    } else if (key == "id") {
      note.id = value.toInt();
    } else if (key == "givenup") {
      note.givenUp = value == "1";
    }
  }
  return haveServer && haveQueue;
}

bool ended(int state) { return state >= IPP_JOB_CANCELED; }

bool cancel(http_t* http, const QByteArray& queue, int id) {
  const ipp_status_t status = cupsCancelJob2(http, queue.constData(), id, 0);
  return status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_NOT_POSSIBLE;
}

// The jobs of the note's user on its queue that wait for their document, by the note's title and
// created since the note: the one its send was creating.
bool withdrawUnnumbered(http_t* http, const Noted& note) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   note.queue.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, note.user.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  static const char* const wanted[] = {"job-id", "job-name", "job-state", "job-state-reasons", "time-at-creation"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 5, nullptr, wanted);
  ipp_t* response = cupsDoRequest(http, request, "/");
  if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    ippDelete(response);
    return false;
  }
  struct Job {
    int id = 0, state = 0;
    qint64 created = 0;
    bool incoming = false, named = false;
  };
  QList<Job> jobs{Job{}};
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (!name) { // between two jobs
      jobs.append(Job{});
      continue;
    }
    Job& job = jobs.back();
    if (!std::strcmp(name, "job-id")) job.id = ippGetInteger(a, 0);
    else if (!std::strcmp(name, "job-state")) job.state = ippGetInteger(a, 0);
    else if (!std::strcmp(name, "time-at-creation")) job.created = ippGetInteger(a, 0);
    else if (!std::strcmp(name, "job-name")) job.named = note.title == ippGetString(a, 0, nullptr);
    else if (!std::strcmp(name, "job-state-reasons"))
      for (int i = 0; i < ippGetCount(a); ++i) job.incoming = job.incoming || !std::strcmp(ippGetString(a, i, nullptr), "job-incoming");
  }
  ippDelete(response);
  bool all = true;
  for (const Job& job : jobs)
    if (job.id > 0 && job.named && job.state == IPP_JOB_HELD && job.incoming && job.created >= note.since - 60 &&
        job.created <= note.since + kCreatedWithin)
      all = cancel(http, note.queue, job.id) && all;
  return all;
}

// True when nothing the note names is left to withdraw.
bool withdraw(const Noted& note) {
  const CupsConnection connection = ConnectCups(note.server, nullptr);
  if (!connection) return false;
  if (note.id <= 0) return withdrawUnnumbered(connection.get(), note);
  const JobState job = GetJobState(connection.get(), note.id);
  if (!job.answered) return false;
  if (!job.known || ended(job.state)) return true;
  // A job whose document arrived whole prints, unless its send was told as failed or cancelled.
  if (!note.givenUp && !(job.state == IPP_JOB_HELD && job.incoming)) return true;
  return cancel(connection.get(), note.queue, note.id);
}

} // namespace

JobNote::JobNote(const CupsServer& server, const QByteArray& queue, const QByteArray& title)
    : folder_(std::in_place, kPrefix), server_(server), queue_(queue), title_(title), user_(cupsUser()),
      since_(QDateTime::currentSecsSinceEpoch()) {
  if (!folder_->isValid() || !write()) folder_.reset();
}

void JobNote::created(int id) {
  id_ = id;
  if (folder_ && !write()) folder_.reset();
}

void JobNote::givenUp() {
  givenUp_ = true;
  if (folder_ && !write()) folder_.reset();
}

void JobNote::forget() { folder_.reset(); }

void JobNote::leave() {
  if (folder_) folder_->leave();
  folder_.reset();
}

// Written apart and put in place whole, so a run killed meanwhile leaves the note before or after.
bool JobNote::write() {
  QSaveFile f(folder_->filePath(QString::fromLatin1(kNoteName + 1)));
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray text = "server=" + server_.host + "\nport=" + QByteArray::number(server_.port) +
                          "\nencryption=" + QByteArray::number(int(server_.encryption)) + "\nqueue=" + queue_ +
                          "\ntitle=" + title_ + "\nuser=" + user_ + "\nsince=" + QByteArray::number(since_) +
                          "\nid=" + QByteArray::number(id_) + "\ngivenup=" + (givenUp_ ? "1" : "0") + "\n";
  return f.write(text) == text.size() && f.commit();
}

void WithdrawLeftJobs() {
  if (!BeginCupsThread()) return; // memory too short: the next start or print withdraws them
  SweepLeftFolders(kPrefix, [](const QString& folder) {
    Noted note;
    if (!readNote(folder, note)) return true; // no note made it whole: nothing was created
    return withdraw(note);
  });
}
