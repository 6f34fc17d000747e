/*
 * Keeps one hook set for the whole program, empty at first.
 */
#include "hooks/DigiMainHooks.h"

DigiMainHooks& DigiMain() {
  static DigiMainHooks hooks;
  return hooks;
}
