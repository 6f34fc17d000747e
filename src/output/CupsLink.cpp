#include "output/CupsLink.h"

#include <cstdlib>
#include <cstring>

namespace {

// What libcups keeps for a thread (some 23 KB in libcups 2.4), with a margin.
constexpr std::size_t kCupsThreadState = std::size_t(64) << 10;

const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

int keepWaiting(http_t*, void* goOn) {
  const auto& ask = *static_cast<std::function<bool()>*>(goOn);
  return ask && ask();
}

} // namespace

CupsServer CupsServer::Current() { return {cupsServer(), ippPort(), cupsEncryption()}; }

void CupsServer::Use() const {
  cupsSetServer(host.constData());
  ippSetPort(port);
  cupsSetEncryption(encryption);
}

void AskNoPassword() { cupsSetPasswordCB2(noPassword, nullptr); }

bool BeginCupsThread() {
  // The room is taken, then given back for libcups to take at once: this thread does nothing
  // in between.
  void* room = std::malloc(kCupsThreadState);
  if (!room) return false;
  std::free(room);
  AskNoPassword();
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
  static const char* const wanted[] = {"job-state", "job-state-reasons"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
  ipp_t* response = cupsDoRequest(http, request, "/");
  JobState state;
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
    state.answered = true;
  } else if (ipp_attribute_t* found = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
    state.answered = state.known = true;
    state.state = ippGetInteger(found, 0);
    ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD);
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i)
      state.incoming = state.incoming || std::strcmp(ippGetString(reasons, i, nullptr), "job-incoming") == 0;
  }
  ippDelete(response);
  return state;
}
