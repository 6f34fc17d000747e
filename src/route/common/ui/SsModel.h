#pragma once
// The cells of a grid: texts, kinds, locks and colours in flat arrays, addressed as the
// windows address them: row 0 is the column-header row, column 0 the row-header column and
// the data cells run from (1, 1) to (MaxRows, MaxCols).
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <vector>

enum class SsCellType : quint8 { Edit, CheckBox, ComboBox };
// The edge of a cell that carries a drawn line.
enum class SsEdge : quint8 { Top, Bottom };

// A block of cells from (row, col) to (row2, col2). A row of -1 stands for every data row
// (1 to MaxRows), a col of -1 for every data column (1 to MaxCols).
struct SsBlock {
  int row, col, row2, col2;
  SsBlock(int r, int c) : row(r), col(c), row2(r), col2(c) {}
  SsBlock(int r, int c, int r2, int c2) : row(r), col(c), row2(r2), col2(c2) {}
};

class SsModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit SsModel(QObject* parent = nullptr);

  int maxRows() const { return rows_; }
  int maxCols() const { return cols_; }
  void setMaxRows(int rows);
  void setMaxCols(int cols);
  bool contains(int row, int col) const;

  // Writes made here are the program's own: they never count as a user's edit.
  QString text(int row, int col) const;
  void setText(int row, int col, const QString& text);
  void clearText(const SsBlock& block);

  bool locked(int row, int col) const;
  QColor backColor(int row, int col) const;
  QColor foreColor(int row, int col) const;
  SsCellType cellType(int row, int col) const;
  QStringList comboList(int row, int col) const;
  bool comboEditable(int row, int col) const;
  // The entry a combo-box cell shows, by position: the one chosen last while its text still
  // reads so (two entries may share a text), else the first entry with the cell's text; -1.
  int comboSel(int row, int col) const;
  // Selects an entry by position (-1: none), as the program's own write.
  void setComboSel(int row, int col, int index);
  // The user chose an entry (or typed a text, index -1) in the cell's editor.
  void chooseCombo(int row, int col, int index, const QString& text);

  // Over a block; a block of every row also applies to the rows added later.
  void setLocked(const SsBlock& block, bool locked);
  void setBackColor(const SsBlock& block, const QColor& color);
  void setForeColor(const SsBlock& block, const QColor& color);
  void setCellType(const SsBlock& block, SsCellType type);
  void setComboList(const SsBlock& block, const QStringList& items, bool editable);

  // Horizontal alignment of a column's data cells (0: the view's own, left).
  Qt::Alignment colAlign(int col) const;
  void setColAlign(int col, Qt::Alignment align);

  // Lines drawn along an edge of the cells of a block; an invalid colour removes them. The
  // lines stay with their positions until the rows are emptied (row count 0).
  void setLine(const SsBlock& block, SsEdge edge, const QColor& color);
  QColor line(int row, int col, SsEdge edge) const;
  void clearLines();

  // Inserts an empty row before the row, dropping the last row; deletes the row, leaving an
  // empty last row. The row count stays.
  void insertRow(int row);
  void deleteRow(int row);

  // While off, changes are not announced one by one; turning it on announces them at once.
  void setRedraw(bool on);

  // How a check box reads a text: a non-zero number or "true" is checked.
  static bool isChecked(const QString& text);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The editing path of the view: a user's edit, announced by userEdited when it changes text.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
  void userEdited(int row, int col);
  void cornerChanged(); // the text of cell 0,0

private:
  struct Attr {
    QRgb back = 0; // 0: the palette's colour
    QRgb fore = 0;
    quint32 list = 0; // combo list number, 0: none
    qint32 sel = -1;  // combo entry chosen last, by position
    SsCellType type = SsCellType::Edit;
    bool locked = false;
  };
  struct ComboList {
    QStringList items;
    bool editable = false;
  };
  struct Span {
    int r1, r2, c1, c2;
    bool allRows;
    bool empty() const { return r1 > r2 || c1 > c2; }
  };

  qsizetype at(int row, int col) const { return qsizetype(row) * (cols_ + 1) + col; }
  Span span(const SsBlock& block) const;
  template <typename F> void setAttr(const SsBlock& block, F apply);
  void resetRow(int row);
  void changed(int r1, int c1, int r2, int c2);

  int rows_ = 0;
  int cols_ = 0;
  std::vector<QString> texts_; // (rows_ + 1) * (cols_ + 1), row by row
  std::vector<Attr> attrs_;
  std::vector<Attr> colDefaults_; // attributes of rows added later, by column
  std::vector<Qt::Alignment> aligns_; // by column
  std::vector<ComboList> lists_;
  QHash<QString, quint32> listIds_;
  QHash<quint64, QRgb> lines_;
  bool redraw_ = true;
  bool pending_ = false;
};
