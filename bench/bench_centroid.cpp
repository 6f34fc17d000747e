// The centroid volume sheet of a 10,000-station route with 30 items on curves, written as
// text and drawn into the page document of the preview in both layouts.
#include "output/PrevHost.h"
#include "route/RosData.h"
#include "route/common/Cp932.h"
#include "sheets/centroid/JdorPrint.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStations = 10000;
constexpr int kItems = 30;

// Builds the route anew for each benchmark; settings kept in the route, such as JUDOR_PRN.PFILE,
// are therefore made after this call.
void makeRoute(RosData& ros) {
  InitRosData(ros);
  ros.KEIHOU = 1;
  ros.SKMCNT = 1;
  ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 3}};
  ros.AUTOSKMIDX = 1;
  ros.KOUCNT = kItems;
  ros.KouData.resize(kItems + 1);
  for (int k = 1; k <= kItems; ++k) {
    KouRec& item = ros.KouData[k];
    item.KNAME = QStringLiteral("項目%1").arg(k);
    item.SHU = static_cast<Integer>(k % 6 + 1);
    item.KETA = 2;
    item.PJUN[8] = static_cast<Integer>(k);
  }
  ros.SOKCNT = kStations;
  ros.SokData.resize(kStations + 1);
  for (int s = 1; s <= kStations; ++s) {
    SokRec& st = ros.SokData[s];
    st.NAME1 = s % 5 == 0 ? QStringLiteral("+") : QStringLiteral("NO.");
    st.NAME2 = s % 5 == 0 ? QStringLiteral("10.5") : QString::number(s);
    st.TANKYO = s % 5 == 0 ? QStringLiteral("10.5") : QStringLiteral("20");
    st.JOGAI = s % 97 == 0;
    // The radius column repeats every 40 stations: remainders 0 to 19 hold a number from 150 to
    // 450, remainder 20 holds a text in place of a number, and 21 to 39 stay empty. Station 8
    // gives 150 + 1 x 50 = "200", station 20 the text, station 21 nothing.
    st.JUSIN_R = s % 40 < 20 ? QString::number(150 + s % 7 * 50) : s % 40 == 20 ? QStringLiteral("ｸﾛｿｲﾄﾞ終") : QString();
    st.MENCHO.resize(kItems + 1);
    for (int k = 1; k <= kItems; ++k) {
      MenchoSide& side = st.MENCHO[k].SIDE[1];
      side.VALUE = QString::number((s * 7 + k * 13) % 1000 / 10.0, 'f', 3);
      // Two entries make index 1 usable; index 0 is unused, as in the other lists.
      side.STROKE.resize(2);
      // Centroid offsets run from -10.000 to 10.000, so both signs and zero occur: station 1, item
      // 1 gives 2 - 10 = "-8.000".
      side.STROKE[1].JUSIN.Y = QString::number((s + k) % 21 - 10.0, 'f', 3);
    }
  }
}

// The text run writes no style file and sets no Scrdir; the document run needs both. The folder
// holds the text and is deleted after the loop.
void BM_CentroidSheetText(benchmark::State& state) {
  makeRoute(Ros());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("jdor.txt"));
  Prog().PrnDest = QStringLiteral("FILE");
  for (auto _ : state) benchmark::DoNotOptimize(Jdor_PrintOut(1, kStations, path, 50, 0));
}
BENCHMARK(BM_CentroidSheetText)->Unit(benchmark::kMillisecond);

// Layout A (CALCNO 11, one item per table) or B (31, two items across), 20 rows a page.
void writeStyle(const QString& path, bool layoutB) {
  // CALCNO and KOUPERPAGE must change together, since the first picks the layout and the second
  // the number of items it places across.
  const char* keys[][2] = {{"CALCNO", layoutB ? "31" : "11"}, {"ORGPAPERSIZE", "9"}, {"KOUPERPAGE", layoutB ? "2" : "1"},
                           {"SOKPERPAGE", "20"}, {"SCALE", "0,0,200,53"}, {"MIDL1", "2"}, {"MIDL2", "2"},
                           {"MIDL3", "2"}, {"MIDL4", "4"}, {"SOKMEILENGTH", "22"}, {"KYOLENGTH", "16"},
                           {"RLENGTH", "18"}, {"XLENGTH", "18"}, {"RDLENGTH", "18"}, {"CENJULENGTH", "16"},
                           {"ZUSILENGTH", "18"}, {"HEIKYOLENGTH", "18"}, {"DANLENGTH", "20"},
                           {"HEIDANLENGTH", "20"}, {"RISSEKILENGTH", "22"}, {"FONTLARGESIZE", "16"},
                           {"FONTNOMALSIZE", "8"}, {"SLDTOP", "0.2"}, {"SLDLFT", "1"}, {"SLDRGT", "2.5"},
                           {"SLDTOP0", "0.3"}, {"PAGETP", "1"}};
  QString text;
  for (const auto& [key, value] : keys)
    text += QString::fromUtf8(key).leftJustified(20, u' ') + u'=' + QString::fromUtf8(value) + QStringLiteral("\r\n");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(toCp932(text));
}

// The style is found through two settings, Scrdir for the folder and PFILE for the name, so both
// must match the path written here. The benchmark's argument picks the layout before the timing
// starts.
void BM_CentroidSheetDocument(benchmark::State& state) {
  makeRoute(Ros());
  QTemporaryDir dir;
  writeStyle(dir.filePath(QStringLiteral("jdor.qxp")), state.range(0) == 1);
  Prog().Scrdir = dir.path();
  Ros().JUDOR_PRN.PFILE = QStringLiteral("jdor.qxp");
  Prog().PrnDest = QStringLiteral("DSP");
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝"); // the program's default print font
  for (auto _ : state) benchmark::DoNotOptimize(Jdor_PrintOut(1, kStations, {}, -1, -1));
  // Taken once after the loop, from the document of the last iteration.
  state.counters["pages"] = PrevVp().Doc().PageCount();
}
// Argument 0 times layout A and argument 1 layout B.
BENCHMARK(BM_CentroidSheetDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
