#pragma once
// Connections to the print system (CUPS) that never wait on the user: no question for a password
// is ever asked (a queue that wants one is told), and a server silent for the time limit is given
// up unless the caller's check says to go on waiting.
#include <QByteArray>
#include <chrono>
#include <cups/cups.h>
#include <functional>
#include <memory>

constexpr auto kNoAnswer = std::chrono::seconds(30); // a server silent this long is not answering

// Where the print system is, as the calling thread sees it (libcups keeps it per thread).
struct CupsServer {
  QByteArray host;
  int port = 0;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
  static CupsServer Current();
  // Makes it the print system of the calling thread, for libcups's default connection.
  void Use() const;
};

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};

// A connection and the check libcups asks while it waits.
struct CupsConnection {
  std::unique_ptr<std::function<bool()>> goOn;
  std::unique_ptr<http_t, HttpClose> http; // closed first
  http_t* get() const { return http.get(); }
  explicit operator bool() const { return bool(http); }
};

// Makes libcups on the calling thread answer a server's question for a password with none, so
// that nothing is asked on a terminal or in a window; every thread that talks to the print
// system calls it.
void AskNoPassword();

// Whether a server asked the calling thread for a password (and was given none) since
// AskNoPassword or the last call.
bool PasswordWasAsked();

// The first step of a thread started to talk to the print system: makes what libcups keeps for
// the thread (it makes it at the thread's first call, and a thread it has no memory for ends the
// program) and calls AskNoPassword. False, libcups untouched, where memory is short.
bool BeginCupsThread();

// Whether memory is not short now (the spare held, MemorySpare.h): a request of libcups's that
// failed where it is short failed for memory, whatever libcups said.
bool RoomForCups();

// Whether a print system was named, by any name (CUPS_SERVER, else the user's ~/.cups/client.conf
// or the machine's client.conf), and the one the calling thread uses takes no connection. Where
// none was named libcups falls back on the machine's own, which a machine may lack: not judged.
// std::bad_alloc where memory was too short to connect.
bool CupsServerGone();

// Connects to the server; stop (httpConnect2's cancel flag) ends the attempt. A wait of the time
// limit without an answer asks goOn whether to go on waiting (none: it is given up).
CupsConnection ConnectCups(const CupsServer& server, int* stop, std::function<bool()> goOn = {});

// Whether the print system asks for a user name and password (it was not given one).
bool AsksForPassword(ipp_status_t status);

// What the server says of a job: nothing (no answer of a print system), that it knows no such job,
// or its state, whether it still waits for its document (a job created whose document never came),
// and whose job it is: its queue, title, user and when it was created (by the server's clock).
struct JobState {
  bool answered = false;
  bool known = false;
  int state = 0;
  bool incoming = false;
  QByteArray queue, title, user;
  qint64 created = 0;
};
JobState GetJobState(http_t* http, int id);

// How a request to cancel a job ended: withdrawn (or nothing left to withdraw: the server knows no
// such job, or the job has ended), no answer of a print system (to be asked again), or refused.
enum class JobCancel { Done, NoAnswer, Refused };
JobCancel CancelJob(http_t* http, const QByteArray& queue, int id);
