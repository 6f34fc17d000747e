/*
 * Fills the station grid and drives the other movement windows from its active row. The grid is
 * built in stages: setsok writes the rows and the four fixed columns, Sok_Window_Set adds the
 * class columns, Kub_Data_set fills them, and Set_ZanFusRui appends the balance columns.
 * Sok_Window_Set cuts the grid back to four columns, so the later stages have to follow it again.
 * A change of current station goes through ss_KeyUp, which updates the item window, the operations
 * list and the balance window. Rows and record arrays count from 1; row 0 and column 0 hold
 * headings.
 */
#include "movement/ui/frmsok.h"

#include "movement/IdoCmd.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoState.h"
#include "movement/IdoText.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmZF.h"
#include "movement/ui/frmMcv.h"
#include "movement/ui/frmkou.h"
#include "movement/ui/frmnaiyo.h"
#include "movement/ui/frmScrSet.h"
#include "route/RosHooks.h"
#include "route/common/Rounding.h"
#include "route/common/ui/SsGrid.h"

#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kBlack(0, 0, 0);
const QString kFile = QStringLiteral("QxWinIdo");
const QString kSection = QStringLiteral("IdoSok");

// The class at a column of the class columns (5 to 4 + IdoKubCnt), with its kind.
std::pair<Long, bool> classAt(const IdoState& st, int col) {
  // Cut classes come first, then the others, and both lists start again at index 1 of IdoKubList.
  // With IdoKiriCnt = 2, column 6 gives list[2][1] as a cut, and column 7 gives list[1][2] as the
  // other kind. A class of 0 means the column has none.
  const Long j = col - 4;
  const auto& list = st.IdoKubList;
  if (j >= 1 && j <= st.IdoKiriCnt && j < Long(list.size())) return {list[size_t(j)][1], true};
  const Long m = j - st.IdoKiriCnt;
  if (m >= 1 && m <= st.IdoMoriCnt && m < Long(list.size())) return {list[size_t(m)][2], false};
  return {0, false};
}

} // namespace

