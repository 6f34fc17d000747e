#include "entry/ui/frmMencho.h"

#include "entry/Mencho.h"
#include "entry/SokFields.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmSokKyo.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Lookups.h"
#include "route/common/VirtualKey.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/ShellHooks.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QString kSection = QStringLiteral("MenchoWin");

// Keys that the digitizer monitor turns into reading commands.
bool digitizerKey(int key) { return key == 75 || key == 68 || key == 66 || (key >= 114 && key <= 121); }

} // namespace

frmMencho::frmMencho(QWidget* parent) : EntryForm(parent), ss(new SsGrid(this)), sbar(new QStatusBar(this)) {
  setWindowTitle(QStringLiteral("面積・長さ"));
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ss);
  layout->addWidget(sbar);
  ss->setMaxCols(4);
  ss->setColHidden(3, true);
  ss->setColHidden(4, true);
  ss->setText(0, 0, QStringLiteral("項目名"));
  ss->setText(0, 1, QStringLiteral("変更前"));
  ss->setText(0, 2, QStringLiteral("変更後"));

  connect(ss, &SsGrid::change, this, [] { Prog().RosChanged = -1; });
  connect(ss, &SsGrid::click, this, &frmMencho::ss_Click);
  connect(ss, &SsGrid::dblClick, this, &frmMencho::ss_DblClick);
  connect(ss, &SsGrid::colWidthChange, this, [this](int col, int) {
    ss->setColWidth(col, std::max({ss->ColWidth(col), 1.1 * ss->MaxTextColWidth(col), 8.0}));
  });
  connect(ss, &SsGrid::editMode, this, &frmMencho::ss_EditMode);
  connect(ss, &SsGrid::keyDown, this, &frmMencho::ss_KeyDown);
  connect(ss, &SsGrid::keyUp, this, &frmMencho::ss_KeyUp);
  connect(ss, &SsGrid::mouseDown, this, [this] { SetFocus(); });
  connect(ss, &SsGrid::mouseMove, this,
          [] { CallHook(Hooks().ShowState, QStringLiteral("面積・長さの値を入力して下さい")); });
}

// The window is placed when it first shows, once the main window's client area has its size.
void frmMencho::Form_Load() {}

void frmMencho::showEvent(QShowEvent* event) {
  EntryForm::showEvent(event);
  if (!std::exchange(placed_, true)) SetMenchoWin();
}

void frmMencho::focusInEvent(QFocusEvent* event) {
  // Brought forward by any command, the window hands the keyboard to its grid.
  EntryForm::focusInEvent(event);
  if (gridOpen()) ss->setFocus(event->reason());
}

SsGrid* frmMencho::focusGrid() const { return ss; }

EntryForm* frmMencho::keyboardHeir() const {
  frmSokKyo* sok = SokKyoLoaded();
  return sok && sok->shown() ? sok : nullptr;
}

void frmMencho::SetKoumei() {
  Prog().KouUseCnt = 0;
  frmMencho& m = MenchoWin();
  const RosData& ros = Ros();
  const RedrawOff off(m.ss);
  m.ss->setMaxRows(0);
  m.loaded_ = false;
  for (Long r = 1; r <= ros.KOUCNT; ++r) {
    const Long k = GetKouByYjun(ros, r);
    if (k < 1) continue;
    const Long from = m.ss->MaxRows() + 1;
    m.ss->setMaxRows(r);
    // Rows between display orders that no item has stay without a name.
    for (Long gap = from; gap < r; ++gap) m.ss->setText(gap, 0, QStringLiteral(" "));
    const QString name = ros.KouData[std::size_t(k)].KNAME;
    m.ss->setText(r, 0, name.isEmpty() ? QStringLiteral(" ") : name);
    Prog().KouUseCnt += 1;
  }
}

void frmMencho::MenChoEd(Long editSokNo) {
  const RosData& ros = Ros();
  {
    const RedrawOff off(ss);
    // The rows only: a block up to row 0 would clear the headings.
    if (ss->MaxRows() >= 1) ss->clearText(SsBlock(1, 1, ss->MaxRows(), 4));
    const MenchoTexts texts = ::MenChoEd(ros, editSokNo, ss->MaxRows());
    for (Long r = 1; r <= ss->MaxRows(); ++r) {
      ss->setText(r, 3, texts[std::size_t(r)][1]);
      ss->setText(r, 4, texts[std::size_t(r)][2]);
    }
    Refresh_Sheet();
  }
  loaded_ = editSokNo >= 1 && editSokNo <= ros.SOKCNT;
  station_ = editSokNo;
  ShowCaption();
}

