#pragma once
// Windows restored from their stored rectangles stay where the user can reach them. The
// rectangles are those of the client area (QWidget::geometry), stored and restored alike, so
// that a window manager's frame never shifts them from one start to the next.
#include "route/common/WinRect.h"

#include <QRect>
#include <functional>

class QWidget;

// The rectangle moved and shrunk as little as needed to lie inside the available area of a
// screen, never above or left of its top left corner.
QRect FitToScreen(const QRect& rect, const QRect& available);
// The rectangle of a window opened the first time: 80 % of the available area, centred.
QRect FirstPlace(const QRect& available);
// The available area of the screen that holds most of the rectangle (the primary screen
// when none does).
QRect AvailableFor(const QRect& rect);
// The rectangle in pixels of a stored place. A value that is no place takes def's: one that is
// not a finite number or lies beyond what a Long of twips holds, and a size under one pixel.
QRect StoredRect(const TwipsRect& stored, const QRect& def);
// The stored place fitted to the screen that holds most of it (FitToScreen, AvailableFor).
QRect ScreenPlace(const TwipsRect& stored, const QRect& def);
// Puts a top-level window's client area at the rectangle, fitted to its screen (with its frame
// when it is shown).
void RestorePlace(QWidget* window, const QRect& rect);
// A shown window whose frame (its title bar and borders) leaves its screen's available area
// moves into it, and shrinks when it is larger; never above or left of the area. A maximised,
// full-screen or minimised window stays as it is.
void KeepFrameOnScreen(QWidget* window);
// KeepFrameOnScreen once the window being shown is up, and again once a window manager has
// framed it; then runs after each time.
void KeepShownFrameOnScreen(QWidget* window, const std::function<void()>& then = {});
// A child window moved and shrunk as little as needed to lie inside its parent (FitToScreen),
// from the place it was given when KeepInsideParentAtShow watches it.
void KeepInsideParent(QWidget* child);
// KeepInsideParent each time the child shows. A child fitted so goes back toward the place it
// was given each time its parent grows, as far as the parent lets it: a place that fits the
// parent as it is shown is kept, also when the child showed before the parent had its size
// (a main window being maximised). The place given is the rectangle last set by the program
// or the user, never by a fit.
void KeepInsideParentAtShow(QWidget* child);
// Runs on the window each time it shows (its Show event).
void AtEachShow(QWidget* window, std::function<void(QWidget*)> run);
// KeepShownFrameOnScreen each time the window shows.
void KeepFrameOnScreenAtShow(QWidget* window);
