#pragma once
// Placing windows: centring, the topmost layer and the keyboard. Positions are those of the
// window's frame, in the screen's pixels.
class QWidget;

// Centres the window on its screen, never above or left of the screen's top left corner. A
// window not shown yet is centred again by its real size as it shows, unless it was moved
// in between; so is one centred over an owner.
void CenterOnScreen(QWidget* window);
// Centres the window on its screen, then over the owner, kept on the owner's screen (a window
// taller or wider than the screen may end above or left of it). Without an owner it stays
// centred on the screen.
void CenterOnOwner(QWidget* window, QWidget* owner);
// Put the window into or out of the topmost layer without moving or sizing it and show it
// (without activating it when it was hidden).
void SetTopmost(QWidget* window);
void SetNotTopmost(QWidget* window);
// The window a dialog opened now belongs to: the active modal dialog, else the active window;
// a tool window (the quick menu) hands it on to the window it belongs to. None when that
// window takes no input (a run's disabled output dialog): a dialog is disabled with its
// parent, so it then opens on its own, in front of the program's windows.
QWidget* DialogOwner();
// Follows where the keyboard goes from the program's windows, from now on (the program's start).
void WatchKeys();
// Whether the program holds the keyboard: no other program's window has it now, as the X server
// tells at the moment of asking (one of the program's windows has it, or none). Off X11: the user
// did not take it to another program's window since one of the program's windows last had it (a
// window of the program that closes or hides lets it go to another of its windows). A window the
// program hides or closes may let the window manager hand the keyboard anywhere: what follows is
// decided before it goes. Without WatchKeys, always.
bool KeysInProgram();
// Activates the window where the program holds the keyboard. Where another program holds it, it
// stays there: the window only becomes the one that takes it once the user comes back.
void ActivateInProgram(QWidget* window);
// Shows the window; it takes the keyboard where the program holds it (as asked before), also
// without a window manager (where the X server still tells so as it shows), else it shows without
// taking it.
void ShowInProgram(QWidget* window, bool keysInProgram = KeysInProgram());
// From now on, and again each time it shows (also as Qt shows it by itself), the window is modal
// to its owner where the program holds the keyboard, else it shows without taking it: a modal
// window is activated as it shows.
void ModalWhereKeysInProgram(QWidget* window);
