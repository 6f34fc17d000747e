/*
 * Holds the single ShellHooks object, created on the first call and shared by all callers.
 */
#include "shell/ShellHooks.h"

ShellHooks& Shell() {
  static ShellHooks hooks;
  return hooks;
}
