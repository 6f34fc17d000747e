#pragma once
// What the program sets for its whole process before anything else runs, its first thread
// and its QApplication included.
//
// - Memory is kept spare from the start, given up where an allocation is refused
//   (MemorySpare.h).
// - One heap for every thread: a thread's own heap reserves address space it never uses, and
//   memory that runs out would be found again there in one run and not in the next.
// - A write past the file-size limit fails as on a full disk and its box says so, instead of
//   the signal that ends the process.
// - libcups looks for printers on the network through Avahi, whose own allocator ends the process
//   when memory runs out: it is given the C library's, so that its failure is told to libcups, as
//   libcups's own are, and the print stops with the program's word for memory.
// - The painter's helper threads are started now and kept for the whole run: the raster
//   painting hands its fills to the global thread pool and waits for them, so a pool thread
//   that could not be started later (memory too short for its stack) would stop the program
//   for good in its next repaint.
void SetUpProcess();

// The end of the process, once its windows went (and let go of what they held) while its
// QApplication still stands: the threads that talk to the print system are waited for a moment,
// and where one still waits on a server the process ends at once with code, before Qt's end,
// which that thread would otherwise run on into. Gives code back otherwise.
int EndProcess(int code);
