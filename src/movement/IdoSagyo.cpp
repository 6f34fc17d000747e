/*
 * Edits the per-station operation lists so that the two members of a haul stay paired. Every edit
 * of an existing operation goes through Ido_Operation, which rejects stations and indexes out of
 * range. For a haul, findMirror then looks up the other member by its kind, station and volume, so
 * it needs the values both members still share. The balances are not touched here; the caller has
 * to apply the operations again.
 */
#include "movement/IdoSagyo.h"

#include "route/common/Dialogs.h"
#include "route/common/Format.h"

#include <QVariant>

namespace {

bool inRoute(const RosData& ros, Long station) {
  return station >= 1 && station <= ros.SOKCNT && station < Long(ros.SokData.size());
}

bool isHaul(Integer act) { return act == ActSend || act == ActReceive; }

Integer opposite(Integer act) { return act == ActSend ? ActReceive : ActSend; }

// The resize first brings the list to exactly ACTCNT + 1 elements, dropping leftovers or creating
// the unused element 0. An empty list with ACTCNT 0 becomes size 1, and the new operation lands at
// index 1.
void append(SokRec& s, const ActRec& a) {
  s.ACTION.resize(size_t(s.ACTCNT) + 1);
  s.ACTION.push_back(a);
  s.ACTCNT = Long(s.ACTION.size()) - 1;
}

// Later operations move down by one, so indexes and pointers into this list taken before the call
// no longer hold.
void removeAt(SokRec& s, Long index) {
  s.ACTION.erase(s.ACTION.begin() + index);
  s.ACTCNT = Long(s.ACTION.size()) - 1;
}

// The index of the mirror at the partner of a haul member of kind act at station with
// volume ryo; 0 when there is none.
Long findMirror(const RosData& ros, Long station, Integer act, Long partner, double ryo) {
  if (!inRoute(ros, partner)) return 0;
  const SokRec& p = ros.SokData[size_t(partner)];
  const Integer want = opposite(act);
  for (Long j = 1; j <= p.ACTCNT && j < Long(p.ACTION.size()); ++j) {
    const ActRec& a = p.ACTION[size_t(j)];
    // Exact comparison of the volumes works because both members are given the same double. With
    // two equal hauls between the same stations, the first in the list is taken.
    if (a.ACT == want && a.SOK == station && a.RYO == ryo) return j;
  }
  return 0;
}

// The station's operation at index, when the station is in the route and has operations.
ActRec* operation(RosData& ros, Long station, Long index) {
  // The cast is legitimate because ros is not const here; it lets reading and editing share one
  // range check.
  return const_cast<ActRec*>(Ido_Operation(ros, station, index));
}

} // namespace

const ActRec* Ido_Operation(const RosData& ros, Long station, Long index) {
  if (!inRoute(ros, station)) return nullptr;
  const SokRec& s = ros.SokData[size_t(station)];
  if (s.ACTCNT < 1 || index < 1 || index > s.ACTCNT || index >= Long(s.ACTION.size())) return nullptr;
  return &s.ACTION[size_t(index)];
}

void Ido_AddMove(RosData& ros, Long from, Long to, double volume, double distance, bool fixed) {
  // Both ends are tested before either list is touched, so a bad station cannot leave half a pair.
  if (!inRoute(ros, from) || !inRoute(ros, to)) return;
  const QString etc = VTrim(QVariant(distance));
  const Integer man = fixed ? -1 : 0;
  append(ros.SokData[size_t(from)], ActRec{man, ActSend, to, 0, volume, etc});
  append(ros.SokData[size_t(to)], ActRec{man, ActReceive, from, 0, volume, etc});
}

void Ido_SagyoAdd(RosData& ros, Long station, Integer kind, Long partner, Long item, double volume,
                  const QString& etc) {
  if (!inRoute(ros, station)) return;
  append(ros.SokData[size_t(station)], ActRec{-1, kind, partner, item, volume, etc});
  // With a partner outside the route, the haul is stored at this station alone. The mirror carries
  // neither the item nor the etc text.
  if (isHaul(kind) && inRoute(ros, partner))
    append(ros.SokData[size_t(partner)], ActRec{-1, opposite(kind), station, 0, volume, {}});
}

