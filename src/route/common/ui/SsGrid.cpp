/*
 * Presents a cell model as a table whose cells count from 1, with 0 for the headings, while Qt's
 * indexes count from 0. Keys are announced before anything acts on them, so a handler can cancel
 * them. The open editor is tracked in editor_ and editIndex_ from editorCreated to closeEditor,
 * which reports how the edit ended. Column widths are stored in characters and turned into pixels
 * by applyColWidth. Frozen columns are a second view laid over the grid, sharing its model and
 * selection; its mouse events are sent on to the grid.
 */
#include "route/common/ui/SsGrid.h"

#include "route/common/ui/TextGuard.h"
#include "route/common/VirtualKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStylePainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

// Editors of the grid: a line edit for text cells, a combo box for combo cells. Keys typed in
// an editor are handed to the grid first.
class SsDelegate : public QStyledItemDelegate {
public:
  explicit SsDelegate(SsGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    const SsModel* m = grid_->cells();
    // Index to cell number: Qt's row 0 is row 1 of the model's own functions.
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    // A frozen cell is edited where the frozen view shows it.
    if (grid_->frozenWidth() > 0 && index.column() < grid_->frozenCols_) parent = grid_->frozen_->viewport();
    QWidget* editor;
    if (m->cellType(row, col) == SsCellType::ComboBox) {
      auto* combo = new QComboBox(parent);
      combo->addItems(m->comboList(row, col));
      combo->setEditable(m->comboEditable(row, col));
      if (combo->lineEdit()) {
        // The inner line edit is an object of its own, and edit() sends the opening key straight
        // to it, so it needs the filter too. The cast is needed because createEditor is const.
        combo->lineEdit()->installEventFilter(const_cast<SsDelegate*>(this));
        GuardText(combo->lineEdit());
      }
      editor = combo;
    } else {
      auto* line = new QLineEdit(parent);
      line->setFrame(false);
      // No alignment set for the column leaves the line edit's default.
      if (const Qt::Alignment align = m->colAlign(col)) line->setAlignment(align);
      GuardText(line);
      editor = line;
    }
    // Registered before Qt loads the cell's text into the editor, so the flags of the previous
    // edit are already reset by then.
    grid_->editorCreated(editor, index);
    return editor;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The cell is painted first, or its background would cover the lines.
    QStyledItemDelegate::paint(painter, option, index);
    const SsModel* m = grid_->cells();
    const QRect r = option.rect;
    for (SsEdge edge : {SsEdge::Top, SsEdge::Bottom}) {
      const QColor color = m->line(index.row() + 1, index.column() + 1, edge);
      // An invalid colour means that the cell has no line at this edge.
      if (!color.isValid()) continue;
      painter->save();
      painter->setPen(QPen(color, 1));
      const int y = edge == SsEdge::Top ? r.top() : r.bottom();
      painter->drawLine(r.left(), y, r.right(), y);
      painter->restore();
    }
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // The entry comes first, because choosing one replaces the edit text. A typed text that
      // matches no entry is put back by the line after.
      combo->setCurrentIndex(grid_->cells()->comboSel(index.row() + 1, index.column() + 1));
      if (combo->isEditable()) combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setText(text);
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // By position: two entries may read the same.
      const int chosen = combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText()
                             ? combo->currentIndex()
                             : -1;
      grid_->cells()->chooseCombo(index.row() + 1, index.column() + 1, chosen, combo->currentText());
    }
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      model->setData(index, line->text(), Qt::EditRole);
  }

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // The grid sees the key first; true means that it used the key or a handler cancelled it, and
    // the editor never gets it.
    if (event->type() == QEvent::KeyPress && grid_->editorKeyPress(static_cast<QKeyEvent*>(event)))
      return true;
    if (event->type() == QEvent::KeyRelease)
      grid_->editorKeyRelease(static_cast<QKeyEvent*>(event));
    // The line edit inside an editable combo box only passes its keys on.
    if (qobject_cast<QComboBox*>(object->parent())) return false;
    return QStyledItemDelegate::eventFilter(object, event);
  }

private:
  SsGrid* grid_;
};

namespace {

// Adds up the buttons as bits: left 1, right 2, middle 4, so left and right held together give 3.
// Other buttons count as 0.
int mouseButton(Qt::MouseButtons buttons) {
  int b = 0;
  if (buttons & Qt::LeftButton) b |= 1;
  if (buttons & Qt::RightButton) b |= 2;
  if (buttons & Qt::MiddleButton) b |= 4;
  return b;
}

} // namespace

