// A mass curve of 10,000 stations drawn into the preview's page document, into DXF pages,
// and sketched by the quick preview's counting walk.
#include "output/PrevHost.h"
#include "output/PrintControl.h"
#include "output/PrnLayer.h"
#include "sheets/accumulation/McvData.h"
#include "sheets/masscurve/McvDraw.h"
#include "sheets/masscurve/McvPreview.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/masscurve/McvStyle.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Times three ways of drawing one mass curve. setUp() puts the route, the cumulative volumes, the
// style and the scale into the program's shared state and must run before any drawing, which each
// benchmark ensures by calling it first. McvDraw is handed only a station range and a file name
// and takes the rest from that state, with PrnDest choosing the output. The quick preview instead
// gets its route, style, volumes and scale texts as arguments.
constexpr Long kStations = 10000;

// No. stakes every 20 m with a plus station between each pair; the cumulative volume swings
// between cut and fill.
void setUp() {
  RosData& r = Ros();
  InitRosData(r);
  r.SKMCNT = 1;
  r.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 0}};
  r.AUTOSKMIDX = 1;
  r.SOKKETA = 2;
  r.DORKETA = 1;
  r.DORRUD = 4;
  r.KEIHOU = 1;
  r.SOKCNT = kStations;
  r.SokData.resize(size_t(kStations) + 1);
  McvData& mcv = Mcv();
  mcv.McvRuiVol.assign(size_t(kStations) + 1, 0);
  for (Long i = 1; i <= kStations; ++i) {
    SokRec& s = r.SokData[size_t(i)];
    // Odd stations are stakes and even ones lie 10 m behind them: stations 1, 2 and 3 are NO.0,
    // +10 and NO.1.
    s.NAME1 = i % 2 ? QStringLiteral("NO.") : QStringLiteral("+");
    s.NAME2 = i % 2 ? QString::number(i / 2) : QStringLiteral("10");
    s.TANKYO = i == 1 ? QString() : QStringLiteral("10");
    // The sine keeps the volume within the 40000 to -40000 of the scale set below. One swing takes
    // about 4,400 stations, so the route holds a little over two.
    mcv.McvRuiVol[size_t(i)] = 40000 * std::sin(i / 700.0);
  }
  Prog().Scrdir = QStringLiteral(QXMOK_DATA_DIR "/SCR");
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝");
  Prog().PrnDest = QStringLiteral("DSP");
  // The path is built from Scrdir, which therefore has to be set first.
  McvReadParam(Prog().Scrdir + QStringLiteral("/mcv21.qxp"));
  McvDerive(McvStyleValues());
  McvScaleState& sc = McvScale();
  sc.McvXScale = 5000;
  sc.McvYScale = 500000;
  sc.McvPitch = 10000;
  sc.McvScaleTop = 40000;
  sc.McvScaleBottom = -40000;
  sc.McvOnePage = 0;
}

void BM_McvDrawPreviewDocument(benchmark::State& state) {
  setUp();
  Prog().PrnDest = QStringLiteral("DSP");
  for (auto _ : state) McvDraw(1, kStations, {});
  state.counters["pages"] = PrevVp().Doc().PageCount();
}
BENCHMARK(BM_McvDrawPreviewDocument)->Unit(benchmark::kMillisecond);

void BM_McvDrawDxfPages(benchmark::State& state) {
  setUp();
  QTemporaryDir dir;
  Prog().PrnDest = QStringLiteral("DXF");
  // setUp() read the style while the destination was DSP, so it is read and derived again with DXF
  // in force.
  McvReadParam(Prog().Scrdir + QStringLiteral("/mcv21.qxp"));
  McvDerive(McvStyleValues());
  const QString file = QDir(dir.path()).filePath(QStringLiteral("curve.DXF"));
  for (auto _ : state) McvDraw(1, kStations, file);
  state.counters["files"] = double(QDir(dir.path()).entryList(QDir::Files).size());
}
BENCHMARK(BM_McvDrawDxfPages)->Unit(benchmark::kMillisecond);

void BM_McvQuickPreviewCount(benchmark::State& state) {
  setUp();
  McvStyle copy;
  Plot_ReadPara(Prog().Scrdir + QStringLiteral("/mcv21.qxp"), copy, {});
  // The same scale as in setUp(), given as texts: top, bottom, pitch, X scale and Y scale.
  McvPrevInput in{{QStringLiteral("40000"), QStringLiteral("-40000"), QStringLiteral("10000"), QStringLiteral("5000"),
                   QStringLiteral("500000")},
                  QStringLiteral("1000000")};
  PrintControl pic;
  // Declared outside the loop so that the last pass's count is still there for the counter.
  Long pages = 0;
  for (auto _ : state)
    pages = McvPrev(pic, Ros(), copy, McvUsableLength(copy), McvUsableHeight(copy), Mcv().McvRuiVol, 1, kStations,
                    99999, in)
                .pageCount;
  state.counters["pages"] = double(pages);
}
BENCHMARK(BM_McvQuickPreviewCount)->Unit(benchmark::kMillisecond);

} // namespace
