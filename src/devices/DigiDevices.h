#pragma once
// The digitizer devices the system supports: 41 settings of 12 makers, each with its port
// standard settings, its initialisation, its button legend and its record format.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The port settings of the standard-settings button (the port is always "COM1:", the flow
// control always "ﾊｰﾄﾞｳｪｱ").
struct DigiStdSet {
  QString Bps, Bit, Parity, StopBit;
};

struct DigiDevice {
  int No = 0;          // 1 .. 41
  QString Name;        // the maker filled with blanks to 13 code-page-932 columns, the model
  bool Dialog = false; // offered in the model list of the system settings
  std::optional<DigiStdSet> Std;
  char Init = 'C';     // initialisation kind 'A' .. 'J'
  QByteArray InitMode; // the mode of kinds D, E, F, H ("B", "A", "P", "!1" ...) and I ("P", "T")
  int Legend = 0;      // 1 .. 18
  int Format = 0;      // record format 1 .. 24
  double Scale = 1;    // factor of the numbers of formats 4, 11 and 12
  bool Survey = false; // formats 7 and 22: the survey axes (first field is X)
};

const std::vector<DigiDevice>& DigiDevices();
// The device of a setting name (compared whole, blanks included); null for "なし" and unknown names.
const DigiDevice* FindDigiDevice(const QString& name);
// The button legend of a setting name; "" for "なし" and unknown names.
QString DigiLegend(const QString& name);
// What DigiInit writes for a device, one entry per write. dispText is the text for the display
// of kind A.
QList<QByteArray> DigiInitWrites(const DigiDevice& device, const QString& dispText);
