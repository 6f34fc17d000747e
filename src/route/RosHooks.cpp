/*
 * Holds the program's single hook table, created empty on first use.
 */
#include "route/RosHooks.h"

RosHooks& Hooks() {
  static RosHooks hooks;
  return hooks;
}
