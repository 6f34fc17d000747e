/*
 * Keeps one set of menu hooks, which callers fill and call.
 */
#include "hooks/MenuHooks.h"

MenuHooks& MenuHook() {
  static MenuHooks hooks;
  return hooks;
}
