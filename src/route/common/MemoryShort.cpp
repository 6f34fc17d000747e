#include "route/common/MemoryShort.h"

#include "route/common/Dialogs.h"
#include "route/common/MemorySpare.h"

#include <new>

const char kMemoryShortText[] =
    "メモリが不足しています。\n作業中の路線を保存し、プログラムを終了してから起動し直してください。";

namespace {

int depth = 0;
bool ranShort = false;      // where nothing caught it, in the command now running
unsigned toldGivenUp = 0;   // the spare's giving up the user was last told of

} // namespace

CommandDepth::CommandDepth() { ++depth; }
CommandDepth::~CommandDepth() { --depth; }
bool CommandDepth::outermost() const { return depth == 1; }

void MemoryRanShortInCommand() { ranShort = true; }

void TellWhereMemoryIsShort() {
  const unsigned givenUp = MemorySpareGivenUp();
  const bool spareGone = givenUp != toldGivenUp && !MemorySpareHeld();
  if (!ranShort && !spareGone) return;
  ranShort = false;
  toldGivenUp = givenUp;
  try {
    MsgBox(QString::fromUtf8(kMemoryShortText), MsgIcon::Exclamation);
  } catch (const std::bad_alloc&) {
    // too short even for the box: the next command runs as it can
  }
}
