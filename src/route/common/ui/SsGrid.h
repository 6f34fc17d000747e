#pragma once
// The spreadsheet grid of every tabular window. Row 0 is the column-header row and column 0
// the row-header column; data cells run from (1, 1) to (MaxRows, MaxCols).
//
// Row and Col address the cell that Text, Value, TypeComboBoxCurSel and Action work on;
// setting them never moves the cursor (the active cell). Methods take (row, col); signals
// pass (col, row) as the windows' handlers receive them. Writes made through this interface
// never raise change or editMode: those come only from the user's edits.
#include "route/common/ui/SsModel.h"

#include <QPointer>
#include <QTableView>
#include <optional>
#include <vector>

class QAbstractButton;
class SsDelegate;

// Action codes.
enum SsAction : int {
  SsActionActiveCell = 0,    // the addressed cell becomes the active cell
  SsActionDeleteRow = 5,     // deletes the addressed row (the row count stays)
  SsActionInsertRow = 7,     // inserts an empty row before the addressed row (the count stays)
  SsActionClearText = 12,    // clears the text; Row -1: the whole column, Col -1: the whole row
  SsActionDeselectBlock = 14 // drops the selected block
};

class SsGrid : public QTableView {
  Q_OBJECT
public:
  explicit SsGrid(QWidget* parent = nullptr);

  SsModel* cells() const { return model_; }

  int MaxRows() const { return model_->maxRows(); }
  int MaxCols() const { return model_->maxCols(); }
  void setMaxRows(int rows);
  void setMaxCols(int cols);

  // The addressed cell.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void setRow(int row) { row_ = row; }
  void setCol(int col) { col_ = col; }
  QString Text() const { return text(row_, col_); }
  void setText(const QString& text) { setText(row_, col_, text); }
  QString Value() const { return value(row_, col_); }
  void setValue(const QString& value) { setValue(row_, col_, value); }
  int TypeComboBoxCurSel() const { return comboCurSel(row_, col_); }
  void setTypeComboBoxCurSel(int index) { setComboCurSel(row_, col_, index); }
  void setAction(int action);

  // Cells by position. A cell outside the grid reads as empty and ignores writes.
  QString text(int row, int col) const { return model_->text(row, col); }
  void setText(int row, int col, const QString& text);
  // The value: "1"/"0" for a check box, the selected position (from 0, "" for none) for a
  // combo box, the text otherwise. Writing a check box takes any non-zero number (or "true")
  // as checked; writing a combo box selects the position.
  QString value(int row, int col) const;
  void setValue(int row, int col, const QString& value);
  // The selected position of a combo-box cell, -1 for none and for other cells.
  int comboCurSel(int row, int col) const;
  void setComboCurSel(int row, int col, int index);
  void clearText(const SsBlock& block);

  // Kinds, locks and colours over a block (see SsBlock for -1). Locked cells cannot be edited.
  bool Lock(int row, int col) const { return model_->locked(row, col); }
  void setLock(const SsBlock& block, bool locked) { model_->setLocked(block, locked); }
  QColor BackColor(int row, int col) const { return model_->backColor(row, col); }
  void setBackColor(const SsBlock& block, const QColor& color) {
    model_->setBackColor(block, color);
  }
  QColor ForeColor(int row, int col) const { return model_->foreColor(row, col); }
  void setForeColor(const SsBlock& block, const QColor& color) {
    model_->setForeColor(block, color);
  }
  SsCellType CellType(int row, int col) const { return model_->cellType(row, col); }
  void setCellType(const SsBlock& block, SsCellType type) { model_->setCellType(block, type); }
  // Makes the cells combo boxes with these entries; an editable one also takes typed text.
  void setComboList(const SsBlock& block, const QStringList& items, bool editable = false) {
    model_->setComboList(block, items, editable);
  }

  // Hidden columns (column 0 hides the row headers) and rows.
  bool ColHidden(int col) const;
  void setColHidden(int col, bool hidden);
  bool RowHidden(int row) const;
  void setRowHidden(int row, bool hidden);

  // Horizontal alignment of a column's data cells.
  Qt::Alignment ColAlign(int col) const { return model_->colAlign(col); }
  void setColAlign(int col, Qt::Alignment align) { model_->setColAlign(col, align); }

  // Frozen columns: data columns 1..count stay in view when the grid scrolls sideways. A
  // second view over the same cells shows them over the scrolled part, with their colours,
  // lines, hidden rows and selection; its mouse acts on the grid as over any other cell.
  int ColsFrozen() const { return frozenCols_; }
  void setColsFrozen(int count);
  QTableView* frozenView() const { return frozen_; }

  // Column widths in characters of the grid's font ('0' wide). setColWidth fails (false) for
  // a column outside 0..MaxCols. MaxTextColWidth is the width that the widest text of the
  // column's data rows and its heading (the row headers for column 0) needs.
  double ColWidth(int col) const;
  bool setColWidth(int col, double width);
  double MaxTextColWidth(int col) const;