void Ido_SagyoChg(RosData& ros, Long station, Long index, Integer kind, Long partner, Long /*item*/,
                  double volume, const QString& etc) {
  ActRec* op = operation(ros, station, index);
  if (!op) return;
  if (!isHaul(op->ACT)) {
    if (kind > 0) op->ACT = kind;
    op->RYO = volume;
    op->ETC = etc;
    return;
  }
  // Set before the test for an unchanged haul, so confirming a haul with the same partner and
  // volume still fixes it.
  op->MAN = -1;
  const Integer act = op->ACT;
  const Long oldPartner = op->SOK;
  const double oldVolume = op->RYO;
  const bool move = partner != oldPartner;
  if (!move && volume == oldVolume) return;
  if (move) op->SOK = partner;
  op->RYO = volume;
  // The mirror still holds the old volume in the old partner's list, hence the saved values. If
  // station 5 sends 100 to station 8 and this becomes 80 to station 9, the receipt of 100 from 5
  // is sought at 8, erased there, and a receipt of 80 is appended at 9.
  const Long mirror = findMirror(ros, station, act, oldPartner, oldVolume);
  if (!move) {
    if (mirror > 0) ros.SokData[size_t(oldPartner)].ACTION[size_t(mirror)].RYO = volume;
    return;
  }
  if (mirror > 0) removeAt(ros.SokData[size_t(oldPartner)], mirror);
  if (inRoute(ros, partner)) append(ros.SokData[size_t(partner)], ActRec{-1, opposite(act), station, 0, volume, {}});
}

void Ido_SagyoDel(RosData& ros, Long station, Long index) {
  const ActRec* op = operation(ros, station, index);
  if (!op) return;
  // A copy is needed: removeAt shifts the list, and op would then point at another operation or
  // past the end.
  const ActRec removed = *op;
  removeAt(ros.SokData[size_t(station)], index);
  if (!isHaul(removed.ACT)) return;
  const Long mirror = findMirror(ros, station, removed.ACT, removed.SOK, removed.RYO);
  if (mirror > 0) removeAt(ros.SokData[size_t(removed.SOK)], mirror);
}

void Ido_SagyoKotei(RosData& ros, Long station, Long index, Integer value) {
  ActRec* op = operation(ros, station, index);
  if (!op) return;
  op->MAN = value;
  if (!isHaul(op->ACT)) return;
  const Long mirror = findMirror(ros, station, op->ACT, op->SOK, op->RYO);
  if (mirror > 0) ros.SokData[size_t(op->SOK)].ACTION[size_t(mirror)].MAN = value;
}

std::optional<Integer> Ido_KoteiToggle(RosData& ros, ProgState& prog, Long station, Long index,
                                       const std::function<void()>& beforeAnswer) {
  const ActRec* op = operation(ros, station, index);
  // A flag other than -1 or 0 is refused without asking, since the toggle knows only these two
  // states.
  if (!op || (op->MAN != -1 && op->MAN != 0)) return std::nullopt;
  // The direction is settled before the box opens; op is not read again after beforeAnswer has
  // run.
  const bool freeing = op->MAN == -1;
  const MsgAnswer answer =
      MsgBox(freeing ? QStringLiteral("この作業を非固定にします") : QStringLiteral("この作業を固定にします"),
             MsgIcon::Information, MsgButtons::OkCancel,
             freeing ? QStringLiteral("非固定の設定") : QStringLiteral("固定の設定"), 2);
  if (beforeAnswer) beforeAnswer();
  if (answer != MsgAnswer::Ok) return std::nullopt;
  const Integer value = freeing ? 0 : -1;
  Ido_SagyoKotei(ros, station, index, value);
  prog.RosChanged = -1;
  return value;
}
