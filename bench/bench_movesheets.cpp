// The movement sheets over a 10,000-station route with 20,000 operations (hauls received and
// sent, net fill and waste): the calculation sheet and the summary as text and as the
// preview's document, and the quick preview of the movement mass curve.
#include "movement/IdoState.h"
#include "output/PrevHost.h"
#include "output/PrintControl.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/RosData.h"
#include "sheets/masscurve/McvStyle.h"
#include "sheets/movement/IKeiOut.h"
#include "sheets/movement/ISyuOut.h"
#include "sheets/movement/IdoMcvPrev.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the movement sheets on a state written by hand, without running the movement calculation.
// makeRoute() rebuilds the shared route in Ros() and the state in Ido() at the start of each
// benchmark. The benchmark then sets PrnDest, to FILE for text or DSP for a document, before its
// loop. The sheet functions receive a station range, a path and options and find the route in the
// shared state, whereas the quick preview is handed route, state and style directly.
constexpr int kStations = 10000;

void makeRoute() {
  RosData& ros = Ros();
  InitRosData(ros);
  ros.KEIHOU = 2;
  ros.SOKKETA = 2;
  ros.DORKETA = 1;
  ros.DORRUD = 4;
  ros.USEMENCHO = 1;
  ros.AUTOKUIKYO = QStringLiteral("20");
  ros.DSK_PRN.PLSOUT = 1;
  ros.IDO_PRN.SOKUPDOWN = 1;
  ros.IDO_PRN.PLOTTYPE = 2;
  ros.IDO_PTNCNT = 2;
  // Entry 0 is a filler, as the methods count from 1; IDO_PTNCNT leaves it out.
  ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("ブル"), 60}, IdoPtnRec{QStringLiteral("ダンプ"), 1000}};
  ros.SKMCNT = 1;
  ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 0}};
  ros.AUTOSKMIDX = 1;
  ros.KubData.resize(3);
  ros.KUBCNT = 2;
  ros.IIDOKEI_PRN.PFILE = QStringLiteral("I_KEI11.QXP");
  ros.ISYUKEI_PRN.PFILE = QStringLiteral("i_SYU01.qxp");
  ros.IIDOKEI_PRN.PAPERSIZE = ros.ISYUKEI_PRN.PAPERSIZE = 8;
  ros.IIDOKEI_PRN.ORIENT = ros.ISYUKEI_PRN.ORIENT = 2;
  ros.SOKCNT = kStations;
  ros.SokData.resize(kStations + 1);
  IdoState& st = Ido();
  // Clears whatever the previous benchmark left before the new lists and volumes go in.
  st = IdoState{};
  st.IdoKubList = {{}, {}};
  st.IdoKubList[1][1] = 1;
  st.IdoKubList[1][2] = 2;
  st.IdoKiriCnt = st.IdoMoriCnt = 1;
  st.IdoKubVol.reset(kStations, 2);
  // One element more than there are stations, because these arrays are indexed by station number
  // from 1.
  for (auto* v : {&st.IdoZan0, &st.IdoFus0, &st.IdoZan, &st.IdoFus, &st.IdoFukaKiri, &st.IdoFukaMori})
    v->assign(kStations + 1, 0.0);
  for (int s = 1; s <= kStations; ++s) {
    SokRec& rec = ros.SokData[s];
    rec.NAME1 = QStringLiteral("NO.");
    rec.NAME2 = QString::number(s);
    rec.TANKYO = QStringLiteral("20");
    // Cut and fill alternate in blocks of 50: stations 1 to 49 are cut, 50 to 99 fill, 100 to 149
    // cut again.
    const bool cut = (s / 50) % 2 == 0;
    // The second argument follows the block: 1 at a cut station, 2 at a fill station, matching the
    // entries put in IdoKubList above.
    st.IdoKubVol.set(s, cut ? 1 : 2, 1, 1, 12.5);
    st.IdoKubVol.set(s, cut ? 1 : 2, 1, 2, 11.25);
    (cut ? st.IdoZan0 : st.IdoFus0)[s] = 11.25;
    // Leaves a filler at index 0, so the operations appended below start at index 1.
    rec.ACTION.resize(1);
  }
  // 9,000 hauls of 1 to 5 stations (18,000 operations) and 2,000 of net fill or waste.
  for (int h = 0; h < 9000; ++h) {
    // Station 1 sends to 2 and station 5 to 10. The last haul runs from 9000 to 9005, so the limit
    // to the route's end is never reached.
    const Long from = 1 + h, to = std::min<Long>(from + 1 + h % 5, kStations);
    // Both ends of a haul must agree: each names the other station and carries the same volume,
    // here 5 to 11.
    ros.SokData[from].ACTION.push_back(ActRec{0, ActSend, to, 0, 5.0 + h % 7, {}});
    ros.SokData[to].ACTION.push_back(ActRec{0, ActReceive, from, 0, 5.0 + h % 7, {}});
  }
  // Falls on stations 1, 6, 11 and so on up to 9996, net fill for even k and waste for odd, 1,000
  // of each.
  for (int k = 0; k < 2000; ++k)
    ros.SokData[1 + 5 * k].ACTION.push_back(ActRec{-1, k % 2 ? ActWaste : ActNetFill, 0, 0, 3.5, {}});
  // The filler is not counted: station 1 has it, a haul sent and a net fill, which gives 2. This
  // has to follow both loops that append operations.
  for (SokRec& rec : ros.SokData) rec.ACTCNT = Long(rec.ACTION.size()) - 1;
  Prog().Scrdir = QStringLiteral(QXMOK_DATA_DIR "/SCR");
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝");
}

