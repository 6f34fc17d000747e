#pragma once
// Hauls that name no station of the route.
#include "route/RosData.h"

// A haul (kind 16 or 32) whose partner is no station of the route: 0, negative or beyond
// SOKCNT, as only a damaged or foreign file holds. It stays in the route and its file as read
// and counts in no balance, sum or sheet.
bool IsStrayHaul(const RosData& ros, const ActRec& a);
