/*
 * Keeps one MenuHooks object, built at the first call and shared.
 */
#include "shell/MenuHooks.h"

MenuHooks& MenuHook() {
  static MenuHooks hooks;
  return hooks;
}