SsGrid::SsGrid(QWidget* parent)
    : QTableView(parent), model_(new SsModel(this)), delegate_(new SsDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(ContiguousSelection);
  setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  viewport()->setMouseTracking(true);
  for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
    h->viewport()->installEventFilter(this);
    h->viewport()->setMouseTracking(true);
  }
  // Committing an editor arrives here before closeEditor reads userChanged_, which is how the end
  // of an edit can tell whether the cell was changed. An edit of another cell emits change but
  // leaves the flag alone.
  connect(model_, &SsModel::userEdited, this, [this](int row, int col) {
    if (editor_ && editIndex_.row() + 1 == row && editIndex_.column() + 1 == col)
      userChanged_ = true;
    emit change(col, row);
  });
  // Signals name the column first, and row 0 stands for the column headings.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { emit click(section + 1, 0); });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { emit click(0, section + 1); });
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { emit dblClick(section + 1, 0); });
  connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { emit dblClick(0, section + 1); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int size) {
            // Widths set by the program are no user change, and size 0 comes from hiding; taking
            // it over would lose the width needed when the column shows again.
            if (settingWidths_ || size == 0) return;
            const int col = section + 1;
            // The reverse of pixels(): with digits 8 pixels wide and a padding of 6, a section of
            // 70 pixels is 8 characters.
            colWidths_[std::size_t(col)] = std::max(0, size - pad_) / charWidth_;
            emit colWidthChange(col, col);
          });
  // The corner above the row headings shows the text of cell 0,0 as a heading.
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_) {
    corner_->installEventFilter(this);
    connect(model_, &SsModel::cornerChanged, corner_, qOverload<>(&QWidget::update));
  }
  // Sets charWidth_ and pad_, on which the conversions between characters and pixels rest.
  updateFontMetrics();
}

bool SsGrid::paintCorner() {
  const QString text = model_->text(0, 0).trimmed();
  // False lets the button paint itself as usual.
  if (text.isEmpty()) return false;
  QStylePainter painter(corner_);
  painter.setFont(horizontalHeader()->font());
  QStyleOptionHeader option;
  option.initFrom(corner_);
  option.rect = corner_->rect();
  option.fontMetrics = painter.fontMetrics();
  // Drawn as a header with a single section, so the corner looks like the headings beside it.
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.state |= QStyle::State_Raised;
  option.text = text;
  option.textAlignment = Qt::AlignCenter;
  painter.drawControl(QStyle::CE_Header, option);
  return true;
}

void SsGrid::setMaxRows(int rows) {
  model_->setMaxRows(rows);
  // A grid that just got its first cells has no current one yet and takes cell 1,1. While there
  // are no columns the index is invalid and setCurrentCell ignores it.
  if (!currentIndex().isValid()) setCurrentCell(model_->index(0, 0));
}

void SsGrid::setMaxCols(int cols) {
  // Stays on until colWidths_ has its new size, because the sectionResized handler indexes that
  // list by column.
  settingWidths_ = true;
  model_->setMaxCols(cols);
  const auto old = colWidths_.size();
  // One more than the columns, as slot 0 holds the width of the row headings. New columns start at
  // 8 characters, existing ones keep their width.
  colWidths_.resize(std::size_t(MaxCols() + 1), 8.0);
  for (auto c = old; c < colWidths_.size(); ++c)
    applyColWidth(int(c));
  settingWidths_ = false;
  if (!currentIndex().isValid()) setCurrentCell(model_->index(0, 0));
}

