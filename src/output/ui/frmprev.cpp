/*
 * Shows a print document page by page in a dialog, with paging, zooming, copying and printing.
 * Menu items and toolbar buttons both end in the p_mnu handlers, which change the control from
 * PrevVp(), then the view, the status text and the enabled state. That control, PCNT and the work
 * file live outside the dialog. LoadWork fills the control and is separate from construction and
 * showing; each show starts again at page 1, and closing deletes the work file and drops the
 * document.
 */
#include "output/ui/frmprev.h"

#include "output/PageRender.h"
#include "output/PrevHost.h"
#include "output/ui/PrevPageView.h"
#include "route/common/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The hourglass pointer from a command's first step to its last.
struct Hourglass {
  // Override cursors stack in Qt, so each set needs its restore; the destructor gives it on early
  // returns too.
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// With 15 significant digits a whole count prints without decimals: 12.0 gives "12".
QString numText(double v) { return QString::number(v, 'g', 15); }

// In percent of full size. The start value 100 lies on the 25 steps, so both limits are met
// exactly: 8 steps up to 300, 3 down to 25.
constexpr double kZoomStep = 25, kZoomMin = 25, kZoomMax = 300;

} // namespace

frmprev::frmprev(QWidget* parent) : QDialog(parent) {
  InstallFontSubstitutes();
  setWindowTitle(QStringLiteral("ﾌﾟﾚﾋﾞｭ-"));
  setWindowIcon(QApplication::windowIcon());
  // Both print commands ask through this member, so assigning another function replaces the
  // message box.
  AskOk = [](const QString& text) {
    return MsgBox(text, MsgIcon::Information, MsgButtons::OkCancel) == MsgAnswer::Ok;
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);

  // The index is both the slot in the array and the number the handler switches on. Only some
  // slots are filled (0, 2 and 6 of p_mnu1, for example), so check before using another one.
  auto addItem = [this](QMenu* menu, std::array<QAction*, 9>& items, int index, const QString& caption,
                        void (frmprev::*handler)(int)) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, handler, index] { (this->*handler)(index); });
    items[index] = a;
    return a;
  };
  QMenu* file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  addItem(file, p_mnu1, 0, QStringLiteral("印刷(&P)..."), &frmprev::p_mnu1_Click)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  addItem(file, p_mnu1, 2, QStringLiteral("現在表示しているﾍﾟｰｼﾞを印刷(&I)..."), &frmprev::p_mnu1_Click);
  file->addSeparator();
  addItem(file, p_mnu1, 6, QStringLiteral("閉じる(&X)"), &frmprev::p_mnu1_Click);
  QMenu* edit = bar->addMenu(QStringLiteral("編集(&E)"));
  addItem(edit, p_mnu2, 0, QStringLiteral("ｺﾋﾟｰ(&C)"), &frmprev::p_mnu2_Click)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
  addItem(view, p_mnu3, 0, QStringLiteral("前のﾍﾟｰｼﾞ(&B)"), &frmprev::p_mnu3_Click)->setEnabled(false);
  addItem(view, p_mnu3, 2, QStringLiteral("次のﾍﾟｰｼﾞ(&N)"), &frmprev::p_mnu3_Click);
  view->addSeparator();
  addItem(view, p_mnu3, 6, QStringLiteral("拡大(&K)"), &frmprev::p_mnu3_Click);
  addItem(view, p_mnu3, 8, QStringLiteral("縮小(&S)"), &frmprev::p_mnu3_Click);

  auto* tb1 = new QToolBar(this);
  // The keys are repeated in tb1_ButtonClick, setPaging and setZooming; a key renamed here alone
  // would leave its button dead and make the lookups there yield a null action.
  const struct {
    const char* key;
    const char16_t* tip;
    const char* icon;
  } buttons[] = {
      {"Print", u"印刷", "document-print"},
      {"PagePrint", u"現在表示しているﾍﾟｰｼﾞを印刷", "document-print-preview"},
      {"Copy", u"ｺﾋﾟｰ", "edit-copy"},
      {"Back", u"前のﾍﾟｰｼﾞ", "go-previous"},
      {"Next", u"次のﾍﾟｰｼﾞ", "go-next"},
      {"Kakudai", u"拡大", "zoom-in"},
      {"Syukusyo", u"縮小", "zoom-out"},
  };
  for (const auto& b : buttons) {
    const QString key = QString::fromLatin1(b.key);
    const QString tip = QString::fromUtf16(b.tip);
    QAction* a = tb1->addAction(QIcon::fromTheme(QString::fromLatin1(b.icon)), tip);
    a->setToolTip(tip);
    connect(a, &QAction::triggered, this, [this, key] { tb1_ButtonClick(key); });
    tb1_[key] = a;
  }
  tb1_[QStringLiteral("Back")]->setEnabled(false);
  layout->addWidget(tb1);

  area_ = new QScrollArea(this);
  area_->setAlignment(Qt::AlignCenter);
  area_->setBackgroundRole(QPalette::Dark);
  view_ = new PrevPageView(PrevVp(), area_);
  area_->setWidget(view_);
  layout->addWidget(area_, 1);

  auto* status = new QStatusBar(this);
  sb_ = new QLabel(status);
  sb_->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
  status->addWidget(sb_, 1);
  layout->addWidget(status);

  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  // Four fifths of the usable screen, centred: 1920 x 1040 gives 1536 x 832 at offset 192, 104.
  // The screen's own origin is added because the usable area need not start at 0, 0.
  resize(screen.size() * 4 / 5);
  move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
}

