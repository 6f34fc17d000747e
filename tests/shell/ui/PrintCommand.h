#pragma once
// The output dialog as the main window's print command opens it.
#include "output/ui/frmPrintOut.h"
#include "shell/ui/mfmMain.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>

// The output dialog the print command of the main window opened, on the sheet; null when it
// did not open or does not list the sheet.
inline frmPrintOut* PrintCommandOn(mfmMain& w, const QString& sheet) {
  w.mnuFile_Print[0]->trigger();
  frmPrintOut* d = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<frmPrintOut*>(top); p && p->isVisible()) d = p;
  if (!d) return nullptr;
  const QList<QListWidgetItem*> found = d->lstPrintout->findItems(sheet, Qt::MatchExactly);
  if (found.isEmpty()) return nullptr;
  d->lstPrintout->setCurrentItem(found.first());
  return d;
}
