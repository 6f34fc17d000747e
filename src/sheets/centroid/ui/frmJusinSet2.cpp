/*
 * Takes curve parameters station by station in a grid and turns them into centre radii. The
 * constructor fills one row per station from the route records; after that a cell change restyles
 * its row when the shape changed and recomputes the radius column for the whole grid. The station
 * records stay as they are until OK has passed its checks, and the loop that writes them also
 * copies the radii into the owner window's grid. While the window fills cells itself, busy_ makes
 * ss_Change return at once.
 */
#include "sheets/centroid/ui/frmJusinSet2.h"

#include "entry/ui/CondUi.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "route/common/ui/SsGrid.h"
#include "sheets/centroid/JusinInput.h"
#include "sheets/centroid/JusinParam.h"
#include "sheets/centroid/ui/frmJusinSet.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>

namespace {

const QString kSection = QStringLiteral("JusinWin2");
const QString kShapeHelp = QStringLiteral("ｶｰﾌﾞの形状を[形状]から選択して下さい。入力可能な項目は白で表示されます。");
// Integer division: 2000 / 15 gives 133, used for both width and height.
constexpr int kMinSize = 2000 / 15;

// Column numbers count from 1 and their order carries meaning: the headers and status texts are
// picked by column minus 1, and ParaRow_Style works out the shape a parameter cell belongs to from
// its distance to ColA1.
enum Col { ColName = 1, ColTuikyo, ColShape, ColEnd, ColDir, ColA1, ColR, ColA2, ColCenterR };

} // namespace

frmJusinSet2::frmJusinSet2(frmJusinSet* owner) : QDialog(owner), owner_(owner) {
  setObjectName(QStringLiteral("frmJusinSet2"));
  setWindowTitle(QStringLiteral("クロソイド パラメータ入力"));
  setMinimumSize(kMinSize, kMinSize);
  // Without tracking, Qt sends mouseMoveEvent only while a button is held down, and the shape help
  // would not come back on a plain move.
  setMouseTracking(true);
  ss = new SsGrid;
  ss->setObjectName(QStringLiteral("ss"));
  lblParaMes = new QLabel;
  cmdRecalc = new QPushButton(QStringLiteral("再計算"));
  cmdOkCancel = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
  // one of them.
  for (QPushButton* b : {cmdRecalc, cmdOkCancel[0], cmdOkCancel[1]}) b->setAutoDefault(false);
  for (int i = 0; i < 2; ++i)
    connect(cmdOkCancel[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkCancel_Click(i); });
  sbar = new QStatusBar;
  sbar->setSizeGripEnabled(false);
  DialogLayout(this, ss, {lblParaMes, nullptr, cmdRecalc, cmdOkCancel[0], cmdOkCancel[1]}, sbar);
  connect(ss, &SsGrid::change, this, &frmJusinSet2::ss_Change);
  connect(ss, &SsGrid::editMode, this, &frmJusinSet2::ss_EditMode);
  connect(ss, &SsGrid::leaveCell, this, &frmJusinSet2::ss_LeaveCell);

  // Form_Load
  RestoreWinRect(this, kSection, QRect(0, 0, 7572 / 15, 4704 / 15));
  sbar->showMessage(kShapeHelp);
  const RosData& ros = Ros();
  const Long rows = ros.SOKCNT;
  bool automatic = true;
  // One filled field at one station ends the scan and turns automatic off for the whole route. The
  // shape code CL_CTYPE is not looked at.
  for (Long i = 1; i <= rows && automatic; ++i) {
    const SokRec& s = ros.SokData[size_t(i)];
    automatic = (s.CL_MH + s.CL_A1 + s.CL_R + s.CL_A2 + s.CL_STN).trimmed().isEmpty();
  }
  if (automatic)
    MsgBox(QStringList{QStringLiteral("パラメータ値が入力されていません"), QStringLiteral("クロソイドの終点を自動判定します")},
           MsgIcon::Information, MsgButtons::Ok, windowTitle());
  CallHook(Hooks().BusyCursor, true);
  ss->setReDraw(false);
  ss->setMaxRows(int(rows));
  ss->setMaxCols(ColCenterR);
  const QStringList headers{QStringLiteral("測点名"), QStringLiteral("追加距離"), QStringLiteral("形状"),
                            QStringLiteral("終点"),   QStringLiteral("回り方向"), QStringLiteral("Ａ１"),
                            QStringLiteral("円弧Ｒ"), QStringLiteral("Ａ２"),     QStringLiteral("ｾﾝﾀｰＲ")};
  for (int c = 1; c <= ColCenterR; ++c) ss->setText(0, c, headers[c - 1]);
  for (int c : {ColName, ColTuikyo, ColCenterR}) ss->setLock(SsBlock(-1, c), true);
  ss->setComboList(SsBlock(-1, ColShape), {QStringLiteral(" "), QStringLiteral("KA.→KE."), QStringLiteral("円弧"),
                                            QStringLiteral("KE.→KA.")});
  ss->setComboList(SsBlock(-1, ColDir), {QStringLiteral(" "), QStringLiteral("＋"), QStringLiteral("－")});
  busy_ = true;
  for (Long i = 1; i <= rows; ++i) {
    DoEvents();
    const int r = int(i);
    const SokRec& s = ros.SokData[size_t(i)];
    // The entry index is a distance, not a station number: entry 0 is blank and entry n stands for
    // station i + n. A stored end of 5 on row 3 therefore selects entry 2.
    ss->setComboList(SsBlock(r, ColEnd), ClEndList(ros, i));
    ss->setComboCurSel(r, ColEnd, 0);
    ss->setText(r, ColName, SokName_Make(ros, s.NAME1, s.NAME2));
    ss->setText(r, ColTuikyo, FormatNum(Val(s.TUIKYO), 0, ros.SOKKETA));
    ss->setComboCurSel(r, ColShape, s.CL_CTYPE);
    // Needs the shape set just before it, and has to come before the stored values: it blanks the
    // cells the shape does not use, so running it after them would wipe what was loaded.
    ParaRow_Style(r);
    if (s.CL_MH == u"1") ss->setComboCurSel(r, ColDir, 1);
    else if (s.CL_MH == u"-1") ss->setComboCurSel(r, ColDir, 2);
    ss->setText(r, ColA1, s.CL_A1);
    ss->setText(r, ColR, s.CL_R);
    ss->setText(r, ColA2, s.CL_A2);
    // An end that is no later station leaves the blank entry.
    const Long end = automatic ? ka2ke(ros, i) : Long(Val(s.CL_STN));
    if (end > i && end <= rows) ss->setComboCurSel(r, ColEnd, int(end - i));
  }
  busy_ = false;
  CenterR_Calc();
  ss->setReDraw(true);
  CallHook(Hooks().BusyCursor, false);
}

