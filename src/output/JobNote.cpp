#include "output/JobNote.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = "qxmok-job-";
constexpr char kNoteName[] = "/job";
constexpr qsizetype kNoteMost = 4096; // the most a note holds
// Servers whose notes are withdrawn side by side, each on a thread of its own: as many as a user
// prints on, so that servers that do not answer hold up none that does.
constexpr qsizetype kServersAtOnce = 16;
// A job is the note's when the server created it while the note's send ran: from the note's time
// (allowing the server's clock to be a minute behind) to 15 minutes after it (allowing for the
// server's clock and a send that waited for the server).
constexpr qint64 kClockBehind = 60;        // seconds
constexpr qint64 kCreatedWithin = 15 * 60; // seconds

struct Noted {
  CupsServer server;
  QByteArray queue, title, user, uuid; // a note without a uuid names no job by its mark
  qint64 since = 0;
  int id = 0;
  bool givenUp = false;

  bool createdInTime(qint64 created) const { return created >= since - kClockBehind && created <= since + kCreatedWithin; }
};

// The note in the folder, with every value there and in range; none when there is no such note (a
// run killed before it wrote one, a note cut short or of other values): such a note is not used.
std::optional<Noted> readNote(const QString& folder) {
  // Read only as the regular file a run writes, never waited on (a pipe) nor followed (a link).
  const int fd = ::open(QFile::encodeName(folder + QLatin1String(kNoteName)).constData(),
                        O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  char bytes[kNoteMost + 1];
  struct stat st {};
  const ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, bytes, sizeof bytes, 0) : -1;
  ::close(fd);
  if (got < 0 || got > kNoteMost) return {};
  // Not a QHash: its insertion may not throw, and ends the program where memory runs out.
  std::map<QByteArray, QByteArray> values;
  for (const QByteArray& line : QByteArray(bytes, got).split('\n'))
    if (const qsizetype eq = line.indexOf('='); eq > 0) values.insert_or_assign(line.left(eq), line.mid(eq + 1));
  const auto text = [&values](const char* key) {
    const auto at = values.find(key);
    return at == values.end() ? QByteArray() : at->second;
  };
  const auto number = [&text](const char* key, qint64 low, qint64 high, qint64& value) {
    bool ok = false;
    value = text(key).toLongLong(&ok);
    return ok && value >= low && value <= high;
  };
  qint64 port = 0, encryption = 0, since = 0, id = 0, givenUp = 0;
  if (!number("port", 0, 65535, port) ||
      !number("encryption", HTTP_ENCRYPTION_IF_REQUESTED, HTTP_ENCRYPTION_ALWAYS, encryption) ||
      !number("since", 1, std::numeric_limits<qint64>::max(), since) ||
      !number("id", 0, std::numeric_limits<int>::max(), id) || !number("givenup", 0, 1, givenUp))
    return {};
  Noted note;
  note.server = {text("server"), int(port), http_encryption_t(encryption)};
  note.queue = text("queue");
  note.title = text("title");
  note.user = text("user");
  note.uuid = text("uuid");
  note.since = since;
  note.id = int(id);
  note.givenUp = givenUp == 1;
  if (note.server.host.isEmpty() || note.queue.isEmpty() || note.user.isEmpty() || !values.contains("title")) return {};
  return note;
}

bool ended(int state) { return state >= IPP_JOB_CANCELED; }

// What the withdrawal of a note came to: nothing left to withdraw (the note goes), the note stays
// (the server refused), or no answer of a print system.
enum class Withdrawal { Done, Stays, NoAnswer };

Withdrawal cancel(http_t* http, const Noted& note, int id) {
  switch (CancelJob(http, note.queue, id)) {
  case JobCancel::Done: return Withdrawal::Done;
  case JobCancel::NoAnswer: return Withdrawal::NoAnswer;
  case JobCancel::Refused: break;
  }
  return Withdrawal::Stays;
}

// A note without a job number names the job its send was creating: the one on its queue that
// bears its mark. None there: the job ended, was never made, or the server did not keep the mark
// (and ends the job itself).
Withdrawal withdrawUnnumbered(http_t* http, const Noted& note) {
  if (note.uuid.isEmpty()) return Withdrawal::Done;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   note.queue.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, note.user.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  static const char* const wanted[] = {"job-id", "job-uuid"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
  ipp_t* response = cupsDoRequest(http, request, "/");
  if (!response) return Withdrawal::NoAnswer;
  if (ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    ippDelete(response);
    return Withdrawal::Stays;
  }
  struct Job {
    int id = 0;
    bool marked = false;
  };
  QList<Job> jobs{Job{}}; // each job's attributes in a group of their own, in no set order
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (!name) jobs.append(Job{});
    else if (!std::strcmp(name, "job-id")) jobs.back().id = ippGetInteger(a, 0);
    else if (!std::strcmp(name, "job-uuid")) jobs.back().marked = note.uuid == ippGetString(a, 0, nullptr);
  }
  ippDelete(response);
  for (const Job& job : jobs)
    if (job.id > 0 && job.marked) return cancel(http, note, job.id);
  return Withdrawal::Done;
}

