// The main of every benchmark that needs no set-up of its own: Qt offscreen, then the
// benchmarks given on the command line.
#include "BenchMain.h"

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
