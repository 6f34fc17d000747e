#include "digitizer/device/QtDigiLine.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSignalBlocker>

#include <poll.h>

namespace {

// The settings text "baud,parity,bits,stop" applied to the port; false when a field does not fit.
bool applySettings(QSerialPort& port, const QString& settings) {
  const QStringList f = settings.split(u',');
  if (f.size() != 4) return false;
  bool ok = false;
  const int baud = f[0].toInt(&ok);
  if (!ok || !port.setBaudRate(baud)) return false;
  if (f[1] != u"N" && f[1] != u"O" && f[1] != u"E") return false;
  const QSerialPort::Parity parity = f[1] == u"N"   ? QSerialPort::NoParity
                                     : f[1] == u"O" ? QSerialPort::OddParity
                                                    : QSerialPort::EvenParity;
  const int bits = f[2].toInt(&ok);
  if (!ok || bits < 5 || bits > 8) return false;
  // 1.5 stop bits exist only on Windows; two stop bits are read the same by a receiver that checks one.
  if (f[3] != u"1" && f[3] != u"1.5" && f[3] != u"2") return false;
  return port.setParity(parity) && port.setDataBits(QSerialPort::DataBits(bits)) &&
         port.setStopBits(f[3] == u"1" ? QSerialPort::OneStop : QSerialPort::TwoStop);
}

// The device node a port name opens: QSerialPort takes a name that is no path as one under /dev.
QString deviceNode(const QString& name) {
  return name.startsWith(u'/') || name.startsWith(u"./") || name.startsWith(u"../") ? name : QStringLiteral("/dev/") + name;
}

} // namespace

bool QtDigiLine::isOpen() const { return port_.isOpen(); }

bool QtDigiLine::open(const QString& device, const QString& settings, DigiFlow flow) {
  node_ = deviceNode(device);
  port_.setPortName(device);
  if (!applySettings(port_, settings)) return false;
  port_.setFlowControl(flow == DigiFlow::Hardware  ? QSerialPort::HardwareControl
                       : flow == DigiFlow::XonXoff ? QSerialPort::SoftwareControl
                                                   : QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadWrite)) return false;
  port_.clear();
  return true;
}

// A line that has hung up fails the close's own settings and flushes: those failures are not
// the reading's to report.
void QtDigiLine::close() {
  const QSignalBlocker quiet(port_);
  port_.close();
}

bool QtDigiLine::lost() const {
  if (!port_.isOpen()) return false;
  // A hung-up terminal reports POLLHUP for good; its reads return nothing and leave no error
  // number of their own, so Qt names them after whatever error came before.
  pollfd fd{int(port_.handle()), 0, 0};
  if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLNVAL))) return true;
  return !QFileInfo::exists(node_);
}

bool QtDigiLine::dataSetReady() const { return port_.pinoutSignals() & QSerialPort::DataSetReadySignal; }

void QtDigiLine::write(const QByteArray& bytes) { port_.write(bytes); }

QByteArray QtDigiLine::readAll() { return port_.readAll(); }

qint64 QtDigiLine::bytesAvailable() const { return port_.bytesAvailable(); }

void QtDigiLine::clearInput() { port_.clear(QSerialPort::Input); }

DigiPortAdapter::DigiPortAdapter(QSerialPort* port) : QObject(port), line_(*port), serial_(line_, this), install_(serial_) {
  connect(port, &QSerialPort::readyRead, this, [this] { serial_.Received(); });
  connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError e) {
    if (!port->isOpen()) return; // failures of the open are the open's own
    switch (e) {
    case QSerialPort::ResourceError: serial_.LineLost(); break;
    case QSerialPort::ReadError: serial_.CommError(DigiSerial::ReadFailed); break;
    case QSerialPort::WriteError: serial_.CommError(DigiSerial::WriteFailed); break;
    case QSerialPort::UnknownError: serial_.CommError(DigiSerial::LineFailed); break;
    default: break;
    }
  });
}
