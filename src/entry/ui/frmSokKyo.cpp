#include "entry/ui/frmSokKyo.h"

#include "entry/SokFields.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "route/RosHooks.h"
#include "route/common/ui/SsGrid.h"

#include <QCloseEvent>
#include <QSerialPort>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QString kSection = QStringLiteral("SokkyuWin");

} // namespace

frmSokKyo::frmSokKyo(QWidget* parent)
    : EntryForm(parent), ss(new SsGrid(this)), sbar(new QStatusBar(this)), Commdigi(new QSerialPort(this)) {
  setWindowTitle(QStringLiteral("測点･距離"));
  CallHook(EntryHook().DigiPortAttach, Commdigi); // the digitizer reads through this port
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ss);
  layout->addWidget(sbar);
  ss->setMaxCols(ColTuikyo);
  const char16_t* heads[] = {u"点名１", u"点名２", u"単距離", u"追加距離"};
  for (int c = ColName1; c <= ColTuikyo; ++c) ss->setText(0, c, QString::fromUtf16(heads[c - 1]));

  connect(ss, &SsGrid::change, this, [this] { ss_Change(); });
  connect(ss, &SsGrid::click, this, &frmSokKyo::ss_Click);
  connect(ss, &SsGrid::dblClick, this, &frmSokKyo::ss_DblClick);
  connect(ss, &SsGrid::colWidthChange, this, &frmSokKyo::ss_ColWidthChange);
  connect(ss, &SsGrid::editMode, this, &frmSokKyo::ss_EditMode);
  connect(ss, &SsGrid::keyDown, this, &frmSokKyo::ss_KeyDown);
  connect(ss, &SsGrid::keyUp, this, &frmSokKyo::ss_KeyUp);
  connect(ss, &SsGrid::mouseDown, this, &frmSokKyo::ss_MouseDown);
  connect(ss, &SsGrid::mouseMove, this,
          [] { CallHook(Hooks().ShowState, QStringLiteral("測点と距離の値を入力して下さい")); });
}

void frmSokKyo::Form_Load() {
  SetSokWin();
  // A window created after a route was read shows that route.
  setsok();
  IpProtect();
}

SsGrid* frmSokKyo::focusGrid() const { return ss; }

void frmSokKyo::Sdset(Long row, int col, const QString& text) { ::Sdset(Ros(), row, col, text); }

QString frmSokKyo::Sdget(Long row, int col) const { return ::Sdget(Ros(), row, col); }

bool frmSokKyo::SaveSok() {
  // An open editor is committed as an edit, so that its text is in the route.
  if (ss->isEditing()) ss->setEditMode(false);
  return false;
}

void frmSokKyo::IpProtect() {
  const RosData& ros = Ros();
  auto group = [this](int c1, int c2, bool open) {
    ss->setLock(SsBlock(-1, c1, -1, c2), !open);
    ss->setBackColor(SsBlock(-1, c1, -1, c2), open ? kWhite : kGrey);
  };
  group(ColName1, ColName2, ros.IPSOK_NO != 0);
  group(ColTankyo, ColTankyo, ros.IPSOK_Ta != 0);
  group(ColTuikyo, ColTuikyo, ros.IPSOK_tu != 0);
}

void frmSokKyo::mencho_Gray() {
  frmMencho* m = MenchoLoaded();
  if (!m) return;
  m->ShowNoStation();
  if (!m->gridOpen()) return;
  m->ss->clearText(SsBlock(-1, -1));
  m->ss->setBackColor(SsBlock(-1, -1), kGrey);
  m->ss->setEnabled(false);
  SetFocus();
}

void frmSokKyo::Refresh_Sheet(std::optional<Long> r1, std::optional<Long> r2) {
  const RosData& ros = Ros();
  if (ros.SOKCNT < 1) return;
  const RedrawOff off(ss);
  const Long last = std::min<Long>(r2.value_or(ss->MaxRows()), ros.SOKCNT);
  for (Long r = r1.value_or(1); r <= last; ++r)
    for (int c = ColName1; c <= ColTuikyo; ++c) ss->setText(r, c, SokCellText(ros, r, c));
  menchoCaption();
}

void frmSokKyo::menchoCaption() {
  if (frmMencho* m = MenchoLoaded()) m->ShowCaption();
}

void frmSokKyo::sokudflg() { CallHook(EntryHook().SokuCommands, Ros().SOKCNT > 0); }

bool frmSokKyo::setsok() {
  // A route was read: what the area window holds belongs to the route before it.
  if (frmMencho* m = MenchoLoaded()) m->dropStation();
  const RedrawOff off(ss);
  ss->setMaxRows(0);
  ss->setMaxRows(Ros().SOKCNT + 1);
  Refresh_Sheet();
  Jogai_Disp();
  return false;
}

void frmSokKyo::SetSokWin() {
  const QString& ini = Prog().IniFile;
  loadWinRect(ini, kSection, {0, 1800, 4020, 5300});
  loadColWidths(ini, kSection, ColTuikyo);
}

void frmSokKyo::SaveSokWin() {
  saveWinRect(Prog().IniFile, kSection);
  saveColWidths(Prog().IniFile, kSection, ColTuikyo);
}

