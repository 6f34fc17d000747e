#include "output/PrintQueue.h"

#include <QByteArray>
#include <QFile>
#include <cups/cups.h>
#include <memory>

namespace {

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

constexpr qint64 kPiece = 64 * 1024; // bytes sent at a time

bool succeeded(ipp_status_t status) { return status < IPP_STATUS_REDIRECTION_OTHER_SITE; }

QString failure(const QString& queue, const QString& why) {
  return QStringLiteral("ﾌﾟﾘﾝﾀに出力できません。\n") + queue + u'\n' + why;
}

// The text the queue shows for its state, such as the reason it was set to refuse jobs.
QString stateMessage(http_t* http, const cups_dest_t& dest) {
  const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
  if (!uri) return {};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
  ipp_t* response = cupsDoRequest(http, request, "/");
  QString message;
  if (ipp_attribute_t* found = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
    message = QString::fromUtf8(ippGetString(found, 0, nullptr)).trimmed();
  ippDelete(response);
  return message;
}

Connection connectServer() {
  return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
}

// Why the queue did not take the job, given what the print system said to the request that
// failed: its own words unless the queue's state tells more plainly.
QString why(http_t* http, const QByteArray& queue, const QString& said) {
  cups_dest_t* dest = cupsGetNamedDest(http, queue.constData(), nullptr);
  if (!dest) return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? QStringLiteral("ﾌﾟﾘﾝﾀが見つかりません") : said;
  QString reason = said;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  if (accepting && qstrcmp(accepting, "false") == 0) {
    reason = QStringLiteral("ﾌﾟﾘﾝﾀが印刷を受け付けていません");
    if (const QString message = stateMessage(http, *dest); !message.isEmpty()) reason += u'（' + message + u'）';
  }
  cupsFreeDests(1, dest);
  return reason;
}

QString lastError() {
  const QString said = QString::fromUtf8(cupsLastErrorString());
  return said.isEmpty() || succeeded(cupsLastError()) ? QStringLiteral("印刷ｼｽﾃﾑがｼﾞｮﾌﾞを受け付けませんでした") : said;
}

} // namespace

QString SendPdfToQueue(const QString& pdf, const QueueJob& job) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) return failure(job.queue, file.errorString());
  const Connection connection = connectServer();
  if (!connection) return failure(job.queue, QStringLiteral("印刷ｼｽﾃﾑ（CUPS）に接続できません"));
  http_t* http = connection.get();
  const QByteArray queue = job.queue.toUtf8();
  const QByteArray title = job.title.toUtf8();
  QList<cups_option_t> options;
  for (const JobOption& option : job.options)
    options.append(cups_option_t{const_cast<char*>(option.first.constData()), const_cast<char*>(option.second.constData())});
  const int id = cupsCreateJob(http, queue.constData(), title.constData(), int(options.size()), options.data());
  if (id == 0) return failure(job.queue, why(http, queue, lastError()));

  http_status_t status =
      cupsStartDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1);
  QByteArray piece(kPiece, Qt::Uninitialized);
  bool read = true;
  while (status == HTTP_STATUS_CONTINUE) {
    const qint64 got = file.read(piece.data(), kPiece);
    if (got <= 0) {
      read = got == 0;
      break;
    }
    status = cupsWriteRequestData(http, piece.constData(), size_t(got));
  }
  if (status == HTTP_STATUS_CONTINUE && read && succeeded(cupsFinishDocument(http, queue.constData())))
    return {};
  const QString said = lastError();
  httpFlush(http); // what is left of the request or its answer
  const QString reason = read ? why(http, queue, said) : file.errorString();
  cupsCancelJob2(http, queue.constData(), id, 0);
  return failure(job.queue, reason);
}