void frmMencho::ShowCaption() {
  // The caption names the station only while there is one to show.
  if (!loaded_ || !gridOpen()) {
    ShowNoStation();
    return;
  }
  const SsGrid* sok = SokKyoWin().ss;
  setWindowTitle(MenchoCaption(station_, Ros().SOKCNT, sok->text(station_, ColName1), sok->text(station_, ColName2)));
}

void frmMencho::ShowNoStation() { setWindowTitle(QStringLiteral("面積・長さ")); }

bool frmMencho::gridOpen() const { return ss->isEnabledTo(this); }

void frmMencho::MenChoSv(Long svSokNo) {
  // A greyed grid, or one not loaded since its rows were built, shows no station: it holds
  // nothing to commit.
  if (!gridOpen() || !loaded_) return;
  closeEditor();
  MenchoTexts texts(std::size_t(ss->MaxRows()) + 1);
  for (Long r = 1; r <= ss->MaxRows(); ++r) {
    texts[std::size_t(r)][1] = ss->text(r, 3);
    texts[std::size_t(r)][2] = ss->text(r, 4);
  }
  ::MenChoSv(Ros(), svSokNo, texts);
}

bool frmMencho::TypedRefused() const {
  return gridOpen() && loaded_ && ss->isEditing() && !MenchoTyped(Ros(), ss->ActiveRow(), ss->EditText());
}

void frmMencho::Refresh_Sheet(std::optional<Long> r1, std::optional<Long> r2) {
  const RedrawOff off(ss);
  const Long last = r2.value_or(ss->MaxRows());
  for (Long r = r1.value_or(1); r <= last; ++r)
    for (int j = 1; j <= 2; ++j) ss->setText(r, j, MenchoShow(Ros(), r, ss->text(r, j + 2)));
}

void frmMencho::IpProtect() {
  // Every call applies the value set, the first one after the window was created included.
  const Integer ip = Ros().IPMENCHO;
  auto column = [this](int col, bool open) {
    ss->setLock(SsBlock(-1, col), !open);
    ss->setBackColor(SsBlock(-1, col), open ? kWhite : kGrey);
  };
  column(1, ip != 2);
  column(2, ip == 2);
  LastIpMencho = ip;
}

// Typing

void frmMencho::ss_EditMode(int col, int row, int mode, bool changeMade, int key) {
  if (mode != 0) {
    const QString stored = ss->text(row, col + 2).trimmed();
    if (!stored.isEmpty()) ss->setText(row, col, stored);
    return;
  }
  // The station the edit was made for, before Enter may move to the next one.
  const Long station = Prog().EditSokNo;
  if (!ChkIdoChange()) {
    restore(row, col);
    return;
  }
  RosData& ros = Ros();
  ros.IdoDataBroken = -1;
  const std::optional<QString> value = MenchoTyped(ros, row, ss->text(row, col));
  if (!value) {
    restore(row, col);
    return;
  }
  ss->setText(row, col + 2, *value);
  ss->setText(row, col, *value);
  if (changeMade) {
    Prog().RosChanged = -1;
    MenchoDiscardStrokes(ros, station, row, ros.IPMENCHO);
    if (MonitorShown()) CallHook(EntryHook().MonClear);
  }
  if (key != 13) return;
  if (row == ss->MaxRows()) {
    int pageDown = 34;
    ss_KeyDown(pageDown, 0);
    ss->setActiveCell(1, col);
  } else {
    ss->setActiveCell(row + 1, col);
  }
}

void frmMencho::restore(Long row, int col) {
  ss->setText(row, col, MenchoPutBack(Ros(), row, ss->text(row, col + 2)));
  ss->setFocus();
}

void frmMencho::EqualMencho(Long tomen, Long tokou, Integer ip) {
  if (tomen < 2) return;
  ss->setText(tokou, ip, MenchoValue(Ros(), tomen - 1, tokou, ip));
  ss_EditMode(ip, tokou, 0, true, 13);
}

// Stations and keys

void frmMencho::Soku_Fow() {
  if (Prog().EditSokNo < Ros().SOKCNT) goStation(Prog().EditSokNo + 1);
}

void frmMencho::Soku_Rev() {
  if (Prog().EditSokNo >= 2) goStation(Prog().EditSokNo - 1);
}

// Commits the station shown and shows another one, with the station grid's cursor on it.
void frmMencho::goStation(Long station) {
  MenChoSv(Prog().EditSokNo);
  Prog().EditSokNo = station;
  SsGrid* sok = SokKyoWin().ss;
  sok->setActiveCell(station, sok->ActiveCol());
  MenChoEd(station);
}

