#pragma once
// The user's commands, each run whole or ended where memory ran short, never ending the program.
// Every command of the user's runs inside RunAsCommand: the menus' and tool bars' through their
// one entry, and every event (a button of a dialog, a key in a grid) through the application's.
// Memory that runs short where nothing else catches it (std::bad_alloc) ends the work there,
// before it passes back into Qt; and once the outermost command is done, the user is told that
// memory is short and to save, where memory ran short so, or where the spare given up in it
// (MemorySpare.h) cannot be taken back yet; once for each giving up.
#include <new>

// The text of that box.
extern const char kMemoryShortText[];

// One command more running while it lives; the outermost is the one the user started.
class CommandDepth {
public:
  CommandDepth();
  ~CommandDepth();
  CommandDepth(const CommandDepth&) = delete;
  CommandDepth& operator=(const CommandDepth&) = delete;
  bool outermost() const;
};

// Memory ran short in a command where nothing else caught it.
void MemoryRanShortInCommand();
// At the end of the outermost command: tells the user where memory is short. Throws nothing.
void TellWhereMemoryIsShort();

template <typename Work>
void RunAsCommand(Work&& work) {
  const CommandDepth depth;
  try {
    work();
  } catch (const std::bad_alloc&) {
    MemoryRanShortInCommand();
  }
  if (depth.outermost()) TellWhereMemoryIsShort();
}
