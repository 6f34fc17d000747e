#pragma once
// Address space kept aside: a mapping that holds no memory, only room, so that work that must
// finish (Qt ending a PDF) has the room when memory ran short while it was set aside; or only
// looked for, before work that takes more than the spare (Qt's print dialog).
#include <cstddef>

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
