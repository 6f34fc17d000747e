// The print document in the preview: drawing a dense page, and loading the work file of a
// long document.
#include "output/PageRender.h"
#include "output/PrintControl.h"

#include <QPainter>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One page as a dense tabular sheet draws it on A3 landscape: 2,000 texts (numbers and
// Japanese captions in two fonts) and 500 lines.
void drawDensePage(PrintControl& vp) {
  for (int row = 0; row < 50; ++row) {
    for (int col = 0; col < 40; ++col) {
      vp.FontName = col % 8 == 0 ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ 明朝");
      vp.FontSize = 8;
      vp.CurrentX = 600 + col * 560;
      vp.CurrentY = 700 + row * 300;
      vp.Text(col % 8 == 0 ? QStringLiteral("NO.%1+12.5").arg(row) : QString::number(row * 1234.56 + col, 'f', 2));
    }
  }
  for (int i = 0; i < 500; ++i) {
    vp.PenStyle = i % 3;
    vp.PenWidth = i % 5 == 0 ? 10 : 0;
    if (i < 250)
      vp.Drawline(600, 650 + i * 60, 23000, 650 + i * 60);
    else
      vp.Drawline(600 + (i - 250) * 90, 650, 600 + (i - 250) * 90, 16000);
  }
}

PageDoc denseDoc(int pages) {
  PrintControl vp;
  vp.setPapersize(8);
  vp.setOrientation(PaperOrient::Landscape);
  vp.Action(PrintControl::ActStartDoc);
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) vp.NewPage();
    drawDensePage(vp);
  }
  return vp.Doc();
}

// The whole page in the preview at 100 % on a 96 dpi screen.
void BM_RenderDensePage(benchmark::State& state) {
  const PageDoc doc = denseDoc(1);
  const double dpi = 96 * state.range(0) / 100.0;
  QImage image((doc.PageSize * dpi / 1440).toSize(), QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    ScaleToTwips(painter, dpi, dpi);
    RenderPage(painter, doc, 1);
  }
  state.counters["items"] = double(doc.pages[0].size());
}
BENCHMARK(BM_RenderDensePage)->Arg(25)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// A window's worth (1600 x 1000 pixels) of the page at 300 %.
void BM_RenderDensePageWindow(benchmark::State& state) {
  const PageDoc doc = denseDoc(1);
  const double dpi = 96 * 3.0;
  QImage image(1600, 1000, QImage::Format_RGB32);
  const QRectF visible(5000, 5000, 1600 * 1440 / dpi, 1000 * 1440 / dpi);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    ScaleToTwips(painter, dpi, dpi);
    painter.translate(-visible.topLeft());
    RenderPage(painter, doc, 1, visible);
  }
}
BENCHMARK(BM_RenderDensePageWindow)->Unit(benchmark::kMillisecond);

// Loading the work file of a 200-page document of dense pages.
void BM_LoadWorkFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("work"));
  const PageDoc doc = denseDoc(int(state.range(0)));
  if (!doc.save(path)) state.SkipWithError("cannot write the work file");
  for (auto _ : state) {
    PageDoc loaded;
    benchmark::DoNotOptimize(loaded.load(path));
  }
  state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_LoadWorkFile)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
