#include "output/JobNote.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr char kPrefix[] = "qxmok-job-";
constexpr char kNoteName[] = "/job";
// A job is the note's when the server created it while the note's send ran: from the note's time
// (allowing the server's clock to be a minute behind) to 15 minutes after it (allowing for the
// server's clock and a send that waited for the server).
constexpr qint64 kClockBehind = 60;        // seconds
constexpr qint64 kCreatedWithin = 15 * 60; // seconds

struct Noted {
  CupsServer server;
  QByteArray queue, title, user;
  qint64 since = 0;
  int id = 0;
  bool givenUp = false;

  bool onServerOf(const Noted& other) const { return server.host == other.server.host && server.port == other.server.port; }
  bool sameSend(const Noted& other) const {
    return onServerOf(other) && queue == other.queue && title == other.title && user == other.user;
  }
  bool createdInTime(qint64 created) const { return created >= since - kClockBehind && created <= since + kCreatedWithin; }
};

// The note in the folder, with every value there and in range; none when there is no such note (a
// run killed before it wrote one, a note cut short or of other values): such a note is not used.
std::optional<Noted> readNote(const QString& folder) {
  QFile f(folder + QLatin1String(kNoteName));
  if (!f.open(QIODevice::ReadOnly) || f.size() > 4096) return {};
  QHash<QByteArray, QByteArray> values;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (const qsizetype eq = line.indexOf('='); eq > 0) values.insert(line.left(eq), line.mid(eq + 1));
  const auto number = [&values](const char* key, qint64 low, qint64 high, qint64& value) {
    bool ok = false;
    value = values.value(key).toLongLong(&ok);
    return ok && value >= low && value <= high;
  };
  qint64 port = 0, encryption = 0, since = 0, id = 0, givenUp = 0;
  if (!number("port", 0, 65535, port) ||
      !number("encryption", HTTP_ENCRYPTION_IF_REQUESTED, HTTP_ENCRYPTION_ALWAYS, encryption) ||
      !number("since", 1, std::numeric_limits<qint64>::max(), since) ||
      !number("id", 0, std::numeric_limits<int>::max(), id) || !number("givenup", 0, 1, givenUp))
    return {};
  Noted note;
  note.server = {values.value("server"), int(port), http_encryption_t(encryption)};
  note.queue = values.value("queue");
  note.title = values.value("title");
  note.user = values.value("user");
  note.since = since;
  note.id = int(id);
  note.givenUp = givenUp == 1;
  if (note.server.host.isEmpty() || note.queue.isEmpty() || note.user.isEmpty() || !values.contains("title")) return {};
  return note;
}

bool ended(int state) { return state >= IPP_JOB_CANCELED; }

// What the other notes of the note's server tell: the jobs they name, and whether a running
// program is creating a job by the note's queue, title and user (its note names none yet).
struct Others {
  QSet<int> named;
  bool creating = false;
};
Others others(const QString& folder, const Noted& note) {
  Others found;
  ForEachPrivateFolder(kPrefix, [&](const QString& path, bool held) {
    const std::optional<Noted> other = path == folder ? std::nullopt : readNote(path);
    if (!other || !other->onServerOf(note)) return;
    if (other->id > 0) found.named.insert(other->id);
    else if (held && other->sameSend(note)) found.creating = true;
  });
  return found;
}

// A note without a job number names the job its send was creating: one of the note's user on its
// queue, by its title, created while the send ran, still waiting for its document, and named by
// no other note (another program's, whose print goes on). While a running program is creating a
// job just so, the note waits for the next time.
bool withdrawUnnumbered(http_t* http, const QString& folder, const Noted& note) {
  const Others before = others(folder, note);
  if (before.creating) return false;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   note.queue.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, note.user.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  static const char* const wanted[] = {"job-id", "job-name", "job-originating-user-name", "job-state",
                                       "job-state-reasons", "time-at-creation"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, wanted);
  ipp_t* response = cupsDoRequest(http, request, "/");
  if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    ippDelete(response);
    return false;
  }
  struct Job {
    int id = 0, state = 0;
    qint64 created = 0;
    bool incoming = false, named = false, owned = false;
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
    else if (!std::strcmp(name, "job-originating-user-name")) job.owned = note.user == ippGetString(a, 0, nullptr);
    else if (!std::strcmp(name, "job-state-reasons"))
      for (int i = 0; i < ippGetCount(a); ++i) job.incoming = job.incoming || !std::strcmp(ippGetString(a, i, nullptr), "job-incoming");
  }
  ippDelete(response);
  // Read again: a program that began its send while the server answered has its note by now.
  const Others after = others(folder, note);
  if (after.creating) return false;
  bool all = true;
  for (const Job& job : jobs)
    if (job.id > 0 && job.named && job.owned && job.state == IPP_JOB_HELD && job.incoming &&
        note.createdInTime(job.created) && !before.named.contains(job.id) && !after.named.contains(job.id))
      all = CancelJob(http, note.queue, job.id) == JobCancel::Done && all;
  return all;
}

// True when nothing the note names is left to withdraw.
bool withdraw(const QString& folder, const Noted& note) {
  const CupsConnection connection = ConnectCups(note.server, nullptr);
  if (!connection) return false;
  if (note.id <= 0) return withdrawUnnumbered(connection.get(), folder, note);
  const JobState job = GetJobState(connection.get(), note.id);
  if (!job.answered) return false;
  // A job of that number that is not the note's (the server numbering its jobs afresh, a note
  // the user made) is never touched.
  if (!job.known || ended(job.state) || job.queue != note.queue || job.title != note.title || job.user != note.user ||
      !note.createdInTime(job.created))
    return true;
  // A job whose document arrived whole prints, unless its send was told as failed or cancelled.
  if (!note.givenUp && !(job.state == IPP_JOB_HELD && job.incoming)) return true;
  return CancelJob(connection.get(), note.queue, note.id) == JobCancel::Done;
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
    const std::optional<Noted> note = readNote(folder);
    return !note || withdraw(folder, *note); // a note that is none names nothing to withdraw
  });
}
