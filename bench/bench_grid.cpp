// Filling a grid of 10,000 rows and 30 columns, painting it after a page scroll and fitting
// its columns.
#include "route/common/ui/SsGrid.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Times a grid with texts that are formatted once and kept for the whole process, so number
// formatting stays out of the timed loops. fill() sizes the grid and writes those texts; it is the
// timed work of BM_GridFill and mere preparation for scrolling and fitting. Where repainting is
// suspended for a fill, it is resumed before the grid is painted or measured.
constexpr int kRows = 10000;
constexpr int kCols = 30;

// Row by row, the order in which fill() takes them: row 1 starts with 20.125, row 2 with 40.125.
const std::vector<QString>& texts() {
  static const std::vector<QString> all = [] {
    std::vector<QString> v;
    v.reserve(std::size_t(kRows) * kCols);
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c)
        v.push_back(QString::number(r * 20 + c * 0.125, 'f', 3));
    return v;
  }();
  return all;
}

void fill(SsGrid& g) {
  g.setMaxCols(kCols);
  g.setMaxRows(kRows);
  // The iterator has no end check, so these loops must keep the order and bounds of texts().
  auto t = texts().begin();
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      g.setText(r, c, *t++);
}

// range(0): 1 with repainting suspended during the fill, 0 without.
void BM_GridFill(benchmark::State& state) {
  // Builds the texts now; otherwise the first timed fill would pay for them.
  texts();
  SsGrid g;
  g.resize(1000, 700);
  g.show();
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied outside the timing, so each pass fills from no rows.
    g.setMaxRows(0);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    if (state.range(0)) g.setReDraw(false);
    fill(g);
    g.setReDraw(true);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_GridFill)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GridPageScrollPaint(benchmark::State& state) {
  SsGrid g;
  g.resize(1000, 700);
  g.show();
  g.setReDraw(false);
  fill(g);
  g.setReDraw(true);
  QCoreApplication::processEvents();
  QImage image(g.size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = g.verticalScrollBar();
  for (auto _ : state) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    g.render(&image);
  }
}
BENCHMARK(BM_GridPageScrollPaint)->Unit(benchmark::kMillisecond);

// Fitting every column of the filled grid to its texts (SsAutoColWidth walks up to 31).
void BM_GridFitColumns(benchmark::State& state) {
  SsGrid g;
  g.setReDraw(false);
  fill(g);
  g.setReDraw(true);
  for (auto _ : state)
    for (int c = 1; c <= kCols; ++c)
      g.setColWidth(c, g.MaxTextColWidth(c) + 1);
}
BENCHMARK(BM_GridFitColumns)->Unit(benchmark::kMillisecond);

} // namespace
