#include "output/PrintControl.h"

#include "output/PageRender.h"
#include "output/PdfReplace.h"
#include "output/Printers.h"
#include "route/RosData.h"
#include "route/common/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <system_error>

namespace {
constexpr double kClipboardDpi = 150;

quint8 styleCode(int style) { return style >= 0 && style <= 5 ? static_cast<quint8>(style) : 0; }
} // namespace

void PrintControl::Action(int code) {
  switch (code) {
  case ActStartDoc:
    stream_.reset();
    doc_.pages.assign(1, Page());
    doc_.fonts.clear();
    open_ = true;
    reachOnly_ = false;
    figures_ = FigureWatch();
    reach_ = {};
    reachFont_ = -1;
    if (const QString work = workFile_ ? workFile_() : QString(); !work.isEmpty()) {
      try {
        stream_ = std::make_unique<PageStream>(work);
      } catch (const std::system_error&) {
        // No thread to write pages as they come (no room for its stack): SaveDoc writes them all.
      }
    }
    break;
  case ActEndDoc:
    EndDoc(doc_.PageCount());
    break;
  case ActPrintPage:
    if (previewPage_ >= 1 && previewPage_ <= doc_.PageCount()) PrintDoc(previewPage_, previewPage_);
    break;
  case ActCopyPage:
    if (previewPage_ >= 1 && previewPage_ <= doc_.PageCount())
      QGuiApplication::clipboard()->setImage(RenderPageImage(doc_, previewPage_, kClipboardDpi));
    break;
  default:
    break;
  }
}

void PrintControl::EndDoc(int pages) {
  if (!open_) return;
  open_ = false;
  // A page begun beyond the count that nothing was drawn on is no page of the document (the
  // NewPage that began it handed the page before to the work file).
  if (doc_.PageCount() > std::max(pages, 1) && doc_.pages.back().empty())
    doc_.pages.pop_back();
  else if (stream_)
    stream_->add(doc_.pages.back());
  if (stream_) stream_->end(doc_);
  if (Preview) return;
  // Memory that runs out in the print stops the sheet: the sheet's caller tells it, once, and
  // gives up what was drawn.
  if (const PrintResult result = print(1, doc_.PageCount()); result.outOfMemory)
    throw std::bad_alloc();
  else
    tell(result);
}

PrintResult PrintControl::print(int first, int last) const {
  if (!Printers() || !MayReplacePdf(Device())) return {};
  return Printers()->Print(doc_, first, last, Device());
}

void PrintControl::tell(const PrintResult& result) {
  if (!result.failure.isEmpty()) MsgBox(result.failure, result.icon, MsgButtons::Ok, Prog().AppTitle);
}

bool PrintControl::PrintDoc(int first, int last) {
  const PrintResult result = print(first, last);
  if (result.outOfMemory) ForgetResolvedFonts();
  tell(result);
  return result.printed;
}

void PrintControl::NewPage() {
  if (!open_ || reachOnly_) return;
  if (stream_) stream_->add(doc_.pages.back());
  doc_.pages.emplace_back();
}

void PrintControl::StartReach() {
  Action(ActStartDoc);
  stream_.reset();
  reachOnly_ = true;
}

void PrintControl::KillDoc() {
  stream_.reset();
  doc_.pages.clear();
  doc_.fonts.clear();
  open_ = false;
  reachOnly_ = false;
  reach_ = {};
  reachFont_ = -1;
}

bool PrintControl::SaveDoc(const QString& path) {
  if (stream_ && stream_->ended() && stream_->path() == path) {
    const bool kept = stream_->keep();
    stream_.reset();
    return kept;
  }
  if (stream_ && stream_->path() == path) stream_.reset(); // one writer for a file
  return doc_.save(path);
}

bool PrintControl::LoadDoc(const QString& path) {
  stream_.reset();
  if (!doc_.load(path)) return false;
  open_ = false;
  return true;
}

void PrintControl::setPapersize(int code) {
  doc_.Papersize = code;
  doc_.PageSize = PageTwips(PrinterPageSize(code, Device()), doc_.Orientation);
}

void PrintControl::setPageSize(const QPageSize& size) {
  if (!size.isValid()) return;
  doc_.Papersize = 256;
  doc_.PageSize = PageTwips(size, doc_.Orientation);
}

void PrintControl::setOrientation(PaperOrient orient) {
  if (orient != doc_.Orientation) doc_.PageSize.transpose();
  doc_.Orientation = orient;
}

QRectF PrintControl::PrintableRect() const {
  const QRectF page(QPointF(0, 0), doc_.PageSize);
  const QString device = Device();
  if (device.isEmpty()) return page;
  return page.marginsRemoved(UnprintableEdges(device, doc_.PageSize) * (1440.0 / 25.4));
}

QString PrintControl::Device() const { return device_.isEmpty() ? CurrentPrinterName() : device_; }

bool PrintControl::setDevice(const QString& name) {
  if (name == CurrentPrinterName()) { // the program's printer, a PDF file too
    device_.clear();
    return true;
  }
  if (!InstalledPrinters().contains(name)) return false;
  device_ = name;
  return true;
}

int PrintControl::NDevices() const { return static_cast<int>(InstalledPrinters().size()); }

QString PrintControl::Devices(int index) const { return InstalledPrinters().value(index); }

void PrintControl::add(PageItem item) {
  if (!open_) return;
  if (item.kind != PageItem::Text) reach(PageItemBounds(doc_, item));
  if (!reachOnly_) doc_.pages.back().push_back(std::move(item));
}

