// The program's end beside the print system's threads, built with ThreadSanitizer from the
// count's file alone: four threads end as the end waits for them, and the process ends as soon as
// the wait returns, as main() ends it. A wake that reaches the count's condition after the end
// returned (destroyed with the process's statics) is reported, and the run fails.
#include "output/PrintThreads.h"

#include <chrono>

int main() {
  for (int i = 0; i < 4; ++i) StartPrintSystemThread([] {});
  return PrintSystemThreadsEnded(std::chrono::seconds(5)) ? 0 : 1;
}
