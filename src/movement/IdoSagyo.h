#pragma once
// The movement operations of each station (ACTION / ACTCNT): adding, changing, deleting and
// fixing them, with both members of a haul kept in step. A haul is stored twice: a send (32)
// at the sending station and a receipt (16) at the receiving one, with the same volume; the
// other member (the mirror) is found by search, never by index.
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <optional>

// Operation index of the station; null when there is none.
const ActRec* Ido_Operation(const RosData& ros, Long station, Long index);

// Appends a haul pair from -> to; the distance goes, as text, into ETC of both members.
void Ido_AddMove(RosData& ros, Long from, Long to, double volume, double distance, bool fixed = false);

// Appends a fixed operation at the station and, for a haul (16 or 32), its fixed mirror at
// the partner. Nothing happens for a station outside 1..SOKCNT.
void Ido_SagyoAdd(RosData& ros, Long station, Integer kind, Long partner, Long item, double volume,
                  const QString& etc = {});

// Changes operation index of the station: a haul becomes fixed and takes the partner and the
// volume (its direction never changes), its mirror following; net fill or waste takes the
// kind (when above 0), the volume and etc. item is ignored.
void Ido_SagyoChg(RosData& ros, Long station, Long index, Integer kind, Long partner, Long item, double volume,
                  const QString& etc = {});

// Deletes operation index of the station and, for a haul, its mirror.
void Ido_SagyoDel(RosData& ros, Long station, Long index);

// Sets the fixed flag (-1 fixed, 0 automatic) of the operation and of its mirror.
void Ido_SagyoKotei(RosData& ros, Long station, Long index, Integer value);

// Asks whether to fix or free the operation and flips its flag and its mirror's on OK,
// setting RosChanged. beforeAnswer runs after the box closes, before its answer is used (the
// operations list positions itself there). Returns the new flag, or nothing when nothing
// changed.
std::optional<Integer> Ido_KoteiToggle(RosData& ros, ProgState& prog, Long station, Long index,
                                       const std::function<void()>& beforeAnswer = {});
