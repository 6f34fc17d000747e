/*
 * Draws the cumulative balances before and after the movement operations into an off-screen image
 * and shows it in a small window. mv_draw fetches the finished picture from IdoMcvPicture, scales
 * it into image_ and asks Pic to repaint; the event filter then copies the image to the screen.
 * The option buttons and a right click choose which curve is in front. Each way of closing goes
 * through McvShow(false), which unloads the window and updates the menu.
 */
#include "movement/ui/frmMcv.h"

#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmsok.h"
#include "route/RosHooks.h"
#include "route/common/Figures.h"
#include "route/common/ui/SsGrid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QTimer>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kSection = QStringLiteral("IdoMcv");
// At 15 twips to the pixel, 4212 gives 280.8 and 2772 gives 184.8, rounded up to 281 and 185.
const QSize kPicSize(281, 185); // 4212 x 2772 twips

} // namespace

frmMcv::frmMcv(QWidget* parent) : EntryForm(parent), Pic(new QWidget(this)) {
  setWindowTitle(QStringLiteral("簡易マスカーブ"));
  Pic->setFixedSize(kPicSize);
  Pic->setMouseTracking(true);
  // Pic is a plain widget without a class of its own, so its painting and mouse events are handled
  // in eventFilter.
  Pic->installEventFilter(this);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(1, 1, 1, 1);
  grid->addWidget(Pic, 0, 0, 1, 2);
  auto* frame = new QWidget(this);
  frame->setAutoFillBackground(true);
  frame->setStyleSheet(QStringLiteral("background: black"));
  auto* opts = new QHBoxLayout(frame);
  const char16_t* names[] = {u"移動前", u"移動後"};
  const char* colors[] = {"rgb(0,192,0)", "rgb(255,0,255)"};
  for (int i = 0; i < 2; ++i) {
    optFront[size_t(i)] = new QRadioButton(QString::fromUtf16(names[i]), frame);
    optFront[size_t(i)]->setStyleSheet(QStringLiteral("color: %1; background: black").arg(QLatin1String(colors[i])));
    optFront[size_t(i)]->installEventFilter(this);
    opts->addWidget(optFront[size_t(i)]);
    // clicked is not emitted by setChecked, so code that switches the option must call mv_draw
    // itself, as Pic_MouseDown does.
    connect(optFront[size_t(i)], &QRadioButton::clicked, this, [this, i] { mv_draw(i); });
  }
  optFront[0]->setChecked(true);
  frame->installEventFilter(this);
  auto* ok = new QPushButton(QStringLiteral("閉じる"), this);
  ok->setDefault(true);
  grid->addWidget(frame, 1, 0);
  grid->addWidget(ok, 1, 1);
  connect(ok, &QPushButton::clicked, this, [] { McvShow(false); });
  // Black from the start, so a paint that comes before any drawing, or for a route without
  // stations, shows an empty picture.
  image_ = QImage(kPicSize, QImage::Format_RGB32);
  image_.fill(Qt::black);
}

int frmMcv::front() const { return optFront[0]->isChecked() ? 0 : 1; }

// Draws with curve 0 in front, which matches the option checked in the constructor.
void frmMcv::Form_Load() {
  GetWindow();
  mv_draw(0);
}

void frmMcv::Form_Unload() {
  SaveWindow();
}

void frmMcv::closeEvent(QCloseEvent* event) {
  // Closed by the user: unloaded as by its menu entry, once the close has returned.
  event->ignore();
  QTimer::singleShot(0, [] { McvShow(false); });
}

// Without stations the previous image stays as it is. Without a station window the current row is
// passed as 0.
void frmMcv::mv_draw(int front) {
  const RosData& ros = Ros();
  if (ros.SOKCNT == 0) return;
  const frmsok* sok = SokLoaded();
  const QuickMcvPicture pic = IdoMcvPicture(ros, Ido(), front, sok ? sok->ss->ActiveRow() : 0);
  image_.fill(Qt::black);
  if (pic.drawn) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF w = pic.window;
    // Maps the picture's window onto the image. The window's height is negative because its values
    // grow upwards: with top 1000 and height -2000, sy is 185 / -2000 = -0.0925, so 1000 falls on
    // pixel row 0, 0 on 92.5 and -1000 on 185.
    const double sx = image_.width() / w.width(), sy = image_.height() / w.height(); // sy < 0
    auto at = [&](const QPointF& v) { return QPointF((v.x() - w.left()) * sx, (v.y() - w.top()) * sy); };
    for (const QuickMcvLine& l : pic.lines) {
      p.setPen(QPen(l.color, 0));
      p.drawLine(at(l.a), at(l.b));
    }
    for (const QuickMcvCurve& c : pic.curves) {
      // Width 0 is a cosmetic pen, one pixel wide at any scale. The curves are drawn in list
      // order, so a later one covers an earlier one.
      p.setPen(QPen(c.color, 0));
      QPolygonF poly;
      for (const QPointF& v : c.points) poly << at(v);
      p.drawPolyline(poly);
    }
    p.setPen(QPen(QColor(0, 255, 255), 0));
    // The radius is one horizontal unit of the window in pixels, used for both axes so that the
    // mark stays a circle.
    const double r = std::abs(sx);
    for (const QPointF& m : pic.marks) p.drawEllipse(at(m), r, r);
  } else if (pic.overflow) {
    // As the sheets refuse such figures, the picture draws no curve and says why.
    QPainter p(&image_);
    p.setPen(Qt::white);
    p.drawText(image_.rect(), Qt::AlignCenter, FigureOverflow(QString()));
  }
  Pic->update();
}

// Button 2 is the right one, as eventFilter translates it; it swaps the front curve.
void frmMcv::Pic_MouseDown(int button) {
  if (button != 2) return;
  const int to = front() == 0 ? 1 : 0;
  optFront[size_t(to)]->setChecked(true);
  mv_draw(to);
}

void frmMcv::GetWindow() { loadWinPos(Prog().IniFile, kSection); }

void frmMcv::SaveWindow() { saveWinPos(Prog().IniFile, kSection); }

// The paint of Pic ends here with true, so nothing draws over the image. The other events are
// looked at and then passed on to the base class.
bool frmMcv::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Pic && event->type() == QEvent::Paint) {
    QPainter p(Pic);
    p.drawImage(0, 0, image_);
    return true;
  }
  if (event->type() == QEvent::MouseMove) {
    const bool opt = watched == optFront[0] || watched == optFront[1];
    CallHook(Hooks().ShowState, opt ? QStringLiteral("前面に表示するマスカーブを移動前・移動後のいずれかに変更します")
                                    : QStringLiteral("現在の累加土量を表示します"));
  }
  if (watched == Pic && event->type() == QEvent::MouseButtonPress)
    Pic_MouseDown(static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1);
  return EntryForm::eventFilter(watched, event);
}
