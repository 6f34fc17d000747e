/*
 * Supplies the choice lists for the port settings, the models drawn from the device table and the
 * rest from fixed texts. Each list is built once, on first use, and returned by reference.
 */
#include "devices/DigiPortLists.h"

#include <array>

const QStringList& SysModelNames() {
  static const QStringList names = [] {
    QStringList l{QStringLiteral("なし")};
    for (const DigiDevice& d : DigiDevices())
      if (d.Dialog) l << d.Name;
    return l;
  }();
  return names;
}

std::optional<DigiStdSet> SysStdSettings(const QString& model) {
  const DigiDevice* d = FindDigiDevice(model);
  // A device without standard settings and an unknown name both give nullopt; the result does not
  // tell them apart.
  return d ? d->Std : std::nullopt;
}

const QStringList& SysCommList(int index) {
  static const std::array<QStringList, 7> lists{
      SysModelNames(),
      QStringList{"COM1:", "COM2:", "COM3:", "COM4:"},
      QStringList{"19200", "9600", "4800", "2400", "1200", "600", "300"},
      QStringList{"7", "8"},
      QStringList{QStringLiteral("なし"), QStringLiteral("奇数"), QStringLiteral("偶数")},
      QStringList{"1", "1.5", "2"},
      QStringList{QStringLiteral("ﾊｰﾄﾞｳｪｱ"), QStringLiteral("Xon/Xoff")}};
  // index must be 0 to 6; 0 gives the model list.
  return lists[std::size_t(index)];
}
