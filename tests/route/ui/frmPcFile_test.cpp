/*
 * Checks the route chooser for a PC data file: it lists the file's route names in a grid, and OK
 * or a double click acts on the active row. SetUp writes a standard file to a temporary folder and
 * lists it, so a test starts with three names on show. The outcome is read from the shared route
 * and program data, the scripted dialogs and a count of monitor unloads.
 */
#include "route/ui/frmPcFile.h"

#include "../PcFixture.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "route/common/ui/SsGrid.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pcfixture;

namespace {

class PcChooser : public ::testing::Test {
protected:
  void SetUp() override {
    InitRosData(Ros());
    Prog().RosOpened = 0;
    Hooks() = RosHooks{};
    Hooks().MonitorMenuChecked = [] { return true; };
    // The hook captures the fixture, so TearDown must clear it before the fixture goes.
    Hooks().UnloadMonitor = [this] { ++monitorUnloads; };
    path = standardSet().writeTo(makeTempDir());
    form.ListPcRos(path);
    form.lblPcFile_Name->setText(path);
  }
  void TearDown() override { Hooks() = RosHooks{}; }

  QString path;
  int monitorUnloads = 0;
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  // Declared after the dialog scope, so the form is destroyed first and the scripted dialogs cover
  // its whole life.
  frmPcFile form;
};

} // namespace

TEST_F(PcChooser, ListsTheRouteNamesInTenRows) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("PC版ﾃﾞｰﾀ路線選択"));
  EXPECT_EQ(form.lblPcFile->text(), QStringLiteral("ﾌｧｲﾙ名"));
  EXPECT_EQ(form.cmdOkCancel[0]->text(), "OK");
  EXPECT_EQ(form.cmdOkCancel[1]->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_EQ(form.ss->MaxRows(), 10);
  EXPECT_EQ(form.ss->MaxCols(), 1);
  EXPECT_EQ(form.ss->text(0, 1), QStringLiteral("路線名"));
  EXPECT_EQ(form.ss->text(1, 1), QStringLiteral("路線Ａ"));
  EXPECT_EQ(form.ss->text(2, 1), QStringLiteral("第二路線"));
  EXPECT_EQ(form.ss->text(3, 1), QStringLiteral("路線Ｃ"));
  for (int r = 4; r <= 10; ++r) EXPECT_EQ(form.ss->text(r, 1), "");
  EXPECT_FALSE(form.ListPcRos(path + QStringLiteral(".none")));
  // A failed listing also clears the names of the earlier one.
  EXPECT_EQ(form.ss->text(1, 1), "");
}

TEST_F(PcChooser, OkImportsTheRouteOfTheActiveRow) {
  form.ss->setActiveCell(2, 1);
  form.cmdOkCancel[0]->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Prog().RosOpened, -1);
  EXPECT_EQ(Ros().RosInf.ROSNAME, QStringLiteral("第二路線"));
  EXPECT_EQ(monitorUnloads, 1);
}

TEST_F(PcChooser, AnEmptyRowFailsWithTheMessage) {
  // Only rows 1 to 3 hold names, so row 7 has no route to import.
  form.ss->setActiveCell(7, 1);
  form.ss_DblClick();
  EXPECT_EQ(Prog().RosOpened, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("ファイルが正常に読み込めませんでした")));
}

TEST_F(PcChooser, CancelImportsNothing) {
  form.ss->setActiveCell(2, 1);
  form.cmdOkCancel[1]->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(Prog().RosOpened, 0);
  EXPECT_EQ(Ros().SOKCNT, 0);
  EXPECT_EQ(monitorUnloads, 0);
}
