#pragma once
// The data-entry windows under test: a route of their own, a settings file in a temporary
// folder, scripted message boxes, and keys and edits sent to the grids.
#include "../EntryRoute.h"
#include "entry/ui/EntryHooks.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "support/UiKeys.h"

#include <QLineEdit>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <optional>

class SsGrid;
class frmSokKyo;
class frmMencho;
class frmSkmPalet;

class EntryUi : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The windows, created and shown on first use.
  frmSokKyo& sok();
  frmMencho& mencho();
  frmSkmPalet& palet();

  // Intact movement data: every edit first asks the movement-data question.
  void withMovementData();

  ScriptedDialogs dialogs;
  QStringList calls; // hooks called, in order
  QMdiArea area;     // the main window's client area

private:
  std::optional<ScriptedDialogsScope> scope_;
};

// Answers the next insert or delete dialog.
void answerSokId(const QString& count, int option, bool ok = true);
