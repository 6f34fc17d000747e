#pragma once
// A program folder with its basic-condition file, data and backup folders, scripted dialogs
// and a record of every window hook the shell calls, for the shell's tests.
#include "route/RosData.h"
#include "route/RosFileWrite.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "hooks/ShellHooks.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The calls hold the expected ones in their order (the route reader's own calls between).
inline bool inOrder(const QStringList& calls, const QStringList& expected) {
  qsizetype at = 0;
  for (const QString& call : calls)
    if (at < expected.size() && call == expected[at]) ++at;
  return at == expected.size();
}

class ShellFixture : public ::testing::Test {
protected:
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  QString prog, dat, bak, init; // program folder and its data, backup and condition folders
  QStringList calls;   // window hooks in the order they ran
  QString caption;     // the main window's caption as the route code set it
  bool qmenuShown = true;
  bool monitorShown = false;

  // Also starts a case of a table afresh.
  void SetUp() override {
    prog = makeTempDir();
    dat = prog + "/DAT/";
    bak = prog + "/BAK/";
    init = prog + "/INIT/";
    dialogs = ScriptedDialogs{};
    calls.clear();
    caption.clear();
    qmenuShown = true;
    monitorShown = false;
    Ros() = RosData{};
    InitRosData(Ros());
    Prog() = ProgState{};
    Prog().Datdir = dat;
    Prog().Bakdir = bak;
    Prog().Initdir = init;
    Prog().ModeCode = "DOR";
    for (const QString& dir : {dat, bak, init}) QDir().mkpath(dir);
    writeDin(init + "Default.Din", "既定");
    Hooks() = RosHooks{};
    Shell() = ShellHooks{};
    recordHooks();
  }
  void TearDown() override {
    Hooks() = RosHooks{};
    Shell() = ShellHooks{};
  }

  // A basic-condition file whose route name tells which file was read.
  static void writeDin(const QString& path, const QString& name) {
    RosData ros;
    InitRosData(ros);
    ros.RosInf.ROSNAME = name;
    ASSERT_TRUE(WriteRosFile(ros, path, 1));
  }
  // A route data file with one station.
  static void writeMok(const QString& path, const QString& name) {
    RosData ros;
    InitRosData(ros);
    ros.RosInf.ROSNAME = name;
    ros.SOKCNT = 1;
    ros.SokData.resize(2);
    ros.SokData[1].NAME1 = "NO.";
    ros.SokData[1].NAME2 = "0";
    ASSERT_TRUE(WriteRosFile(ros, path, 0));
  }
  // Appends the stations NO.0, NO.1, ... 20 apart.
  static void addStations(RosData& ros, Long count) {
    ros.SOKCNT = count;
    ros.SokData.resize(std::size_t(count) + 1);
    for (Long i = 1; i <= count; ++i) {
      ros.SokData[std::size_t(i)].NAME1 = "NO.";
      ros.SokData[std::size_t(i)].NAME2 = QString::number(i - 1);
      ros.SokData[std::size_t(i)].TANKYO = i == 1 ? "0" : "20";
      ros.SokData[std::size_t(i)].TUIKYO = QString::number((i - 1) * 20);
    }
  }
  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QStringList messageTexts() const {
    QStringList texts;
    for (const MsgRequest& m : dialogs.messages) texts << m.text;
    return texts;
  }

private:
  void recordHooks() {
    auto note = [this](const QString& name) { return [this, name] { calls << name; }; };
    RosHooks& r = Hooks();
    r.SetCaption = [this](const QString& text) { caption = text; };
    r.MenchoIpProtect = note("IpProtect");
    r.MonitorMenuChecked = [this] { return monitorShown; };
    r.UnloadMonitor = note("UnloadMonitor");
    ShellHooks& s = Shell();
    s.SetMode = [this](const QString& mode) {
      calls << "SetMode " + mode;
      Prog().ModeCode = mode;
    };
    s.QMenuChecked = [this] { return qmenuShown; };
    s.QMenuTopmost = [this](bool on) { calls << (on ? "raise" : "lower"); };
    s.MenchoUncheck = note("MenchoUncheck");
    s.SaveSok = note("SaveSok");
    s.Sokcng = note("Sokcng");
    s.SokFirstCell = note("SokFirstCell");
    s.MenchoHide = note("MenchoHide");
    s.SetKoumei = note("SetKoumei");
    s.MenChoEd = [this](Long n) { calls << QString("MenChoEd %1").arg(n); };
    s.MenChoSv = [this](Long n) { calls << QString("MenChoSv %1").arg(n); };
    s.MenchoFirstCell = note("MenchoFirstCell");
    s.SaveZahyo = [this](const QString& path, int set, FilesTogether&) {
      calls << QString("SaveZahyo %1 %2").arg(path).arg(set);
      return true;
    };
  }
};
