#pragma once
// Windows restored from their stored rectangles stay where the user can reach them. The
// rectangles are those of the client area (QWidget::geometry), stored and restored alike, so
// that a window manager's frame never shifts them from one start to the next.
#include <QRect>

class QWidget;

// The rectangle moved and shrunk as little as needed to lie inside the available area of a
// screen, never above or left of its top left corner.
QRect FitToScreen(const QRect& rect, const QRect& available);
// The rectangle of a window opened the first time: 80 % of the available area, centred.
QRect FirstPlace(const QRect& available);
// The available area of the screen that holds most of the rectangle (the primary screen
// when none does).
QRect AvailableFor(const QRect& rect);
// Puts a top-level window's client area at the rectangle, fitted to its screen.
void RestorePlace(QWidget* window, const QRect& rect);
// A shown window whose frame (its title bar) starts above or left of its screen's available
// area moves down and right into it.
void KeepFrameOnScreen(QWidget* window);
