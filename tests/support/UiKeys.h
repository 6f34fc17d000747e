#pragma once
// Keys sent to widgets and the open editor of a grid, for the window tests.
#include <QString>
#include <Qt>

class QLineEdit;
class QWidget;
class SsGrid;

// A key press and release sent straight to the widget.
void key(QWidget* target, Qt::Key k, const QString& text = {});
// The open editor of a grid, or null.
QLineEdit* editor(SsGrid* grid);