// Fits a row to its shape: cells the shape uses become white and editable, the others grey and
// locked. Shape 0 uses none of them.
void frmJusinSet2::ParaRow_Style(int row) {
  const int shape = ss->comboCurSel(row, ColShape);
  // With an index outside 0 to 3 the row keeps its present look and content.
  if (shape < 0 || shape > 3) return;
  const auto state = [&](int col, bool editable) {
    ss->setLock(SsBlock(row, col), !editable);
    ss->setBackColor(SsBlock(row, col), editable ? kCellWhite : kCellGrey);
  };
  if (shape == 0) {
    ss->setComboCurSel(row, ColEnd, 0);
    ss->setComboCurSel(row, ColDir, 0);
  }
  state(ColEnd, shape != 0);
  state(ColDir, shape != 0);
  for (int c : {ColA1, ColR, ColA2}) {
    // Shapes 1, 2 and 3 each open one parameter cell. For ColR, 7 - 6 + 1 = 2, so R is editable
    // with shape 2 alone; the other two are emptied so that no hidden value reaches the
    // calculation.
    const bool editable = shape == c - ColA1 + 1;
    if (!editable) ss->setText(row, c, QString());
    state(c, editable);
  }
}

// Hands over all rows in one go, because an end entry refers to a later row. The leading :: below
// is needed, as this method's name hides the free function that does the computing.
void frmJusinSet2::CenterR_Calc() {
  busy_ = true;
  CallHook(Hooks().BusyCursor, true);
  std::vector<ClCalcRow> rows;
  rows.reserve(size_t(ss->MaxRows()));
  // A negative index, meaning no selection, counts as 0. The end is also taken as 0 when its cell
  // shows blank text, whatever the index says.
  for (int r = 1; r <= ss->MaxRows(); ++r)
    rows.push_back({ss->text(r, ColTuikyo), std::max(ss->comboCurSel(r, ColDir), 0),
                    ss->text(r, ColEnd).trimmed().isEmpty() ? 0 : std::max(ss->comboCurSel(r, ColEnd), 0),
                    ss->text(r, ColA1), ss->text(r, ColR), ss->text(r, ColA2)});
  const QStringList radii = ::CenterR_Calc(rows, Ros().JHANKETA);
  for (int r = 1; r <= radii.size(); ++r) ss->setText(r, ColCenterR, radii[r - 1]);
  CallHook(Hooks().BusyCursor, false);
  busy_ = false;
}

void frmJusinSet2::ss_Change(int col, int row) {
  if (busy_) return;
  // Comes before the calculation, which reads the cells this may have just emptied.
  if (col == ColShape) ParaRow_Style(row);
  CenterR_Calc();
}

