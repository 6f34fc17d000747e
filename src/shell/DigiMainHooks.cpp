/*
 * Holds the one DigiMainHooks instance, built on first use.
 */
#include "shell/DigiMainHooks.h"

DigiMainHooks& DigiMain() {
  static DigiMainHooks hooks;
  return hooks;
}
