#pragma once
// The door of every record the digitizer's decoder delivers: by DigiMode a reading command
// (a point transformed into drawing coordinates), a point of the tilt line or the centre point.
#include "route/RosData.h"

#include <QString>
#include <functional>

// The tilt and centre dialogs while they are loaded; an empty entry does nothing.
struct DigiSetupHooks {
  std::function<void(Integer)> KmAwait;            // marker of the awaited tilt point: 0 left, 1 right
  std::function<void()> KmComplete;                // frmKmSet.cmdOKCancel_Click(0)
  std::function<void(const QString&)> CenterPrompt; // frmCenter.Label2(1)
  std::function<void()> CenterComplete;            // frmCenter.cmdOKCancel_Click(0)
  std::function<void()> SetupCancel;               // ｷｬﾝｾﾙ of the one that is loaded
};
DigiSetupHooks& DigiSetupHook();

// One record: DigiCmdWord ("datain", "back", "hend", "kend") and for "datain" DigiRawX and
// DigiRawY of the reading state. Marks the route changed and beeps when DIGIBEEP is 1 first.
void Digi_DataIn();
