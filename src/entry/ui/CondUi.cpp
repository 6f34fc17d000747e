/*
 * Shared helpers of the dialogs with a grid. The two that watch the grid or the keyboard focus are
 * called once at set-up and then act through signal connections; the others do their work within
 * the call. RestoreWinRect and SaveWinRect are a pair over the same settings section, which holds
 * twips where the screen has pixels.
 */
#include "entry/ui/CondUi.h"

#include "route/RosData.h"
#include "route/common/Dialogs.h"
#include "route/common/Ini.h"
#include "route/common/WinRect.h"
#include "route/common/ui/ScreenFit.h"
#include "route/common/ui/SsGrid.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <memory>

namespace {

// Window rectangles are kept in twips, 15 to a pixel.
constexpr int kTwips = 15;

// Body is a widget or a layout, which QVBoxLayout adds through different functions, so the choice
// is made at compile time.
template <typename Body>
void layOut(QDialog* dialog, Body* body, const QList<QWidget*>& row, QWidget* status) {
  auto* bottom = new QHBoxLayout;
  for (QWidget* w : row) {
    if (w) bottom->addWidget(w);
    else bottom->addStretch(1);
  }
  auto* layout = new QVBoxLayout(dialog);
  if constexpr (std::is_base_of_v<QLayout, Body>) layout->addLayout(body, 1);
  else layout->addWidget(body, 1);
  layout->addLayout(bottom);
  if (status) layout->addWidget(status);
}

} // namespace

void RefuseListComma(SsGrid* grid, const QList<int>& cols, const QString& caption) {
  struct Opened {
    int row = 0, col = 0;
    QString text;
  };
  // Both handlers share this record, and their copies of the pointer keep it alive after the
  // function returns.
  auto opened = std::make_shared<Opened>();
  QObject::connect(grid, &SsGrid::editMode, grid, [grid, opened](int col, int row, int mode, bool, int) {
    if (mode == 1) *opened = {row, col, grid->text(row, col)};
  });
  QObject::connect(grid, &SsGrid::change, grid, [grid, cols, caption, opened](int col, int row) {
    const QString text = grid->text(row, col);
    if (!cols.contains(col) || !text.contains(u',')) return;
    MsgBox(QStringLiteral("「,」は名称に使用できません"), MsgIcon::Exclamation, MsgButtons::Ok, caption);
    // The kept text belongs to the cell last opened for editing. A change in another cell only
    // loses its commas, so "A,B" becomes "AB".
    const bool same = opened->row == row && opened->col == col;
    grid->setText(row, col, same ? opened->text : QString(text).remove(u','));
  });
}

void OkDefaultOutsideGrid(QPushButton* ok, SsGrid* grid) {
  QObject::connect(qApp, &QApplication::focusChanged, ok, [ok, grid](QWidget*, QWidget* now) {
    ok->setDefault(!(now && (now == grid || grid->isAncestorOf(now))));
  });
}

void RestoreWinRect(QWidget* window, const QString& section, const QRect& def) {
  const QRect r = ScreenPlace(ReadWinRect(Prog().IniFile, section), def);
  // move() takes the place with the window frame and resize() the size without it, just as
  // SaveWinRect reads them.
  window->move(r.topLeft());
  window->resize(r.size());
  KeepFrameOnScreenAtShow(window);
}

void SaveWinRect(const QWidget* window, const QString& section) {
  const QString& ini = Prog().IniFile;
  PutIni(ini, section, QStringLiteral("Top"), QString::number(window->y() * kTwips));
  PutIni(ini, section, QStringLiteral("Left"), QString::number(window->x() * kTwips));
  PutIni(ini, section, QStringLiteral("Height"), QString::number(window->height() * kTwips));
  PutIni(ini, section, QStringLiteral("Width"), QString::number(window->width() * kTwips));
}

QRect OwnerRect(const QWidget* dialog) {
  const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
  return QRect(owner->pos(), owner->size());
}

QRect MainRect(const QWidget* dialog) {
  // Each step goes to the window that holds the parent, so a dialog opened over another dialog
  // still ends at the outermost one.
  const QWidget* main = dialog;
  while (main->parentWidget()) main = main->parentWidget()->window();
  return QRect(main->pos(), main->size());
}

void DialogLayout(QDialog* dialog, QWidget* body, const QList<QWidget*>& row, QWidget* status) {
  layOut(dialog, body, row, status);
}

void DialogLayout(QDialog* dialog, QLayout* body, const QList<QWidget*>& row, QWidget* status) {
  layOut(dialog, body, row, status);
}

bool DeleteRowAsked(SsGrid* grid, int r, const QString& question, const QString& caption, int defaultButton,
                    int minRows) {
  if (r < 1 || r > grid->MaxRows()) return false;
  if (MsgBox(question, MsgIcon::Exclamation, MsgButtons::OkCancel, caption, defaultButton) != MsgAnswer::Ok)
    return false;
  grid->setRow(r);
  grid->setAction(SsActionDeleteRow);
  // Of 5 rows 4 remain; with minRows 1 a single row stays, as max(0, 1) is 1.
  grid->setMaxRows(std::max(grid->MaxRows() - 1, minRows));
  return true;
}
