/*
 * Drives an SsGrid with synthetic mouse and key events and direct calls, then checks its texts,
 * cursor, selection and the order of its signals. Methods take row before column, counted from 1
 * with 0 for the headings, while the signals report column before row, so a logged "change 2,3"
 * means row 3 of column 2. A fixture shows a small grid for each test, and a recorder turns the
 * signals into strings from the moment it is created, so set-up done earlier stays out of its log.
 * Events are sent synchronously, so results can be checked on the next line. A second fixture
 * builds on the first to test frozen columns.
 */
#include "route/common/ui/SsGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// The lambdas capture this and the connections have no receiver object, so they last as long as
// the grid. The recorder must therefore stay at one address, and none of these signals may be
// emitted after it has gone out of scope.
struct Events {
  QStringList log;
  explicit Events(SsGrid& g) {
    QObject::connect(&g, &SsGrid::change,
                     [this](int c, int r) { log << QStringLiteral("change %1,%2").arg(c).arg(r); });
    // Mode 1 is logged when an editor opens and mode 0 when it closes. The bool prints as 0 or 1,
    // so "edit0 1,1 changed=1 key=13" is an edit closed by Enter with a new text.
    QObject::connect(&g, &SsGrid::editMode, [this](int c, int r, int mode, bool changed, int key) {
      log << QStringLiteral("edit%1 %2,%3 changed=%4 key=%5")
                 .arg(mode)
                 .arg(c)
                 .arg(r)
                 .arg(changed)
                 .arg(key);
    });
    // The key arrives by reference because a handler may alter it. The recorder only reads it, so
    // it logs the value as it stands when its turn comes.
    QObject::connect(&g, &SsGrid::keyDown,
                     [this](int& key, int) { log << QStringLiteral("key %1").arg(key); });
    // Logs the cell being left and then the cell aimed at, column first: "leave 1,1>3,4" goes to
    // row 4 of column 3. The cancel flag is left alone, so recording does not influence the move.
    QObject::connect(&g, &SsGrid::leaveCell, [this](int c, int r, int nc, int nr, bool&) {
      log << QStringLiteral("leave %1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr);
    });
    QObject::connect(&g, &SsGrid::click,
                     [this](int c, int r) { log << QStringLiteral("click %1,%2").arg(c).arg(r); });
  }
};

// Delivers the press and release straight to the widget, whatever has the focus. The press may
// close the editor it is sent to; the release can still go to that pointer because closed editors
// are deleted later, through a deferred delete.
void key(QWidget* w, Qt::Key k, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &release);
}

class Grid : public ::testing::Test {
protected:
  Grid() {
    g.setMaxCols(4);
    g.setMaxRows(5);
    g.resize(500, 300);
    g.show();
    // Lets pending show and layout events run, so that visualRect gives usable positions for the
    // mouse helpers.
    QCoreApplication::processEvents();
  }
  // The open editor; editors closed before are deleted first.
  template <typename W = QLineEdit> W* editor() {
    // A closed editor remains a child of the viewport until its deferred delete runs, and
    // findChild could return it instead of the open one. A pointer obtained earlier is therefore
    // not to be used once its editor has closed and this has been called again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return g.viewport()->findChild<W*>();
  }
  // Turns the grid's counting from 1 into the model's from 0: at(2, 3) is index(1, 2). Row or
  // column 0 would give an invalid index, so headings cannot be reached this way.
  QModelIndex at(int row, int col) { return g.cells()->index(row - 1, col - 1); }
  // Item views take mouse input on their viewport, and visualRect is in its coordinates, so the
  // event goes there. The cell has to be scrolled into view. The release carries NoButton as its
  // state because Qt reports the buttons still held after the event.
  void clickCell(int row, int col) {
    const QPointF p = g.visualRect(at(row, col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g.viewport()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &release);
  }
  SsGrid g;
};

} // namespace

TEST_F(Grid, AddressedCellIsApartFromTheActiveCell) {
  g.setActiveCell(2, 3);
  // setRow and setCol choose the cell that setText and Text without coordinates work on; the
  // cursor stays at row 2, column 3 until SsActionActiveCell sends it to the addressed cell.
  g.setRow(4);
  g.setCol(1);
  g.setText(QStringLiteral("x"));
  EXPECT_EQ(g.text(4, 1), QStringLiteral("x"));
  EXPECT_EQ(g.Text(), QStringLiteral("x"));
  EXPECT_EQ(g.ActiveRow(), 2);
  EXPECT_EQ(g.ActiveCol(), 3);
  g.setAction(SsActionActiveCell);
  EXPECT_EQ(g.ActiveRow(), 4);
  EXPECT_EQ(g.ActiveCol(), 1);
}

TEST_F(Grid, ProgramWritesRaiseNoUserEvents) {
  // A row of -1 in a block means all rows, so this makes the whole of column 3 a combo column.
  g.setComboList(SsBlock(-1, 3), {QStringLiteral("a"), QStringLiteral("b")});
  g.setCellType(SsBlock(-1, 4), SsCellType::CheckBox);
  Events ev(g);
  g.setText(1, 1, QStringLiteral("x"));
  g.setValue(1, 2, QStringLiteral("y"));
  g.setComboCurSel(1, 3, 1);
  g.setValue(1, 4, QStringLiteral("1"));
  g.clearText(SsBlock(-1, 1));
  g.setRow(2);
  g.setAction(SsActionInsertRow);
  g.setAction(SsActionDeleteRow);
  // Moving the cursor from code must not raise leaveCell either, or a window's handlers would run
  // on its own set-up.
  g.setActiveCell(3, 2);
  EXPECT_TRUE(ev.log.isEmpty()) << ev.log.join(QLatin1Char('|')).toStdString();
}

