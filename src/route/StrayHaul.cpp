/*
 * Other kinds of operation give false, whatever their SOK holds.
 */
#include "route/StrayHaul.h"

bool IsStrayHaul(const RosData& ros, const ActRec& a) {
  return (a.ACT == ActSend || a.ACT == ActReceive) && (a.SOK < 1 || a.SOK > ros.SOKCNT);
}
