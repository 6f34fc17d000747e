#pragma once
// The serial line under the digitizer port: the program's QSerialPort, or a fake in tests.
#include <QByteArray>
#include <QString>

enum class DigiFlow { None, Hardware, XonXoff };

class DigiLine {
public:
  virtual ~DigiLine() = default;
  virtual bool isOpen() const = 0;
  // Sets the line up (settings text "baud,parity,bits,stop", flow control), empties its buffers
  // and opens the device; false when the settings do not apply or the device cannot be opened.
  virtual bool open(const QString& device, const QString& settings, DigiFlow flow) = 0;
  virtual void close() = 0;
  // The device has gone away while the line was open: the line hung up (a USB adapter pulled,
  // a device switched off) or its device node is no longer there.
  virtual bool lost() const = 0;
  // The device holds the data-set-ready line.
  virtual bool dataSetReady() const = 0;
  virtual void write(const QByteArray& bytes) = 0;
  virtual QByteArray readAll() = 0;
  virtual qint64 bytesAvailable() const = 0;
  // Empties the receive buffer.
  virtual void clearInput() = 0;
};
