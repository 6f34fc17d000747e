// A route of 10,000 stations opening into the station window, a page scroll of that window
// painted, and the recalculation of its added distances.
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the station window through the single window object behind SokKyoWin() and the route held
// in Ros(). Each benchmark stores the route of bigRoute() in Ros() and then calls setsok(), so the
// window works on this route and not on one left by the benchmark before it. Only opening repeats
// setsok() in its timed loop; scrolling and recalculating call it once beforehand. main prepares
// the environment before the application object exists and unloads the windows while it still
// does.
constexpr Long kStations = 10000;

// Stakes every 20 with a plus station between each pair, prefixes registered, two items.
RosData bigRoute() {
  RosData r;
  InitRosData(r);
  r.SKMCNT = 2;
  r.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 1, 3, 0}, SkmRec{QStringLiteral("BC."), 1, 4, 0}};
  r.KOUCNT = 2;
  r.KouData.assign(3, KouRec{});
  r.SOKCNT = kStations;
  // Stations count from 1, so one record more is needed and record 0 stays at its defaults.
  r.SokData.resize(std::size_t(kStations) + 1);
  for (Long i = 1; i <= kStations; ++i) {
    SokRec& s = r.SokData[std::size_t(i)];
    const bool plus = i % 2 == 0;
    s.NAME1 = plus ? QStringLiteral("+") : QStringLiteral("no.");
    // Integer division numbers the stakes: stations 1, 2 and 3 become no.0, +12.5 and no.1.
    s.NAME2 = plus ? QStringLiteral("12.5") : QString::number(i / 2);
    // 12.5 to the plus station and 7.5 on to the next stake add up to the 20 between stakes.
    s.TANKYO = i == 1 ? QStringLiteral("0") : plus ? QStringLiteral("12.5") : QStringLiteral("7.5");
    s.TUIKYO = QString::number((i - 1) * 10.0, 'f', 3);
    s.JOGAI = i % 100 == 0 ? 1 : 0;
    s.MENCHO.assign(3, MenchoRec{});
  }
  return r;
}

void BM_OpenIntoStationWindow(benchmark::State& state) {
  const RosData route = bigRoute();
  frmSokKyo& w = SokKyoWin();
  w.resize(600, 700);
  w.showWindow();
  QCoreApplication::processEvents();
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    // Copied with the clock stopped, so each pass opens the same unchanged route and the copy is
    // not counted.
    Ros() = route;
    state.ResumeTiming();
    w.setsok();
    w.IpProtect();
    w.render(&image);
  }
}
BENCHMARK(BM_OpenIntoStationWindow)->Unit(benchmark::kMillisecond);

void BM_StationWindowPageScroll(benchmark::State& state) {
  Ros() = bigRoute();
  frmSokKyo& w = SokKyoWin();
  w.resize(600, 700);
  w.showWindow();
  w.setsok();
  QCoreApplication::processEvents();
  QImage image(w.ss->size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = w.ss->verticalScrollBar();
  for (auto _ : state) {
    const int next = bar->value() + bar->pageStep();
    // Past the end it returns to the top: with a maximum of 100 and a page of 30 the values run 0,
    // 30, 60, 90, 0.
    bar->setValue(next > bar->maximum() ? 0 : next);
    w.ss->render(&image);
  }
}
BENCHMARK(BM_StationWindowPageScroll)->Unit(benchmark::kMillisecond);

// Typing a single distance recomputes every added distance and rewrites their cells.
void BM_CalAutoInWindow(benchmark::State& state) {
  Ros() = bigRoute();
  frmSokKyo& w = SokKyoWin();
  w.setsok();
  for (auto _ : state) w.CalAuto(kStations);
}
BENCHMARK(BM_CalAutoInWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Qt reads the platform when QApplication is constructed, so this must come before it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("QXMOK_WINDIR", settings.path().toUtf8());
  QApplication app(argc, argv);
  Prog().IniFile = QDir(settings.path()).filePath(QStringLiteral("QXWINMOK.INI"));
  benchmark::RunSpecifiedBenchmarks();
  UnloadEntryWindows();
  benchmark::Shutdown();
  return 0;
}
