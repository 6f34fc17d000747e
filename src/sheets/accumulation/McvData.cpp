/*
 * Keeps one shared McvData and one shared McvHooks, each built on first use.
 */
#include "sheets/accumulation/McvData.h"

McvData& Mcv() {
  static McvData data;
  return data;
}

McvHooks& McvHook() {
  static McvHooks hooks;
  return hooks;
}
