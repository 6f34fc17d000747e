/*
 * Runs the dialog in which the scale of a mass curve is set and its pages are looked through
 * before output. Form_Load fills the figures and boxes from Mcv() and the style file. ScaleSet
 * works out the grid limits and the smallest vertical scale when one of the first three boxes is
 * left. OK checks the five boxes in order and stores them in Mcv() and McvScale(); McvDlgOK tells
 * the caller the outcome, -1 for OK and 0 for cancel. The paging buttons redraw pic, which
 * McvPicture shows. One dialog object serves a run: it is loaded once and kept until Unload.
 */
#include "sheets/masscurve/ui/frmSetPlot.h"

#include "output/PageRender.h"
#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "route/common/ui/NormalPointer.h"
#include "route/common/ui/WinPlace.h"
#include "sheets/accumulation/McvData.h"
#include "sheets/masscurve/McvHooks.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/masscurve/McvWalk.h"
#include "volume/VolDoc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

const QString kCaption = QStringLiteral("ﾏｽｶｰﾌﾞ出力の設定");
const QString kBadEntry = QStringLiteral("入力に誤りがあります");

// A figure of the dialog: FmtNumR with width 15, without the blanks.
QString figure(double v, Integer decimals) { return FmtNumR(v, 15, decimals).trimmed(); }

// The fixed drawing beneath the preview: a volume axis with ticks, the zero line and the
// arrows of the two scales.
QPixmap scaleDrawing() {
  QPixmap pm(360, 220);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawLine(60, 20, 60, 200);
  // The ticks lie at y 20, 50, 80 and so on to 200, so the zero line at y 140 starts from the
  // fifth of them.
  for (int y = 20; y <= 200; y += 30) p.drawLine(52, y, 60, y);
  p.drawLine(60, 140, 340, 140);
  // d is the arrow's direction cut to 6 pixels and n the same turned by a right angle, so the
  // barbs go 6 back and 3.6 aside: for (120,190) to (300,190) they end at (294,193.6) and
  // (294,186.4). The two ends must differ, or the division is by zero.
  const auto arrow = [&p](QPointF a, QPointF b) {
    p.drawLine(a, b);
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y()) * 6;
    const QPointF n(-d.y(), d.x());
    p.drawLine(b, b - d + n * 0.6);
    p.drawLine(b, b - d - n * 0.6);
  };
  arrow({120, 190}, {300, 190});
  arrow({330, 200}, {330, 30});
  return pm;
}

} // namespace

McvPicture::McvPicture(PrintControl& pic, QWidget* parent) : QWidget(parent), pic_(pic) {
  setMinimumSize(360, 220);
  // Qt no longer clears the background with this set, so paintEvent has to cover the whole widget;
  // its white fill comes before the early return for that reason.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void McvPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const double w = pic_.PageWidth(), h = pic_.PageHeight();
  // Written as !(w > 0) so that a NaN is turned away along with zero and negative sizes.
  if (!(w > 0) || !(h > 0) || pic_.Doc().PageCount() < 1) return;
  // The smaller ratio keeps the whole page in view: a page of 400 by 280 in a widget of 360 by 220
  // gives 0.9 and 0.786, and 0.786 is used both ways.
  const double s = std::min(width() / w, height() / h);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(s, s);
  RenderPage(p, pic_.Doc(), 1);
}

