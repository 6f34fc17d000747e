/*
 * Records each call before answering it; boxes and file dialogs take the front of their queue, or
 * a default once it is empty.
 */
#include "route/common/ScriptedDialogs.h"

MsgAnswer ScriptedDialogs::show(const MsgRequest& request) {
  messages.push_back(request);
  // Runs before the queue is looked at, so the hook can still add this box's answer.
  if (shown) shown(request);
  if (answers.empty()) return defaultAnswer.value_or(DefaultAnswer(request));
  const MsgAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<QString> ScriptedDialogs::choose(const FileRequest& request) {
  fileRequests.push_back(request);
  if (paths.empty()) return defaultPath;
  const bool chosen = paths.front().has_value();
  const QString path = paths.front().value_or(QString());
  paths.pop_front();
  return chosen ? std::optional<QString>(path) : std::nullopt;
}

bool ScriptedDialogs::open(const QString& path) {
  opened.push_back(path);
  return openResult;
}