// An open editor is closed as an edit first, so that its text lands on the station shown.
void frmMencho::closeEditor() {
  if (ss->isEditing()) ss->setEditMode(false);
}

void frmMencho::ss_KeyDown(int& keyCode, int) {
  const int key = keyCode;
  LastKeyCode = 0;
  switch (key) {
  case 9:
    SokKyoWin().SetFocus();
    keyCode = 0;
    break;
  case 33:
  case 82:
    closeEditor();
    Soku_Rev();
    keyCode = 0;
    break;
  case 34:
  case 70:
    closeEditor();
    Soku_Fow();
    keyCode = 0;
    break;
  case 113:
    if (!ss->isEditing()) ss->setEditMode(true);
    keyCode = 0;
    break;
  case 65:
    closeEditor();
    LastKeyCode = 13;
    EqualMencho(Prog().EditSokNo, ss->ActiveRow(), Integer(ss->ActiveCol()));
    keyCode = 0;
    break;
  default:
    if (digitizerKey(key) && MonitorShown()) {
      closeEditor();
      CallHook(EntryHook().MonFocus);
      keyCode = 0;
      return;
    }
  }
  LastKeyCode = Integer(key);
}

void frmMencho::ss_KeyUp(int& keyCode, int) {
  const int key = keyCode;
  if (key == 33 || key == 34) ss->setActiveCell(1, std::max<int>(1, Ros().IPMENCHO));
  const bool command = (key >= 112 && key <= 121) || key == 75 || key == 68 || key == 70 || key == 83 ||
                       key == 90 || key == 66;
  if (MonitorShown() && !command) digiFollow(ss->ActiveRow());
}

void frmMencho::keyPressEvent(QKeyEvent* event) {
  // Only while the grid is greyed do keys reach the window itself.
  const int key = VirtualKey(event->key());
  if (gridOpen() || !(key == 9 || key == 33 || key == 34 || key == 70 || key == 82)) {
    EntryForm::keyPressEvent(event);
    return;
  }
  if (key == 9)
    SokKyoWin().SetFocus();
  else if (key == 33 || key == 82)
    Soku_Rev();
  else
    Soku_Fow();
  LastKeyCode = Integer(key);
}

bool frmMencho::focusNextPrevChild(bool next) {
  return gridOpen() && EntryForm::focusNextPrevChild(next);
}

// The monitor draws the item of a row at the station shown.
void frmMencho::digiFollow(Long row) {
  const RosData& ros = Ros();
  const Long station = Prog().EditSokNo;
  const Long k = GetKouByYjun(ros, ss->ActiveRow());
  const QString item = k > 0 ? ros.KouData[std::size_t(k)].KNAME : QString();
  const QString status = SokName_Make(ros, Sdget(ros, station, ColName1), Sdget(ros, station, ColName2)) +
                         QStringLiteral(" / ") + item;
  CallHook(EntryHook().DigiToItem, station, row, status);
}

void frmMencho::ss_Click(int col, int row) {
  if (row == 0 && (col == 1 || col == 2)) {
    // Chooses the value set being entered; the route is not marked.
    Ros().IPMENCHO = Integer(col);
    IpProtect();
    ss->setActiveCell(ss->ActiveRow(), col);
  }
  if (MonitorShown() && (col == 1 || col == 2)) digiFollow(row == 0 ? ss->ActiveRow() : row);
}

void frmMencho::ss_DblClick(int col, int row) {
  if (col == 0 && !MonitorShown())
    CallHook(EntryHook().ShowKouSet);
  else if (row == 0 && (col == 1 || col == 2))
    CallHook(EntryHook().ShowIpset, 2);
}

// Window

void frmMencho::SetMenchoWin() {
  const QSizeF client = clientTwips();
  loadWinRect(Prog().IniFile, kSection, {client.height() - 4400, client.width() - 4400, 4400, 4400});
  loadColWidths(Prog().IniFile, kSection, 2);
}

void frmMencho::SaveMenchoWin() {
  saveWinRect(Prog().IniFile, kSection);
  saveColWidths(Prog().IniFile, kSection, 2);
}

void frmMencho::Form_Unload() {
  // A window never shown was never placed: the stored place stays.
  if (placed_) SaveMenchoWin();
}

void frmMencho::Form_Activate() { CallHook(EntryHook().FormActivated, static_cast<QWidget*>(this)); }

void frmMencho::closeEvent(QCloseEvent* event) {
  // Closed by the user it is only hidden, and its menu entry loses the check mark.
  event->ignore();
  CallHook(Shell().MenchoUncheck);
  hideWindow();
}