frmSetPlot::frmSetPlot(QWidget* parent, Long st, Long ed, const QString& pap)
    : QDialog(parent), P_st(st), P_ed(ed), P_pap(pap) {
  setObjectName(QStringLiteral("frmSetPlot"));
  setWindowTitle(kCaption);
  setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
  pic.setPapersize(8);
  pic.setOrientation(PaperOrient::Landscape);
  pic.Action(PrintControl::ActStartDoc);

  // These captions are not in the order of the boxes: box 2 is the interval and box 4 the vertical
  // scale, but their captions are labels 4 and 2. The rows laid out below bring them together, so
  // an index must not be carried from one array to the other.
  const QStringList boxLabels{QStringLiteral("目盛最大値"), QStringLiteral("目盛最小値"), QStringLiteral("縦縮尺"),
                              QStringLiteral("横縮尺"),     QStringLiteral("縦目盛間隔"), QStringLiteral("1/"),
                              QStringLiteral("1/"),         QStringLiteral("ｍ3"),        QStringLiteral("ｍ3")};
  for (int i = 0; i < 9; ++i) lblSetPlot[size_t(i)] = new QLabel(boxLabels[i]);
  const QStringList valueCaptions{QStringLiteral("土量最大値"), QStringLiteral("土量最小値"),
                                  QStringLiteral("距離合計"), QStringLiteral("（１頁）"), QStringLiteral("以上")};
  for (int i = 0; i < 5; ++i) {
    txtSetPlot[size_t(i)] = new QLineEdit;
    // QLineEdit has no signal for gaining the focus and QLabel none for a double click, so
    // eventFilter picks up both.
    txtSetPlot[size_t(i)]->installEventFilter(this);
    lblDatPlot[size_t(i)] = new QLabel;
    lblDatPlot[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDatPlot[size_t(i)]->setMinimumWidth(110);
    lblDatPlot[size_t(i)]->installEventFilter(this);
    lblRplot[size_t(i)] = new QLabel(valueCaptions[i]);
  }

  auto* Frame1 = new QGroupBox;
  auto* values = new QGridLayout(Frame1);
  for (int i = 0; i < 3; ++i) {
    values->addWidget(lblRplot[size_t(i)], i, 0);
    values->addWidget(lblDatPlot[size_t(i)], i, 1);
  }
  values->addWidget(new QLabel(QStringLiteral("ｍ3")), 0, 2);
  values->addWidget(new QLabel(QStringLiteral("ｍ3")), 1, 2);
  values->addWidget(new QLabel(QStringLiteral("ｍ")), 2, 2);

  auto* boxes = new QGridLayout;
  // Rows: maximum, minimum, interval, horizontal scale, vertical scale.
  boxes->addWidget(lblSetPlot[0], 0, 0);
  boxes->addWidget(txtSetPlot[0], 0, 2);
  boxes->addWidget(lblSetPlot[7], 0, 3);
  boxes->addWidget(lblSetPlot[1], 1, 0);
  boxes->addWidget(txtSetPlot[1], 1, 2);
  boxes->addWidget(lblSetPlot[8], 1, 3);
  boxes->addWidget(lblSetPlot[4], 2, 0);
  boxes->addWidget(txtSetPlot[2], 2, 2);
  boxes->addWidget(lblSetPlot[3], 3, 0);
  boxes->addWidget(lblSetPlot[5], 3, 1);
  boxes->addWidget(txtSetPlot[3], 3, 2);
  boxes->addWidget(lblDatPlot[3], 3, 3);
  boxes->addWidget(lblRplot[3], 3, 4);
  boxes->addWidget(lblSetPlot[2], 4, 0);
  boxes->addWidget(lblSetPlot[6], 4, 1);
  boxes->addWidget(txtSetPlot[4], 4, 2);
  boxes->addWidget(lblDatPlot[4], 4, 3);
  boxes->addWidget(lblRplot[4], 4, 4);

  auto* left = new QVBoxLayout;
  left->addWidget(Frame1);
  left->addLayout(boxes);
  left->addStretch();

  picMvPrev = new McvPicture(pic);
  Image1 = new QLabel;
  Image1->setPixmap(scaleDrawing());
  const QStringList prvNames{QStringLiteral("目盛最大値"), QStringLiteral("目盛最小値"), QStringLiteral("縦目盛間隔"),
                             QStringLiteral("横縮尺"), QStringLiteral("縦縮尺")};
  const QPoint prvAt[5] = {{70, 12}, {70, 180}, {70, 70}, {180, 196}, {250, 90}};
  for (int i = 0; i < 5; ++i) {
    // The names are children of the drawing and stand in box order, so a box's index also finds
    // its name here.
    lblplotprv[size_t(i)] = new QLabel(prvNames[i], Image1);
    lblplotprv[size_t(i)]->move(prvAt[i]);
  }
  auto* view = new QGridLayout;
  view->addWidget(Image1, 0, 0);
  // The picture shares the cell with the fixed drawing and covers it when shown; hiding the
  // picture brings the drawing back.
  view->addWidget(picMvPrev, 0, 0);
  picMvPrev->hide();

  cmdRev = {new QPushButton(QStringLiteral("簡易表示")), new QPushButton(QStringLiteral("<")),
            new QPushButton(QStringLiteral(">"))};
  lblRev = new QLabel(QStringLiteral("1"));
  lblRev->setAlignment(Qt::AlignCenter);
  auto* paging = new QHBoxLayout;
  paging->addWidget(cmdRev[1]);
  paging->addWidget(lblRev);
  paging->addWidget(cmdRev[2]);
  paging->addWidget(cmdRev[0]);
  auto* right = new QVBoxLayout;
  right->addLayout(view);
  right->addLayout(paging);

  chkMvCalcOn = new QCheckBox(QStringLiteral("平衡線計算表を出力（計算表はマスカーブの後に出力されます）"));
  cmdSetPlot = {new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"))};
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkMvCalcOn);
  bottom->addStretch();
  bottom->addWidget(cmdSetPlot[0]);
  bottom->addWidget(cmdSetPlot[1]);

  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(right);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(bottom);

  for (int i = 0; i < 2; ++i) connect(cmdSetPlot[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSetPlot_Click(i); });
  for (int i = 0; i < 3; ++i) connect(cmdRev[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdRev_Click(i); });
  // Push buttons in a QDialog are auto-default, so the one with the focus would take the Enter
  // key. With that off, Enter stays with OK, the default set in Form_Load.
  for (QPushButton* b : cmdRev) b->setAutoDefault(false);
  cmdSetPlot[1]->setAutoDefault(false);
}

// Goes by the program's mode, whereas PrnMcvPlot_P and preview go by P_pap; both must name the
// same kind of curve, or figures and style would come from different ones.
bool frmSetPlot::movementMode() const { return Prog().ModeCode == u"IDO"; }

double frmSetPlot::usableLength() const {
  if (movementMode()) return IdoMcv().UsableLength ? IdoMcv().UsableLength() : 0.0;
  // The station axis runs along DHEIGHT and the volume axis along DWIDTH, crosswise to what the
  // names suggest.
  return McvStyleValues().DHEIGHT;
}

double frmSetPlot::usableHeight() const {
  if (movementMode()) return IdoMcv().UsableHeight ? IdoMcv().UsableHeight() : 0.0;
  return McvStyleValues().DWIDTH;
}

bool frmSetPlot::Form_Load() {
  // A curve joins stations: a range of one has none to draw, whatever the scale.
  if (P_ed <= P_st) {
    MsgBox(QStringLiteral("測点が１つしかないため") +
               (movementMode() ? QStringLiteral("移動マスカーブ") : QStringLiteral("マスカーブ")) +
               QStringLiteral("を描けません"),
           MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("印刷"));
    return false;
  }
  // The order from here on matters. run_DosCalc supplies the movement figures, PrnMcvPlot_P then
  // draws zero into their range, the interval has to stand before the maximum and minimum are
  // rounded with it, and ScaleSet needs all three boxes before it can offer a vertical scale.
  if (QWidget* owner = QApplication::activeWindow(); owner && owner != this) CenterOnOwner(this, owner);
  cmdSetPlot[0]->setDefault(true);
  McvData& mcv = Mcv();
  if (movementMode()) run_DosCalc(Prog().PrnSokSt, Prog().PrnSokEd);
  PrnMcvPlot_P();
  const double distance = mcv.McvKyoriSum - PrintOut().TuikyoInit;
  if (const std::optional<QString> place = overflowPlace(distance)) {
    MsgBox(FigureOverflow(*place), MsgIcon::Critical, MsgButtons::Ok, Prog().AppTitle);
    return false;
  }
  Prev_Pg = 1;
  lblRev->setText(QStringLiteral("1"));
  // Kept apart because ScaleSet overwrites McvMax and McvMin with the box values, while the labels
  // go on showing the figures of the range itself.
  loadedMax_ = mcv.McvMax;
  loadedMin_ = mcv.McvMin;
  if (txtSetPlot[2]->text().isEmpty()) txtSetPlot[2]->setText(VTrim(QVariant(McvDefaultPitch(loadedMax_, loadedMin_))));
  const RosData& ros = Ros();
  lblDatPlot[0]->setText(figure(loadedMax_, ros.DORKETA));
  lblDatPlot[1]->setText(figure(loadedMin_, ros.DORKETA));
  lblDatPlot[2]->setText(figure(distance, ros.SOKKETA));
  const std::optional<double> onePage = McvOnePageScale(distance, usableLength());
  lblDatPlot[3]->setText(onePage ? VTrim(QVariant(*onePage)) : QString());
  chkMvCalcOn->setVisible(movementMode());
  const double pitch = Val(txtSetPlot[2]->text());
  // A rounding without a result leaves its box empty; ScaleSet then finds no number there and
  // offers no vertical scale.
  const std::optional<double> top = CeilPitch(loadedMax_, pitch), bottom = CeilPitch(loadedMin_, pitch);
  txtSetPlot[0]->setText(top ? figure(*top, ros.DORKETA) : QString());
  txtSetPlot[1]->setText(bottom ? figure(*bottom, ros.DORKETA) : QString());
  ScaleSet();
  if (txtSetPlot[4]->text().isEmpty()) txtSetPlot[4]->setText(lblDatPlot[4]->text());
  txtSetPlot[3]->setText(lblDatPlot[3]->text());
  chkMvCalcOn->setChecked(Ros().IMACV_PRN.MVCALON != 0);
  return true;
}

// Returns nothing when the figures are finite, otherwise the station or caption to name in the
// message. An empty string means that the station is not known; it still counts as a refusal,
// since Form_Load tests whether there is a value, not what it says.
std::optional<QString> frmSetPlot::overflowPlace(double distance) const {
  const McvData& mcv = Mcv();
  if (!std::isfinite(mcv.McvMax) || !std::isfinite(mcv.McvMin)) {
    const Long s = movementMode() ? notFinite_ : McvNotFinite(mcv.McvRuiVol, P_st, P_ed);
    if (s < 1 || s >= Long(Ros().SokData.size())) return QString();
    const SokRec& sok = Ros().SokData[size_t(s)];
    return SokName_Make(Ros(), sok.NAME1, sok.NAME2).trimmed();
  }
  if (!std::isfinite(distance)) return lblRplot[2]->text();
  return std::nullopt;
}

// Puts the movement curve's extremes and distance into Mcv(). With no stations it returns early
// and leaves the earlier figures there. TuikyoInit is set to 0 first, so Form_Load subtracts
// nothing from the distance sum.
void frmSetPlot::run_DosCalc(Long st, Long ed) {
  PrintOut().TuikyoInit = 0;
  if (Ros().SOKCNT == 0) return;
  prevMax_ = prevMin_ = 0;
  const IdoMcvProvider& ido = IdoMcv();
  // The leading :: is needed because this member hides the free function of the same name. Without
  // a Balances provider the calculation is given an empty list.
  const McvDosCalc r = ::run_DosCalc(Ros(), st, ed, ido.Balances ? ido.Balances(st, ed) : std::vector<double>());
  Mcv().McvMax = r.max;
  Mcv().McvMin = r.min;
  Mcv().McvKyoriSum = r.kyoriSum;
  notFinite_ = r.notFinite;
}

void frmSetPlot::Setpic_Papersize(const QString& psize) {
  const std::optional<QPageSize> size = McvPrevPaper(psize);
  // A paper name that is not known leaves the preview's page as it was.
  if (!size) return;
  pic.setOrientation(PaperOrient::Landscape);
  pic.setPageSize(*size);
  picMvPrev->update();
}

void frmSetPlot::PrnMcvPlot_P() {
  const QString pfile = P_pap == u"IDO_MCV" ? Ros().IMACV_PRN.PFILE : Ros().MCV_PRN.PFILE;
  const QString path = StylePath(pfile);
  if (!Plot_ReadPara(path, copy_, [this](const QString& name) { Setpic_Papersize(name); })) {
    // After a failed read the sizes, the range in Prog() and the layout number keep their earlier
    // values, and Form_Load carries on with them.
    VolDoc_StyleReadFailed();
    return;
  }
  DHeight = McvUsableLength(copy_);
  DWidth = McvUsableHeight(copy_);
  McvDerive(copy_);
  McvData& mcv = Mcv();
  // Zero always belongs to the range, so a curve from 120 to 900 gets the minimum 0. As the value
  // is the first argument, a NaN passes through both calls and overflowPlace can still find it.
  mcv.McvMin = std::min(mcv.McvMin, 0.0);
  mcv.McvMax = std::max(mcv.McvMax, 0.0);
  Prog().PrnSokSt = P_st;
  Prog().PrnSokEd = P_ed;
  // A number outside -32768 to 32767 becomes -1, which cmdRev_Click takes as a layout it does not
  // draw, instead of wrapping round to one that it would.
  if (const std::optional<Long> n = McvLayoutNumber(path))
    layout_ = *n >= -32768 && *n <= 32767 ? Integer(*n) : Integer(-1);
}

// Reads boxes 0 to 2 and, when they give a grid, stores the limits and offers the smallest
// vertical scale in label 4. Otherwise it clears that label and leaves the stored scale alone, so
// a caller that needs a valid grid has to ask McvScaleLimits itself.
void frmSetPlot::ScaleSet() {
  const bool numbers = IsNumeric(txtSetPlot[0]->text()) && IsNumeric(txtSetPlot[1]->text()) &&
                       IsNumeric(txtSetPlot[2]->text());
  const double max = Val(txtSetPlot[0]->text()), min = Val(txtSetPlot[1]->text()),
               pitch = Val(txtSetPlot[2]->text());
  const std::optional<McvLimits> limits = numbers ? McvScaleLimits(max, min, pitch) : std::nullopt;
  if (!limits) {
    lblDatPlot[4]->clear();
    return;
  }
  McvScaleState& sc = McvScale();
  Mcv().McvMax = max;
  Mcv().McvMin = min;
  sc.McvPitch = pitch;
  sc.McvScaleTop = limits->top;
  sc.McvScaleBottom = limits->bottom;
  const std::optional<double> v = McvSmallestVScale(*limits, usableHeight());
  lblDatPlot[4]->setText(v ? VTrim(QVariant(*v)) : QString());
}

// Entering a box puts the preview away and goes back to page 1, because the pages shown may no
// longer match what is typed. The name of the figure being edited turns blue on the drawing that
// reappears.
void frmSetPlot::txtSetPlot_GotFocus(int index) {
  Prev_Pg = 1;
  lblRev->setText(QStringLiteral("1"));
  for (QLabel* l : lblplotprv) l->setStyleSheet(QStringLiteral("color: black"));
  lblplotprv[size_t(index)]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
  txtSetPlot[size_t(index)]->selectAll();
  picMvPrev->hide();
}

void frmSetPlot::txtSetPlot_LostFocus(int index) {
  for (QLabel* l : lblplotprv) l->setStyleSheet(QStringLiteral("color: black"));
  // The grid limits depend on the maximum, minimum and interval alone, so leaving either scale box
  // needs no new calculation.
  if (index <= 2) ScaleSet();
}

void frmSetPlot::lblDatPlot_DblClick(int index) {
  // Labels 3 and 4 hold suggested scales that a double click copies into their boxes; the first
  // three only report the range.
  if (index == 3 || index == 4) txtSetPlot[size_t(index)]->setText(lblDatPlot[size_t(index)]->text());
}

void frmSetPlot::refuse(int box, const QString& message) {
  MsgBox(message, MsgIcon::Exclamation, MsgButtons::Ok, kCaption);
  txtSetPlot[size_t(box)]->setFocus();
}

// Cancel just marks the dialog as not confirmed. OK goes through the boxes in order and stores
// each value as soon as it passes, so a refusal further on leaves the earlier ones stored while
// the dialog stays open with the focus on the refused box.
void frmSetPlot::cmdSetPlot_Click(int index) {
  McvScaleState& sc = McvScale();
  if (index == 1) {
    sc.McvDlgOK = 0;
    hide();
    return;
  }
  const auto box = [this](int i) { return Val(txtSetPlot[size_t(i)]->text()); };
  const auto value = [this](int i) { return Val(lblDatPlot[size_t(i)]->text()); };
  for (int i = 0; i < 5; ++i) {
    if (!IsNumeric(txtSetPlot[size_t(i)]->text())) return refuse(i, kBadEntry);
    switch (i) {
    case 0:
      // The grid may reach beyond the curve but not stop short of it: with a highest volume of
      // 812.5, 800 is refused and 900 taken.
      if (box(0) < value(0)) return refuse(0, kBadEntry);
      Mcv().McvMax = box(0);
      break;
    case 1:
      if (value(1) < box(1)) return refuse(1, kBadEntry);
      Mcv().McvMin = box(1);
      break;
    case 2: {
      const double pitch = box(2);
      if (pitch <= 0) return refuse(2, QStringLiteral("０や負の値は設定できません"));
      // Limits the grid to 30 intervals over the range the last preview read: from -500 to 1000,
      // an interval of 40 gives 37.5 and is refused, while 50 gives exactly 30 and passes.
      if ((std::abs(prevMin_) + prevMax_) / pitch > 30) return refuse(2, QStringLiteral("目盛りピッチが小さ過ぎます"));
      // Enter presses OK without taking the focus from the box, so the label for the vertical
      // scale may be out of date. It is worked out again here because box 4 is compared with it
      // further on.
      ScaleSet();
      // A grid the limits cannot be put on is refused rather than keeping an earlier scale.
      const std::optional<McvLimits> limits = McvScaleLimits(Mcv().McvMax, Mcv().McvMin, pitch);
      if (!limits) return refuse(2, QStringLiteral("目盛りピッチが小さ過ぎます"));
      sc.McvPitch = pitch;
      sc.McvScaleTop = limits->top;
      sc.McvScaleBottom = limits->bottom;
      break;
    }
    case 3:
      // Both scales are rounded to whole numbers first, so that a suggestion of 1234.4 typed in as
      // 1234 still counts as fitting on one page.
      sc.McvOnePage = std::nearbyint(value(3)) <= std::nearbyint(box(3)) ? -1 : 0;
      if (box(3) <= 0) return refuse(3, QStringLiteral("測点数がこの縮尺では１頁に収まりません"));
      sc.McvXScale = box(3);
      break;
    case 4: {
      // Both checks run before the return, so a scale that fails both brings up two messages.
      bool bad = false;
      if (box(4) < value(4)) {
        MsgBox(kBadEntry, MsgIcon::Exclamation, MsgButtons::Ok, kCaption);
        bad = true;
      }
      // The scale must exceed the whole height of the grid: limits of -2000 and 3000 give 5001, so
      // 5000 is refused and 5001 accepted.
      if (std::floor(std::abs(sc.McvScaleBottom) + sc.McvScaleTop) + 1 > box(4)) {
        MsgBox(QStringLiteral("土量がこの縮尺では１頁に収まりません"), MsgIcon::Exclamation, MsgButtons::Ok, kCaption);
        bad = true;
      }
      if (bad) {
        txtSetPlot[4]->setFocus();
        return;
      }
      sc.McvYScale = box(4);
      break;
    }
    }
  }
  if (movementMode()) Ros().IMACV_PRN.MVCALON = chkMvCalcOn->isChecked() ? 1 : 0;
  // Set before hide(), which ends exec() and hands control back to the caller.
  sc.McvDlgOK = -1;
  hide();
}

// Passes the boxes on as raw text, so the preview follows entries that OK has not yet checked. A
// movement curve without a provider gives an empty result. The limits read are kept for the
// interval check in cmdSetPlot_Click.
McvPrevPages frmSetPlot::preview(Long page) {
  McvPrevInput in;
  for (size_t i = 0; i < 5; ++i) in.box[i] = txtSetPlot[i]->text();
  in.value3 = lblDatPlot[3]->text();
  McvPrevPages r;
  if (P_pap == u"IDO_MCV") {
    if (IdoMcv().IdoMcvPrev) r = IdoMcv().IdoMcvPrev(pic, copy_, P_st, P_ed, page, in);
  } else {
    r = McvPrev(pic, Ros(), copy_, DHeight, DWidth, Mcv().McvRuiVol, P_st, P_ed, page, in);
  }
  prevMax_ = r.max;
  prevMin_ = r.min;
  return r;
}

void frmSetPlot::cmdRev_Click(int index) {
  picMvPrev->hide();
  const bool draws = layout_ >= 0 && layout_ <= 19;
  McvPrevPages counted;
  if (draws) {
    // A page number far beyond the real ones makes this a counting pass: it is run for the page
    // count and for a station that fits nowhere, before the wanted page is drawn.
    counted = preview(99999);
    pageCount_ = counted.pageCount;
    if (counted.stuck) McvStuckMessage(Ros(), counted.stuck, kCaption);
  }
  // The counting pass was given the same document, so it is started again before the page to be
  // shown.
  pic.Action(PrintControl::ActStartDoc);
  if (index == 1 && Prev_Pg > 1) --Prev_Pg;
  if (index == 2 && Prev_Pg < pageCount_) ++Prev_Pg;
  picMvPrev->show();
  if (draws && !counted.stuck) {
    const McvPrevPages shown = preview(Prev_Pg);
    // If the pages end before the one asked for, the number falls back to the last one reached:
    // page 5 with a counter of 3 becomes page 3.
    if (shown.pageCounter < Prev_Pg) Prev_Pg = shown.pageCounter;
  }
  lblRev->setText(QString::number(Prev_Pg));
  picMvPrev->update();
}

bool frmSetPlot::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 5; ++i) {
    if (watched == txtSetPlot[size_t(i)]) {
      if (event->type() == QEvent::FocusIn) txtSetPlot_GotFocus(i);
      if (event->type() == QEvent::FocusOut) txtSetPlot_LostFocus(i);
    }
    if (watched == lblDatPlot[size_t(i)] && event->type() == QEvent::MouseButtonDblClick) lblDatPlot_DblClick(i);
  }
  // The filter only watches; the event still goes on to the box or label, which needs it for its
  // own focus handling.
  return QDialog::eventFilter(watched, event);
}

