#pragma once
// The threads that talk to the print system. libcups may hold one on a server that stalls for as
// long as the server keeps its answer, and Qt's print support goes on with the answer once it
// comes, so the program's end waits for them: each is counted from its start to its end.
#include <chrono>
#include <functional>

// Runs work on a detached thread of its own, counted while it runs; throws as std::thread does
// when no thread can be started (std::system_error, std::bad_alloc), work not run then.
void StartPrintSystemThread(std::function<void()> work);

// Waits up to wait for every such thread of this process to end: false when one still runs.
bool PrintSystemThreadsEnded(std::chrono::milliseconds wait);