TEST_F(Grid, TypedEditRaisesEditModeAndChangeWithTheEndingKey) {
  g.setText(1, 1, QStringLiteral("old"));
  g.setActiveCell(1, 1);
  Events ev(g);
  key(&g, Qt::Key_5, QStringLiteral("5"));
  QLineEdit* e = editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text(), QStringLiteral("5")); // the typed key replaces the text
  key(e, Qt::Key_Return);
  EXPECT_EQ(g.text(1, 1), QStringLiteral("5"));
  EXPECT_FALSE(g.isEditing());
  // The opening key is announced as 53, the code of '5', before the editor opens, and the opening
  // itself reports key 0. Enter is reported as 13 rather than as Qt's own key value. The change
  // comes before the closing signal, so a handler of the latter already finds the new text in the
  // cell.
  EXPECT_EQ(ev.log,
            (QStringList{QStringLiteral("key 53"), QStringLiteral("edit1 1,1 changed=0 key=0"),
                         QStringLiteral("key 13"), QStringLiteral("change 1,1"),
                         QStringLiteral("edit0 1,1 changed=1 key=13")}));
  EXPECT_EQ(g.ActiveRow(), 1); // Enter leaves the cursor to the window
}

TEST_F(Grid, EditorPathOfTheModelCountsAsUserEdit) {
  Events ev(g);
  // Writing the EditRole through the model is what an item delegate does when it commits, so it
  // raises change, unlike setText. Writing the same text again still returns true but raises
  // nothing, which leaves one entry in the log.
  EXPECT_TRUE(g.cells()->setData(at(2, 2), QStringLiteral("v"), Qt::EditRole));
  EXPECT_TRUE(g.cells()->setData(at(2, 2), QStringLiteral("v"), Qt::EditRole)); // unchanged
  EXPECT_EQ(ev.log, QStringList{QStringLiteral("change 2,2")});
}

TEST_F(Grid, EscapeKeepsTheTextAndArrowsAndTabMoveAfterClosing) {
  g.setText(2, 2, QStringLiteral("keep"));
  g.setActiveCell(2, 2);
  Events ev(g);
  g.setEditMode(true);
  editor()->setText(QStringLiteral("typed"));
  key(editor(), Qt::Key_Escape);
  EXPECT_EQ(g.text(2, 2), QStringLiteral("keep"));
  // Escape is reported as key 27 with changed=0 although the editor held another text, because
  // that text is dropped and not written to the cell.
  EXPECT_TRUE(ev.log.contains(QStringLiteral("edit0 2,2 changed=0 key=27")));
  EXPECT_TRUE(ev.log.filter(QStringLiteral("change ")).isEmpty());

  ev.log.clear();
  g.setEditMode(true);
  editor()->setText(QStringLiteral("down"));
  key(editor(), Qt::Key_Down);
  EXPECT_EQ(g.text(2, 2), QStringLiteral("down"));
  // mid(1) skips the entry for the opening editor. The edit is committed and closed before the
  // cursor leaves, so a leaveCell handler sees the new text. "leave 2,2>2,3" is a step from row 2
  // to row 3 within column 2.
  EXPECT_EQ(ev.log.mid(1), (QStringList{QStringLiteral("key 40"), QStringLiteral("change 2,2"),
                                        QStringLiteral("edit0 2,2 changed=1 key=40"),
                                        QStringLiteral("leave 2,2>2,3")}));
  EXPECT_EQ(g.ActiveRow(), 3);

  // The cursor is now at row 3, column 2, so Tab has to close the editor and go on to column 3 of
  // the same row.
  g.setEditMode(true);
  key(editor(), Qt::Key_Tab);
  EXPECT_EQ(g.ActiveRow(), 3);
  EXPECT_EQ(g.ActiveCol(), 3);
}

TEST_F(Grid, LeaveCellCanRefuseTheMove) {
  g.setActiveCell(1, 1);
  Events ev(g);
  bool refuse = true;
  // Connected after the recorder, so refused moves are logged as well. The handler reads refuse by
  // reference, which lets the test switch it off below without reconnecting.
  QObject::connect(&g, &SsGrid::leaveCell,
                   [&](int, int, int, int, bool& cancel) { cancel = refuse; });
  key(&g, Qt::Key_Right);
  clickCell(4, 4);
  EXPECT_EQ(g.ActiveRow(), 1);
  EXPECT_EQ(g.ActiveCol(), 1);
  refuse = false;
  clickCell(4, 3);
  EXPECT_EQ(g.ActiveRow(), 4);
  EXPECT_EQ(g.ActiveCol(), 3);
  EXPECT_TRUE(ev.log.contains(QStringLiteral("leave 1,1>3,4")));
  // The click comes after the leave, once the cursor has been allowed to move to row 4, column 3.
  EXPECT_EQ(ev.log.last(), QStringLiteral("click 3,4"));
}