void frmSokKyo::Form_Unload() { SaveSokWin(); }

void frmSokKyo::Form_Activate() {
  CallHook(EntryHook().FormActivated, static_cast<QWidget*>(this));
  sokudflg();
}

void frmSokKyo::closeEvent(QCloseEvent* event) {
  // The window lives as long as the main window: closing it only hides it.
  event->ignore();
  hideWindow();
}

// The current station

void frmSokKyo::Sokcng(bool byReading) {
  // A hidden area window stays on its station (EditSokNo) and takes the cursor's when shown
  // again; the reading's own moves carry it along hidden too, as the reading writes into it.
  if (!MenchoShown() && !byReading) return;
  frmMencho& m = MenchoWin();
  // Nothing to do while the area grid holds the station under the cursor.
  if (m.stationLoaded() && m.gridOpen() && ss->ActiveRow() == Prog().EditSokNo) return;
  const RedrawOff off(m.ss);
  RosData& ros = Ros();
  Long& edit = Prog().EditSokNo;
  if (ros.SOKCNT < 1) {
    mencho_Gray();
    return;
  }
  m.MenChoSv(edit);
  edit = ss->ActiveRow();
  if (edit > ros.SOKCNT) {
    mencho_Gray();
    return;
  }
  menchoEnable();
  m.MenChoEd(edit);
  if (MonitorShown() && !byReading) CallHook(EntryHook().DigiToStation, edit);
  m.IpProtect();
}

// Commits the area window's pending values into the station it shows.
void frmSokKyo::commitMencho() {
  if (frmMencho* m = MenchoLoaded()) m->MenChoSv(Prog().EditSokNo);
}

// The area grid, greyed while no station was shown, is enabled for one again.
void frmSokKyo::menchoEnable() {
  frmMencho* m = MenchoLoaded();
  if (!m || m->gridOpen()) return;
  m->ss->setEnabled(true);
  m->ss->clearText(SsBlock(-1, -1));
  m->ss->setBackColor(SsBlock(-1, -1), kWhite);
}

// After stations were inserted or removed, the area window shows the station under the
// cursor, or is greyed.
void frmSokKyo::menchoToStation(bool gray) {
  Long& edit = Prog().EditSokNo;
  edit = ss->ActiveRow();
  frmMencho* m = MenchoLoaded();
  if (!m) return;
  if (gray || edit < 1 || edit > Ros().SOKCNT) {
    mencho_Gray();
    return;
  }
  menchoEnable();
  m->MenChoEd(edit);
}

// Grid events

void frmSokKyo::ss_Change() { Prog().RosChanged = -1; }

void frmSokKyo::ss_Click(int col, int row) {
  if (row != 0) {
    Sokcng();
  } else if (col == ColTankyo || col == ColTuikyo) {
    // Switches between typing single and added distances; the route is not marked.
    Ros().IPSOK_Ta = col == ColTankyo ? 1 : 0;
    Ros().IPSOK_tu = col == ColTuikyo ? 1 : 0;
    IpProtect();
    ss->setActiveCell(ss->ActiveRow(), col);
  }
  if (MonitorShown()) CallHook(EntryHook().MonStatusSet);
}

void frmSokKyo::ss_DblClick(int col, int row) {
  if (col == 0 || row == 0) CallHook(EntryHook().ShowIpset, 0);
}

void frmSokKyo::ss_ColWidthChange(int col1, int) {
  ss->setColWidth(col1, std::max({ss->ColWidth(col1), 1.1 * ss->MaxTextColWidth(col1), 6.0}));
}

void frmSokKyo::ss_MouseDown(int button, int, int x, int y) {
  SetFocus();
  Sokcng();
  if (button == 2 && ss->IsBlockSelected() && ss->SelBlockRow() > 0 && ss->SelBlockCol() < 1)
    CallHook(EntryHook().PopupSokuMenu, ss->mapToGlobal(QPoint(x, y)));
}

void frmSokKyo::ss_KeyDown(int& keyCode, int) {
  const int key = keyCode;
  LastKeyCode = 0;
  if (key == 113) {
    if (!ss->isEditing()) ss->setEditMode(true);
    keyCode = 0;
  } else if ((key >= 114 && key <= 120) || (key >= 122 && key <= 126)) {
    if (ss->ActiveCol() == ColName1 && PaletteShown()) {
      if (ss->isEditing()) ss->setEditMode(false);
      SkmPaletWin().SS_Click(1, key - 111);
    }
    ss->setFocus();
  } else if (key == 9 && MenchoShown()) {
    // The area window first follows the cursor, so that what is typed there lands on the
    // station under it.
    Sokcng();
    frmMencho& m = MenchoWin();
    if (m.gridOpen() && ss->ActiveRow() <= Ros().SOKCNT) {
      m.SetFocus();
      keyCode = 0;
    }
  }
  LastKeyCode = Integer(key);
}

void frmSokKyo::ss_KeyUp(int& keyCode, int shift) {
  if (MonitorShown() && keyCode >= 112 && keyCode <= 121) {
    CallHook(EntryHook().MonKeyUp, keyCode, shift);
    return;
  }
  // The area window follows keyboard moves too, not only while the monitor is shown.
  Sokcng();
}
