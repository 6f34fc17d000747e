/*
 * Keeps the program's one set of port hooks, empty until filled.
 */
#include "digitizer/DigiPort.h"

DigiPortHooks& DigiPort() {
  static DigiPortHooks hooks;
  return hooks;
}
