// The coordinate list and the centroid sheet of 1,000 stations with 10 items, each item side
// holding 3 strokes of 20 points, written as text and drawn into the preview's document.
#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "output/PrevHost.h"
#include "route/RosData.h"
#include "route/common/Cp932.h"
#include "sheets/coordinates/JskSheet.h"
#include "sheets/coordinates/ZltSheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStations = 1000;
constexpr int kItems = 10;

// Gives 1,000 x 10 x 3 strokes of 20 points, 600,000 points in all. VALUE is a fixed text and
// isn't worked out from the points.
void makeRoute(RosData& ros) {
  InitRosData(ros);
  ros.IPMENCHO = 1;
  ros.JUKEI = 2;
  ros.SKMCNT = 1;
  ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 3}};
  ros.KOUCNT = kItems;
  ros.KouData.resize(kItems + 1);
  for (int k = 1; k <= kItems; ++k) {
    ros.KouData[k].KNAME = QStringLiteral("項目%1").arg(k);
    ros.KouData[k].SHU = 1;
    ros.KouData[k].YJUN = Integer(k);
  }
  ros.SOKCNT = kStations;
  ros.SokData.resize(kStations + 1);
  for (int s = 1; s <= kStations; ++s) {
    SokRec& st = ros.SokData[s];
    st.NAME1 = QStringLiteral("NO.");
    st.NAME2 = QString::number(s);
    st.MENCHO.resize(kItems + 1);
    for (int k = 1; k <= kItems; ++k) {
      MenchoSide& side = st.MENCHO[k].SIDE[1];
      side.VALUE = QStringLiteral("12.345");
      side.STROKECNT = 3;
      // STROKE and PNT count from 1 like the other lists, so 3 strokes need 4 entries and 20
      // points need 21. STROKECNT and PNTCNT hold the numbers without the unused index 0.
      side.STROKE.resize(4);
      // The strokes of an item are one slanting line shifted by 1 in the first coordinate. For
      // item 1, stroke 1, point 1 is 2.2345, 0.4322 and point 20 is 25.6900, -10.3560, so negative
      // coordinates occur too.
      for (int t = 1; t <= 3; ++t) {
        StrokeRec& stroke = side.STROKE[t];
        stroke.PNTCNT = 20;
        stroke.PNT.resize(21);
        for (int p = 1; p <= 20; ++p)
          stroke.PNT[p] = {CoordOfText(QString::number(p * 1.2345 + t, 'f', 4)),
                           CoordOfText(QString::number(k - p * 0.5678, 'f', 4))};
      }
      // The centroid is stored on the first stroke; strokes 2 and 3 keep the default one.
      side.STROKE[1].JUSIN = {QStringLiteral("1.2345"), QStringLiteral("-3.2106")};
    }
  }
}

// The array's length is lost when it is passed as a pointer, so n must equal the number of pairs:
// 8 for the zlt style and 11 for the jsk one. A pair added to a table needs its count raised as
// well.
void writeStyle(const QString& path, const char* const (*keys)[2], int n) {
  QString text;
  for (int i = 0; i < n; ++i)
    text += QString::fromUtf8(keys[i][0]).leftJustified(20, u' ') + u'=' + QString::fromUtf8(keys[i][1]) +
            QStringLiteral("\r\n");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(toCp932(text));
}

// Prepares what the four benchmarks share: the route, the print settings and both style files.
// Each benchmark keeps its Setup alive past the loop, because the folder with the styles and the
// text output is deleted with it. PrnDest is left to the benchmark.
struct Setup {
  QTemporaryDir dir;
  Setup() {
    makeRoute(Ros());
    // The function captures nothing, so it can stay installed in DigiWin() after this Setup is
    // gone.
    DigiWin().MenchoRows = [] { return Long(kItems); };
    Prog().Scrdir = dir.path();
    Prog().PrnFontName = QStringLiteral("ＭＳ 明朝");
    const char* const zlt[][2] = {{"ORGPAPERSIZE", "9"}, {"TENPERPAGE", "60"}, {"SCALE", "-8,-2,52,62"},
                                  {"KONOLENGTH", "4"}, {"TENNOLENGTH", "8"}, {"TENXLENGTH", "16"},
                                  {"TENYLENGTH", "16"}, {"FONTNOMALSIZE", "10"}};
    writeStyle(dir.filePath(QStringLiteral("zlt.qxp")), zlt, 8);
    const char* const jsk[][2] = {{"ORGPAPERSIZE", "9"}, {"DANPERPAGE", "50"}, {"SCALE", "-4,-2,76,56"},
                                  {"SOKMEILENGTH", "12"}, {"KOUNOLENGTH", "5"}, {"KOUMEILENGTH", "16"},
                                  {"MENLENGTH", "12"}, {"JUSINLLENGTH", "12"}, {"JUSINPLENGTH", "12"},
                                  {"FONTNOMALSIZE", "9"}, {"KOUNO_ON", "1"}};
    writeStyle(dir.filePath(QStringLiteral("jsk.qxp")), jsk, 11);
  }
};

// The text goes to a file in the Setup's folder, under the same name in each iteration.
void BM_CoordinateListText(benchmark::State& state) {
  Setup s;
  Prog().PrnDest = QStringLiteral("FILE");
  for (auto _ : state) benchmark::DoNotOptimize(Zlt_TxtOut({}, 1, kStations, s.dir.filePath(QStringLiteral("z.txt"))));
}
BENCHMARK(BM_CoordinateListText)->Unit(benchmark::kMillisecond);

// Passes the style by its full path, where the text run passes an output path instead.
void BM_CoordinateListDocument(benchmark::State& state) {
  Setup s;
  Prog().PrnDest = QStringLiteral("DSP");
  for (auto _ : state) benchmark::DoNotOptimize(Zlt_PrintDoc(s.dir.filePath(QStringLiteral("zlt.qxp")), 1, kStations));
  state.counters["pages"] = PrevVp().Doc().PageCount();
}
BENCHMARK(BM_CoordinateListDocument)->Unit(benchmark::kMillisecond);

void BM_CentroidSheetText(benchmark::State& state) {
  Setup s;
  Prog().PrnDest = QStringLiteral("FILE");
  for (auto _ : state) benchmark::DoNotOptimize(Jsk_TxtOut({}, 1, kStations, s.dir.filePath(QStringLiteral("j.txt"))));
}
BENCHMARK(BM_CentroidSheetText)->Unit(benchmark::kMillisecond);

// Draws the same stations as the text run above, so the two differ in the output and not in the
// data.
void BM_CentroidSheetDocument(benchmark::State& state) {
  Setup s;
  Prog().PrnDest = QStringLiteral("DSP");
  for (auto _ : state) benchmark::DoNotOptimize(Jsk_PrintDoc(s.dir.filePath(QStringLiteral("jsk.qxp")), 1, kStations));
  state.counters["pages"] = PrevVp().Doc().PageCount();
}
BENCHMARK(BM_CentroidSheetDocument)->Unit(benchmark::kMillisecond);

} // namespace
