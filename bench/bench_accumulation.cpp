// The earth accumulation table of a 10,000-station route with 30 items in 10 correction
// classes, written as text and drawn into the page document of the preview.
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "route/RosData.h"
#include "route/common/Cp932.h"
#include "sheets/accumulation/DskOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStations = 10000;
constexpr int kItems = 30;
constexpr int kClasses = 10;

// Fills the route passed in, which is the shared Ros() in these benchmarks. Whatever a benchmark
// changes in the route, such as KEIHOU or the station count, has to be set after this call.
void makeRoute(RosData& ros) {
  InitRosData(ros);
  ros.DANKKOU = 0;
  ros.SKMCNT = 1;
  ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 3}};
  ros.AUTOSKMIDX = 1;
  ros.KIRIHOSE = ros.MORIHOSE = 1;
  ros.KUBCNT = kClasses;
  // Class, item and station records are addressed from 1, so each list is one longer than its
  // count and index 0 stays unused.
  ros.KubData.resize(kClasses + 1);
  const char* rates[] = {"0.9", "1/1.2", "", "1.1", "0.85"};
  for (int c = 1; c <= kClasses; ++c) {
    KubRec& kub = ros.KubData[c];
    kub.DKNAME = QStringLiteral("区分%1").arg(c);
    kub.SHU = c <= 6 ? 0 : 1;
    // The five rates repeat with the class number, starting at the second: class 1 gets "1/1.2",
    // class 2 the empty one, classes 5 and 10 "0.9". Fractions, decimals and a missing rate are
    // thus mixed in one table.
    kub.RITU = QString::fromUtf8(rates[c % 5]);
    kub.UME_MODOSHI = c == 3;
  }
  ros.KOUCNT = kItems;
  ros.KouData.resize(kItems + 1);
  for (int k = 1; k <= kItems; ++k) {
    KouRec& item = ros.KouData[k];
    item.KNAME = QStringLiteral("項目%1").arg(k);
    item.SHU = static_cast<Integer>(k % 6 + 1);
    item.KETA = 2;
    item.PJUN[4] = item.PJUN[5] = static_cast<Integer>(k);
    // KUBUN runs from 0 to 9: items 10, 20 and 30 get 0.
    item.KUBUN = k % kClasses;
  }
  ros.SOKCNT = kStations;
  ros.SokData.resize(kStations + 1);
  for (int s = 1; s <= kStations; ++s) {
    SokRec& st = ros.SokData[s];
    // Stations 4, 5 and 6 read NO.4, +10.5 and NO.6, so five stations in a row span 4 x 20 + 10.5
    // = 90.5 m.
    st.NAME1 = s % 5 == 0 ? QStringLiteral("+") : QStringLiteral("NO.");
    st.NAME2 = s % 5 == 0 ? QStringLiteral("10.5") : QString::number(s);
    st.TANKYO = s % 5 == 0 ? QStringLiteral("10.5") : QStringLiteral("20");
    // Excludes stations 97, 194 and so on up to 9991, 103 in all.
    st.JOGAI = s % 97 == 0;
    st.MENCHO.resize(kItems + 1);
    // Values repeat within 0.000 to 99.900; station 1, item 1 gives 20 / 10 = "2.000". Side 2 gets
    // no value here.
    for (int k = 1; k <= kItems; ++k)
      st.MENCHO[k].SIDE[1].VALUE = QString::number((s * 7 + k * 13) % 1000 / 10.0, 'f', 3);
  }
  ros.DSK_PRN.PFILE = QStringLiteral("dsk.qxp");
}

// A ruled A3 layout with room for eleven class columns.
void writeStyle(const QString& path) {
  const char* keys[][2] = {
      {"CALCNO", "11"}, {"ORGPAPERSIZE", "8"}, {"KUBPERPAGE", "12"}, {"SOKPERPAGE", "30"}, {"SCALE", "0,0,480,70"},
      {"MIDL1", "2"}, {"MIDL2", "1.5"}, {"MIDL3", "1"}, {"MIDL6", "1"}, {"MIDL7", "2"}, {"SOKMEILENGTH", "24"},
      {"SOKKYOLENGTH", "16"}, {"SOKKYOLENGTH2", "20"}, {"DORLENGTH", "20"}, {"DORLENGTH2", "22"},
      {"DORBAR", "---"}, {"DORBAR2", "---"}, {"UMEMODOSHI", "-1"}, {"UMELENGTH", "20"}, {"SASHILENGTH", "20"},
      {"RYULENGTH", "20"}, {"RYUBAR", "---"}, {"ZANLENGTH", "20"}, {"FUSOLENGTH", "20"}, {"RUILENGTH", "22"},
      {"FONTLARGESIZE", "16"}, {"FONTNOMALSIZE", "9"}, {"KETAY", "1"}, {"SLDTOP", "0.15"}, {"SLDLFT", "1"},
      {"SLDRGT", "1"}, {"SLDTOP0", "0.2"}};
  QString text;
  // Each pair becomes a line with the key padded to 20 columns before the equals sign, ended by CR
  // LF and stored as CP932.
  for (const auto& [key, value] : keys)
    text += QString::fromUtf8(key).leftJustified(20, u' ') + u'=' + QString::fromUtf8(value) + QStringLiteral("\r\n");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(toCp932(text));
}

