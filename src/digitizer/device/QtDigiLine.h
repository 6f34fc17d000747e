#pragma once
// The digitizer's serial line over a QSerialPort, and the port object that the station
// window hands over.
#include "digitizer/device/DigiLine.h"
#include "digitizer/device/DigiSerial.h"

#include <QObject>
#include <memory>

class QSerialPort;

class QtDigiLine : public DigiLine {
public:
  explicit QtDigiLine(QSerialPort& port) : port_(port) {}
  bool isOpen() const override;
  bool open(const QString& device, const QString& settings, DigiFlow flow) override;
  void close() override;
  bool lost() const override;
  bool dataSetReady() const override;
  void write(const QByteArray& bytes) override;
  QByteArray readAll() override;
  qint64 bytesAvailable() const override;
  void clearInput() override;

private:
  QSerialPort& port_;
  QString node_; // the device node opened
};

// The port operations over a QSerialPort: fills DigiPort() while it lives; it lives as a child
// of the port.
class DigiPortAdapter : public QObject {
public:
  explicit DigiPortAdapter(QSerialPort* port);
  DigiSerial& serial() { return serial_; }

private:
  QtDigiLine line_;
  DigiSerial serial_;
  DigiSerialInstall install_;
};
