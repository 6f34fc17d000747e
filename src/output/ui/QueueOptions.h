#pragma once
// The options of a print job on a queue, taken from a printer as Qt's print engine for CUPS
// sends them: the paper by the queue's own name for it, copies and collation, sides, the
// orientation, then every choice the print dialog and its properties left on the printer.
#include "output/PrintQueue.h"

class QPrinter;

// The options in the order they are sent; the printer holds the sheet's paper and orientation.
QList<JobOption> QueueOptions(const QPrinter& printer);

// The queue a printer name prints on: an instance ("queue/instance") prints on its queue.
QString QueueOf(const QString& printerName);