void PrintControl::reach(const QRectF& covered) {
  if (!open_ || covered.isNull()) return;
  reach_ = reach_.isNull() ? covered : reach_.united(covered);
}

void PrintControl::Text(const QString& text) {
  const double far = std::numeric_limits<double>::infinity();
  Text(text, -far, far);
}

void PrintControl::Text(const QString& text, double left, double right) {
  if (!open_) return;
  PageItem it;
  it.kind = PageItem::Text;
  it.font = static_cast<quint16>(doc_.fontIndex(currentFont()));
  it.angle = static_cast<qint16>(TextAngle);
  it.x1 = CurrentX;
  it.y1 = CurrentY;
  it.text = text;
  const int font = it.font;
  const double x = CurrentX, y = CurrentY;
  add(std::move(it));
  const double w = TextWidth(text);
  if (font != reachFont_) {
    reachFont_ = font;
    reachFontHeight_ = DocFontMetrics(doc_.fonts[size_t(font)]).height();
  }
  if (!text.isEmpty()) {
    QRectF box = TextBox(x, y, w, reachFontHeight_, TextAngle);
    if (TextAngle == 0 && right > left) {
      box.setLeft(std::clamp(box.left(), left, right));
      box.setRight(std::clamp(box.right(), left, right));
    }
    reach(box);
  }
  if (TextAngle == 0) { // the common case, without the trigonometry
    CurrentX += w;
    return;
  }
  const double a = TextAngle / 10.0 * std::numbers::pi / 180.0;
  CurrentX += w * std::cos(a);
  CurrentY -= w * std::sin(a);
}

namespace {
// The characters of the figures the sheets print.
const QString kFigureChars = QStringLiteral("0123456789.,-+ ");
} // namespace

double PrintControl::TextWidth(const QString& text) const {
  if (fontsAge_ != ResolvedFontsAge()) { // measures of fonts resolved while memory was short
    advances_.clear();
    lastText_.clear();
    fontsAge_ = ResolvedFontsAge();
  }
  const DocFont font = currentFont();
  // A text is often measured twice in a row (to place it, then to move past it). The memo
  // holds a copy of the text, so the same characters at the same place are the same text.
  if (text.constData() == lastText_.constData() && text.size() == lastText_.size() && font == lastFont_)
    return lastWidth_;
  lastWidth_ = measure(text, font);
  lastText_ = text;
  lastFont_ = font;
  return lastWidth_;
}

double PrintControl::measure(const QString& text, const DocFont& font) const {
  auto entry = std::find_if(advances_.begin(), advances_.end(), [&](const Advances& a) { return a.font == font; });
  if (entry == advances_.end()) {
    const QFontMetricsF metrics = DocFontMetrics(font);
    Advances a;
    a.font = font;
    for (char16_t c = 0; c < 128; ++c) a.advance[c] = metrics.horizontalAdvance(QChar(c));
    const QString pairs = QStringLiteral("AV To WA Ty LT P. F, r. 11 Yo");
    double sum = 0;
    for (QChar c : pairs) sum += a.advance[c.unicode()];
    // Fractional advances may add up a little differently; kerning moves by far more.
    a.plain = std::abs(sum - metrics.horizontalAdvance(pairs)) < 1e-3;
    for (qsizetype i = 0; i < kFigureChars.size(); ++i)
      for (qsizetype j = 0; j < kFigureChars.size(); ++j) {
        const QChar x = kFigureChars[i], y = kFigureChars[j];
        a.figureKern[i][j] = metrics.horizontalAdvance(QString(x) + y) - a.advance[x.unicode()] - a.advance[y.unicode()];
      }
    entry = advances_.insert(advances_.end(), a);
  }
  double w = 0;
  if (entry->plain) {
    for (QChar c : text) {
      if (c.unicode() >= 128) return shapedWidth(*entry, text);
      w += entry->advance[c.unicode()];
    }
    return w;
  }
  // A kerning font: figures are measured pair by pair, anything else is shaped whole.
  qsizetype prev = -1;
  for (QChar c : text) {
    const qsizetype k = kFigureChars.indexOf(c);
    if (k < 0) return shapedWidth(*entry, text);
    w += entry->advance[c.unicode()] + (prev >= 0 ? entry->figureKern[prev][k] : 0);
    prev = k;
  }
  return w;
}

double PrintControl::shapedWidth(Advances& entry, const QString& text) {
  constexpr qsizetype kMemoTexts = 4096; // station names and free texts come and go
  if (const auto it = entry.shaped.find(text); it != entry.shaped.end()) return it->second;
  if (entry.shaped.size() >= kMemoTexts) entry.shaped.clear();
  const double w = DocFontMetrics(entry.font).horizontalAdvance(text);
  entry.shaped.emplace(text, w);
  return w;
}

double PrintControl::TextHeight(const QString&) const { return DocFontMetrics(currentFont()).height(); }

void PrintControl::Drawline(double x1, double y1, double x2, double y2) {
  add({PageItem::Line, styleCode(PenStyle), 0, 0, x1, y1, x2, y2, PenWidth, {}});
}

void PrintControl::DrawRectangle(double x1, double y1, double x2, double y2) {
  add({PageItem::Box, styleCode(PenStyle), 0, 0, x1, y1, x2, y2, PenWidth, {}});
}

void PrintControl::DrawCircle(double x, double y, double radius) {
  add({PageItem::Circle, styleCode(PenStyle), 0, 0, x, y, radius, 0, PenWidth, {}});
}

void PrintControl::setZoom(double zoom) { zoom_ = std::clamp(zoom, 25.0, 300.0); }
