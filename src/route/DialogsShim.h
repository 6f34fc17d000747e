/*
 * Answers message boxes and file dialogs from a script instead of showing a window. MsgBox and
 * FileOpenDialog find the current script through shimCurrent(), record the request in it, then
 * hand out the next queued reply or, once the queue is empty, the script's default.
 * ScriptedDialogsScope installs a script and puts the previous one back, so nested scopes must end
 * in reverse order. The script is only borrowed and must outlive its scope.
 */
#pragma once
// TEMPORARY until the message-box interface lands (same names as its API).
#include "route/RosData.h"

#include <QString>
#include <deque>
#include <optional>
#include <vector>

enum class MsgIcon { None, Critical, Exclamation, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };
struct MsgRequest {
  QString caption;
  QString text;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  int defaultButton = 1;
};
struct FileRequest {
  QString title;
  QString filter;
  QString initDir;
};
// Buttons count from 1, and a number that matches no later button means the first: YesNoCancel
// gives Cancel for 3, No for 2 and Yes for anything else.
inline MsgAnswer shimDefault(const MsgRequest& r) {
  switch (r.buttons) {
  case MsgButtons::Ok: return MsgAnswer::Ok;
  case MsgButtons::OkCancel: return r.defaultButton == 2 ? MsgAnswer::Cancel : MsgAnswer::Ok;
  case MsgButtons::YesNo: return r.defaultButton == 2 ? MsgAnswer::No : MsgAnswer::Yes;
  case MsgButtons::YesNoCancel:
    return r.defaultButton == 3 ? MsgAnswer::Cancel : r.defaultButton == 2 ? MsgAnswer::No : MsgAnswer::Yes;
  case MsgButtons::RetryCancel: return r.defaultButton == 2 ? MsgAnswer::Cancel : MsgAnswer::Retry;
  }
  return MsgAnswer::Ok;
}
class ScriptedDialogs {
public:
  std::vector<MsgRequest> messages;
  std::deque<MsgAnswer> answers;
  std::optional<MsgAnswer> defaultAnswer;
  std::vector<FileRequest> fileRequests;
  // A queued nullopt is itself a reply and is returned as such; only an empty queue leads to
  // defaultPath.
  std::deque<std::optional<QString>> paths;
  std::optional<QString> defaultPath;
};
// Returns a reference so that the scope can replace the pointer; as an inline function's static,
// it is one object for the whole program.
inline ScriptedDialogs*& shimCurrent() {
  static ScriptedDialogs* d = nullptr;
  return d;
}
class ScriptedDialogsScope {
public:
  explicit ScriptedDialogsScope(ScriptedDialogs& d) : prev_(shimCurrent()) { shimCurrent() = &d; }
  ~ScriptedDialogsScope() { shimCurrent() = prev_; }

private:
  ScriptedDialogs* prev_;
};
inline MsgAnswer MsgBox(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                        const QString& caption = {}, int defaultButton = 1) {
  // The caption is filled in before the request is recorded, so a script sees the application
  // title where the caller gave none.
  MsgRequest r{caption.isEmpty() ? Prog().AppTitle : caption, text, icon, buttons, defaultButton};
  ScriptedDialogs* d = shimCurrent();
  if (!d) return shimDefault(r);
  d->messages.push_back(r);
  if (!d->answers.empty()) {
    MsgAnswer a = d->answers.front();
    d->answers.pop_front();
    return a;
  }
  return d->defaultAnswer ? *d->defaultAnswer : shimDefault(r);
}
inline std::optional<QString> FileOpenDialog(const QString& title, const QString& filter, const QString& initDir,
                                             const QString& = {}) {
  ScriptedDialogs* d = shimCurrent();
  if (!d) return std::nullopt;
  d->fileRequests.push_back({title, filter, initDir});
  if (!d->paths.empty()) {
    auto p = d->paths.front();
    d->paths.pop_front();
    return p;
  }
  return d->defaultPath;
}
