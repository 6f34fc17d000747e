#pragma once
// Address space kept aside: a mapping that holds no memory, only room, so that work that must
// finish (Qt ending a PDF) has the room when memory ran short while it was set aside; or only
// looked for, before work that cannot run short (Qt's dialogs and painting).
#include <cstddef>

// The address space a repaint of the program's windows may take: one in a save took up to 400 KB,
// a main window of a 4K screen's size too; kept with a wide margin for a glyph cache that grows
// for characters not drawn before. Events run only where it is there, and so does a grid's
// announcement as a refill that ran short unwinds.
inline constexpr std::size_t kRepaintRoom = std::size_t(16) << 20;
// The address space a small change of a widget may take (a label's text, the pointer's shape):
// one that only tells what goes on is left out where it is not there.
inline constexpr std::size_t kWidgetRoom = std::size_t(1) << 20;

class AddressRoom {
public:
  // Takes the room; held() tells whether the system had it.
  explicit AddressRoom(std::size_t bytes);
  AddressRoom(const AddressRoom&) = delete;
  AddressRoom& operator=(const AddressRoom&) = delete;
  ~AddressRoom() { release(); }

  bool held() const { return at_ != nullptr; }
  // Gives the room back for what comes next.
  void release();

private:
  void* at_ = nullptr;
  std::size_t bytes_ = 0;
};
