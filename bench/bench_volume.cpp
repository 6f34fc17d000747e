// The volume calculation sheet of a 10,000-station route with 30 items, written as text and
// drawn into the page document of the preview.
#include "VolumeBenchRoute.h"

#include "output/PrevHost.h"
#include "route/common/Cp932.h"
#include "volume/calc_sheet/DorPrintOut.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Ros() and Prog() are program-wide state that both benchmarks here use, so each sets its own
// method and print destination before its loop. That setup stays outside the timing, which covers
// Dor_PrintOut alone.
void BM_VolumeSheetText(benchmark::State& state) {
  volumeRoute(Ros());
  Ros().KEIHOU = static_cast<Integer>(state.range(0));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dor.txt"));
  Prog().PrnDest = QStringLiteral("FILE");
  for (auto _ : state) benchmark::DoNotOptimize(Dor_PrintOut(1, kStations, path, kItems, 50));
}
BENCHMARK(BM_VolumeSheetText)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A ruled style: five items across, 20 rows a page.
void writeStyle(const QString& path) {
  const char* keys[][2] = {{"CALCNO", "11"}, {"ORGPAPERSIZE", "9"}, {"KOUPERPAGE", "5"}, {"SOKPERPAGE", "20"},
                           {"SCALE", "0,0,190,50"}, {"MIDL1", "4"}, {"MIDL2", "2"}, {"MIDL3", "2"},
                           {"SOKMEILENGTH", "16"}, {"SOKKYOLENGTH", "11"}, {"DANLENGTH", "10"},
                           {"HEILENGTH", "10"}, {"DORLENGTH", "12"}, {"FONTLARGESIZE", "16"},
                           {"FONTNOMALSIZE", "9"}, {"SLDTOP", "0.15"}, {"SLDLFT", "0.8"}, {"SLDRGT", "1.2"}};
  QString text;
  // Each key is padded with blanks to 20 columns before the equals sign: CALCNO gets 14 blanks,
  // then "=11". leftJustified does not cut longer keys, and the longest here has 13 characters.
  for (const auto& [key, value] : keys)
    text += QString::fromUtf8(key).leftJustified(20, u' ') + u'=' + QString::fromUtf8(value) + QStringLiteral("\r\n");
  QFile f(path);
  // The QFile closes as it goes out of scope, so the style is fully on disk before a caller prints
  // with it.
  if (f.open(QIODevice::WriteOnly)) f.write(toCp932(text));
}

void BM_VolumeSheetDocument(benchmark::State& state) {
  volumeRoute(Ros());
  Ros().KEIHOU = static_cast<Integer>(state.range(0));
  QTemporaryDir dir;
  writeStyle(dir.filePath(QStringLiteral("dor11.qxp")));
  Prog().Scrdir = dir.path();
  // This must stay the name given to writeStyle above, with Scrdir naming the folder that holds
  // it.
  Ros().DOR_PRN.PFILE = QStringLiteral("dor11.qxp");
  Prog().PrnDest = QStringLiteral("DSP");
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝"); // the program's default print font
  for (auto _ : state) benchmark::DoNotOptimize(Dor_PrintOut(1, kStations, {}, -1, -1));
  // Read once after the loop, so that counting pages adds nothing to the measured time.
  state.counters["pages"] = PrevVp().Doc().PageCount();
}
BENCHMARK(BM_VolumeSheetDocument)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
