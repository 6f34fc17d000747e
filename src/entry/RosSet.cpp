/*
 * Splits the button index at kRosSetFirstSheet: lower indices read the local caption list, while
 * the rest are shifted down to index HyoModes() from 0.
 */
#include "entry/RosSet.h"

#include "output/HyoSettings.h"
#include "route/RosFileWrite.h"
#include "route/common/Dialogs.h"

#include <QStringList>

namespace {

// The condition buttons; each sheet button bears its sheet's name.
const QStringList& conditions() {
  static const QStringList list{QStringLiteral("路線ﾌｧｲﾙの情報"), QStringLiteral("値の入力"),
                                QStringLiteral("計算条件"), QStringLiteral("補正区分"), QStringLiteral("項目")};
  return list;
}

} // namespace

QString RosSetCaption(int index) {
  return index < kRosSetFirstSheet ? conditions().value(index) : HyoSheetName(RosSetHyomode(index));
}

// Button 5 reads element 0 of HyoModes() and button 15 element 10; value() gives an empty string
// for an index past the list's end.
QString RosSetHyomode(int index) { return index < kRosSetFirstSheet ? QString() : HyoModes().value(index - kRosSetFirstSheet); }

bool RosSetSaveDin(RosData& ros, const ProgState& prog) {
  const std::optional<QString> path = FileSaveDialog(
      QStringLiteral("基本条件に登録"), QStringLiteral("QX-MOK基本条件(*.Din)|*.DIN"), prog.DinDir());
  if (!path || path->isEmpty()) return false;
  return WriteRosFile(ros, *path, 1);
}
