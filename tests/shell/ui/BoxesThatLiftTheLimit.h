#pragma once
#include "route/common/ScriptedDialogs.h"

#include <sys/resource.h>

// While it lives, the boxes of a program whose memory runs short until it says something: each
// lifts the limit of the address space (to what it was when this was made) first, and is then
// answered as the script answers it.
class BoxesThatLiftTheLimit : public MessageBoxes {
public:
  explicit BoxesThatLiftTheLimit(ScriptedDialogs& dialogs) : dialogs_(dialogs), scope_(this, &dialogs, &dialogs) {
    getrlimit(RLIMIT_AS, &unlimited_);
  }
  BoxesThatLiftTheLimit(const BoxesThatLiftTheLimit&) = delete;
  BoxesThatLiftTheLimit& operator=(const BoxesThatLiftTheLimit&) = delete;
  MsgAnswer show(const MsgRequest& request) override {
    lift();
    return dialogs_.show(request);
  }
  void lift() const { setrlimit(RLIMIT_AS, &unlimited_); }
  const rlimit& unlimited() const { return unlimited_; }

private:
  ScriptedDialogs& dialogs_;
  rlimit unlimited_{};
  DialogsScope scope_;
};
