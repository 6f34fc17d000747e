#pragma once
// A stand-in for the message boxes, file dialogs and the desktop that records every call and
// answers from queues, for tests.
#include "route/common/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedDialogs final : public MessageBoxes, public FileDialogs, public Desktop {
public:
  // Message boxes: every box shown, in order; the answers given in turn; once the queue is
  // empty defaultAnswer, or the box's default button when that is not set.
  std::vector<MsgRequest> messages;
  std::deque<MsgAnswer> answers;
  std::optional<MsgAnswer> defaultAnswer;
  // Called as each box shows, before it is answered: a user who leaves it open.
  std::function<void(const MsgRequest&)> shown;

  // File dialogs: every dialog shown; the paths chosen in turn (nullopt cancels); once the
  // queue is empty defaultPath (nullopt: cancel).
  std::vector<FileRequest> fileRequests;
  std::deque<std::optional<QString>> paths;
  std::optional<QString> defaultPath;

  // Desktop: every path handed to it, and what it reports.
  std::vector<QString> opened;
  bool openResult = true;

  MsgAnswer show(const MsgRequest& request) override;
  std::optional<QString> choose(const FileRequest& request) override;
  bool open(const QString& path) override;
};

// Installs a ScriptedDialogs for every interface while the scope lives.
class ScriptedDialogsScope {
public:
  explicit ScriptedDialogsScope(ScriptedDialogs& dialogs) : scope_(&dialogs, &dialogs, &dialogs) {}

private:
  DialogsScope scope_;
};