void BM_CalcSheetText(benchmark::State& state) {
  makeRoute();
  QTemporaryDir dir;
  Prog().PrnDest = QStringLiteral("FILE");
  for (auto _ : state) benchmark::DoNotOptimize(IKei_Out(1, kStations, dir.filePath(QStringLiteral("k.txt")), 50, -1));
}
BENCHMARK(BM_CalcSheetText)->Unit(benchmark::kMillisecond);

void BM_CalcSheetDocument(benchmark::State& state) {
  makeRoute();
  Prog().PrnDest = QStringLiteral("DSP");
  for (auto _ : state) benchmark::DoNotOptimize(IKei_Out(1, kStations, {}, -1, -1));
  // Read after the loop, so it is the page count of the document the last pass left.
  state.counters["pages"] = PrevVp().Doc().PageCount();
}
BENCHMARK(BM_CalcSheetDocument)->Unit(benchmark::kMillisecond);

void BM_SummaryText(benchmark::State& state) {
  makeRoute();
  QTemporaryDir dir;
  Prog().PrnDest = QStringLiteral("FILE");
  for (auto _ : state) benchmark::DoNotOptimize(ISyu_Out(1, kStations, dir.filePath(QStringLiteral("s.txt"))));
}
BENCHMARK(BM_SummaryText)->Unit(benchmark::kMillisecond);

void BM_SummaryDocument(benchmark::State& state) {
  makeRoute();
  Prog().PrnDest = QStringLiteral("DSP");
  for (auto _ : state) benchmark::DoNotOptimize(ISyu_Out(1, kStations, {}));
}
BENCHMARK(BM_SummaryDocument)->Unit(benchmark::kMillisecond);

// The counting run of the quick preview: every page drawn and cleared, balance lines placed.
void BM_MassCurvePreview(benchmark::State& state) {
  makeRoute();
  Prog().PrnDest = QStringLiteral("DSP");
  McvStyle style;
  Plot_ReadPara(StylePath(QStringLiteral("mcv21.qxp")), style, {}); // a plot frame of A3 landscape
  PrintControl pic;
  // Scale values go in as texts; the volumes and the Y scale are smaller than in the mass curve
  // benchmark.
  McvPrevInput in{{QStringLiteral("2000"), QStringLiteral("-2000"), QStringLiteral("500"), QStringLiteral("5000"),
                   QStringLiteral("50000")},
                  QStringLiteral("1000000")};
  McvPrevPages pages;
  // Each pass overwrites the result, and the counter below reports the last one.
  for (auto _ : state) pages = IdoMcvPrev(pic, Ros(), Ido(), style, 1, kStations, 99999, in);
  state.counters["pages"] = double(pages.pageCount);
}
BENCHMARK(BM_MassCurvePreview)->Unit(benchmark::kMillisecond);

} // namespace