// The route, the style and the output settings are prepared before the loop and stay outside the
// timing. The folder must outlive the loop, since QTemporaryDir deletes it with the style and the
// text when it goes out of scope.
void BM_AccumulationText(benchmark::State& state) {
  makeRoute(Ros());
  Ros().KEIHOU = static_cast<Integer>(state.range(0));
  QTemporaryDir dir;
  writeStyle(dir.filePath(QStringLiteral("dsk.qxp")));
  Prog().Scrdir = dir.path();
  const QString path = dir.filePath(QStringLiteral("dsk.txt"));
  Prog().PrnDest = QStringLiteral("FILE");
  PrintOut().SheetKind = 4;
  for (auto _ : state) benchmark::DoNotOptimize(DosekiOutput(1, kStations, path, 50, -1));
}
// The argument becomes KEIHOU, so each of the two methods is timed on its own.
BENCHMARK(BM_AccumulationText)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Takes the same route and style as the text benchmark, but with DSP as the destination and an
// empty path, so the two times can be set side by side.
void BM_AccumulationDocument(benchmark::State& state) {
  makeRoute(Ros());
  Ros().KEIHOU = static_cast<Integer>(state.range(0));
  QTemporaryDir dir;
  writeStyle(dir.filePath(QStringLiteral("dsk.qxp")));
  Prog().Scrdir = dir.path();
  Prog().PrnDest = QStringLiteral("DSP");
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝"); // the program's default print font
  PrintOut().SheetKind = 4;
  for (auto _ : state) benchmark::DoNotOptimize(DosekiOutput(1, kStations, {}, -1, -1));
  // Read after the loop, so it tells the pages of the document as the last iteration left it.
  state.counters["pages"] = PrevVp().Doc().PageCount();
}
BENCHMARK(BM_AccumulationDocument)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 計算表設定's OK on the table of the first 3,000 stations (A3 landscape, top margin 12 mm), which
// draws it whole as its print does, beside the preview of the same stations.
constexpr Long kCheckStations = 3000;

// The route cut to its first 3,000 stations, the style written into dir.
void checkedRoute(const QTemporaryDir& dir) {
  // The full route is built first and then cut; SOKCNT and the list size must change together, as
  // the list holds the count plus the unused index 0.
  makeRoute(Ros());
  Ros().SOKCNT = kCheckStations;
  Ros().SokData.resize(kCheckStations + 1);
  writeStyle(dir.filePath(QStringLiteral("dsk.qxp")));
  Prog().Scrdir = dir.path();
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝"); // the program's default print font
}

void BM_AccumulationSettingsCheck(benchmark::State& state) {
  QTemporaryDir dir;
  checkedRoute(dir);
  // The page is filled by hand and passed beside the route. Its PFILE must name the style that
  // checkedRoute wrote, and its PAPERSIZE of 8 equals the style's ORGPAPERSIZE.
  SheetPage page;
  page.TOPMAR = 12;
  page.PAPERSIZE = 8;
  page.ORIENT = 2;
  page.PFILE = QStringLiteral("dsk.qxp");
  for (auto _ : state) benchmark::DoNotOptimize(Dsk_MarginLimits(Ros(), page));
}
BENCHMARK(BM_AccumulationSettingsCheck)->Unit(benchmark::kMillisecond);

// Uses checkedRoute as the settings check does, so both work on equal stations and the same style.
void BM_AccumulationPreviewOfTheChecked(benchmark::State& state) {
  QTemporaryDir dir;
  checkedRoute(dir);
  Prog().PrnDest = QStringLiteral("DSP");
  PrintOut().SheetKind = 4;
  for (auto _ : state) benchmark::DoNotOptimize(DosekiOutput(1, kCheckStations, {}, -1, -1));
}
BENCHMARK(BM_AccumulationPreviewOfTheChecked)->Unit(benchmark::kMillisecond);

} // namespace
