#pragma once
// Calls of the mass-curve output into the windows and subsystems that own them: the plot
// settings dialog (a window, installed by the window layer) and the movement mode's share
// of that dialog (filled by the movement subsystems). An empty hook does nothing.
#include "route/RosData.h"
#include "sheets/masscurve/McvPreview.h"

#include <QString>
#include <functional>
#include <vector>

struct SetPlotHooks {
  // Shows frmSetPlot modally with P_st, P_ed and P_pap ("MCV" or "IDO_MCV"); it leaves its
  // result in McvScale().McvDlgOK and the scale globals. The dialog stays loaded between
  // shows of one run.
  std::function<void(Long first, Long last, const QString& pap)> Show;
  std::function<void()> Unload; // ends the run's dialog
};
SetPlotHooks& SetPlotHook();

// Ends the run's plot settings dialog when it goes out of scope, however the run ends
// (memory running out included), so that the next run loads it afresh.
struct SetPlotUnloadAtEnd {
  SetPlotUnloadAtEnd() = default;
  SetPlotUnloadAtEnd(const SetPlotUnloadAtEnd&) = delete;
  SetPlotUnloadAtEnd& operator=(const SetPlotUnloadAtEnd&) = delete;
  ~SetPlotUnloadAtEnd() {
    if (SetPlotHook().Unload) SetPlotHook().Unload();
  }
};

// What the plot settings dialog reads of the movement mass curve in movement mode.
struct IdoMcvProvider {
  // The cumulative balance the movement mass curve draws at each station of first..last, in
  // station order (waste and net fill included).
  std::function<std::vector<double>(Long first, Long last)> Balances;
  // The movement mass curve's usable length of the distance axis and height of the volume
  // axis, millimetres.
  std::function<double()> UsableLength, UsableHeight;
  // Draws the movement mass curve's preview (first, last, requested page) like McvPrev, with
  // the dialog's copy of the movement style.
  std::function<McvPrevPages(PrintControl& pic, const McvStyle& style, Long first, Long last, Long page,
                             const McvPrevInput& in)>
      IdoMcvPrev;
};
IdoMcvProvider& IdoMcv();
