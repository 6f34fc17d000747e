/*
 * Keeps the one hook table, created at the first call.
 */
#include "entry/ui/EntryHooks.h"

EntryHooks& EntryHook() {
  static EntryHooks hooks;
  return hooks;
}