Withdrawal withdraw(http_t* http, const Noted& note) {
  if (note.id <= 0) return withdrawUnnumbered(http, note);
  const JobState job = GetJobState(http, note.id);
  if (!job.answered) return Withdrawal::NoAnswer;
  // A job of that number that is not the note's (the server numbering its jobs afresh, a note
  // the user made) is never touched.
  if (!job.known || ended(job.state) || job.queue != note.queue || job.title != note.title || job.user != note.user ||
      !note.createdInTime(job.created))
    return Withdrawal::Done;
  // A job whose document arrived whole prints, unless its send was told as failed or cancelled.
  if (!note.givenUp && !(job.state == IPP_JOB_HELD && job.incoming)) return Withdrawal::Done;
  return cancel(http, note, note.id);
}

bool sameServer(const CupsServer& a, const CupsServer& b) {
  return a.host == b.host && a.port == b.port && a.encryption == b.encryption;
}

// The notes no running program holds, of one server.
struct ServerNotes {
  CupsServer server;
  QStringList folders;
};

// The notes left, by server; those that are none are removed (they name nothing to withdraw).
QList<ServerNotes> leftNotes() {
  QList<ServerNotes> servers;
  QStringList none;
  ForEachPrivateFolder(kPrefix, [&](const QString& folder, bool held) {
    if (held) return;
    const std::optional<Noted> note = readNote(folder);
    if (!note) {
      none.append(folder);
      return;
    }
    const auto same = [&note](const ServerNotes& notes) { return sameServer(notes.server, note->server); };
    if (const auto found = std::find_if(servers.begin(), servers.end(), same); found != servers.end())
      found->folders.append(folder);
    else
      servers.append({note->server, {folder}});
  });
  for (const QString& folder : none) TakeLeftFolder(kPrefix, folder, [](const QString&) { return true; });
  return servers;
}

// Withdraws what the server's notes name, one after another on one connection; once the server
// gives no answer, its other notes stay for the next time too.
void withdrawOn(const ServerNotes& notes) {
  const CupsConnection connection = ConnectCups(notes.server, nullptr);
  if (!connection) return;
  for (const QString& folder : notes.folders) {
    Withdrawal done = Withdrawal::Stays;
    TakeLeftFolder(kPrefix, folder, [&](const QString&) {
      const std::optional<Noted> note = readNote(folder);
      if (!note) return true;
      if (!sameServer(note->server, notes.server)) return false; // another note made under that name meanwhile
      done = withdraw(connection.get(), *note);
      return done == Withdrawal::Done;
    });
    if (done == Withdrawal::NoAnswer) return;
  }
}

} // namespace

JobNote::JobNote(const CupsServer& server, const QByteArray& queue, const QByteArray& title)
    : folder_(std::in_place, kPrefix), server_(server), queue_(queue), title_(title), user_(cupsUser()),
      uuid_(QUuid::createUuid().toByteArray(QUuid::WithoutBraces).prepend("urn:uuid:")),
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
                          "\ntitle=" + title_ + "\nuser=" + user_ + "\nuuid=" + uuid_ + "\nsince=" + QByteArray::number(since_) +
                          "\nid=" + QByteArray::number(id_) + "\ngivenup=" + (givenUp_ ? "1" : "0") + "\n";
  return f.write(text) == text.size() && f.commit();
}

void WithdrawLeftJobs() {
  if (!BeginCupsThread()) return; // memory too short: the next start or print withdraws them
  try {
    const QList<ServerNotes> servers = leftNotes();
    std::atomic<qsizetype> next{0};
    const auto work = [&servers, &next] {
      for (qsizetype i = next++; i < servers.size(); i = next++) {
        try {
          withdrawOn(servers[i]);
        } catch (const std::bad_alloc&) {
          // the server's notes stay for the next start or print
        }
      }
    };
    // A thread for each server (the calling one takes the first): a server that does not answer
    // holds up only the thread that asks it. The threads ask only on connections of their own.
    std::vector<std::thread> helpers;
    helpers.reserve(kServersAtOnce - 1);
    try {
      while (qsizetype(helpers.size()) + 1 < std::min(servers.size(), kServersAtOnce))
        helpers.emplace_back([&work] {
          if (BeginCupsThread()) work();
        });
    } catch (const std::exception&) { // std::system_error or std::bad_alloc: no room for another thread
    }
    work();
    for (std::thread& helper : helpers) helper.join();
  } catch (const std::bad_alloc&) {
    // the notes stay for the next start or print
  }
}