// Replaces the selection by this one cell. It does not ask leaveCell; moveCursor and
// mousePressEvent do that before a move of the user.
void SsGrid::setCurrentCell(const QModelIndex& index) {
  if (index.isValid())
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void SsGrid::setAction(int action) {
  // The cell actions work on the addressed cell row_, col_, which need not be the active one.
  // Unknown actions do nothing.
  switch (action) {
  case SsActionActiveCell: setActiveCell(row_, col_); break;
  case SsActionDeleteRow: model_->deleteRow(row_); break;
  case SsActionInsertRow: model_->insertRow(row_); break;
  case SsActionClearText: clearText(SsBlock(row_, col_)); break;
  case SsActionDeselectBlock: deselectBlock(); break;
  default: break;
  }
}

void SsGrid::setText(int row, int col, const QString& text) {
  model_->setText(row, col, text);
  // While repainting is off the model does not announce the write; the open editor must
  // still show it.
  if (!redraw_ && editor_ && editIndex_.row() + 1 == row && editIndex_.column() + 1 == col)
    delegate_->setEditorData(editor_, editIndex_);
}

// A check box reads "1" or "0", a combo box the position of its entry, a text cell its text. The
// result is empty for a check box outside the grid and for a combo box with nothing chosen.
QString SsGrid::value(int row, int col) const {
  switch (model_->cellType(row, col)) {
  case SsCellType::CheckBox:
    return model_->contains(row, col)
               ? (SsModel::isChecked(text(row, col)) ? QStringLiteral("1") : QStringLiteral("0"))
               : QString();
  case SsCellType::ComboBox: {
    const int i = comboCurSel(row, col);
    return i < 0 ? QString() : QString::number(i);
  }
  case SsCellType::Edit: break;
  }
  return text(row, col);
}

void SsGrid::setValue(int row, int col, const QString& value) {
  switch (model_->cellType(row, col)) {
  case SsCellType::CheckBox:
    setText(row, col, SsModel::isChecked(value) ? QStringLiteral("1") : QStringLiteral("0"));
    return;
  case SsCellType::ComboBox: {
    bool ok = false;
    const int i = value.trimmed().toInt(&ok);
    // Text that is no number deselects: " 2 " picks position 2, "abc" gives -1.
    setComboCurSel(row, col, ok ? i : -1);
    return;
  }
  case SsCellType::Edit: break;
  }
  setText(row, col, value);
}

int SsGrid::comboCurSel(int row, int col) const { return model_->comboSel(row, col); }

void SsGrid::setComboCurSel(int row, int col, int index) {
  model_->setComboSel(row, col, index);
  if (!redraw_ && editor_ && editIndex_.row() + 1 == row && editIndex_.column() + 1 == col)
    delegate_->setEditorData(editor_, editIndex_);
}

void SsGrid::clearText(const SsBlock& block) {
  model_->clearText(block);
  if (!redraw_ && editor_) delegate_->setEditorData(editor_, editIndex_);
}

bool SsGrid::ColHidden(int col) const {
  if (col == 0) return verticalHeader()->isHidden();
  // A column outside the grid counts as not hidden.
  return col >= 1 && col <= MaxCols() && isColumnHidden(col - 1);
}

void SsGrid::setColHidden(int col, bool hidden) {
  if (col == 0) {
    verticalHeader()->setHidden(hidden);
  } else if (col >= 1 && col <= MaxCols()) {
    // Hiding and showing change the section's size, which must not be reported as colWidthChange.
    settingWidths_ = true;
    setColumnHidden(col - 1, hidden);
    if (!hidden) applyColWidth(col);
    settingWidths_ = false;
  }
}

bool SsGrid::RowHidden(int row) const {
  if (row == 0) return horizontalHeader()->isHidden();
  return row >= 1 && row <= MaxRows() && isRowHidden(row - 1);
}

void SsGrid::setRowHidden(int row, bool hidden) {
  if (row == 0) {
    horizontalHeader()->setHidden(hidden);
    // The headings take their room from the viewport, so the layout, the frozen view included, is
    // worked out again.
    updateGeometries();
  } else if (row >= 1 && row <= MaxRows()) {
    QTableView::setRowHidden(row - 1, hidden);
  }
}

// A width of 0 characters still leaves the padding; to make a column vanish it has to be hidden.
int SsGrid::pixels(double width) const { return int(std::lround(width * charWidth_)) + pad_; }

void SsGrid::applyColWidth(int col) {
  const int px = pixels(colWidths_[std::size_t(col)]);
  if (col == 0) {
    // The row headings are no section of the table, so their width is fixed on the header itself.
    verticalHeader()->setFixedWidth(px);
    updateGeometries();
    return;
  }
  // The former value is put back instead of false, because setMaxCols and setColHidden call this
  // with the flag already on.
  const bool was = std::exchange(settingWidths_, true);
  setColumnWidth(col - 1, px);
  settingWidths_ = was;
}

double SsGrid::ColWidth(int col) const {
  return col >= 0 && col <= MaxCols() ? colWidths_[std::size_t(col)] : 0;
}

bool SsGrid::setColWidth(int col, double width) {
  // The false result also tells SsAutoColWidth that it has passed the last column.
  if (col < 0 || col > MaxCols()) return false;
  colWidths_[std::size_t(col)] = std::max(width, 0.0);
  applyColWidth(col);
  return true;
}

// Walks all rows and returns the widest text in characters, so the result can go straight into
// setColWidth. With digits 8 pixels wide, a widest text of 56 pixels gives 7.
double SsGrid::MaxTextColWidth(int col) const {
  if (col < 0 || col > MaxCols()) return 0;
  const QFontMetricsF fm(col == 0 ? verticalHeader()->font() : font());
  // Texts are measured as the sum of their characters' advances, which are looked up once.
  QHash<char16_t, qreal> advances;
  qreal widest = 0;
  for (int r = 1; r <= MaxRows(); ++r) {
    const QString shown =
        col == 0 ? model_->headerData(r - 1, Qt::Vertical, Qt::DisplayRole).toString()
                 : model_->data(model_->index(r - 1, col - 1), Qt::DisplayRole).toString();
    qreal width = 0;
    for (QChar ch : shown) {
      // Half of a surrogate pair has no width of its own, so the whole text is measured in one go
      // instead.
      if (ch.isSurrogate()) {
        width = fm.horizontalAdvance(shown);
        break;
      }
      auto it = advances.constFind(ch.unicode());
      if (it == advances.cend()) it = advances.insert(ch.unicode(), fm.horizontalAdvance(ch));
      width += *it;
    }
    widest = std::max(widest, width);
  }
  // The row headings have no heading above them to allow for; other columns are at least as wide
  // as their heading needs.
  return col == 0 ? widest / charWidth_ : std::max(widest / charWidth_, headingWidth(col));
}

double SsGrid::headingWidth(int col) const {
  const QHeaderView* header = horizontalHeader();
  if (header->isHidden()) return 0;
  // The heading needs its text and the header's margins; the cells' padding is part of every
  // column width already.
  QStyleOptionHeader opt;
  opt.initFrom(header);
  opt.text = model_->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
  const int px = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
  return std::max(0, px - pad_) / charWidth_;
}

void SsGrid::updateFontMetrics() {
  const QFontMetricsF fm(font());
  // At least 1, since widths are divided by it.
  charWidth_ = std::max<qreal>(1, fm.horizontalAdvance(QLatin1Char('0')));
  verticalHeader()->setDefaultSectionSize(int(std::ceil(fm.height())) + 6);
  // Rows of the frozen view must be as high as the grid's, or the two halves of a row would not
  // line up.
  if (frozen_) frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  pad_ = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  // Runs after charWidth_ and pad_ are set: the widths in characters stay and get new pixels.
  for (std::size_t c = 0; c < colWidths_.size(); ++c)
    applyColWidth(int(c));
}

void SsGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    updateFontMetrics();
}

