#pragma once
// The digitizer's serial port as the reading, its set-up dialogs, the monitor and the record
// decoder drive it. The device layer fills these when the program starts; the outcome of
// DigiOpen and DigiInit is the reading state's DigiPortOK.
#include <functional>

struct DigiPortHooks {
  std::function<void()> DigiOpen;     // configure and open the port, optional connection check
  std::function<void()> DigiClose;    // close the port if open, empty the receive buffer
  std::function<void()> DigiInit;     // send the chosen device's initialisation or prompt
  std::function<void()> DigiBtnHelp;  // show the chosen device's button legend
};
DigiPortHooks& DigiPort();