  // The active cell (the cursor); 0 when the grid has no cell. Moving it from the program
  // raises no leaveCell.
  int ActiveRow() const;
  int ActiveCol() const;
  void setActiveCell(int row, int col);

  // The editor of the active cell: opening raises editMode 1; closing commits it.
  bool isEditing() const { return editor_ != nullptr; }
  void setEditMode(bool open);
  // The text of the open editor as typed so far, not yet in its cell; empty when none is open.
  QString EditText() const;

  // The selected block. Without a block (only the active cell) IsBlockSelected is false,
  // SelBlockRow/SelBlockCol are the active cell and SelBlockRow2/SelBlockCol2 are -1. A block
  // of whole rows gives -1 for both columns, a block of whole columns -1 for both rows.
  bool IsBlockSelected() const;
  int SelBlockRow() const;
  int SelBlockRow2() const;
  int SelBlockCol() const;
  int SelBlockCol2() const;
  void deselectBlock();

  // Repainting; while off, writes are cheap and the grid is repainted once it is back on.
  bool ReDraw() const { return redraw_; }
  void setReDraw(bool on);

  // Block drag and drop: a left press inside the selected block and a move drag the block;
  // the release over a cell raises dragDropBlock. The grid moves no text itself.
  bool AllowDragDrop() const { return allowDragDrop_; }
  void setAllowDragDrop(bool on) { allowDragDrop_ = on; }

  // Typing on a cell edits it; it never jumps to a matching cell.
  void keyboardSearch(const QString&) override {}

  // Frozen cells lie where the frozen view shows them.
  QModelIndex indexAt(const QPoint& point) const override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
  // A user's edit changed the cell (typed text committed, check box toggled, entry chosen).
  void change(int col, int row);
  void click(int col, int row);
  void dblClick(int col, int row);
  // mode 1: the editor opened; mode 0: it closed, with changeMade when the user changed the
  // text, and endKey the key that ended it (13 Enter, 9 Tab, 38/40 Up/Down, 27 Escape; 0 when
  // it closed otherwise, e.g. by a click elsewhere or from the program).
  void editMode(int col, int row, int mode, bool changeMade, int endKey);
  // The user moves the cursor; setting cancel keeps it where it is.
  void leaveCell(int col, int row, int newCol, int newRow, bool& cancel);
  // Key codes as VirtualKey gives them; setting keyCode to 0 in keyDown swallows the key.
  void keyDown(int& keyCode, int shift);
  void keyUp(int& keyCode, int shift);
  // button 1 left, 2 right, 4 middle; x and y in the grid's pixels.
  void mouseDown(int button, int shift, int x, int y);
  void mouseUp(int button, int shift, int x, int y);
  void mouseMove(int button, int shift, int x, int y);
  void colWidthChange(int col1, int col2);
  // A block dragged from its first cell (col, row; -1 for whole rows or columns) onto a cell.
  void dragDropBlock(int col, int row, int newCol, int newRow);

protected:
  using QTableView::edit;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void updateGeometries() override;

private:
  friend class SsDelegate;
  struct Bounds {
    int r1, r2, c1, c2;
    bool wholeRows, wholeCols;
  };

  void editorCreated(QWidget* editor, const QModelIndex& index);
  bool editorKeyPress(QKeyEvent* event);
  void editorKeyRelease(QKeyEvent* event);
  void finishEdit(int key, bool commit);
  void userMove(CursorAction action);
  bool confirmLeave(const QModelIndex& from, const QModelIndex& to);
  void emitMouse(QObject* source, QMouseEvent* event);
  std::optional<Bounds> block() const;
  int pixels(double width) const;
  void applyColWidth(int col);
  void updateFontMetrics();
  void setCurrentCell(const QModelIndex& index);
  void makeFrozenView();
  void syncFrozenCols();
  void placeFrozenView();
  int frozenWidth() const;
  double headingWidth(int col) const;
  bool paintCorner();

  SsModel* model_;
  SsDelegate* delegate_;
  QAbstractButton* corner_ = nullptr;
  int row_ = 1;
  int col_ = 1;
  bool redraw_ = true;
  std::vector<double> colWidths_{8.0};
  double charWidth_ = 8;
  int pad_ = 6;
  bool settingWidths_ = false;
  QPointer<QWidget> editor_;
  QPersistentModelIndex editIndex_;
  bool userChanged_ = false;
  int endKey_ = 0;
  bool forwardingKey_ = false;
  bool allowDragDrop_ = false;
  std::optional<QPoint> dragFrom_;
  QPoint dragStart_;
  bool dragging_ = false;
  QTableView* frozen_ = nullptr;
  int frozenCols_ = 0;
  bool syncingFrozen_ = false;
};
