#pragma once
// What the data-entry windows share: the frame the main window puts them in (an MDI
// sub-window, or the window itself), their rectangle in twips, taking the focus and telling
// the window's activation.
#include "route/RosData.h"
#include "route/common/WinRect.h"

#include <QPointer>
#include <QWidget>

class SsGrid;

class EntryForm : public QWidget {
  Q_OBJECT
public:
  explicit EntryForm(QWidget* parent = nullptr);

  // The window as the user sees it: its MDI frame once the main window placed it.
  QWidget* frame() const;
  // Called once the main window has placed the window.
  void attachFrame();

  // Not hidden: the window (or its frame) was shown and not hidden since.
  bool shown() const;
  void showWindow();
  // Hidden with the keyboard, the window hands it to keyboardHeir(), or without one to the
  // main window: no key reaches a hidden window.
  void hideWindow();

  // The window comes to the front and its grid takes the focus.
  void SetFocus();

  // The frame's rectangle in twips. Set, it shows fitted into the main window's client area as
  // that is shown (the screen without a main window); a value that is no place (StoredRect)
  // keeps the frame's.
  TwipsRect winRect() const;
  void setWinRect(const TwipsRect& rect);
  // The size of the main window's client area in twips (the screen's without a main window).
  QSizeF clientTwips() const;

  // The rectangle ("Top", "Left", "Height", "Width") and the grid's column widths
  // ("ColWidth0" to "ColWidth" & lastCol, at least 1, 10 when missing) in a profile file. The
  // rectangle read is fitted as setWinRect fits it; a missing key, or one that is no place,
  // takes def's value.
  void loadWinRect(const QString& file, const QString& section, const TwipsRect& def);
  void saveWinRect(const QString& file, const QString& section) const;
  // The place alone ("Top", "Left", 0 when missing or no place) of a window that keeps the
  // size of its contents, fitted as setWinRect fits it.
  void loadWinPos(const QString& file, const QString& section);
  void saveWinPos(const QString& file, const QString& section) const;
  void loadColWidths(const QString& file, const QString& section, int lastCol);
  void saveColWidths(const QString& file, const QString& section, int lastCol) const;

  // The window was created and placed: it reads its settings.
  virtual void Form_Load() {}
  // The window became the active one.
  virtual void Form_Activate() {}
  // The window is being unloaded: it writes its settings.
  virtual void Form_Unload() {}

protected:
  virtual SsGrid* focusGrid() const = 0;
  // The shown window that takes the keyboard when this one is hidden with it, or null.
  virtual EntryForm* keyboardHeir() const { return nullptr; }
  void changeEvent(QEvent* event) override;

private:
  // Puts the frame at the rectangle (pixels), fitted into the area it lives in.
  void placeFrame(const QRect& rect);

  QPointer<QWidget> frame_;
};

// Suspends a grid's repainting while it lives and puts the previous state back.
class RedrawOff {
public:
  explicit RedrawOff(SsGrid* grid);
  ~RedrawOff();
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

private:
  SsGrid* grid_;
  bool was_;
};

// The leading number of a window setting (0 for a text without one); def when it is missing.
double IniVal(const QString& file, const QString& section, const QString& key, const QString& def);
