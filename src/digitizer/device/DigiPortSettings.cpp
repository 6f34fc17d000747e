/*
 * Turns the stored program settings into the arguments of DigiLine::open: settings text, flow
 * control and device path. Parity and flow control are matched by the exact words stored.
 */
#include "digitizer/device/DigiPortSettings.h"

#include "devices/DigiPortLists.h"

QString DigiSettingsText(const ProgState& p) {
  QString t = QString::number(p.DigiBps) + u',';
  if (p.DigiParity == QStringLiteral("奇数")) t += QStringLiteral("O,");
  else if (p.DigiParity == QStringLiteral("偶数")) t += QStringLiteral("E,");
  else if (p.DigiParity == QStringLiteral("なし")) t += QStringLiteral("N,");
  t += QString::number(p.DigiBit) + u',';
  if (p.DigiStopBit == 1.0f) t += u'1';
  else if (p.DigiStopBit == 1.5f) t += QStringLiteral("1.5");
  else if (p.DigiStopBit == 2.0f) t += u'2';
  return t;
}

DigiFlow DigiFlowOf(const QString& flow) {
  if (flow == QStringLiteral("ﾊｰﾄﾞｳｪｱ")) return DigiFlow::Hardware;
  if (flow == QStringLiteral("Xon/Xoff")) return DigiFlow::XonXoff;
  return DigiFlow::None;
}

std::optional<QString> DigiDevicePath(const ProgState& p) {
  // The port's position in the list is also the index into DigiPath, so both must keep the same
  // order.
  const qsizetype port = SysCommList(1).indexOf(p.DigiPort);
  if (port < 0) return std::nullopt;
  return p.DigiPath[std::size_t(port)];
}
