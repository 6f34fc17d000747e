#pragma once
// A route with items, classes and stations whose value cells can be told apart, scripted
// dialogs and a record of the window and movement hooks the condition dialogs call.
#include "entry/CondHooks.h"
#include "route/RosData.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>

// The cell of item i at station k: value "k.i" before and "k.i0" after the change, with one
// stroke on the first value set.
MenchoRec CondCell(int k, int i);

// Items "A", "B", ... (cut, class i - 1 when there are classes), classes "K1", "K2", ... (cut)
// and stations "NO.k" holding CondCell(k, i).
void CondRoute(RosData& ros, int items, int classes, int stations);

// Movement work data that the warning protects.
void CondMovementData(RosData& ros);

class CondFixture : public ::testing::Test {
protected:
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  QStringList calls;     // hooks in the order they ran
  bool kubListSet = true; // what Kub_ListSet answers

  void SetUp() override;
  void TearDown() override;
  // The texts of the message boxes shown so far.
  QStringList messages() const;
  // For failure output.
  static std::string str(const QStringList& list) { return list.join(u'|').toStdString(); }
};
