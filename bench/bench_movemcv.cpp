// The movement mass curve of a 10,000-station route with 20 balance segments: one pass of the
// output run (the route condensed to its No. stakes, the balance lines found and drawn, the
// route put back) into the preview's page document and into DXF pages.
#include "MoveBenchRoute.h"
#include "movement/IdoState.h"
#include "movement/balance/HeikouData.h"
#include "output/PrevHost.h"
#include "output/PrintControl.h"
#include "route/common/ScriptedDialogs.h"
#include "sheets/masscurve/McvHooks.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/movement/IMcvOutput.h"
#include "sheets/movement/IMcvPrn.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSegments = 20;

// Balances rising and falling along the No. stakes; 20 hauls of 200 m³ over 20 stations each.
void setUp() {
  RosData& r = Ros();
  r = bigRoute();
  r.SOKKETA = 2;
  r.DORKETA = 1;
  r.DORRUD = 4;
  r.IDO_PRN.PLOTTYPE = 2;
  r.IDO_PRN.PLOTWIDTH = 2;
  r.IMACV_PRN.PFILE = QStringLiteral("I_MCV21.QXP");
  r.IMACV_PRN.MVCALON = 0;
  IdoState& st = Ido();
  st = IdoState{};
  st.IdoZan0.assign(size_t(kStations) + 1, 0);
  st.IdoFus0.assign(size_t(kStations) + 1, 0);
  st.NoKuiList = {0};
  for (Long i = 1; i <= kStations; i += 2) {
    const double b = 100 * std::sin(i / 300.0);
    (b > 0 ? st.IdoZan0 : st.IdoFus0)[size_t(i)] = std::abs(b);
    st.NoKuiList.push_back(Long(i));
  }
  st.NoKuiList.push_back(kStations);
  st.NoKuiCnt = Long(st.NoKuiList.size()) - 1;
  st.IdoZan = st.IdoZan0;
  st.IdoFus = st.IdoFus0;
  for (int k = 0; k < kSegments; ++k) {
    SokRec& s = r.SokData[size_t(1 + 500 * k)];
    s.ACTION = {ActRec{}, ActRec{-1, ActSend, Long(1 + 500 * k + 40), 0, 200, {}}};
    s.ACTCNT = 1;
  }
  Prog().Scrdir = QStringLiteral(QXMOK_DATA_DIR "/SCR");
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝");
  SetPrevShowHandler([](double) {});
  // The plot dialog confirms once, then is cancelled.
  SetPlotHook().Show = [confirm = true](Long, Long, const QString&) mutable {
    McvScaleState& sc = McvScale();
    sc = {10000, 40000, -40000, 5000, 1000000, 0, Integer(confirm ? -1 : 0)};
    confirm = !confirm;
  };
  SetPlotHook().Unload = [] {};
}

void pass() {
  Long first = 1, last = kStations;
  IMcv_OutRun(first, last, IMcv_Prn);
}

void BM_IMcvPreviewDocument(benchmark::State& state) {
  setUp();
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  Prog().PrnDest = QStringLiteral("DSP");
  for (auto _ : state) pass();
  state.counters["pages"] = PrevVp().Doc().PageCount();
  state.counters["segments"] = Heikou().HeikoSegCnt;
}
BENCHMARK(BM_IMcvPreviewDocument)->Unit(benchmark::kMillisecond);

// Each pass writes into a folder of its own, as a save into a new folder would: a pass
// over the files of the one before would meet the question whether to replace them. The
// save dialog chooses the pass's path once; shown again in that pass, it is cancelled.
void BM_IMcvDxfPages(benchmark::State& state) {
  setUp();
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  QTemporaryDir dir;
  Prog().PrnDest = QStringLiteral("DXF");
  QString folder;
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!folder.isEmpty()) QDir(folder).removeRecursively(); // the disk holds one pass's files
    folder = QDir(dir.path()).filePath(QString::number(++passes));
    QDir().mkpath(folder);
    dialogs.paths = {QDir(folder).filePath(QStringLiteral("imcv.DXF"))};
    state.ResumeTiming();
    pass();
    const bool asked = std::any_of(dialogs.messages.begin(), dialogs.messages.end(),
                                   [](const MsgRequest& m) { return m.buttons != MsgButtons::Ok; });
    if (asked || dialogs.fileRequests.size() != size_t(passes))
      return state.SkipWithError("the output asked a question or chose its file more than once");
  }
  state.counters["files"] = double(QDir(folder).entryList(QDir::Files).size());
  state.counters["segments"] = Heikou().HeikoSegCnt;
}
BENCHMARK(BM_IMcvDxfPages)->Unit(benchmark::kMillisecond);

} // namespace
