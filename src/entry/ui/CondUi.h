#pragma once
// What the route-condition dialogs share: cell colours, the refusal of names with a comma,
// OK as default button only while the grid has not the focus, and window rectangles kept in
// the settings file.
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QDialog;
class QLayout;
class QPushButton;
class QWidget;
class SsGrid;

inline const QColor kCellWhite{255, 255, 255};
inline const QColor kCellGrey{192, 192, 192};
inline const QColor kCellGreen{128, 255, 128};

// The route data file keeps these names in comma lists: a typed name holding "," is refused
// with a message and the cell gets its text back.
void RefuseListComma(SsGrid* grid, const QList<int>& cols, const QString& caption);

// OK stops being the default button while the grid (or its cell editor) has the focus.
void OkDefaultOutsideGrid(QPushButton* ok, SsGrid* grid);

// The window's rectangle from a section of the settings file (keys Top, Left, Height, Width in
// twips) on the screen that holds most of it (ScreenPlace); def gives each missing key and
// each that is no place.
void RestoreWinRect(QWidget* window, const QString& section, const QRect& def);
// Writes the window's rectangle into the section.
void SaveWinRect(const QWidget* window, const QString& section);

// The rectangle of the window the dialog opens over, or of the dialog when it has none.
QRect OwnerRect(const QWidget* dialog);
// The rectangle of the main window: the outermost window the dialog opens over (itself when
// it has no owner).
QRect MainRect(const QWidget* dialog);

// Lays the dialog out from top to bottom: the body, a row of buttons and boxes (nullptr stands
// for the stretch that pushes the rest to the right) and, when given, the status bar.
void DialogLayout(QDialog* dialog, QWidget* body, const QList<QWidget*>& row, QWidget* status = nullptr);
void DialogLayout(QDialog* dialog, QLayout* body, const QList<QWidget*>& row, QWidget* status = nullptr);

// Asks the question (exclamation, OK and Cancel, defaultButton as MsgBox counts it) and on OK
// deletes grid row r; the grid keeps at least minRows rows. True when the row was deleted.
bool DeleteRowAsked(SsGrid* grid, int r, const QString& question, const QString& caption, int defaultButton,
                    int minRows);