// 0 when there is no current cell.
int SsGrid::ActiveRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

int SsGrid::ActiveCol() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}

void SsGrid::setActiveCell(int row, int col) {
  const QModelIndex i = model_->index(row - 1, col - 1);
  // A cell that does not exist leaves the active cell and the scroll position as they are.
  if (!i.isValid()) return;
  setCurrentCell(i);
  scrollTo(i);
}

// Empty when no editor is open.
QString SsGrid::EditText() const {
  if (const auto* combo = qobject_cast<const QComboBox*>(editor_.data())) return combo->currentText();
  if (const auto* line = qobject_cast<const QLineEdit*>(editor_.data())) return line->text();
  return {};
}

// Closing this way keeps what was typed, and the end of the edit is reported with key 0.
void SsGrid::setEditMode(bool open) {
  if (open)
    QTableView::edit(currentIndex());
  else
    finishEdit(0, true);
}

// Returns the rectangle around the whole selection, or nothing when the selection is empty or is
// just the active cell, which is selected as a matter of course.
std::optional<SsGrid::Bounds> SsGrid::block() const {
  const QItemSelection sel = selectionModel()->selection();
  if (sel.isEmpty()) return std::nullopt;
  Bounds b{INT_MAX, -1, INT_MAX, -1, false, false};
  for (const QItemSelectionRange& r : sel) {
    b.r1 = std::min(b.r1, r.top() + 1);
    b.r2 = std::max(b.r2, r.bottom() + 1);
    b.c1 = std::min(b.c1, r.left() + 1);
    b.c2 = std::max(b.c2, r.right() + 1);
  }
  // True when the columns or rows outside the range are all hidden: with 5 columns of which the
  // fifth is hidden, a selection of 1 to 4 covers whole rows.
  auto covers = [this](int first, int last, int count, auto hidden) {
    for (int i = 1; i <= count; ++i)
      if ((i < first || i > last) && !hidden(i)) return false;
    return true;
  };
  b.wholeRows = covers(b.c1, b.c2, MaxCols(), [this](int c) { return ColHidden(c); });
  b.wholeCols = covers(b.r1, b.r2, MaxRows(), [this](int r) { return RowHidden(r); });
  const QModelIndex cur = currentIndex();
  const bool onlyActive = b.r1 == b.r2 && b.c1 == b.c2 && cur.isValid() && cur.row() + 1 == b.r1 &&
                          cur.column() + 1 == b.c1;
  // One cell still counts as a block when it is all that shows of a row with several columns, or
  // of a column with several rows.
  if (onlyActive && !(MaxCols() > 1 && b.wholeRows) && !(MaxRows() > 1 && b.wholeCols))
    return std::nullopt;
  return b;
}

bool SsGrid::IsBlockSelected() const { return block().has_value(); }

// Without a block this is the active row; -1 means that the block covers whole columns.
int SsGrid::SelBlockRow() const {
  const auto b = block();
  return !b ? ActiveRow() : b->wholeCols ? -1 : b->r1;
}