void frmSetPlot::closeEvent(QCloseEvent* event) {
  McvScale().McvDlgOK = 0;
  QDialog::closeEvent(event);
}

// Escape arrives here and is handled as the cancel button, so McvDlgOK is cleared on this way out
// too.
void frmSetPlot::reject() { cmdSetPlot_Click(1); }

namespace {
std::unique_ptr<frmSetPlot>& runDialog() {
  // Created at the first call and empty until Show fills it, so no widget is built before the
  // application object exists.
  static std::unique_ptr<frmSetPlot> dialog;
  return dialog;
}
} // namespace

void SetPlot_Install() {
  SetPlotHook().Show = [](Long first, Long last, const QString& pap) {
    std::unique_ptr<frmSetPlot>& dialog = runDialog();
    if (!dialog) {
      // Loading happens only for a new dialog. Later calls in the same run keep the boxes as the
      // user left them and just replace the range and P_pap.
      dialog = std::make_unique<frmSetPlot>(nullptr, first, last, pap);
      if (!dialog->Form_Load()) {
        dialog.reset(); // the run ends unconfirmed
        return;
      }
    }
    dialog->P_st = first;
    dialog->P_ed = last;
    dialog->P_pap = pap;
    NormalPointer normal;
    dialog->exec();
  };
  SetPlotHook().Unload = [] { runDialog().reset(); };
}
