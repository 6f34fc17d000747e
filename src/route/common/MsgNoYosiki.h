#pragma once

// The common refusal of a sheet whose sheet-style file is not set.
void MsgNoYosiki();