// -1 stands both for whole columns and for no block; IsBlockSelected tells the two apart.
int SsGrid::SelBlockRow2() const {
  const auto b = block();
  return !b || b->wholeCols ? -1 : b->r2;
}

int SsGrid::SelBlockCol() const {
  const auto b = block();
  return !b ? ActiveCol() : b->wholeRows ? -1 : b->c1;
}

int SsGrid::SelBlockCol2() const {
  const auto b = block();
  return !b || b->wholeRows ? -1 : b->c2;
}

void SsGrid::deselectBlock() {
  const QModelIndex cur = currentIndex();
  selectionModel()->clearSelection();
  // The active cell stays current and becomes the whole selection again.
  if (cur.isValid()) selectionModel()->select(cur, QItemSelectionModel::Select);
}

void SsGrid::setReDraw(bool on) {
  // Calls do not nest: one call with true ends any number with false.
  if (on == redraw_) return;
  redraw_ = on;
  model_->setRedraw(on);
  setUpdatesEnabled(on);
}

// Editing

void SsGrid::editorCreated(QWidget* editor, const QModelIndex& index) {
  // Called by the delegate for each new editor; starts the record of one edit, which closeEditor
  // evaluates.
  editor_ = editor;
  editIndex_ = index;
  userChanged_ = false;
  endKey_ = 0;
}

bool SsGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // With an editor already open, for an invalid index and for a check box, Qt handles the call and
  // no editMode is announced.
  if (editor_ || !index.isValid() ||
      model_->cellType(index.row() + 1, index.column() + 1) == SsCellType::CheckBox)
    return QTableView::edit(index, trigger, event);
  // A key that opens the editor reaches it only after the opening has been announced, so
  // that the handler's text is in the editor before the key.
  const bool byKey = trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress;
  // Given no event, Qt does not pass the key to the editor itself; it is sent below.
  if (!QTableView::edit(index, trigger, byKey ? nullptr : event)) return false;
  if (!editor_) return true;
  // The handler of editMode may close the editor or open another one, so the key is sent only when
  // the same editor is still there.
  const QPointer<QWidget> editor = editor_;
  emit editMode(index.column() + 1, index.row() + 1, 1, false, 0);
  if (byKey && editor && editor == editor_) {
    QWidget* target = editor;
    if (auto* combo = qobject_cast<QComboBox*>(editor.data()); combo && combo->lineEdit())
      target = combo->lineEdit();
    // With the text selected, the typed character replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    // The key was already announced by keyPressEvent; the flag lets it pass the editor's filter
    // without a second keyDown.
    forwardingKey_ = true;
    QCoreApplication::sendEvent(target, event);
    forwardingKey_ = false;
  }
  return true;
}

void SsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // An editor that is not the tracked one is closed without a report.
  if (!editor_ || editor != editor_) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  // The state of the edit is taken over and editor_ cleared before Qt closes the editor, so a
  // handler that runs meanwhile, or opens the next editor from editMode, finds the old edit
  // finished. The persistent index follows its cell if rows move.
  const QPersistentModelIndex index = editIndex_;
  const int key = std::exchange(endKey_, 0);
  const bool changed = userChanged_;
  editor_ = nullptr;
  // These hints would make Qt move on and open the next editor. Moving is left to userMove.
  if (hint == QAbstractItemDelegate::EditNextItem ||
      hint == QAbstractItemDelegate::EditPreviousItem)
    hint = QAbstractItemDelegate::NoHint;
  QTableView::closeEditor(editor, hint);
  if (index.isValid()) emit editMode(index.column() + 1, index.row() + 1, 0, changed, key);
}

// Ends the open edit, keeping or dropping its text; key is the one that ended it and comes back as
// the last argument of editMode. Does nothing when no editor is open.
void SsGrid::finishEdit(int key, bool commit) {
  const QPointer<QWidget> editor = editor_;
  if (!editor) return;
  endKey_ = key;
  if (commit) commitData(editor);
  // Committing runs handlers of change, which may have closed the editor already.
  if (editor && editor == editor_)
    closeEditor(editor, commit ? QAbstractItemDelegate::SubmitModelCache
                               : QAbstractItemDelegate::RevertModelCache);
}

