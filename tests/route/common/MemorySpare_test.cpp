// The memory kept spare: an allocation the system refuses gives it up and is met, whichever
// allocator asked (the C library's, C++'s `new`, Qt's); one the spare's room cannot meet fails as
// it would, the spare kept. The commands that run short tell the user once, and memory that runs
// short where nothing caught it ends the command there, not the program.
#include "route/common/MemoryShort.h"
#include "route/common/MemorySpare.h"
#include "route/common/ScriptedDialogs.h"
#include "route/common/ui/CommandApplication.h"
#include "support/AddressSpaceLimit.h"
#include "support/MemoryNotice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>

namespace {

// The boxes shown while it lives, answered with their default buttons.
struct Told {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  QStringList texts() const {
    QStringList all;
    for (const MsgRequest& m : dialogs.messages) all << m.text;
    return all;
  }
};

#ifndef QXMOK_TEST_ASAN

// Each allocator with a megabyte asked under a limit that leaves no room beyond what the process
// holds: met, the spare given up once, and taken again once the limit goes.
TEST(MemorySpare, AnAllocationTheSystemRefusesGivesUpTheSpareAndIsMet) {
  const std::pair<const char*, std::function<bool()>> allocators[] = {
      {"malloc", [] { return std::malloc(1 << 20) != nullptr; }},
      {"calloc", [] { return std::calloc(1 << 10, 1 << 10) != nullptr; }},
      {"realloc", [] { return std::realloc(std::malloc(16), 1 << 20) != nullptr; }},
      {"posix_memalign", [] {
         void* at = nullptr;
         return posix_memalign(&at, 4096, 1 << 20) == 0 && at != nullptr;
       }},
      {"aligned_alloc", [] { return aligned_alloc(4096, 1 << 20) != nullptr; }},
      {"new", [] { return new char[1 << 20] != nullptr; }},
      {"Qt", [] { return QByteArray(1 << 20, 'x').size() == (1 << 20); }},
  };
  for (const auto& [name, allocate] : allocators) {
    SCOPED_TRACE(name);
    EXPECT_EQ(InChild([&] {
                const unsigned before = MemorySpareGivenUp();
                if (!MemorySpareHeld()) return 1;
                bool met = false;
                {
                  TakeFreeHeap();
                  const AddressSpaceLimit none(0);
                  met = allocate();
                }
                if (!met || MemorySpareGivenUp() != before + 1) return 2;
                return MemorySpareHeld() ? 0 : 3; // taken again once there is room
              }),
              "exit 0");
  }
}

// A request larger than the spare's room fails as it would without it, and the spare is there
// again for what comes next.
TEST(MemorySpare, ARequestTheSpareCannotMeetFailsAndLeavesItHeld) {
  EXPECT_EQ(InChild([] {
              TakeFreeHeap();
              const AddressSpaceLimit none(0);
              void* volatile huge = std::malloc(std::size_t(1) << 30);
              if (huge) return 1;
              try {
                char* volatile taken = new char[std::size_t(1) << 30];
                delete[] taken;
                return 2;
              } catch (const std::bad_alloc&) {
              }
              return MemorySpareHeld() ? 0 : 3;
            }),
            "exit 0");
}

// A command in which the spare was given up, where memory stays short after it, tells the user
// once: not the commands that follow while it is still short, again once it was taken back and
// given up anew; and not one whose spare could be taken back at its end.
TEST(MemoryShort, TheUserIsToldOnceForEachTimeMemoryStaysShort) {
  EXPECT_EQ(InChild([] {
              Told told;
              std::optional<AddressSpaceLimit> limit;
              const auto runShort = [&](bool staysShort) {
                RunAsCommand([&] {
                  TakeFreeHeap();
                  limit.emplace(0);
                  void* volatile met = std::malloc(1 << 20);
                  if (staysShort) return;
                  std::free(met);
                  limit.reset();
                });
              };
              runShort(true);
              if (told.texts() != QStringList{MemoryNotice()}) return 1;
              RunAsCommand([] {});
              if (told.texts().size() != 1) return 2;
              limit.reset();
              RunAsCommand([] {});
              if (told.texts().size() != 1 || !MemorySpareHeld()) return 3;
              runShort(true);
              if (told.texts().size() != 2) return 4;
              limit.reset();
              runShort(false);
              return told.texts().size() == 2 ? 0 : 5;
            }),
            "exit 0");
}

#endif

// Memory that runs short in a command where nothing caught it ends the command there and is told;
// the next command runs whole.
TEST(MemoryShort, MemoryShortWhereNothingCaughtItEndsTheCommandThere) {
  Told told;
  bool after = false;
  RunAsCommand([&] {
    throw std::bad_alloc();
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(told.texts(), QStringList{MemoryNotice()});
  RunAsCommand([&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(told.texts().size(), 1);
}

// An event of the user's whose handler runs short with nothing to catch it (a key, a click, a
// timer) ends there, never passing back through Qt to end the program, and is told.
TEST(CommandApplication, AnEventThatRunsShortEndsThereAndIsTold) {
  ASSERT_TRUE(dynamic_cast<CommandApplication*>(QCoreApplication::instance()));
  struct RunsShort : QObject {
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw std::bad_alloc();
      return QObject::event(e);
    }
  } target;
  Told told;
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&target, &event);
  EXPECT_EQ(told.texts(), QStringList{MemoryNotice()});
}

} // namespace
