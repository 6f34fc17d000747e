#include "route/RouteSwap.h"

#include "route/common/Dialogs.h"
#include "route/common/MemorySpare.h"

#include <new>
#include <optional>
#include <utility>

namespace {

// The route that was open and what the program kept of it.
struct RouteBefore {
  RosData route;
  QString fileName;
  QByteArray fileSeen;
  QStringList strokeFilesHeld;
  Integer changed;
  Long editSokNo;
};

struct Run {
  int depth = 0;
  QString file;
  std::optional<RouteBefore> before;
};

Run& run() {
  static Run r;
  return r;
}

// The route that was open is current again, the one that replaced it freed, and the windows
// show it, in the room the spare gave and what the route freed leaves.
void putBack() {
  Run& r = run();
  if (!r.before) return;
  ProgState& prog = Prog();
  std::swap(Ros(), r.before->route);
  prog.RosFileName = r.before->fileName;
  prog.RosFileSeen = r.before->fileSeen;
  prog.StrokeFilesHeld = r.before->strokeFilesHeld;
  prog.RosChanged = r.before->changed;
  prog.EditSokNo = r.before->editSokNo;
  r.before.reset();
  CallHook(Hooks().ShowRoute);
}

} // namespace

bool RunReplacing(const std::function<void()>& command, const QString& file) {
  Run& r = run();
  if (r.file.isEmpty()) r.file = file;
  struct Depth {
    Run& r;
    explicit Depth(Run& run) : r(run) { ++r.depth; }
    ~Depth() {
      if (--r.depth > 0) return;
      r.before.reset();
      r.file.clear();
    }
  } depth(r);
  try {
    command();
    return true;
  } catch (const std::bad_alloc&) {
    // Nothing was read yet: the failure is not an open's.
    if (r.file.isEmpty()) throw;
  }
  putBack();
  const QString named = std::exchange(r.file, {});
  CallHook(Hooks().EnableMainWindow, true);
  CallHook(Hooks().BusyCursor, false);
  OutOfMemoryBox(named);
  return false;
}

void ReplaceRoute(RosData&& fresh, const QString& file) {
  Run& r = run();
  if (r.depth == 0 || r.before) {
    Ros() = std::move(fresh);
    return;
  }
  if (r.file.isEmpty()) r.file = file;
  // Memory that ran short in the read leaves the route that is open in place.
  if (!MemorySpareHeld()) throw std::bad_alloc();
  const ProgState& prog = Prog();
  r.before.emplace(RouteBefore{std::move(fresh), prog.RosFileName, prog.RosFileSeen, prog.StrokeFilesHeld, prog.RosChanged,
                               prog.EditSokNo});
  std::swap(Ros(), r.before->route);
}

void RoomToShowRoute() {
  const Run& r = run();
  // Only where RunReplacing tells it, naming the file.
  if (r.depth > 0 && !r.file.isEmpty() && !MemorySpareHeld()) throw std::bad_alloc();
}

void OutOfMemoryBox(const QString& file) {
  MsgBox(QStringLiteral("メモリが不足しているため ") + file + QStringLiteral(" を読み込めません"), MsgIcon::Exclamation);
}
