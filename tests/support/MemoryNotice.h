#pragma once
// The box that tells the user memory is short and to save, once a command in which it ran short
// is done (MemoryShort.h).
#include "route/common/MemoryShort.h"

#include <QString>
#include <QStringList>

inline QString MemoryNotice() { return QString::fromUtf8(kMemoryShortText); }

// The boxes told besides the memory notice (told once, at the end of the command in which memory
// ran short); noticed, when given, tells whether it was there.
inline QStringList WithoutMemoryNotice(QStringList told, bool* noticed = nullptr) {
  const bool there = told.removeOne(MemoryNotice());
  if (noticed) *noticed = there;
  return told;
}
