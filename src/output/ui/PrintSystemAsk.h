#pragma once
// Questions to the print system (CUPS) that Qt's print support or libcups would ask on the
// window's thread, asked on a thread of their own instead, so that a print server that stalls
// never holds the window. A server silent 30 s is not answering, as for the send of a job. The
// questions are asked one at a time: libcups and Qt's print support keep state that threads
// share (the host name libcups looks up).
#include "output/Printers.h"

#include <functional>

class QObject;

// Runs question on a thread of its own, pointed at the print server the window's thread uses,
// while the window answers: for a short moment without taking the user's input, then with a
// wait window whose ｷｬﾝｾﾙ ends the wait at once, also while an earlier question still holds the
// way; so does a close of another of the program's windows, which is carried out once the caller
// is back in the event loop. The question tells how the print system answered it: Answered,
// AsksForPassword when it asked for a user name and password instead (PasswordWasAsked), or
// Unreachable. Memory that runs out in it (std::bad_alloc), or
// that is too short to ask it at all, is told as OutOfMemory. It must keep what it writes to
// alive itself (shared), as a question given up goes on alone until the server answers.
PrintSystemAnswer AskPrintSystem(std::function<PrintSystemAnswer()> question);

// The same question without waiting and without a time limit: once it was answered, answered
// is called on the window's thread, unless context went first (or memory ran short).
void AskPrintSystemLater(QObject* context, std::function<void()> question, std::function<void()> answered);
