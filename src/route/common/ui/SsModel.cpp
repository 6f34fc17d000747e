/*
 * Keeps the grid's texts and attributes in two flat row-major arrays of (rows_ + 1) * (cols_ + 1)
 * cells, headers included, and serves them to Qt's views, whose index (0, 0) is grid cell (1, 1).
 * Program writes to cells end in changed, which turns grid coordinates into Qt signals or, while
 * redraw is off, only notes that a repaint is due. User edits come in through setData and
 * chooseCombo, which refuse locked cells and also emit userEdited. Borders lie apart in a sparse
 * map keyed by cell and edge, and combo lists are shared by id.
 */
#include "route/common/ui/SsModel.h"

#include <algorithm>

namespace {

// Column headers show letters (A, B, ..., Z, AA, ...) and row headers numbers until the
// program writes a text of its own.
QString columnLetters(int col) {
  // The letters act as digits 1 to 26 with no zero, hence n - 1 in both steps: 26 gives Z; 28
  // gives B, leaves n = 1 and puts A in front, so AB.
  QString s;
  for (int n = col; n > 0; n = (n - 1) / 26)
    s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

// Room for n elements, growing by at least half so that rows added one by one stay cheap.
template <typename T>
void makeRoom(std::vector<T>& cells, std::size_t n) {
  // With a capacity of 100, a request for 101 reserves 150, so the next 49 elements need no
  // reallocation.
  if (n > cells.capacity()) cells.reserve(std::max(n, cells.capacity() + cells.capacity() / 2));
}

} // namespace

bool SsModel::isChecked(const QString& text) {
  // A number decides first: "0.5" is checked and "0" is not. Anything else counts only as "true"
  // in any letter case, so an empty text is unchecked.
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v != 0 : text.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// The single element in each vector is the corner cell (0, 0) or column 0, so the sizes match a
// grid of no rows and no columns from the start.
SsModel::SsModel(QObject* parent)
    : QAbstractTableModel(parent), texts_(1), attrs_(1), colDefaults_(1), aligns_(1) {}

bool SsModel::contains(int row, int col) const {
  return row >= 0 && row <= rows_ && col >= 0 && col <= cols_;
}

void SsModel::setMaxRows(int rows) {
  rows = std::max(rows, 0);
  if (rows == 0) lines_.clear();
  if (rows == rows_) return;
  const auto width = std::size_t(cols_ + 1);
  if (rows > rows_) {
    // The room comes first: memory that runs short leaves the grid as it was.
    makeRoom(texts_, std::size_t(rows + 1) * width);
    makeRoom(attrs_, std::size_t(rows + 1) * width);
    // Qt row k is grid row k + 1: growing from 3 to 5 rows announces Qt rows 3 to 4, which are
    // grid rows 4 and 5.
    beginInsertRows({}, rows_, rows - 1);
    texts_.resize(std::size_t(rows + 1) * width);
    // New rows start from the column defaults, so a format set earlier on whole columns reaches
    // them too.
    for (int r = rows_ + 1; r <= rows; ++r)
      attrs_.insert(attrs_.end(), colDefaults_.begin(), colDefaults_.end());
    rows_ = rows;
    endInsertRows();
  } else {
    beginRemoveRows({}, rows, rows_ - 1);
    texts_.resize(std::size_t(rows + 1) * width);
    attrs_.resize(std::size_t(rows + 1) * width);
    rows_ = rows;
    endRemoveRows();
  }
}

void SsModel::setMaxCols(int cols) {
  cols = std::max(cols, 0);
  if (cols == cols_) return;
  if (cols > cols_)
    beginInsertColumns({}, cols_, cols - 1);
  else
    beginRemoveColumns({}, cols, cols_ - 1);
  colDefaults_.resize(std::size_t(cols + 1));
  aligns_.resize(std::size_t(cols + 1));
  // The row width is the stride of both arrays, so a new column count moves every row but the
  // first: from 3 to 5 columns, row 2 starts at 12 instead of 8. The loop relies on at() still
  // using the old cols_, which therefore changes only after the copy.
  std::vector<QString> texts(std::size_t(rows_ + 1) * std::size_t(cols + 1));
  std::vector<Attr> attrs(texts.size());
  const int keep = std::min(cols, cols_) + 1;
  for (int r = 0; r <= rows_; ++r) {
    const auto to = std::size_t(r) * std::size_t(cols + 1);
    std::move(texts_.begin() + at(r, 0), texts_.begin() + at(r, 0) + keep, texts.begin() + to);
    std::copy(attrs_.begin() + at(r, 0), attrs_.begin() + at(r, 0) + keep, attrs.begin() + to);
  }
  // Taken before cols_ is overwritten, so that the end call matches the begin call made above.
  const bool grow = cols > cols_;
  texts_.swap(texts);
  attrs_.swap(attrs);
  cols_ = cols;
  if (grow)
    endInsertColumns();
  else
    endRemoveColumns();
}

QString SsModel::text(int row, int col) const {
  return contains(row, col) ? texts_[at(row, col)] : QString();
}

void SsModel::setText(int row, int col, const QString& text) {
  if (!contains(row, col)) return;
  // This precedes the equality test, so rewriting the same text also forgets the chosen position.
  // Callers that want a position must store it after setText.
  attrs_[at(row, col)].sel = -1; // a text written selects by text
  QString& cell = texts_[at(row, col)];
  if (cell == text) return;
  cell = text;
  changed(row, col, row, col);
}

// Turns a block into inclusive bounds clipped to the grid. The corners may come in either order,
// -1 covers the data cells without the header, and a block wholly outside gives an empty span: row
// 9 in a grid of 4 rows yields r1 = 9 and r2 = 4.
SsModel::Span SsModel::span(const SsBlock& block) const {
  Span s{};
  s.allRows = block.row == -1;
  if (s.allRows) {
    s.r1 = 1;
    s.r2 = rows_;
  } else {
    s.r1 = std::max(std::min(block.row, block.row2), 0);
    s.r2 = std::min(std::max(block.row, block.row2), rows_);
  }
  if (block.col == -1) {
    s.c1 = 1;
    s.c2 = cols_;
  } else {
    s.c1 = std::max(std::min(block.col, block.col2), 0);
    s.c2 = std::min(std::max(block.col, block.col2), cols_);
  }
  return s;
}

void SsModel::clearText(const SsBlock& block) {
  const Span s = span(block);
  if (s.empty()) return;
  // The stored combo position stays behind; comboSel ignores it once the text no longer matches
  // that entry.
  for (int r = s.r1; r <= s.r2; ++r)
    std::fill(texts_.begin() + at(r, s.c1), texts_.begin() + at(r, s.c2) + 1, QString());
  changed(s.r1, s.c1, s.r2, s.c2);
}

bool SsModel::locked(int row, int col) const {
  return contains(row, col) && attrs_[at(row, col)].locked;
}

QColor SsModel::backColor(int row, int col) const {
  // 0 stands for no colour. It cannot clash with black, because QColor::rgb() sets full alpha and
  // black is stored as 0xff000000.
  const QRgb c = contains(row, col) ? attrs_[at(row, col)].back : 0;
  return c ? QColor::fromRgb(c) : QColor();
}

QColor SsModel::foreColor(int row, int col) const {
  const QRgb c = contains(row, col) ? attrs_[at(row, col)].fore : 0;
  return c ? QColor::fromRgb(c) : QColor();
}

SsCellType SsModel::cellType(int row, int col) const {
  return contains(row, col) ? attrs_[at(row, col)].type : SsCellType::Edit;
}

QStringList SsModel::comboList(int row, int col) const {
  const quint32 id = contains(row, col) ? attrs_[at(row, col)].list : 0;
  return id ? lists_[id - 1].items : QStringList();
}

int SsModel::comboSel(int row, int col) const {
  if (cellType(row, col) != SsCellType::ComboBox) return -1;
  const QStringList items = comboList(row, col);
  const int sel = attrs_[at(row, col)].sel;
  // The stored position matters for duplicate entries: with A, B, A and position 2 chosen, the
  // text A alone would be found at 0. It counts only while its entry still equals the text;
  // otherwise the first match decides, or -1.
  if (sel >= 0 && sel < items.size() && items[sel] == text(row, col)) return sel;
  return int(items.indexOf(text(row, col)));
}

void SsModel::setComboSel(int row, int col, int index) {
  if (cellType(row, col) != SsCellType::ComboBox) return;
  const QStringList items = comboList(row, col);
  const bool valid = index >= 0 && index < items.size();
  setText(row, col, valid ? items[index] : QString());
  attrs_[at(row, col)].sel = valid ? index : -1;
}

void SsModel::chooseCombo(int row, int col, int index, const QString& text) {
  if (!contains(row, col) || locked(row, col) || cellType(row, col) != SsCellType::ComboBox) return;
  const int was = comboSel(row, col);
  // Copied before setText overwrites the cell, for the comparison below. Choosing a different
  // entry with the same text still counts as an edit, while choosing the current one again raises
  // nothing.
  const QString before = this->text(row, col);
  setText(row, col, text);
  attrs_[at(row, col)].sel = index;
  if (before != text || was != comboSel(row, col)) emit userEdited(row, col);
}

bool SsModel::comboEditable(int row, int col) const {
  const quint32 id = contains(row, col) ? attrs_[at(row, col)].list : 0;
  return id && lists_[id - 1].editable;
}

template <typename F> void SsModel::setAttr(const SsBlock& block, F apply) {
  const Span s = span(block);
  if (s.c1 > s.c2) return;
  // Whole columns also update the defaults, before the test for an empty span, so formatting a
  // grid that has no rows yet still shapes the rows added later.
  if (s.allRows)
    for (int c = s.c1; c <= s.c2; ++c)
      apply(colDefaults_[std::size_t(c)]);
  if (s.empty()) return;
  for (int r = s.r1; r <= s.r2; ++r)
    for (int c = s.c1; c <= s.c2; ++c)
      apply(attrs_[at(r, c)]);
  changed(s.r1, s.c1, s.r2, s.c2);
}

void SsModel::setLocked(const SsBlock& block, bool locked) {
  setAttr(block, [locked](Attr& a) { a.locked = locked; });
}

void SsModel::setBackColor(const SsBlock& block, const QColor& color) {
  const QRgb c = color.isValid() ? color.rgb() : 0;
  setAttr(block, [c](Attr& a) { a.back = c; });
}

void SsModel::setForeColor(const SsBlock& block, const QColor& color) {
  const QRgb c = color.isValid() ? color.rgb() : 0;
  setAttr(block, [c](Attr& a) { a.fore = c; });
}

void SsModel::setCellType(const SsBlock& block, SsCellType type) {
  setAttr(block, [type](Attr& a) {
    a.type = type;
    // Dropping the list makes comboList empty and comboEditable false; a cell that becomes a combo
    // box again needs a new list.
    if (type != SsCellType::ComboBox) a.list = 0;
  });
}

void SsModel::setComboList(const SsBlock& block, const QStringList& items, bool editable) {
  // Equal lists with the same editable flag share one entry, so cells hold only an id. Ids start
  // at 1, since 0 means both "not found" here and "no list" in a cell.
  const QString key = QString(editable ? u'1' : u'0') + items.join(QChar(0x1f));
  quint32 id = listIds_.value(key);
  if (!id) {
    lists_.push_back({items, editable});
    id = quint32(lists_.size());
    listIds_.insert(key, id);
  }
  setAttr(block, [id](Attr& a) {
    a.type = SsCellType::ComboBox;
    a.list = id;
  });
}

Qt::Alignment SsModel::colAlign(int col) const {
  return col >= 1 && col <= cols_ ? aligns_[std::size_t(col)] : Qt::Alignment();
}

void SsModel::setColAlign(int col, Qt::Alignment align) {
  if (col < 1 || col > cols_ || aligns_[std::size_t(col)] == align) return;
  aligns_[std::size_t(col)] = align;
  changed(1, col, rows_, col);
}

// Sends no signal; the callers report the whole range they moved.
void SsModel::resetRow(int row) {
  std::fill(texts_.begin() + at(row, 0), texts_.begin() + at(row, cols_) + 1, QString());
  std::copy(colDefaults_.begin(), colDefaults_.end(), attrs_.begin() + at(row, 0));
}

void SsModel::insertRow(int row) {
  if (row < 1 || row > rows_) return;
  // The ranges overlap towards the end, so the move runs backwards. Inserting at row 2 of 4 moves
  // 3 to 4, then 2 to 3; the old row 4 drops out. Row headers move along, and at(rows_ + 1, 0) is
  // the end of the array.
  std::move_backward(texts_.begin() + at(row, 0), texts_.begin() + at(rows_, 0),
                     texts_.begin() + at(rows_ + 1, 0));
  std::move_backward(attrs_.begin() + at(row, 0), attrs_.begin() + at(rows_, 0),
                     attrs_.begin() + at(rows_ + 1, 0));
  resetRow(row);
  changed(row, 0, rows_, cols_);
}

void SsModel::deleteRow(int row) {
  if (row < 1 || row > rows_) return;
  // Rows below move up one, front to back because the target lies before the source. For the last
  // row the range is empty and only resetRow acts.
  std::move(texts_.begin() + at(row + 1, 0), texts_.begin() + at(rows_ + 1, 0),
            texts_.begin() + at(row, 0));
  std::move(attrs_.begin() + at(row + 1, 0), attrs_.begin() + at(rows_ + 1, 0),
            attrs_.begin() + at(row, 0));
  resetRow(rows_);
  changed(row, 0, rows_, cols_);
}

void SsModel::setRedraw(bool on) {
  redraw_ = on;
  // However many writes were held back, one signal round over the whole grid, headers included,
  // replaces them. redraw_ must already be true here, or changed would just mark it pending again.
  if (!on || !pending_) return;
  changed(0, 0, rows_, cols_);
  pending_ = false;
}

void SsModel::changed(int r1, int c1, int r2, int c2) {
  if (!redraw_) {
    pending_ = true;
    return;
  }
  // Splits one grid range among corner, headers and data. For (0, 0) to (5, 3) it reports the
  // corner, column headers 0 to 2, row headers 0 to 4 and data (0, 0) to (4, 2).
  if (r1 == 0 && c1 == 0) emit cornerChanged();
  if (r1 == 0 && c2 >= 1) emit headerDataChanged(Qt::Horizontal, std::max(c1, 1) - 1, c2 - 1);
  if (c1 == 0 && r2 >= 1) emit headerDataChanged(Qt::Vertical, std::max(r1, 1) - 1, r2 - 1);
  if (r2 >= 1 && c2 >= 1)
    emit dataChanged(index(std::max(r1, 1) - 1, std::max(c1, 1) - 1), index(r2 - 1, c2 - 1));
}

int SsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int SsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant SsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  if (!contains(row, col)) return {};
  const Attr& a = attrs_[at(row, col)];
  const QString& text = texts_[at(row, col)];
  switch (role) {
  case Qt::DisplayRole: return a.type == SsCellType::CheckBox ? QVariant() : QVariant(text);
  case Qt::EditRole: return text;
  case Qt::CheckStateRole:
    if (a.type != SsCellType::CheckBox) return {};
    return isChecked(text) ? Qt::Checked : Qt::Unchecked;
  case Qt::BackgroundRole: return a.back ? QVariant(QColor::fromRgb(a.back)) : QVariant();
  case Qt::ForegroundRole: return a.fore ? QVariant(QColor::fromRgb(a.fore)) : QVariant();
  case Qt::TextAlignmentRole: {
    const Qt::Alignment align = aligns_[std::size_t(col)];
    return align ? QVariant(int(align | Qt::AlignVCenter)) : QVariant();
  }
  default: return {};
  }
}

QVariant SsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    const QString t = text(0, section + 1);
    return t.isEmpty() ? columnLetters(section + 1) : t;
  }
  const QString t = text(section + 1, 0);
  return t.isEmpty() ? QString::number(section + 1) : t;
}

