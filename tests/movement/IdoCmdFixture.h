#pragma once
// The movement commands against recorded windows: the current station and operation, the
// balance cells the station window shows, and every refresh and dialog the commands ask for.
#include "MoveRoute.h"
#include "movement/IdoCmd.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoRecalc.h"
#include "movement/IdoZanFus.h"
#include "movement/KubList.h"
#include "route/RosHooks.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <optional>

class IdoCmdFixture : public ::testing::Test {
protected:
  RosData ros0 = Ros();
  ProgState prog0 = Prog();
  IdoState ido0 = Ido();
  IdoWinHooks win0 = IdoWin();
  RosHooks hooks0 = Hooks();
  Integer auto0 = AutoRecalc();
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};

  Long sokRow = 1, naiRow = 1, naiRows = 1;
  std::map<std::pair<Long, int>, QString> cells; // (row, column from the end) -> text
  QStringList calls;
  std::optional<SagyoForm> sagyo;
  std::optional<JS1Form> js1;
  QString delopt = kDeloptCaption;
  bool autoMark = false;

  void SetUp() override {
    Prog() = ProgState{};
    Prog().ModeCode = "IDO";
    AutoRecalc() = 0;
    Hooks() = RosHooks{};
    Hooks().Beep = [this] { calls << "Beep"; };
    IdoWinHooks& w = IdoWin();
    w = IdoWinHooks{};
    w.SokRow = [this] { return sokRow; };
    w.NaiRow = [this] { return naiRow; };
    w.NaiRows = [this] { return naiRows; };
    w.SokCell = [this](Long row, int fromEnd) {
      const auto it = cells.find({row, fromEnd});
      return it == cells.end() ? QString() : it->second;
    };
    w.NaiDeleteRow = [this] { calls << "NaiDeleteRow"; };
    w.Set_ZanFusRui = [this] { calls << "Set_ZanFusRui"; };
    w.ss_KeyUp = [this](int key, int shift) { calls << QStringLiteral("ss_KeyUp %1 %2").arg(key).arg(shift); };
    w.Naiyo_Hyoji = [this](Long s) { calls << QStringLiteral("Naiyo_Hyoji %1").arg(s); };
    w.IdoKeisen = [this](Long s) { calls << QStringLiteral("IdoKeisen %1").arg(s); };
    w.KeisenClear = [this] { calls << "KeisenClear"; };
    w.McvRefresh = [this] { calls << "McvRefresh"; };
    w.AutoRecalcMark = [this] { return autoMark; };
    w.SetAutoRecalcMark = [this](bool on) { autoMark = on; };
    w.ShowSagyo = [this](SagyoForm& f) { sagyo = f; };
    w.ShowJS1 = [this](JS1Form& f) { js1 = f; };
    w.ShowDelopt = [this] { return delopt; };
    w.ShowHuno = [this] { calls << "ShowHuno"; };
  }
  void TearDown() override {
    Ros() = ros0;
    Prog() = prog0;
    Ido() = ido0;
    IdoWin() = win0;
    Hooks() = hooks0;
    AutoRecalc() = auto0;
  }

  // The route made current with its movement data built as movement mode builds it.
  void enter(const MoveRoute& r) {
    Ros() = r.ros;
    EnterMovement(Ros(), Ido());
  }
  // The route with the balances set by hand.
  void enterBalances(const MoveRoute& r) {
    Ros() = r.ros;
    Ido() = r.st;
  }
  const ActRec& op(Long s, Long k) const { return Ros().SokData[size_t(s)].ACTION[size_t(k)]; }
  Long count(Long s) const { return Ros().SokData[size_t(s)].ACTCNT; }
};