// Tidies a finished entry and moves on. Nothing happens unless mode is 0, and the shape and end
// columns are left out.
void frmJusinSet2::ss_EditMode(int col, int row, int mode, bool, int endKey) {
  if (mode != 0 || col == ColShape || col == ColEnd) return;
  const QString v = NarrowText(ss->text(row, col));
  // A zero in A1, R or A2 becomes an empty cell, and other numbers are rewritten in one format.
  // Text that is not numeric stays as typed.
  if (IsNumeric(v) && col >= ColA1 && col <= ColA2)
    ss->setText(row, col, Val(v) == 0 ? QString() : FormatNum(Val(v), 0, 3));
  if (endKey != 13) return;
  // Goes to the next unlocked cell up to A2, otherwise to the shape cell of the next row. With
  // shape 1, leaving the direction leads to A1, and leaving A1 leads to the next row since R and
  // A2 are locked. The last row returns to its own shape cell.
  for (int c = col + 1; c <= ColA2; ++c)
    if (!ss->Lock(row, c)) {
      ss->setActiveCell(row, c);
      return;
    }
  ss->setActiveCell(row < ss->MaxRows() ? row + 1 : row, ColShape);
}

void frmJusinSet2::ss_LeaveCell(int, int, int newCol, int, bool&) {
  static const char16_t* const texts[] = {
      u"測点名が表示されます。", u"追加距離が表示されます。", u"始点となるｶｰﾌﾞの種類を選択して下さい。",
      u"ｶｰﾌﾞの終点を選択して下さい。", u"ｶｰﾌﾞの回り方向を[＋]か[－]で選択して下さい。(例：右=－/左=＋)",
      u"ｸﾛｿｲﾄﾞKA.→KE.のﾊﾟﾗﾒｰﾀ Ａ１を入力して下さい。", u"ｸﾛｿｲﾄﾞ中の曲線部、または単ｶｰﾌﾞのＲを入力して下さい。",
      u"ｸﾛｿｲﾄﾞKE.→KA.のﾊﾟﾗﾒｰﾀ Ａ２を入力して下さい。",
      u"ｾﾝﾀｰ位置のＲが表示されます。編集は重心位置の入力画面(前画面)で可能です。"};
  // The table must keep nine entries in column order, since the 9 is written out here. Any other
  // column number clears the message.
  sbar->showMessage(newCol >= 1 && newCol <= 9 ? QString::fromUtf16(texts[newCol - 1]) : QString());
}

// Both checks for OK return before anything is written here, so the window stays open with its
// entries.
void frmJusinSet2::cmdOkCancel_Click(int index) {
  if (index == 1) {
    hide();
    reject();
    return;
  }
  QStringList radii;
  for (int r = 1; r <= ss->MaxRows(); ++r) radii << ss->text(r, ColCenterR);
  const std::optional<JusinRRefusal> refusal = JusinCheckR(radii);
  // Only a refusal with row 0 stops OK; one that names a row lets it go on.
  if (refusal && refusal->row == 0) {
    MsgBox(refusal->message, MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
    return;
  }
  if (!ChkIdoChange()) return;
  RosData& ros = Ros();
  ros.IdoDataBroken = -1;
  CallHook(Hooks().BusyCursor, true);
  hide();
  for (int r = 1; r <= ss->MaxRows() && r < int(ros.SokData.size()); ++r) {
    SokRec& s = ros.SokData[size_t(r)];
    s.CL_CTYPE = Integer(std::max(ss->comboCurSel(r, ColShape), 0));
    const int end = ss->comboCurSel(r, ColEnd);
    // Turns the distance back into a station number: entry 2 on row 3 is stored as "5". Blank or
    // no selection stores an empty text.
    s.CL_STN = end > 0 ? QString::number(end + r) : QString();
    const int dir = ss->comboCurSel(r, ColDir);
    if (dir == 0) s.CL_MH.clear();
    else if (dir == 1) s.CL_MH = QStringLiteral("1");
    else if (dir == 2) s.CL_MH = QStringLiteral("-1");
    s.CL_A1 = ss->text(r, ColA1);
    s.CL_R = ss->text(r, ColR);
    s.CL_A2 = ss->text(r, ColA2);
    // Grid rows count from 1 but the list from 0. These are the radii checked above.
    owner_->ss->setText(r, 2, radii[r - 1]);
  }
  CallHook(Hooks().BusyCursor, false);
  // Column 2 now holds computed radii. Clearing the flag after the loop also undoes any setting of
  // it caused by the writes.
  owner_->chgR_manual = false;
  accept();
}

void frmJusinSet2::mouseMoveEvent(QMouseEvent* event) {
  sbar->showMessage(kShapeHelp);
  QDialog::mouseMoveEvent(event);
}

// QDialog's accept and reject both end here, so the window position is kept after OK and after
// cancel alike.
void frmJusinSet2::done(int result) {
  SaveWinRect(this, kSection);
  QDialog::done(result);
}

// exec blocks until the window closes, and the window is destroyed on return although it has the
// owner as parent.
void ShowJusinSet2(frmJusinSet* owner) {
  frmJusinSet2 window(owner);
  window.exec();
}