TEST_F(Grid, ClickingAnotherCellCommitsTheEditWithoutAKey) {
  g.setActiveCell(1, 1);
  g.setEditMode(true);
  editor()->setText(QStringLiteral("typed"));
  // Created after the editor opened, so the log starts with the click and holds no edit1 entry.
  Events ev(g);
  clickCell(3, 2);
  EXPECT_FALSE(g.isEditing());
  EXPECT_EQ(g.text(1, 1), QStringLiteral("typed"));
  // With the mouse the leave comes first, before the text is committed; with an arrow key it comes
  // last. A leaveCell handler therefore cannot count on the cell holding the typed text. The key
  // is 0 because no key ended the edit.
  EXPECT_EQ(ev.log, (QStringList{QStringLiteral("leave 1,1>2,3"), QStringLiteral("change 1,1"),
                                 QStringLiteral("edit0 1,1 changed=1 key=0"),
                                 QStringLiteral("click 2,3")}));
}

TEST_F(Grid, OpenHandlerTextReachesTheEditorAndIsNoUserChange) {
  g.setText(1, 3, QStringLiteral("12.346"));
  g.setActiveCell(1, 3);
  Events ev(g);
  QObject::connect(&g, &SsGrid::editMode, [&](int c, int r, int mode, bool, int) {
    // The signal gives column then row and setText wants row then column, hence the swapped
    // arguments. Writing here while the editor opens must replace the rounded 12.346 in the editor
    // with the full 12.3456.
    if (mode == 1) g.setText(r, c, QStringLiteral("12.3456"));
  });
  key(&g, Qt::Key_F2);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->text(), QStringLiteral("12.3456"));
  key(editor(), Qt::Key_Return);
  // Whether the edit changed the text is judged against what the handler wrote, not against
  // 12.346. Otherwise merely opening and closing the cell would count as a user change.
  EXPECT_EQ(ev.log.last(), QStringLiteral("edit0 3,1 changed=0 key=13"));
}

TEST_F(Grid, KeyDownCanSwallowAKeyAndAHandlerCanCloseTheEditorAtOnce) {
  g.setActiveCell(1, 1);
  QObject::connect(&g, &SsGrid::keyDown, [](int& k, int) {
    // Setting the key to 0 stops the grid from acting on it, so no editor opens. Qt's codes for
    // letters equal their capital characters, which is why comparing with 'R' works.
    if (k == 'R') k = 0;
  });
  key(&g, Qt::Key_R, QStringLiteral("r"));
  EXPECT_FALSE(g.isEditing());
  EXPECT_TRUE(g.text(1, 1).isEmpty());

  QObject::connect(&g, &SsGrid::editMode, [&](int, int, int mode, bool, int) {
    // Closing from inside the opening signal raises editMode again with mode 0, and the test for
    // mode 1 keeps the handler from answering that one. The typed "f" must not end up in the cell,
    // though its editor was already being opened.
    if (mode == 1) g.setEditMode(false);
  });
  key(&g, Qt::Key_F, QStringLiteral("f"));
  EXPECT_FALSE(g.isEditing());
  EXPECT_TRUE(g.text(1, 1).isEmpty());
}

TEST_F(Grid, LockedCellsCannotBeEditedAndRowsAddedLaterInheritTheLock) {
  g.setLock(SsBlock(-1, 2), true);
  g.setBackColor(SsBlock(-1, 2), QColor(192, 192, 192));
  g.setActiveCell(1, 2);
  Events ev(g);
  // Typing, F2, setEditMode and a write through the model are the four ways in; a locked cell
  // refuses them all and raises no editMode signal.
  key(&g, Qt::Key_5, QStringLiteral("5"));
  key(&g, Qt::Key_F2);
  g.setEditMode(true);
  EXPECT_FALSE(g.isEditing());
  EXPECT_FALSE(g.cells()->setData(at(1, 2), QStringLiteral("x"), Qt::EditRole));
  EXPECT_TRUE(g.text(1, 2).isEmpty());
  EXPECT_EQ(ev.log.filter(QStringLiteral("edit")).size(), 0);

  // Rows 6 to 8 are new. A lock or colour set for a whole column belongs to the column and so
  // applies to them, while column 1, which was given none, stays unlocked with an invalid colour,
  // meaning none set.
  g.setMaxRows(8);
  EXPECT_TRUE(g.Lock(8, 2));
  EXPECT_EQ(g.BackColor(8, 2), QColor(192, 192, 192));
  EXPECT_FALSE(g.Lock(8, 1));
  EXPECT_FALSE(g.BackColor(8, 1).isValid());
  g.setLock(SsBlock(-1, 2), false);
  EXPECT_FALSE(g.Lock(3, 2));
}

