#pragma once
// The run of the benchmarks given on the command line, with Qt offscreen.
#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