// Returns true when the key must not reach the editor.
bool SsGrid::editorKeyPress(QKeyEvent* event) {
  if (forwardingKey_) return false;
  int key = VirtualKey(event->key());
  if (key) {
    emit keyDown(key, ShiftMask(event->modifiers()));
    // A handler cancels the key by setting it to 0. Keys that VirtualKey maps to 0 are not
    // announced at all.
    if (key == 0) return true;
  }
  // The handler of keyDown closed the editor, so the key has no receiver left.
  if (!editor_) return true;
  const bool combo = qobject_cast<QComboBox*>(editor_.data()) != nullptr;
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: finishEdit(13, true); return true;
  case Qt::Key_Escape: finishEdit(27, false); return true;
  case Qt::Key_Tab:
    // The edit ends before the move, so its editMode is emitted ahead of leaveCell.
    finishEdit(9, true);
    userMove(MoveNext);
    return true;
  case Qt::Key_Backtab:
    finishEdit(9, true);
    userMove(MovePrevious);
    return true;
  case Qt::Key_Up:
  case Qt::Key_Down:
    // A combo box needs Up and Down to step through its entries.
    if (combo) return false;
    finishEdit(VirtualKey(event->key()), true);
    userMove(event->key() == Qt::Key_Up ? MoveUp : MoveDown);
    return true;
  default: return false;
  }
}

void SsGrid::editorKeyRelease(QKeyEvent* event) {
  int key = VirtualKey(event->key());
  if (key) emit keyUp(key, ShiftMask(event->modifiers()));
}

// Moving the cursor

bool SsGrid::confirmLeave(const QModelIndex& from, const QModelIndex& to) {
  // Nothing is asked when there is no cell to leave, no cell to go to, or no move.
  if (!from.isValid() || !to.isValid() || from == to) return true;
  bool cancel = false;
  emit leaveCell(from.column() + 1, from.row() + 1, to.column() + 1, to.row() + 1, cancel);
  return !cancel;
}

// Qt calls this for its own cursor keys and userMove calls it after an edit, so both ask
// leaveCell. A refused move returns the old cell, which amounts to staying.
QModelIndex SsGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex from = currentIndex();
  const QModelIndex to = QTableView::moveCursor(action, modifiers);
  return confirmLeave(from, to) ? to : from;
}

void SsGrid::userMove(CursorAction action) {
  const QModelIndex to = moveCursor(action, Qt::NoModifier);
  // A refused or impossible move leaves the selection untouched as well.
  if (to.isValid() && to != currentIndex()) setCurrentCell(to);
}

// Keys and mouse

void SsGrid::keyPressEvent(QKeyEvent* event) {
  // While an editor is open its filter announces the keys; one the editor passes up to the grid
  // would otherwise be announced twice.
  if (!editor_) {
    int key = VirtualKey(event->key());
    if (key) {
      emit keyDown(key, ShiftMask(event->modifiers()));
      if (key == 0) {
        event->accept();
        return;
      }
    }
  }
  QTableView::keyPressEvent(event);
}

void SsGrid::keyReleaseEvent(QKeyEvent* event) {
  if (!editor_) {
    int key = VirtualKey(event->key());
    if (key) emit keyUp(key, ShiftMask(event->modifiers()));
  }
  QTableView::keyReleaseEvent(event);
}

void SsGrid::emitMouse(QObject* source, QMouseEvent* event) {
  // The source may be the grid's viewport or that of a header, so the position is converted to the
  // grid's own coordinates, headings included.
  const QPoint p = static_cast<QWidget*>(source)->mapTo(this, event->position().toPoint());
  const int shift = ShiftMask(event->modifiers());
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    emit mouseDown(mouseButton(event->button()), shift, p.x(), p.y());
    break;
  case QEvent::MouseButtonRelease:
    emit mouseUp(mouseButton(event->button()), shift, p.x(), p.y());
    break;
  // A move has no button of its own, so the buttons held down are reported instead.
  case QEvent::MouseMove: emit mouseMove(mouseButton(event->buttons()), shift, p.x(), p.y()); break;
  default: break;
  }
}

void SsGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex to = indexAt(event->position().toPoint());
  dragFrom_.reset();
  // A possible drag needs a plain left press on a selected or the active cell, with no editor
  // open. Ctrl and Shift keep their usual meaning for the selection.
  if (allowDragDrop_ && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
      to.isValid() && (selectionModel()->isSelected(to) || to == currentIndex()) && !isEditing()) {
    // A press inside the selected block may start dragging it; the selection stays.
    const std::optional<Bounds> b = block();
    // Holds the column in x and the row in y, with -1 for whole rows or whole columns as in
    // SelBlockCol and SelBlockRow. A block over columns 2 to 4 and rows 3 to 5 gives (2, 3),
    // whichever of its cells was pressed.
    dragFrom_ = b ? QPoint(b->wholeRows ? -1 : b->c1, b->wholeCols ? -1 : b->r1) : QPoint(to.column() + 1, to.row() + 1);
    dragStart_ = event->position().toPoint();
    dragging_ = false;
    emitMouse(viewport(), event);
    event->accept();
    return;
  }
  // A refused move skips Qt's handling, so neither the active cell nor the selection changes, but
  // the press itself is still reported.
  if (to.isValid() && !confirmLeave(currentIndex(), to)) {
    emitMouse(viewport(), event);
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
  emitMouse(viewport(), event);
  if (event->button() == Qt::LeftButton && to.isValid()) emit click(to.column() + 1, to.row() + 1);
}

void SsGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (dragFrom_) {
    const QPoint from = *dragFrom_;
    const bool dropped = dragging_;
    // The drag is over before the signals go out, so their handlers find the grid at rest.
    dragFrom_.reset();
    dragging_ = false;
    const QModelIndex at = indexAt(event->position().toPoint());
    // The press did not change the selection because a drag could have followed; without one, the
    // cell under the pointer becomes the only one selected now.
    if (!dropped && at.isValid()) setCurrentCell(at); // a plain click inside the block
    emitMouse(viewport(), event);
    if (dropped && at.isValid()) emit dragDropBlock(from.x(), from.y(), at.column() + 1, at.row() + 1);
    return;
  }
  QTableView::mouseReleaseEvent(event);
  emitMouse(viewport(), event);
}

void SsGrid::mouseMoveEvent(QMouseEvent* event) {
  if (dragFrom_) {
    // Small movements do not count as a drag. Once the distance is reached, dragging_ stays on,
    // even when the pointer comes back to the start.
    if ((event->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance())
      dragging_ = true;
    emitMouse(viewport(), event);
    return;
  }
  QTableView::mouseMoveEvent(event);
  emitMouse(viewport(), event);
}

void SsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  // Announced before Qt handles the double click, which may open the editor.
  if (at.isValid()) emit dblClick(at.column() + 1, at.row() + 1);
  QTableView::mouseDoubleClickEvent(event);
}

bool SsGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint && paintCorner()) return true;
  if (frozen_ && watched == frozen_->viewport()) {
    // The frozen view's mouse acts on the grid, at the same place of the grid's viewport.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto* e = static_cast<QMouseEvent*>(event);
      // Translated by way of the grid, since the frozen view and the grid's viewport do not share
      // an ancestor closer than that.
      const QPointF at = viewport()->mapFrom(this, frozen_->viewport()->mapTo(this, e->position()));
      QMouseEvent copy(e->type(), at, e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                       e->modifiers(), e->pointingDevice());
      QCoreApplication::sendEvent(viewport(), &copy);
      // The frozen view does not handle the event as well, so a click selects and reports once.
      return true;
    }
    case QEvent::Wheel: QCoreApplication::sendEvent(viewport(), event); return true;
    default: return false;
    }
  }
  if (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport() ||
      (frozen_ && watched == frozen_->horizontalHeader()->viewport())) {
    // The headers' events are only observed; sorting out clicks and resizing stays with the
    // header.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseMove)
      emitMouse(watched, static_cast<QMouseEvent*>(event));
  }
  return QTableView::eventFilter(watched, event);
}

// Frozen columns

void SsGrid::setColsFrozen(int count) {
  frozenCols_ = std::max(count, 0);
  if (frozenCols_ > 0 && !frozen_) makeFrozenView();
  // Scrolled by pixels, the first scrolled column can lie right beside the frozen ones.
  setHorizontalScrollMode(frozenCols_ > 0 ? ScrollPerPixel : ScrollPerItem);
  // The frozen view is made once and kept. With a count of 0 its columns are all hidden, and
  // placeFrozenView hides the view.
  if (frozen_) syncFrozenCols();
}

void SsGrid::makeFrozenView() {
  frozen_ = new QTableView(this);
  frozen_->setModel(model_);
  // Sharing the selection model keeps the active cell and the selection the same in both views. It
  // belongs to the model, so that has to be set first.
  frozen_->setSelectionModel(selectionModel());
  // A delegate of its own: it paints like the grid's and never edits.
  frozen_->setItemDelegate(new SsDelegate(this));
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setEditTriggers(NoEditTriggers);
  frozen_->setAutoScroll(false);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollMode(verticalScrollMode());
  frozen_->verticalHeader()->hide();
  frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  frozen_->viewport()->installEventFilter(this);
  frozen_->viewport()->setMouseTracking(true);
  QHeaderView* head = frozen_->horizontalHeader();
  head->viewport()->installEventFilter(this);
  head->viewport()->setMouseTracking(true);
  // Rows hidden before the view existed are copied here; later changes arrive through
  // sectionResized.
  for (int r = 0; r < model_->rowCount(); ++r) frozen_->setRowHidden(r, isRowHidden(r));

  // Linked both ways, so either view can scroll the other. This does not run in circles, because
  // setValue with the value already set emits nothing.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
  connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
  // Row heights follow the grid's; a height of 0 is a hidden row.
  connect(verticalHeader(), &QHeaderView::sectionResized, frozen_, [this](int section, int, int size) {
    frozen_->setRowHidden(section, size == 0);
    if (size > 0) frozen_->setRowHeight(section, size);
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
    if (section < frozenCols_) syncFrozenCols();
  });
  connect(model_, &QAbstractItemModel::columnsInserted, this, &SsGrid::syncFrozenCols);
  connect(model_, &QAbstractItemModel::columnsRemoved, this, &SsGrid::syncFrozenCols);
  // The frozen headings: a drag resizes the grid's column, a click selects and reports it.
  connect(head, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // The flag tells a drag of the user from a width that syncFrozenCols has just copied from the
    // grid.
    if (!syncingFrozen_) horizontalHeader()->resizeSection(section, size);
  });
  connect(head, &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
  connect(head, &QHeaderView::sectionClicked, this, [this](int section) { emit click(section + 1, 0); });
  connect(head, &QHeaderView::sectionDoubleClicked, this, [this](int section) { emit dblClick(section + 1, 0); });
}

