#pragma once
// Keys sent to widgets and the open editor of a grid, for the window tests.
#include <QString>
#include <Qt>
#include <optional>

class QLineEdit;
class QWidget;
class SsGrid;

// A key press and release sent straight to the widget.
void key(QWidget* target, Qt::Key k, const QString& text = {});
// The open editor of a grid, or null.
QLineEdit* editor(SsGrid* grid);
// Puts the cursor on a cell, opens its editor with F2, replaces the text when one is given
// and ends the edit with a key.
void edit(SsGrid* grid, int row, int col, std::optional<QString> text = std::nullopt, Qt::Key end = Qt::Key_Return);
