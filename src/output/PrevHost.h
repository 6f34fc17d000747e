#pragma once
// What the sheets use of the preview window frmprev: its print control, the work file a
// finished document is saved to, and showing the window modally with the page count PCNT.
#include "output/PrintControl.h"

#include <QString>
#include <functional>

// The preview window's print control (frmprev.vp).
PrintControl& PrevVp();

// The preview's work file "work". It lies in a private folder of this run under the user's
// temporary folder, since the program folder may be read-only; the folder goes at exit, and one
// gone meanwhile is made anew.
QString PrevWorkFile();

// Shows the preview of the work file modally (frmprev.PCNT = PCNT, frmprev.Show modal) and
// returns when the window closes. The window layer installs the window; without one this
// does nothing.
void PrevShow(double PCNT);
void SetPrevShowHandler(std::function<void(double PCNT)> handler);