frmsok::frmsok(QWidget* parent) : EntryForm(parent), ss(new SsGrid(this)), sbar(new QStatusBar(this)) {
  setWindowTitle(QStringLiteral("測点・土量"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ss);
  layout->addWidget(sbar);
  ss->setAllowDragDrop(true);
  ss->setSelectionMode(QAbstractItemView::ContiguousSelection);
  ss->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ss3_settei();

  connect(ss, &SsGrid::keyUp, this, [this](int& key, int shift) { ss_KeyUp(key, shift); });
  connect(ss, &SsGrid::mouseUp, this, [this](int button, int, int, int) { ss_MouseUp(button); });
  connect(ss, &SsGrid::mouseDown, this, [this](int button, int, int x, int y) { ss_MouseDown(button, x, y); });
  connect(ss, &SsGrid::dblClick, this, &frmsok::ss_DblClick);
  connect(ss, &SsGrid::dragDropBlock, this, &frmsok::ss_DragDropBlock);
  connect(ss, &SsGrid::mouseMove, this,
          [] { CallHook(Hooks().ShowState, QStringLiteral("各測点と残土・不足土の表示を行います。")); });
}

SsGrid* frmsok::focusGrid() const { return ss; }

void frmsok::Form_Load() { GetSokWindow(); }

void frmsok::Form_Unload() { SaveSokWindow(); }

void frmsok::ss3_settei() {
  ss->setMaxCols(4);
  ss->setMaxRows(1);
  const char16_t* heads[] = {u"    ", u"測点１", u"測点２", u"単距離", u"R"};
  for (int c = 0; c <= 4; ++c) ss->setText(0, c, QString::fromUtf16(heads[c]));
  for (int c = 1; c <= 4; ++c) ss->setColWidth(c, 8);
  // The two station name columns stay in view while the class columns scroll.
  ss->setColsFrozen(2);
  ss->setBackColor(SsBlock(-1, 1, -1, 2), kGrey);
  ss->setForeColor(SsBlock(-1, 1, -1, 2), kBlack);
}

void frmsok::GetSokWindow() { loadWinRect(kFile, kSection, {0, 0, 4620, 5300}); }

void frmsok::SaveSokWindow() { saveWinRect(kFile, kSection); }

bool frmsok::setsok() {
  const RedrawOff off(ss);
  // Going through 0 drops the old rows with their contents before the new ones are made.
  ss->setMaxRows(0);
  ss->setMaxRows(Ros().SOKCNT + 1);
  // The grid has one row more than there are stations. It stays hidden, and the loops that write
  // stations stop at SOKCNT.
  ss->setRowHidden(Ros().SOKCNT + 1, true);
  Refresh_Sheet();
  JogaiView();
  return true;
}

void frmsok::Refresh_Sheet(std::optional<Long> first, std::optional<Long> last) {
  const RosData& ros = Ros();
  if (ros.SOKCNT < 1) return;
  const RedrawOff off(ss);
  // MaxRows counts the hidden extra row as well: 20 stations give 21 rows, and the limit brings
  // the end back to 20.
  const Long end = std::min<Long>(last.value_or(ss->MaxRows()), ros.SOKCNT);
  for (Long r = first.value_or(1); r <= end; ++r)
    for (int c = 1; c <= 4; ++c) ss->setText(int(r), c, IdoSokCell(ros, r, c));
}

void frmsok::JogaiView() {
  const RosData& ros = Ros();
  // An excluded station has its number in brackets: station 7 reads "(7)" when JOGAI is 1.
  for (Long i = 1; i <= ros.SOKCNT && i < Long(ros.SokData.size()); ++i)
    ss->setText(int(i), 0, ros.SokData[size_t(i)].JOGAI == 1 ? QStringLiteral("(%1)").arg(i) : QString::number(i));
  ss->setColWidth(0, ss->MaxTextColWidth(0));
}

void frmsok::RowHeights() {
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  const RedrawOff off(ss);
  const bool all = ros.DSK_PRN.PLSOUT == 1;
  for (Long i = 1; i <= ros.SOKCNT && i <= ss->MaxRows(); ++i) {
    // With PLSOUT = 1 every station is shown; otherwise one with an Ido_NoKuiIndex below 1 is
    // hidden. IdoKeisen reads this state, so rows must be hidden before the lines are drawn.
    const bool hide = !all && Ido_NoKuiIndex(st, i) < 1;
    if (ss->RowHidden(int(i)) != hide) ss->setRowHidden(int(i), hide);
  }
}

void frmsok::Sok_Window_Set() {
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  const RedrawOff off(ss);
  // Cutting back to four columns removes the old class and balance columns, so no stale cells
  // remain and Set_ZanFusRui can tell that it must add its own again.
  ss->setMaxCols(4);
  ss->setMaxCols(int(4 + st.IdoKubCnt));
  for (int c = 5; c <= 4 + st.IdoKubCnt; ++c) {
    const auto [k, cut] = classAt(st, c);
    ss->setText(0, c, IdoKubHead(ros, k, cut));
  }
  ss->setColWidth(0, ss->MaxTextColWidth(0));
  // Has to come after the headings, because ViewCol hides a class column whose heading is empty.
  ViewCol();
}

void frmsok::Kub_Data_set() {
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  const RedrawOff off(ss);
  for (int c = 5; c <= 4 + st.IdoKubCnt; ++c) {
    const Long k = classAt(st, c).first;
    if (k == 0) continue; // the placeholder of a column without a class
    for (Long s = 1; s <= ros.SOKCNT; ++s)
      ss->setText(int(s), c, IdoFigureText(st.IdoKubVol.value(s, k, ros.USEMENCHO, 2), ros.DORKETA));
  }
  // Each class column fits its heading and its volumes, once they are in.
  for (int c = 5; c <= 4 + st.IdoKubCnt; ++c) ss->setColWidth(c, ss->MaxTextColWidth(c) + 2);
}

// Counted from the right edge, so it holds only once Set_ZanFusRui has added its three columns.
// With 6 classes the grid has 13 columns, and the surplus is in 11, the shortage in 12.
int frmsok::zanCol() const { return ss->MaxCols() - 2; }

int frmsok::fusCol() const { return ss->MaxCols() - 1; }

void frmsok::Set_ZanFusRui() {
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  const RedrawOff off(ss);
  const int g = int(st.IdoKubCnt + 5);
  // True only on the first call after Sok_Window_Set; later calls rewrite the texts in the
  // existing columns.
  const bool adding = ss->MaxCols() <= st.IdoKubCnt + 4;
  if (adding) ss->setMaxCols(g + 2);
  ss->setText(0, g, QStringLiteral("残土量"));
  ss->setText(0, g + 1, QStringLiteral("不足土量"));
  ss->setText(0, g + 2, QStringLiteral("累加土量"));
  ss->setColWidth(g, 8);
  ss->setColWidth(g + 1, 8);
  ss->setColWidth(g + 2, 0);
  // This column gets a heading but no volumes. Though hidden, it counts in MaxCols, on which
  // zanCol, fusCol and the drag column number depend.
  ss->setColHidden(g + 2, true);
  for (Long s = 1; s <= ros.SOKCNT; ++s) {
    const bool ops = s < Long(ros.SokData.size()) && ros.SokData[size_t(s)].ACTCNT >= 1;
    // A station with at least one operation has its balances in magenta.
    ss->setForeColor(SsBlock(int(s), g, int(s), g + 2), ops ? kMagenta : kBlack);
    ss->setText(int(s), g, IdoVolText(ros, IdoAt(st.IdoZan, s)));
    ss->setText(int(s), g + 1, IdoVolText(ros, IdoAt(st.IdoFus, s)));
  }
  // The boundary lines reach across the new columns too.
  if (adding) Keisen_Set();
}

void frmsok::ViewCol() {
  const ProgState& prog = Prog();
  if (ss->MaxCols() >= 3) ss->setColHidden(3, prog.ViewSokcol == 0);
  if (ss->MaxCols() >= 4) ss->setColHidden(4, prog.ViewRcol == 0);
  for (int c = 5; c <= 4 + Ido().IdoKubCnt && c <= ss->MaxCols(); ++c)
    ss->setColHidden(c, prog.ViewKubCol == 0 || ss->text(0, c).isEmpty());
}

void frmsok::Keisen_Set() {
  const RosData& ros = Ros();
  // IDOFUNO = -1 puts a no-move boundary just below station i.
  for (Long i = 1; i <= ros.SOKCNT && i < Long(ros.SokData.size()); ++i)
    if (ros.SokData[size_t(i)].IDOFUNO == -1) IdoKeisen(i);
}

void frmsok::IdoKeisen(Long s) {
  const RosData& ros = Ros();
  const int last = ss->MaxCols();
  // With all stations shown, the line can sit on the bottom edge of the station itself.
  if (ros.DSK_PRN.PLSOUT == 1) {
    ss->cells()->setLine(SsBlock(int(s), 1, int(s), last), SsEdge::Bottom, kRed);
    return;
  }
  // Here the station or those after it may be hidden, so the line goes to the top of the next
  // shown row: a boundary below 4 with 5 and 6 hidden is drawn above 7.
  for (Long r = s + 1; r <= ros.SOKCNT; ++r)
    if (!ss->RowHidden(int(r))) {
      ss->cells()->setLine(SsBlock(int(r), 1, int(r), last), SsEdge::Top, kRed);
      return;
    }
  ss->cells()->setLine(SsBlock(int(ros.SOKCNT), 1, int(ros.SOKCNT), last), SsEdge::Bottom, kRed);
}

// IdoKeisen only adds lines, so after a boundary or the hidden rows change the old ones must be
// cleared before Keisen_Set.
void frmsok::KeisenClear() { ss->cells()->clearLines(); }

void frmsok::Kou_Data_set() {
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  frmkou& kou = KouWin();
  const Long s = ss->ActiveRow();
  kou.setWindowTitle(QStringLiteral("移動項目 [%1/%2]").arg(s).arg(ros.SOKCNT));
  if (ss->ActiveCol() <= 0) return;
  const RedrawOff off(kou.ss);
  for (Long i = 1; i <= ros.KOUCNT && i < Long(ros.KouData.size()); ++i) {
    const KouRec& k = ros.KouData[size_t(i)];
    if (!IdoKouShown(k)) continue;
    // The same position that Kou_Window_Set used for the name, so values and names share a row.
    const int row = int(k.IDOPJUN);
    kou.ss->setText(row, 1, IdoVolText(ros, st.IdoKouVol.value(ros.USEMENCHO, i, s)));
    const double y = RoundByMode(J_Data(ros, s, i, ros.USEMENCHO), Integer(40 + ros.ZAKETA));
    kou.ss->setText(row, 2, IdoFigureText(y, ros.DORKETA));
  }
}

void frmsok::SelRowShow(bool flag) {
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  frmkou& kou = KouWin();
  // Greys both value columns first, which removes the marking of the class selected before; the
  // items making up the class at the active column are then turned white. With flag false only the
  // clearing is done.
  kou.ss->setBackColor(SsBlock(-1, 1, -1, 2), kGrey);
  if (!flag) return;
  const Long k = classAt(st, ss->ActiveCol()).first;
  if (k < 1 || k >= Long(st.KubKouList.size())) return;
  const KubKouRec& list = st.KubKouList[size_t(k)];
  for (Long n = 1; n <= list.CNT && n < Long(list.KOU.size()); ++n) {
    const Long item = list.KOU[size_t(n)];
    if (item < 1 || item >= Long(ros.KouData.size())) continue;
    const int row = int(ros.KouData[size_t(item)].IDOPJUN);
    if (row >= 1) kou.ss->setBackColor(SsBlock(row, 1, row, 2), kWhite);
  }
}

void frmsok::Naiyo_Hyoji(Long s) {
  const RosData& ros = Ros();
  frmnaiyo& nai = NaiWin();
  nai.setWindowTitle(QStringLiteral("移動内容 [%1/%2]").arg(s).arg(ros.SOKCNT));
  if (ros.SOKCNT <= 0) return;
  const RedrawOff off(nai.ss);
  // A station outside the records counts as having no operations.
  const Long n = s >= 1 && s < Long(ros.SokData.size()) ? ros.SokData[size_t(s)].ACTCNT : 0;
  nai.ss->setMaxRows(0);
  // One blank row remains for an empty list, so that the cursor of the operations window has a
  // cell.
  nai.ss->setMaxRows(int(std::max<Long>(n, 1)));
  for (Long k = 1; k <= n; ++k) {
    const ActRec& op = ros.SokData[size_t(s)].ACTION[size_t(k)];
    nai.ss->setText(int(k), 1, op.MAN == -1 ? QStringLiteral("＊") : QString());
    nai.ss->setText(int(k), 2, IdoActText(ros, op));
    nai.ss->setText(int(k), 3, IdoVolText(ros, op.RYO));
  }
}

void frmsok::ss_KeyUp(int, int) {
  frmkou& kou = KouWin();
  // The item grid is out of sight while its texts and colours are rewritten one after the other,
  // and is shown again at the end.
  kou.ss->setVisible(false);
  Kou_Data_set();
  const int c = ss->ActiveCol();
  // Only a class column has items to mark; on a name or balance column the marking is just
  // cleared.
  SelRowShow(c >= 5 && c <= Ido().IdoKubCnt + 4);
  Naiyo_Hyoji(ss->ActiveRow());
  if (frmZF* zf = ZFLoaded()) zf->PrnData();
  kou.ss->setVisible(true);
}

void frmsok::ss_MouseUp(int button) {
  if (button != 1) return;
  ss_KeyUp(13, 0);
  // Done for the mouse only; ss_KeyUp by itself leaves this out.
  McvRefresh();
}

void frmsok::ss_DblClick(int col, int row) {
  if (row == 0) {
    ShowScrSet(this);
    return;
  }
  // The balance columns are recognised by heading, since their numbers move with the count of
  // classes.
  const QString head = ss->text(0, col);
  if (head == u"残土量" || head == u"不足土量") NaiWin().SetFocus();
  ss->viewport()->update();
}

void frmsok::ss_MouseDown(int button, int x, int y) {
  if (button != 2 || Ros().SOKCNT <= 0 || ss->SelBlockRow() <= 0) return;
  const QPoint at = ss->mapToGlobal(QPoint(x, y));
  // A selected block with a column number opens one menu, a block without one the other.
  CallHook(ss->SelBlockCol() > 0 ? IdoMain().PopupPido : IdoMain().PopupHanni, at);
}

void frmsok::ss_DragDropBlock(int col, int row, int, int newRow) {
  // The column is passed as its distance from the right edge, independent of the class count: of
  // 13 columns, surplus 11 becomes 3 and shortage 12 becomes 2. Column 0 or below is passed as 0,
  // and the target column plays no part.
  Ido_DragDropBlock(col >= 1 ? ss->MaxCols() - col + 1 : 0, row, newRow);
}
