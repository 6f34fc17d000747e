/*
 * Keeps one set of shell hooks, shared by reference with callers.
 */
#include "hooks/ShellHooks.h"

ShellHooks& Shell() {
  static ShellHooks hooks;
  return hooks;
}
