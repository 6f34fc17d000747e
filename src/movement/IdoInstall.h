#pragma once
// Fills the hooks through which the shell, the condition dialogs, the route code and the
// output dialog reach the movement engine, working on the current route and Ido().
void Ido_InstallHooks();
