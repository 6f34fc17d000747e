// The check 計算表設定's OK makes of the margins of the data list, the volume calculation sheet and
// the volume summary (MarginsRefused, on their installed styles, A4 portrait, top margin 12 mm) on a route of
// 3,000 stations with 30 items, beside the preview of the same sheet (its document drawn and
// written to its work file), which that check is to cost a small part of.
#include "VolumeBenchRoute.h"

#include "output/MarginRoom.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "volume/calc_sheet/DorPrintOut.h"
#include "volume/data_list/DatSheet.h"
#include "volume/summary/DrsSheet.h"

#include <benchmark/benchmark.h>

namespace {

constexpr Long kRouteStations = 3000;

// The sheets: the data list (dat01), the volume calculation sheet (dor01) in either method, the
// volume summary (drs11).
struct Sheet {
  const char* mode;
  const char* style;
  Integer method;
};
constexpr Sheet kSheets[] = {
    {"DAT", "dat01.qxp", 1}, {"DOR", "dor01.qxp", 1}, {"DOR", "dor01.qxp", 2}, {"DRS", "drs11.qxp", 1}};

// The route and the sheet's page settings; the sheets' entries installed as the program does.
SheetPage setUp(const Sheet& sheet) {
  static const bool installed = [] {
    Dat_Install();
    Dor_InstallEntry();
    Drs_Install();
    return true;
  }();
  (void)installed;
  volumeRoute(Ros());
  Ros().SokData.resize(size_t(kRouteStations + 1));
  Ros().SOKCNT = kRouteStations;
  for (int k = 1; k <= kItems; ++k) Ros().KouData[size_t(k)].PJUN[1] = Integer(k); // on the data list too
  Ros().DAT_PRN.KOUPRN[2] = 1;
  Ros().KEIHOU = sheet.method;
  Prog().Scrdir = QStringLiteral(QXMOK_DATA_DIR "/SCR/");
  Prog().PrnFontName = QStringLiteral("ＭＳ 明朝"); // the program's default print font
  SheetPage page;
  page.TOPMAR = 12;
  page.LFTMAR = 0;
  page.PAPERSIZE = 9;
  page.ORIENT = 1;
  page.PFILE = QString::fromLatin1(sheet.style);
  for (auto* p : {&Ros().DAT_PRN.TOPMAR, &Ros().DOR_PRN.TOPMAR, &Ros().DRS_PRN.TOPMAR}) *p = page.TOPMAR;
  for (auto* p : {&Ros().DAT_PRN.LFTMAR, &Ros().DOR_PRN.LFTMAR, &Ros().DRS_PRN.LFTMAR}) *p = page.LFTMAR;
  for (auto* p : {&Ros().DAT_PRN.ORIENT, &Ros().DOR_PRN.ORIENT, &Ros().DRS_PRN.ORIENT}) *p = page.ORIENT;
  for (auto* p : {&Ros().DAT_PRN.PAPERSIZE, &Ros().DOR_PRN.PAPERSIZE, &Ros().DRS_PRN.PAPERSIZE}) *p = page.PAPERSIZE;
  Ros().DAT_PRN.PFILE = Ros().DOR_PRN.PFILE = Ros().DRS_PRN.PFILE = page.PFILE;
  return page;
}

void BM_SheetSettingsCheck(benchmark::State& state) {
  const Sheet& sheet = kSheets[state.range(0)];
  const SheetPage page = setUp(sheet);
  const QString mode = QString::fromLatin1(sheet.mode);
  for (auto _ : state) benchmark::DoNotOptimize(MarginsRefused(mode, Ros(), page));
  state.SetLabel(std::string(sheet.style) + " method " + std::to_string(sheet.method));
}
BENCHMARK(BM_SheetSettingsCheck)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SheetPreview(benchmark::State& state) {
  const Sheet& sheet = kSheets[state.range(0)];
  setUp(sheet);
  Prog().PrnDest = QStringLiteral("DSP");
  for (auto _ : state) {
    PrintOut().ExitPrintOut = 0;
    if (QString(sheet.mode) == u"DAT") Dat_PrintOut(1, kRouteStations, {}, -1, -1);
    else if (QString(sheet.mode) == u"DRS") Drs_PrintOut(1, kRouteStations, {}, -1, -1);
    else Dor_PrintOut(1, kRouteStations, {}, -1, -1);
  }
  state.counters["pages"] = PrevVp().Doc().PageCount();
  state.SetLabel(std::string(sheet.style) + " method " + std::to_string(sheet.method));
}
BENCHMARK(BM_SheetPreview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
