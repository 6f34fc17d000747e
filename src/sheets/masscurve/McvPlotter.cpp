/*
 * Switches the print control to the plotter's queue for one output run and back again.
 * PlotterSetup looks for the queue among the control's devices, starts the document and then sets
 * the paper, which it does only when a maker word is found and the queue lists a matching size.
 * The device name it returns is what PlotterRestore needs, so the caller has to keep it until the
 * run has ended.
 */
#include "sheets/masscurve/McvPlotter.h"

#include "output/PrintControl.h"
#include "output/Printers.h"
#include "route/common/Dialogs.h"
#include "sheets/masscurve/McvPreview.h"

#include <cmath>

namespace {

// A difference of up to 1 mm a side still counts as equal, so sizes a queue reports rounded are
// found. Width and height are not swapped: 297 x 420 does not match 420 x 297.
bool sameSize(const QPageSize& a, const QPageSize& b) {
  const QSizeF sa = a.size(QPageSize::Millimeter), sb = b.size(QPageSize::Millimeter);
  return std::abs(sa.width() - sb.width()) <= 1.0 && std::abs(sa.height() - sb.height()) <= 1.0;
}

bool queueTakes(const QString& queue, const QPageSize& size) {
  if (!Printers()) return false;
  for (const QPageSize& s : Printers()->PageSizes(queue))
    if (sameSize(s, size)) return true;
  return false;
}

void paperNotSet() {
  MsgBox(QStringList{QStringLiteral("このプロッタは用紙設定が自動では行えません"),
                     QStringLiteral("正常に出力されない場合は、プロッタの用紙設定の変更を行って下さい")},
         MsgIcon::Information, MsgButtons::Ok, Prog().AppTitle);
}

} // namespace

QString PlotterMakerWord(const QString& plotterName, const QString& makeAndModel) {
  for (const QString& text : {plotterName.toUpper(), makeAndModel.toUpper()})
    for (const char* word : {"HP ", "GRAPHTEC ", "MUTOH "})
      if (text.contains(QLatin1String(word))) return QString::fromLatin1(word);
  return {};
}

// The match is case-sensitive and narrower than the table of McvPrevPaper: "B1" or "a1" gives an
// invalid size. Each name listed here must also stand in that table, because its result is
// dereferenced unchecked.
QPageSize PlotterPageSize(const QString& paperName) {
  static const QStringList kNames{"A0", "A1", "A2", "A3", "A4", "B4"};
  return kNames.contains(paperName) ? *McvPrevPaper(paperName) : QPageSize();
}

std::optional<QString> PlotterSetup(PrintControl& vp, const QString& paperName, bool& paperSet) {
  paperSet = false;
  const QString plotter = Prog().PlotterName;
  // Must be read before the loop below makes the plotter the device.
  const QString remembered = vp.Device();
  bool found = false;
  for (int i = 0; i < vp.NDevices() && !found; ++i)
    found = vp.Devices(i) == plotter && vp.setDevice(plotter);
  if (!found) {
    MsgBox(QStringLiteral("プロッタ ") + plotter + QStringLiteral(" が見つかりません"), MsgIcon::Exclamation,
           MsgButtons::Ok, Prog().AppTitle);
    return std::nullopt;
  }
  vp.Action(PrintControl::ActStartDoc);
  const QString maker = PlotterMakerWord(plotter, Printers() ? Printers()->MakeAndModel(plotter) : QString());
  if (maker.isEmpty()) {
    paperNotSet();
    return remembered;
  }
  const QPageSize size = PlotterPageSize(paperName);
  if (size.isValid()) {
    if (queueTakes(plotter, size)) {
      vp.setPageSize(size);
      paperSet = true;
    } else
      paperNotSet();
  }
  vp.setOrientation(PaperOrient::Landscape);
  return remembered;
}

void PlotterRestore(PrintControl& vp, const QString& device) { vp.setDevice(device); }
