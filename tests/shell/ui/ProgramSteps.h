#pragma once
// The wired program's commands as steps that a user's process runs (UserProcess), or the test's
// own process, each saying back the boxes it showed.
#include "WiredProgram.h"
#include "support/UserProcess.h"

#include <deque>
#include <utility>
#include <sys/stat.h>

class ProgramSteps : public WiredProgram {
protected:
  // The program's folder, where every user may read and write, as a team's installation.
  void openProgramFolder() {
    for (const QString& dir : {prog, dat, bak, init}) own(dir, 0, 0, 0777);
  }
  static void own(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
  }

  // The boxes a step meets are answered in turn; one the step did not expect, with ｷｬﾝｾﾙ where it
  // has one (never 再試行, which would write again and again).
  void answer(std::deque<MsgAnswer> answers) {
    dialogs.answers = std::move(answers);
    dialogs.defaultAnswer = MsgAnswer::Cancel;
  }
  // The boxes shown since the last step (" | " between them), then "<modified>" while the route
  // is marked modified.
  std::string said() {
    QStringList texts = messageTexts();
    dialogs.messages.clear();
    if (Prog().RosChanged != 0) texts << "<modified>";
    return texts.join(" | ").toStdString();
  }
  // The program's start on the route; with ids, on a settings folder of that user's own.
  UserProcess::Step starting(const QString& route, const UserIds* ids = nullptr) {
    QString settings;
    if (ids) {
      settings = makeTempDir();
      own(settings, ids->uid, ids->gid, 0700);
    }
    return [this, route, settings] {
      if (!settings.isEmpty()) {
        qputenv("QXMOK_WINDIR", settings.toUtf8());
        qputenv("HOME", settings.toUtf8());
      }
      start(route);
      return (Prog().RosFileName == route ? "" : "<not open> ") + said();
    };
  }
  // 上書き保存 after the route's name was changed to name, the boxes answered in turn.
  UserProcess::Step saving(const QString& name, std::deque<MsgAnswer> answers = {}) {
    return [this, name, answers] {
      answer(answers);
      save(name);
      return said();
    };
  }
  // An edit: the route's name changed to name.
  UserProcess::Step editing(const QString& name) {
    return [this, name] {
      Ros().RosInf.ROSNAME = name;
      Prog().RosChanged = -1;
      return said();
    };
  }
  // 名前を付けて保存 onto path, the boxes answered in turn.
  UserProcess::Step savingAs(const QString& path, std::deque<MsgAnswer> answers) {
    return [this, path, answers] {
      answer(answers);
      dialogs.paths = {path};
      w->mnuFile_Add->trigger();
      return said();
    };
  }
  // The exit, its boxes answered in turn; " <ended>" when the program ended.
  UserProcess::Step exiting(std::deque<MsgAnswer> answers) {
    return [this, answers] {
      answer(answers);
      const bool ended = w->close();
      return said() + (ended ? " <ended>" : "");
    };
  }
};
