/*
 * Watches the whole application for page settings dialogs shown under the print dialog, opens them
 * on the sheet's paper and notes whether the user picked a size or an orientation. The notes are
 * dynamic properties on each settings dialog, so they vanish with it, and made() asks only those
 * that are still children of the print dialog.
 */
#include "output/ui/PaperChoice.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPrintDialog>
#include <QRadioButton>

namespace {

constexpr char kWatched[] = "qxmokWatched";
constexpr char kChosen[] = "qxmokPaperChosen";
constexpr char kChosenAtOpen[] = "qxmokPaperChosenAtOpen";

bool isPageSettings(const QObject* object) { return object->inherits("QPrintPropertiesDialog"); }

} // namespace

PaperChoice::PaperChoice(QPrintDialog& dialog, const QPageSize& sheetPaper) : dialog_(dialog), paper_(sheetPaper) {
  qApp->installEventFilter(this);
}

PaperChoice::~PaperChoice() { qApp->removeEventFilter(this); }

bool PaperChoice::made() const {
  for (const QDialog* settings : dialog_.findChildren<QDialog*>())
    if (isPageSettings(settings) && settings->property(kChosen).toBool()) return true;
  return false;
}

bool PaperChoice::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && isPageSettings(watched) && watched->parent() == &dialog_)
    opened(*static_cast<QDialog*>(watched));
  return false;
}

void PaperChoice::opened(QDialog& settings) const {
  auto* sizes = settings.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
  if (!sizes) return;
  QDialog* at = &settings;
  // The same dialog can be shown again, so its signals are connected only once.
  if (!settings.property(kWatched).toBool()) {
    settings.setProperty(kWatched, true);
    const auto chose = [at] { at->setProperty(kChosen, true); };
    // activated comes only from the user, so the setCurrentIndex below does not count as a choice.
    connect(sizes, &QComboBox::activated, at, chose);
    for (const char* name : {"portrait", "landscape"})
      if (auto* button = settings.findChild<QRadioButton*>(QLatin1String(name)))
        connect(button, &QRadioButton::clicked, at, chose);
    // Their ｷｬﾝｾﾙ takes back what was chosen while they were open.
    connect(at, &QDialog::rejected, at, [at] { at->setProperty(kChosen, at->property(kChosenAtOpen)); });
  }
  const bool chosen = settings.property(kChosen).toBool();
  // Taken at each showing, so a cancel keeps a choice accepted earlier.
  settings.setProperty(kChosenAtOpen, chosen);
  if (chosen) return;
  for (int i = 0; i < sizes->count(); ++i) {
    if (sizes->itemData(i).value<QPageSize>().isEquivalentTo(paper_)) {
      sizes->setCurrentIndex(i);
      break;
    }
  }
}
