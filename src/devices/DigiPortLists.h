#pragma once
// The lists the digitizer's port settings are chosen from: the models, then port, baud rate,
// data bits, parity, stop bits and flow control, and each model's standard settings.
#include "devices/DigiDevices.h"

#include <QString>
#include <QStringList>
#include <optional>

// The model list: "なし", then the digitizer devices offered in the dialog, in table order.
const QStringList& SysModelNames();

// The standard port settings of a model; none for "なし" and the devices without them.
std::optional<DigiStdSet> SysStdSettings(const QString& model);

// The entries of the lists 1 to 6: port, baud rate, data bits, parity, stop bits, flow control.
const QStringList& SysCommList(int index);