frmprev::~frmprev() { Form_Unload(); }

// Uses find, as [] would insert an empty entry; an unknown key gives null.
QAction* frmprev::tb1Button(const QString& key) const {
  const auto it = tb1_.find(key);
  return it == tb1_.end() ? nullptr : it->second;
}

QString frmprev::StatusText() const { return sb_->text(); }

void frmprev::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

// Closing by Esc or the title bar also arrives here through reject. Cleanup comes first, so the
// work file is gone before finished is signalled.
void frmprev::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

// A failed load leaves the control without a document rather than with whatever it held.
void frmprev::LoadWork() {
  PrintControl& vp = PrevVp();
  if (!vp.LoadDoc(PrevWorkFile())) vp.KillDoc();
}

void frmprev::Form_Activate() {
  Hourglass busy;
  curPage_ = 1;
  setPaging(false, PCNT > 1);
  setZooming(true, true);
  PrintControl& vp = PrevVp();
  vp.setZoom(100);
  // Hidden while page and zoom are reset, so the view reappears only once it has been refreshed.
  view_->hide();
  vp.setPreviewPage(1);
  showPageStatus();
  view_->refresh();
  view_->show();
}

// Runs from done and again from the destructor, so it must stand repetition: the second time no
// file is found, and KillDoc is called once more.
void frmprev::Form_Unload() {
  const QString work = PrevWorkFile();
  if (QFile::exists(work)) QFile::remove(work);
  PrevVp().KillDoc();
}

void frmprev::showPageStatus() {
  sb_->setText(QStringLiteral(" %1 / %2 ﾍﾟｰｼﾞ").arg(curPage_).arg(numText(PCNT)));
}

// Menu item and toolbar button are separate actions, so both are switched together to keep them in
// agreement.
void frmprev::setPaging(bool back, bool next) {
  p_mnu3[0]->setEnabled(back);
  tb1_[QStringLiteral("Back")]->setEnabled(back);
  p_mnu3[2]->setEnabled(next);
  tb1_[QStringLiteral("Next")]->setEnabled(next);
}

void frmprev::setZooming(bool in, bool out) {
  p_mnu3[6]->setEnabled(in);
  tb1_[QStringLiteral("Kakudai")]->setEnabled(in);
  p_mnu3[8]->setEnabled(out);
  tb1_[QStringLiteral("Syukusyo")]->setEnabled(out);
}

void frmprev::p_mnu1_Click(int Index) {
  Hourglass busy;
  PrintControl& vp = PrevVp();
  switch (Index) {
  case 0:
    // A print that did not happen (cancelled, failed) changes nothing, as a cancelled question.
    if (!AskOk(QStringLiteral("計算表を出力します")) || !vp.PrintDoc(1, vp.Doc().PageCount())) return;
    // After a successful print the preview returns to page 1, with curPage_ and the control's page
    // reset together; the zoom stays.
    setPaging(false, PCNT > 1);
    curPage_ = 1;
    showPageStatus();
    vp.setPreviewPage(1);
    view_->refresh();
    break;
  case 2:
    if (AskOk(QStringLiteral("現在表示している計算表を出力します"))) vp.Action(PrintControl::ActPrintPage);
    break;
  case 6:
    // Hidden before reject, whose cleanup drops the document the view displays.
    hide();
    reject();
    break;
  default:
    break;
  }
}

void frmprev::p_mnu2_Click(int Index) {
  Hourglass busy;
  if (Index == 0) PrevVp().Action(PrintControl::ActCopyPage);
}

void frmprev::p_mnu3_Click(int Index) {
  Hourglass busy;
  PrintControl& vp = PrevVp();
  switch (Index) {
  case 0:
  case 2: {
    // The page is held twice, in the control and in curPage_, and both move by the same step.
    // Neither is clamped here: the disabled actions keep the step within the document.
    const int step = Index == 0 ? -1 : 1;
    vp.setPreviewPage(vp.PreviewPage() + step);
    curPage_ += step;
    showPageStatus();
    // With PCNT 3, going from 1 to 2 enables both directions and reaching 3 turns off next. Page 1
    // can turn next on unasked, since it is reached by stepping back from page 2.
    if (curPage_ <= 1)
      setPaging(false, true);
    else if (curPage_ < PCNT)
      setPaging(true, true);
    else
      setPaging(true, false);
    break;
  }
  case 6:
  case 8:
    vp.setZoom(vp.Zoom() + (Index == 6 ? kZoomStep : -kZoomStep));
    // Judged by the zoom read back from the control, not the one requested: at 300 only zooming
    // out remains, at 25 only zooming in.
    setZooming(vp.Zoom() < kZoomMax, vp.Zoom() > kZoomMin);
    break;
  default:
    return;
  }
  view_->refresh();
}

// Maps each key to the menu handler and index of the same command, so button and menu item cannot
// behave differently; an unknown key does nothing.
void frmprev::tb1_ButtonClick(const QString& key) {
  if (key == u"Print")
    p_mnu1_Click(0);
  else if (key == u"PagePrint")
    p_mnu1_Click(2);
  else if (key == u"Copy")
    p_mnu2_Click(0);
  else if (key == u"Back")
    p_mnu3_Click(0);
  else if (key == u"Next")
    p_mnu3_Click(2);
  else if (key == u"Kakudai")
    p_mnu3_Click(6);
  else if (key == u"Syukusyo")
    p_mnu3_Click(8);
}