TEST_F(Grid, HiddenColumnsAreSkippedAndWholeRowBlocksIgnoreThem) {
  g.setColHidden(2, true);
  // Column 0 is the row headings, which are hidden with the same call as a data column.
  g.setColHidden(0, true);
  EXPECT_TRUE(g.ColHidden(2));
  EXPECT_TRUE(g.ColHidden(0));
  EXPECT_FALSE(g.ColHidden(1));
  g.setActiveCell(1, 1);
  key(&g, Qt::Key_Right);
  EXPECT_EQ(g.ActiveCol(), 3);
  // Selects columns 1 and 3 to 4 of rows 2 and 3 in two steps, leaving out the hidden column 2. As
  // all the visible columns are covered, the block counts as whole rows and its column bounds read
  // -1 instead of 1 and 4.
  g.selectionModel()->select(QItemSelection(at(2, 1), at(3, 1)),
                             QItemSelectionModel::ClearAndSelect);
  g.selectionModel()->select(QItemSelection(at(2, 3), at(3, 4)), QItemSelectionModel::Select);
  EXPECT_TRUE(g.IsBlockSelected());
  EXPECT_EQ(g.SelBlockRow(), 2);
  EXPECT_EQ(g.SelBlockRow2(), 3);
  EXPECT_EQ(g.SelBlockCol(), -1);
  EXPECT_EQ(g.SelBlockCol2(), -1);
}

TEST_F(Grid, BlockSelectionBoundsAndDeselect) {
  g.setActiveCell(3, 2);
  // A cursor on one cell is not a block. The first bounds then fall back to the active cell and
  // the second ones are -1, so a caller has to ask IsBlockSelected before using them as a range.
  EXPECT_FALSE(g.IsBlockSelected());
  EXPECT_EQ(g.SelBlockRow(), 3);
  EXPECT_EQ(g.SelBlockCol(), 2);
  EXPECT_EQ(g.SelBlockRow2(), -1);
  EXPECT_EQ(g.SelBlockCol2(), -1);

  g.selectionModel()->select(QItemSelection(at(2, 2), at(4, 3)),
                             QItemSelectionModel::ClearAndSelect);
  EXPECT_TRUE(g.IsBlockSelected());
  EXPECT_EQ(g.SelBlockRow(), 2);
  EXPECT_EQ(g.SelBlockRow2(), 4);
  EXPECT_EQ(g.SelBlockCol(), 2);
  EXPECT_EQ(g.SelBlockCol2(), 3);

  g.setAction(SsActionDeselectBlock);
  EXPECT_FALSE(g.IsBlockSelected());

  g.selectRow(1); // a row header click: the whole of row 2
  EXPECT_TRUE(g.IsBlockSelected());
  EXPECT_EQ(g.SelBlockRow(), 2);
  EXPECT_EQ(g.SelBlockRow2(), 2);
  EXPECT_EQ(g.SelBlockCol(), -1);
}