Qt::ItemFlags SsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  if (!index.isValid() || !contains(row, col)) return f;
  const Attr& a = attrs_[at(row, col)];
  // Locked cells stay enabled and selectable, so the cursor can still enter them.
  if (a.locked) return f;
  return f | (a.type == SsCellType::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool SsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  if (!index.isValid() || !contains(row, col) || locked(row, col)) return false;
  QString text;
  if (role == Qt::CheckStateRole && cellType(row, col) == SsCellType::CheckBox)
    text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
  else if (role == Qt::EditRole && cellType(row, col) != SsCellType::CheckBox)
    text = value.toString();
  else
    return false;
  // Committing an unchanged text succeeds without userEdited.
  if (texts_[at(row, col)] == text) return true;
  setText(row, col, text);
  emit userEdited(row, col);
  return true;
}

namespace {

quint64 lineKey(int row, int col, SsEdge edge) {
  // The row fills the high 32 bits, the column the bits above the lowest, and the lowest tells the
  // edge: cell (2, 3) has low half 7 for Bottom and 6 otherwise.
  return (quint64(quint32(row)) << 32) | (quint64(quint32(col)) << 1) | quint64(edge == SsEdge::Bottom);
}

} // namespace

void SsModel::setLine(const SsBlock& block, SsEdge edge, const QColor& color) {
  const Span s = span(block);
  if (s.empty()) return;
  for (int r = s.r1; r <= s.r2; ++r)
    for (int c = s.c1; c <= s.c2; ++c) {
      // An invalid colour removes the border, so the map holds entries only for edges that have
      // one.
      if (color.isValid())
        lines_.insert(lineKey(r, c, edge), color.rgb());
      else
        lines_.remove(lineKey(r, c, edge));
    }
  changed(s.r1, s.c1, s.r2, s.c2);
}

QColor SsModel::line(int row, int col, SsEdge edge) const {
  const auto it = lines_.constFind(lineKey(row, col, edge));
  return it == lines_.constEnd() ? QColor() : QColor(*it);
}

void SsModel::clearLines() {
  if (lines_.isEmpty()) return;
  lines_.clear();
  changed(1, 1, rows_, cols_);
}