void SsGrid::syncFrozenCols() {
  if (!frozen_) return;
  const bool was = std::exchange(syncingFrozen_, true);
  for (int c = 0; c < model_->columnCount(); ++c) {
    // The view has all columns of the model, so those not frozen are hidden in it, and so are the
    // frozen ones hidden in the grid.
    const bool hide = c >= frozenCols_ || isColumnHidden(c);
    frozen_->setColumnHidden(c, hide);
    if (!hide) frozen_->setColumnWidth(c, columnWidth(c));
  }
  syncingFrozen_ = was;
  placeFrozenView();
}

int SsGrid::frozenWidth() const {
  // 0 makes the callers treat the grid as one without frozen columns.
  if (!frozen_ || frozen_->isHidden()) return 0;
  return frozen_->width();
}

void SsGrid::placeFrozenView() {
  if (!frozen_) return;
  int width = 0;
  for (int c = 0; c < std::min(frozenCols_, model_->columnCount()); ++c)
    if (!isColumnHidden(c)) width += columnWidth(c);
  // Disappears when no column is frozen or the frozen ones are all hidden.
  frozen_->setVisible(width > 0);
  const QHeaderView* head = horizontalHeader();
  frozen_->horizontalHeader()->setVisible(!head->isHidden());
  frozen_->horizontalHeader()->setFixedHeight(head->height());
  const QRect vp = viewport()->geometry();
  const int top = head->isHidden() ? vp.top() : head->geometry().top();
  // Lies over the left edge of the viewport, from the top of the headings down, and is never wider
  // than the viewport. QRect::bottom() is the last pixel inside, hence the + 1.
  frozen_->setGeometry(vp.left(), top, std::min(width, vp.width()), vp.bottom() + 1 - top);
}

void SsGrid::updateGeometries() {
  QTableView::updateGeometries();
  // Follows the base class, which has just set the sizes of the viewport and the headings.
  placeFrozenView();
}

QModelIndex SsGrid::indexAt(const QPoint& point) const {
  // Scrolled columns may lie underneath the frozen strip, so the column there comes from the
  // frozen view. The rows scroll together, so the grid's own row is right for both.
  if (point.x() >= 0 && point.x() < frozenWidth()) {
    const int row = rowAt(point.y());
    const int col = frozen_->columnAt(point.x());
    return row < 0 || col < 0 ? QModelIndex() : model_->index(row, col);
  }
  return QTableView::indexAt(point);
}

QRect SsGrid::visualRect(const QModelIndex& index) const {
  QRect r = QTableView::visualRect(index);
  // Takes back the horizontal scrolling: scrolled by 120 pixels, the first column is reported at
  // -120 and shown at 0. An editor in a frozen cell is placed by this too.
  if (index.isValid() && index.column() < frozenCols_ && frozenWidth() > 0) r.translate(horizontalOffset(), 0);
  return r;
}

void SsGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const int frozen = frozenWidth();
  if (frozen == 0 || !index.isValid()) {
    QTableView::scrollTo(index, hint);
    return;
  }
  QScrollBar* bar = horizontalScrollBar();
  const int x = bar->value();
  QTableView::scrollTo(index, hint);
  if (index.column() < frozenCols_) {
    // Qt may have scrolled sideways to a column that is in view anyway.
    bar->setValue(x); // only the rows scroll
    return;
  }
  // A column scrolled in from the left comes out from under the frozen ones.
  const int left = columnViewportPosition(index.column());
  // With frozen columns 150 wide and the column at 100, the bar goes back by 50, which puts the
  // column at 150.
  if (left < frozen) bar->setValue(bar->value() - (frozen - left));
}
