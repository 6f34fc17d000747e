#pragma once
// The digitizer port: opening, closing and initialising the device over a serial line, its
// button legend, and the received bytes cut into records and handed to the reading.
#include "digitizer/device/DigiDecoder.h"
#include "digitizer/device/DigiLine.h"

#include <QObject>
#include <functional>

// Where each decoded record goes: before the call the reading state holds DigiCmdWord and,
// for "datain", DigiRawX and DigiRawY. The reading fills it; empty, records are dropped.
struct DigiSerialHooks {
  std::function<void()> Digi_DataIn;
  std::function<void()> Digi_PortLost; // the port was lost: a set-up dialog waiting for points is cancelled
};
DigiSerialHooks& DigiSerialHook();

// The status text when received records too long to be kept were dropped (DigiDecoder::kMaxPending):
// the bytes dropped so far in the reading.
QString DigiDroppedText(qsizetype bytes);

class DigiSerial : public QObject, private DigiRecordSink {
public:
  // Communication error codes of the serial control that the line reports.
  enum : int { ReadFailed = 1006, WriteFailed = 1010, LineFailed = 1011 };

  explicit DigiSerial(DigiLine& line, QObject* parent = nullptr);

  // The port's operations; their outcome is the reading state's DigiPortOK.
  void DigiOpen();
  void DigiClose();
  void DigiInit();
  void DigiBtnHelp();

  // Events of the line. An error of a line whose device went away is its loss.
  void Received();
  void CommError(int code);
  // The device went away (an adapter pulled, the device switched off): the port is closed at
  // once; then, once no record is being handled and the port is not being opened, the reading
  // (or the tilt or centre dialog waiting for its points) ends as the user ends it and one box
  // names the port.
  void LineLost();

  const DigiDecoder& decoder() const { return decoder_; }

private:
  void DataIn(const QString& cmdWord, double rawX, double rawY) override;
  void Rearm() override;
  void openPort();
  void emptyBuffer();
  void portErrorBox();
  void endLost();

  DigiLine& line_;
  DigiDecoder decoder_;
  bool handling_ = false;
  bool opening_ = false;
  bool lost_ = false; // the line was lost and the reading is still to end
  QString opened_;     // the port opened, as its loss names it: "COM1:ポート (/dev/ttyUSB0)"
};

// Fills the port hooks (DigiPort()) with a DigiSerial over the line for as long as the returned
// object lives.
class DigiSerialInstall {
public:
  explicit DigiSerialInstall(DigiSerial& serial);
  ~DigiSerialInstall();
  DigiSerialInstall(const DigiSerialInstall&) = delete;
  DigiSerialInstall& operator=(const DigiSerialInstall&) = delete;
};