TEST_F(Grid, CheckBoxCells) {
  g.setCellType(SsBlock(-1, 4), SsCellType::CheckBox);
  Events ev(g);
  // The value is normalised on writing: "-1" is read back as "1". A cell of this type that was
  // never written reads "0", not an empty text.
  g.setValue(1, 4, QStringLiteral("-1"));
  EXPECT_EQ(g.value(1, 4), QStringLiteral("1"));
  EXPECT_EQ(at(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(g.value(2, 4), QStringLiteral("0"));
  // No display text is given, so the stored 1 or 0 is not drawn beside the box.
  EXPECT_TRUE(at(1, 4).data(Qt::DisplayRole).isNull());

  g.setActiveCell(2, 4);
  // Space toggles the box directly from 0 to 1 without opening an editor, and still counts as a
  // user change.
  key(&g, Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(g.value(2, 4), QStringLiteral("1"));
  EXPECT_FALSE(g.isEditing());
  EXPECT_TRUE(g.cells()->setData(at(1, 4), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(g.value(1, 4), QStringLiteral("0"));
  // The setValue above is missing although the recorder was already connected, because it came
  // from the program. The entries are column 4 with rows 2 and 1, in the order in which the boxes
  // were toggled.
  EXPECT_EQ(ev.log.filter(QStringLiteral("change ")),
            (QStringList{QStringLiteral("change 4,2"), QStringLiteral("change 4,1")}));
  g.setLock(SsBlock(1, 4), true);
  EXPECT_FALSE(g.cells()->setData(at(1, 4), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(Grid, ComboBoxCells) {
  const QStringList marks{QStringLiteral(" "), QStringLiteral("単ｶｰﾌﾞ始"),
                          QStringLiteral("ｸﾛｿｲﾄﾞ終")};
  // The last argument makes the combo editable, so a cell can hold a text that is not in its list.
  g.setComboList(SsBlock(-1, 2), marks, true);
  g.setRow(1);
  g.setCol(2);
  // Entries count from 0, so 2 is the third. Value gives this position as text, while Text gives
  // the entry itself.
  g.setTypeComboBoxCurSel(2);
  EXPECT_EQ(g.Text(), QStringLiteral("ｸﾛｿｲﾄﾞ終"));
  EXPECT_EQ(g.Value(), QStringLiteral("2"));
  g.setText(QStringLiteral("150.5")); // typed numbers are not entries
  EXPECT_EQ(g.TypeComboBoxCurSel(), -1);
  EXPECT_EQ(g.Value(), QString());
  g.setValue(QStringLiteral("1"));
  EXPECT_EQ(g.Text(), QStringLiteral("単ｶｰﾌﾞ始"));
  // The list has positions 0 to 2, so 7 selects nothing and the position reads -1.
  g.setValue(QStringLiteral("7"));
  EXPECT_EQ(g.TypeComboBoxCurSel(), -1);
  EXPECT_EQ(g.comboCurSel(1, 1), -1); // not a combo cell

  g.setActiveCell(2, 2);
  Events ev(g);
  g.setEditMode(true);
  auto* combo = editor<QComboBox>();
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->count(), 3);
  combo->setCurrentIndex(1);
  // In an editable combo box the typing goes to its inner line edit, so Enter is sent there and
  // not to the combo box.
  key(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(g.comboCurSel(2, 2), 1);
  EXPECT_EQ(ev.log.filter(QStringLiteral("change ")), QStringList{QStringLiteral("change 2,2")});
  EXPECT_EQ(ev.log.last(), QStringLiteral("edit0 2,2 changed=1 key=13"));

  // Changing the type back also drops the list, so the cells keep no entries from their time as
  // combos.
  g.setCellType(SsBlock(-1, 2), SsCellType::Edit);
  EXPECT_TRUE(g.cells()->comboList(2, 2).isEmpty());
}

TEST_F(Grid, ComboEntriesThatReadTheSameKeepTheirPosition) {
  // The first two entries read the same, so the text alone cannot tell which was chosen; the cell
  // has to remember the position as well.
  g.setComboList(SsBlock(-1, 2), {QStringLiteral("土砂"), QStringLiteral("土砂"), QStringLiteral("岩")});
  g.setComboCurSel(1, 2, 1);
  EXPECT_EQ(g.comboCurSel(1, 2), 1);
  EXPECT_EQ(g.value(1, 2), QStringLiteral("1"));
  g.setText(1, 2, QStringLiteral("岩")); // a write of another text selects by text
  EXPECT_EQ(g.comboCurSel(1, 2), 2);
  // Selecting by text takes the first match, so this gives 0 even though entry 1 reads the same.
  g.setText(1, 2, QStringLiteral("土砂"));
  EXPECT_EQ(g.comboCurSel(1, 2), 0);

  // Chosen in the editor: the second of the two, announced as a change though the text stays.
  g.setComboCurSel(2, 2, 0);
  g.setActiveCell(2, 2);
  Events ev(g);
  g.setEditMode(true);
  auto* combo = editor<QComboBox>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), 0);
  combo->setCurrentIndex(1);
  // Closing from code commits what was chosen in the editor, and that is still announced as the
  // user's change.
  g.setEditMode(false);
  EXPECT_EQ(g.comboCurSel(2, 2), 1);
  EXPECT_EQ(ev.log.filter(QStringLiteral("change ")), QStringList{QStringLiteral("change 2,2")});
  g.setEditMode(true);
  combo = editor<QComboBox>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), 1); // the editor opens on the entry chosen
  g.setEditMode(false);
}

TEST_F(Grid, RowActionsKeepTheRowCount) {
  for (int r = 1; r <= 5; ++r) {
    g.setText(r, 1, QString::number(r));
    g.setText(r, 0, QStringLiteral("(%1)").arg(r));
  }
  // Locks a single cell, to show below that cell properties travel with their row.
  g.setLock(SsBlock(3, 1), true);
  g.setRow(2);
  // Inserts an empty row at 2 and pushes the following rows down. The count stays 5, so the old
  // row 5 drops off the end.
  g.setAction(SsActionInsertRow);
  EXPECT_EQ(g.MaxRows(), 5);
  const QStringList afterInsert{"1", "", "2", "3", "4"};
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(g.text(r, 1), afterInsert[r - 1]) << r;
  EXPECT_TRUE(g.Lock(4, 1)); // the lock moved with its row
  // The row headings move along too: "(2)" now stands beside row 3.
  EXPECT_EQ(g.text(3, 0), QStringLiteral("(2)"));

  g.setRow(1);
  // Works on the result of the insert: 1, blank, 2, 3, 4 loses its first row and gains an empty
  // one at the end, giving blank, 2, 3, 4, blank.
  g.setAction(SsActionDeleteRow);
  const QStringList afterDelete{"", "2", "3", "4", ""};
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(g.text(r, 1), afterDelete[r - 1]) << r;
  EXPECT_EQ(g.MaxRows(), 5);
}

TEST_F(Grid, ClearTextOfAColumnARowOrTheWholeGrid) {
  auto fill = [&] {
    for (int r = 0; r <= 5; ++r)
      for (int c = 0; c <= 4; ++c)
        g.setText(r, c, QStringLiteral("t"));
  };
  // Draws the grid as text, one group per row from the heading row down, with the row headings as
  // first character; "." is an empty cell and "t" a filled one.
  auto cleared = [&] {
    QString s;
    for (int r = 0; r <= 5; ++r) {
      for (int c = 0; c <= 4; ++c)
        s += g.text(r, c).isEmpty() ? u'.' : u't';
      s += u'/';
    }
    return s;
  };
  fill();
  SsBlock column(-1, 2);
  g.clearText(column);
  // Clearing a column leaves its heading in row 0 alone, so the first group is still full.
  EXPECT_EQ(cleared(), QStringLiteral("ttttt/tt.tt/tt.tt/tt.tt/tt.tt/tt.tt/"));
  fill();
  g.setRow(3);
  // A column of -1 addresses the whole of row 3; its heading in column 0 survives.
  g.setCol(-1);
  g.setAction(SsActionClearText);
  EXPECT_EQ(cleared(), QStringLiteral("ttttt/ttttt/ttttt/t..../ttttt/ttttt/"));
  fill();
  // The column is still -1 from before, so now both are -1 and the whole grid is cleared, apart
  // from the two kinds of headings.
  g.setRow(-1);
  g.setAction(SsActionClearText);
  EXPECT_EQ(cleared(), QStringLiteral("ttttt/t..../t..../t..../t..../t..../"));
}

TEST_F(Grid, HeadersAreRowZeroAndColumnZero) {
  g.setText(0, 1, QStringLiteral("点名１"));
  g.setText(3, 0, QStringLiteral("(3)"));
  auto* m = g.cells();
  // Header sections count from 0, so section 0 is column 1. Where no heading was written, columns
  // show a letter and rows their number.
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("点名１"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("B"));
  EXPECT_EQ(m->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("(3)"));
  EXPECT_EQ(m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("1"));
}

TEST_F(Grid, RedrawOffAnnouncesChangesOnceWhenTurnedBackOn) {
  int announced = 0;
  QObject::connect(g.cells(), &QAbstractItemModel::dataChanged, [&] { ++announced; });
  // While redrawing is off the five texts and the colouring are stored but not announced. Turning
  // it on sends a single dataChanged for them together, so a long fill repaints once.
  g.setReDraw(false);
  for (int r = 1; r <= 5; ++r)
    g.setText(r, 1, QStringLiteral("x"));
  g.setBackColor(SsBlock(-1, -1), Qt::white);
  EXPECT_EQ(announced, 0);
  g.setReDraw(true);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(g.ReDraw());
}

TEST_F(Grid, ColumnWidthsInCharacterUnits) {
  EXPECT_TRUE(g.setColWidth(2, 10));
  EXPECT_DOUBLE_EQ(g.ColWidth(2), 10);
  // The grid has four columns, so 5 is refused, as is -1, which stands for all columns in a block
  // but is not accepted here. Reading the width of column 5 gives 0.
  EXPECT_FALSE(g.setColWidth(5, 10));
  EXPECT_FALSE(g.setColWidth(-1, 10));
  EXPECT_DOUBLE_EQ(g.ColWidth(5), 0);
  g.setText(2, 3, QStringLiteral("0000"));
  g.setText(4, 3, QStringLiteral("00"));
  // One unit is the width of a "0", so the widest text, "0000", measures 4. The tolerance allows
  // for rounding to whole pixels.
  EXPECT_NEAR(g.MaxTextColWidth(3), 4, 0.05);
  EXPECT_GT(g.columnWidth(1), g.columnWidth(0)); // 10 characters against the default 8

  int changed = 0;
  // Packs both column numbers into one value: a change reported for columns 1 to 1 gives 1 * 10 +
  // 1 = 11.
  QObject::connect(&g, &SsGrid::colWidthChange, [&](int c1, int c2) { changed = c1 * 10 + c2; });
  g.horizontalHeader()->resizeSection(0, g.columnWidth(0) * 2); // as a user drags it
  EXPECT_EQ(changed, 11);
  EXPECT_GT(g.ColWidth(1), 15);
}

TEST_F(Grid, ABlockDraggedFromItsSelectionIsReportedAndMovesNoText) {
  g.setAllowDragDrop(true);
  g.setText(2, 3, QStringLiteral("120"));
  QStringList drops;
  QObject::connect(&g, &SsGrid::dragDropBlock, [&drops](int c, int r, int nc, int nr) {
    drops << QStringLiteral("%1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr);
  });
  auto send = [this](QEvent::Type type, int row, int col, Qt::MouseButtons buttons) {
    const QPointF p = g.visualRect(at(row, col)).center();
    // For a move, Qt expects no triggering button, with the held one given in the button state;
    // without that state the move would not look like a drag.
    QMouseEvent e(type, p, g.viewport()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &e);
  };
  // The cell has to be selected first, because a drag starts only from a press on the selection.
  g.setActiveCell(2, 3);
  send(QEvent::MouseButtonPress, 2, 3, Qt::LeftButton);
  send(QEvent::MouseMove, 4, 3, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 4, 3, Qt::NoButton);
  // Column first: from column 3, row 2 to column 3, row 4. The grid merely reports the drop, so
  // moving the text is up to whoever handles the signal.
  EXPECT_EQ(drops, QStringList{"3,2>3,4"});
  EXPECT_EQ(g.text(2, 3), "120");
  EXPECT_EQ(g.text(4, 3), "");
  // A press and release without a move is a click: the cursor goes there, nothing dropped.
  send(QEvent::MouseButtonPress, 2, 3, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 2, 3, Qt::NoButton);
  EXPECT_EQ(drops.size(), 1);
  EXPECT_EQ(g.ActiveRow(), 2);
  // Without drag and drop the press selects as before.
  g.setAllowDragDrop(false);
  send(QEvent::MouseButtonPress, 2, 3, Qt::LeftButton);
  send(QEvent::MouseMove, 4, 3, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 4, 3, Qt::NoButton);
  EXPECT_EQ(drops.size(), 1);
}

TEST_F(Grid, LinesAreKeptByCellAndClearedWithTheRows) {
  // The block runs from row 2, column 1 to row 2, column 4. A line is kept for one edge of a cell,
  // so the top of the same cells and the row below have none.
  g.cells()->setLine(SsBlock(2, 1, 2, 4), SsEdge::Bottom, Qt::red);
  EXPECT_EQ(g.cells()->line(2, 4, SsEdge::Bottom), QColor(Qt::red));
  EXPECT_FALSE(g.cells()->line(2, 4, SsEdge::Top).isValid());
  EXPECT_FALSE(g.cells()->line(3, 4, SsEdge::Bottom).isValid());
  // An invalid colour removes the line.
  g.cells()->setLine(SsBlock(2, 4), SsEdge::Bottom, QColor());
  EXPECT_FALSE(g.cells()->line(2, 4, SsEdge::Bottom).isValid());
  // Removing the rows has to discard their lines, or these would reappear on the new rows that
  // take their numbers.
  g.setMaxRows(0);
  g.setMaxRows(5);
  EXPECT_FALSE(g.cells()->line(2, 1, SsEdge::Bottom).isValid());
}

TEST_F(Grid, AColumnFittedToItsWidestTextFitsItsHeading) {
  g.setText(0, 2, QStringLiteral("区分率"));
  g.setText(1, 2, QStringLiteral("0.9"));
  // Headings are drawn in the header's own font with a margin on both sides, so measuring them
  // like cell texts could cut them off. The measured width must therefore include the margins.
  g.setColWidth(2, g.MaxTextColWidth(2));
  const QHeaderView* head = g.horizontalHeader();
  const int heading = head->fontMetrics().horizontalAdvance(QStringLiteral("区分率")) +
                      2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
  EXPECT_GE(g.columnWidth(1), heading);
  // A long text still decides.
  g.setText(2, 2, QStringLiteral("0000000000000000"));
  EXPECT_NEAR(g.MaxTextColWidth(2), 16, 0.05);
  // Without headings only the texts count.
  g.setText(2, 2, QString());
  // Row 0 is the heading row. With it hidden and row 2 emptied, only "0.9" is left to measure,
  // which is narrower than three zeros.
  g.setRowHidden(0, true);
  EXPECT_LT(g.MaxTextColWidth(2), 3);
}

TEST_F(Grid, ColumnAlignmentIsTheCellsAlignmentRole) {
  g.setColAlign(3, Qt::AlignRight);
  g.setText(2, 3, QStringLiteral("40.000"));
  const int align = g.cells()->data(at(2, 3), Qt::TextAlignmentRole).toInt();
  // The role joins the column's horizontal alignment with vertical centring, while ColAlign below
  // returns just what was set. A column without an alignment gives no value, which leaves the
  // choice to the view.
  EXPECT_TRUE(align & Qt::AlignRight);
  EXPECT_TRUE(align & Qt::AlignVCenter);
  EXPECT_FALSE(g.cells()->data(at(2, 2), Qt::TextAlignmentRole).isValid());
  g.setMaxRows(8); // rows added later too
  EXPECT_TRUE(g.cells()->data(at(8, 3), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_EQ(g.ColAlign(3), Qt::AlignRight);
  g.setActiveCell(2, 3);
  g.setEditMode(true);
  ASSERT_TRUE(editor());
  EXPECT_TRUE(editor()->alignment() & Qt::AlignRight);
}

namespace {

// A grid wider than its window with two frozen name columns, as the station window of
// movement mode has them, scrolled all the way to the right.
class FrozenGrid : public Grid {
protected:
  // Runs after the base constructor has already shown the grid with 4 columns and 5 rows, so the
  // freezing is applied to a visible grid.
  FrozenGrid() {
    g.setMaxCols(20);
    g.setMaxRows(60);
    for (int c = 1; c <= 20; ++c) g.setColWidth(c, 10);
    g.setColsFrozen(2);
    g.setBackColor(SsBlock(-1, 1, -1, 2), grey);
    g.cells()->setLine(SsBlock(2, 1, 2, 20), SsEdge::Bottom, Qt::red);
    g.setRowHidden(4, true);
    // The scroll range is worked out with the layout, so this must come before the maximum is
    // read, or the grid might not be scrolled fully to the right.
    QCoreApplication::processEvents();
    f = g.frozenView();
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
  }
  // A mouse event at a point of the frozen view's viewport.
  void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons = Qt::LeftButton) {
    // The point may lie outside the frozen view, as it does in a real drag, where the widget that
    // took the press goes on receiving the moves.
    QMouseEvent e(type, QPointF(p), f->viewport()->mapToGlobal(QPointF(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(f->viewport(), &e);
  }
  QPoint frozenCell(int row, int col) { return f->visualRect(at(row, col)).center(); }
  const QColor grey{192, 192, 192};
  QTableView* f = nullptr;
};

} // namespace

TEST_F(FrozenGrid, TheNameColumnsStayInViewWithTheirColoursLinesAndHiddenRows) {
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->isVisible());
  // Makes sure the first two columns are really scrolled out of the grid, since otherwise the
  // checks below would pass without any freezing.
  ASSERT_GT(g.horizontalScrollBar()->value(), g.columnWidth(0) + g.columnWidth(1));
  // Over the left of the viewport, showing columns 1 and 2 only.
  EXPECT_EQ(f->mapTo(&g, QPoint(0, 0)).x(), g.viewport()->x());
  EXPECT_EQ(f->viewport()->mapTo(&g, QPoint(0, 0)), g.viewport()->mapTo(&g, QPoint(0, 0)));
  EXPECT_EQ(f->width(), g.columnWidth(0) + g.columnWidth(1));
  for (int c = 0; c < 20; ++c) EXPECT_EQ(f->isColumnHidden(c), c >= 2) << c;
  // The grid's own indexAt must answer with what the user sees: the frozen columns at its left
  // edge and, just past them, a column scrolled in from further right.
  EXPECT_EQ(g.indexAt(QPoint(2, 5)).column(), 0);
  EXPECT_EQ(g.indexAt(QPoint(f->width() - 2, 5)).column(), 1);
  EXPECT_GT(g.indexAt(QPoint(f->width() + 2, 5)).column(), 2);
  EXPECT_EQ(g.visualRect(at(1, 2)).left(), f->visualRect(at(1, 2)).left());

  // What it draws: the grey and the red line of row 2; row 4 hidden.
  const QImage shown = f->viewport()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(frozenCell(3, 1)), grey);
  const QRect line = f->visualRect(at(2, 2));
  // The line is drawn on the lowest pixel row of the cell, hence bottom rather than the centre.
  EXPECT_EQ(shown.pixelColor(line.center().x(), line.bottom()), QColor(Qt::red));
  EXPECT_TRUE(f->isRowHidden(3));
  // Swaps which row is hidden after the freezing, to show that the frozen view follows later
  // changes. Rows 4 and 5 are sections 3 and 4.
  g.setRowHidden(4, false);
  g.setRowHidden(5, true);
  EXPECT_FALSE(f->isRowHidden(3));
  EXPECT_TRUE(f->isRowHidden(4));
  EXPECT_EQ(f->rowHeight(3), g.rowHeight(3));

  // The rows scroll together.
  g.verticalScrollBar()->setValue(20);
  EXPECT_EQ(f->rowAt(0), g.rowAt(0));
  EXPECT_EQ(f->horizontalHeader()->height(), g.horizontalHeader()->height());
}

TEST_F(FrozenGrid, ItsMouseActsOnTheGridAndItsCellsKeepTheGridsBehaviour) {
  QStringList log;
  QObject::connect(&g, &SsGrid::click, [&log](int c, int r) { log << QStringLiteral("click %1,%2").arg(c).arg(r); });
  QObject::connect(&g, &SsGrid::mouseDown, [&log](int b, int, int x, int) {
    // A negative x would mean that the position was taken relative to the wrong widget.
    log << QStringLiteral("down %1 %2").arg(b).arg(x < 0 ? "outside" : "inside");
  });
  QObject::connect(&g, &SsGrid::dragDropBlock, [&log](int c, int r, int nc, int nr) {
    log << QStringLiteral("drop %1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr);
  });
  mouse(QEvent::MouseButtonPress, frozenCell(3, 2));
  mouse(QEvent::MouseButtonRelease, frozenCell(3, 2), Qt::NoButton);
  EXPECT_EQ(log, (QStringList{"down 1 inside", "click 2,3"}));
  EXPECT_EQ(g.ActiveRow(), 3);
  EXPECT_EQ(g.ActiveCol(), 2);
  EXPECT_GT(g.horizontalScrollBar()->value(), 0); // the scrolled part stays where it was

  // A block dragged from a frozen cell onto a scrolled one.
  log.clear();
  g.setAllowDragDrop(true);
  // Finds the column, counted from 0, that lies 5 pixels inside the right edge; adding 1 turns it
  // into the grid's numbering for at and for the expected text.
  const int lastShown = g.columnAt(g.viewport()->width() - 5);
  const QPoint target = g.visualRect(at(6, lastShown + 1)).center();
  // The press lands on the cell made active by the click above, so it starts a drag. The target is
  // in the grid's viewport coordinates and can be used as it is because both viewports share their
  // top left corner.
  mouse(QEvent::MouseButtonPress, frozenCell(3, 2));
  mouse(QEvent::MouseMove, target);
  mouse(QEvent::MouseButtonRelease, target, Qt::NoButton);
  EXPECT_EQ(log.last(), QStringLiteral("drop 2,3>%1,6").arg(lastShown + 1));

  // A cell scrolled in from the left comes out from under the frozen columns.
  g.setActiveCell(3, 3);
  // Section 2 is column 3. Scrolling it just to the edge of the viewport would leave it covered,
  // so it has to start at or beyond the width of the frozen view.
  EXPECT_GE(g.columnViewportPosition(2), f->width());
  // A frozen cell moves only the rows.
  const int x = g.horizontalScrollBar()->value();
  g.setActiveCell(50, 1);
  EXPECT_EQ(g.horizontalScrollBar()->value(), x);
  EXPECT_GT(g.verticalScrollBar()->value(), 0);

  // Its editor opens where the frozen view shows the cell.
  g.setEditMode(true);
  // The editor has to be a child of the frozen view's viewport; in the grid's own position for the
  // cell it would be scrolled out of sight.
  auto* line = f->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(line);
  EXPECT_TRUE(f->visualRect(at(50, 1)).contains(line->geometry().center()));
  line->setText(QStringLiteral("NO.9"));
  g.setEditMode(false);
  EXPECT_EQ(g.text(50, 1), "NO.9");
}
