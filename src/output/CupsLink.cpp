#include "output/CupsLink.h"

#include "route/common/MemorySpare.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

thread_local bool passwordAsked = false;

const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  passwordAsked = true;
  return nullptr;
}

int keepWaiting(http_t*, void* goOn) {
  const auto& ask = *static_cast<std::function<bool()>*>(goOn);
  return ask && ask();
}

// A text value of the answer, empty when it has none.
QByteArray text(ipp_t* response, const char* name, ipp_tag_t tag) {
  ipp_attribute_t* found = ippFindAttribute(response, name, tag);
  return found ? QByteArray(ippGetString(found, 0, nullptr)) : QByteArray();
}

// The queue a printer's URI names ("ipp://localhost/printers/qxtest"): its name.
QByteArray queueOf(const QByteArray& uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.constData(), scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                      &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return {};
  const QByteArray path(resource);
  for (const char* folder : {"/printers/", "/classes/"})
    if (path.startsWith(folder)) return path.mid(qsizetype(std::strlen(folder)));
  return {};
}

// A request the server refused for who asks it (no password given, or not allowed), with no answer
// of its own.
bool refused(ipp_status_t status) {
  return AsksForPassword(status) || status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHENTICATED;
}

// The server a client.conf names, as libcups reads it: its last ServerName with a value.
QByteArray serverNamedIn(const QString& file) {
  QByteArray named;
  cups_file_t* conf = cupsFileOpen(QFile::encodeName(file).constData(), "r");
  if (!conf) return named;
  char line[1024];
  char* value = nullptr;
  int number = 0;
  while (cupsFileGetConf(conf, line, sizeof line, &value, &number))
    if (value && qstricmp(line, "ServerName") == 0) named = value;
  cupsFileClose(conf);
  return named;
}

// Whether the print system was named, as libcups takes it: CUPS_SERVER where it is set (set
// empty, it names none), else the user's client.conf over the machine's.
bool CupsServerNamed() {
  if (qEnvironmentVariableIsSet("CUPS_SERVER")) return !qEnvironmentVariableIsEmpty("CUPS_SERVER");
  const QString root = qEnvironmentVariableIsSet("CUPS_SERVERROOT") ? qEnvironmentVariable("CUPS_SERVERROOT")
                                                                     : QStringLiteral("/etc/cups");
  return !serverNamedIn(QDir::homePath() + QStringLiteral("/.cups/client.conf")).isEmpty() ||
         !serverNamedIn(root + QStringLiteral("/client.conf")).isEmpty();
}

} // namespace

CupsServer CupsServer::Current() { return {cupsServer(), ippPort(), cupsEncryption()}; }

void CupsServer::Use() const {
  cupsSetServer(host.constData());
  ippSetPort(port);
  cupsSetEncryption(encryption);
}

void AskNoPassword() {
  cupsSetPasswordCB2(noPassword, nullptr);
  passwordAsked = false;
}

bool PasswordWasAsked() { return std::exchange(passwordAsked, false); }

bool BeginCupsThread() {
  if (!RoomForCups()) return false;
  AskNoPassword();
  return true;
}

bool RoomForCups() { return MemorySpareHeld(); }

bool CupsServerGone() {
  int stop = 0;
  if (!CupsServerNamed()) return false;
  errno = 0;
  if (ConnectCups(CupsServer::Current(), &stop)) return false;
  // A connection that memory was too short to make says nothing of the server.
  if (errno == ENOMEM) throw std::bad_alloc();
  return true;
}

CupsConnection ConnectCups(const CupsServer& server, int* stop, std::function<bool()> goOn) {
  const int ms = int(std::chrono::milliseconds(kNoAnswer).count());
  http_t* http = httpConnect2(server.host.constData(), server.port, nullptr, AF_UNSPEC, server.encryption, 1, ms, stop);
  CupsConnection connection{std::make_unique<std::function<bool()>>(std::move(goOn)), {http, HttpClose{}}};
  if (!http) return connection;
  // The check comes only after a whole time limit of silence: libcups loses its place in an answer
  // when a shorter wait runs out while the server pauses, and a brief pause is waited out.
  httpSetTimeout(http, std::chrono::duration<double>(kNoAnswer).count(), keepWaiting, connection.goOn.get());
  return connection;
}

bool AsksForPassword(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_NOT_AUTHORIZED || status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

JobState GetJobState(http_t* http, int id) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[256];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-uri",
                                       "job-name",  "job-originating-user-name", "time-at-creation"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, wanted);
  ipp_t* response = cupsDoRequest(http, request, "/");
  JobState state;
  // Only the print system's own answer tells there is no such job: an HTTP error of a server that
  // is no print system comes without one.
  if (response && ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND) {
    state.answered = true;
  } else if (ipp_attribute_t* found = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
    state.answered = state.known = true;
    state.state = ippGetInteger(found, 0);
    ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD);
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i)
      state.incoming = state.incoming || std::strcmp(ippGetString(reasons, i, nullptr), "job-incoming") == 0;
    state.queue = queueOf(text(response, "job-printer-uri", IPP_TAG_URI));
    state.title = text(response, "job-name", IPP_TAG_NAME);
    state.user = text(response, "job-originating-user-name", IPP_TAG_NAME);
    if (ipp_attribute_t* created = ippFindAttribute(response, "time-at-creation", IPP_TAG_INTEGER))
      state.created = ippGetInteger(created, 0);
  }
  ippDelete(response);
  return state;
}

JobCancel CancelJob(http_t* http, const QByteArray& queue, int id) {
  ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   queue.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* response = cupsDoRequest(http, request, "/jobs/");
  if (!response) return refused(cupsLastError()) ? JobCancel::Refused : JobCancel::NoAnswer;
  const ipp_status_t status = ippGetStatusCode(response);
  ippDelete(response);
  if (status < IPP_STATUS_REDIRECTION_OTHER_SITE || status == IPP_STATUS_ERROR_NOT_FOUND ||
      status == IPP_STATUS_ERROR_NOT_POSSIBLE)
    return JobCancel::Done;
  return status >= IPP_STATUS_ERROR_INTERNAL ? JobCancel::NoAnswer : JobCancel::Refused;
}
