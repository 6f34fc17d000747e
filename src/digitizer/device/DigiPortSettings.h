#pragma once
// How the program settings of section Digi configure the port.
#include "digitizer/device/DigiLine.h"
#include "route/RosData.h"

#include <QString>
#include <optional>

// "baud,parity,bits,stop", e.g. 2400,N,8,1. A parity other than "なし", "奇数" and "偶数" adds
// neither letter nor comma; stop bits other than 1, 1.5 and 2 leave the last field empty.
QString DigiSettingsText(const ProgState& prog);
// "ﾊｰﾄﾞｳｪｱ" RTS/CTS, "Xon/Xoff", anything else ("なし") no flow control.
DigiFlow DigiFlowOf(const QString& flow);
// The device path of DigiPort "COM1:" .. "COM4:" (DigiPath1 .. DigiPath4); none for another port.
std::optional<QString> DigiDevicePath(const ProgState& prog);
