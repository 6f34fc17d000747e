// Movement mode of the program as main() wires it is built on the values the area window shows,
// also those typed and not yet taken into the route: NO.3 of the sample route has 盛土 6.40
// (NO.2 1.20, 20 m apart), typed over as 7.5.
#include "WiredProgram.h"
#include "entry/ui/frmMencho.h"
#include "output/ui/frmPrintOut.h"
#include "route/common/Cp932.h"
#include "route/common/ui/SsGrid.h"
#include "shell/ui/frmQmenu.h"
#include "support/FileBytes.h"
#include "support/UiKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

class TypedValuesInMovementMode : public WiredProgram {
protected:
  QString route;
  frmMencho* m = nullptr;

  // The sample route with the area window on NO.3 (station 5).
  void SetUp() override {
    WiredProgram::SetUp();
    route = sampleRoute("r.MOK");
    openOnNo3();
  }
  void openOnNo3() {
    start(route);
    m = MenchoLoaded();
    ASSERT_TRUE(m && m->shown());
    for (int i = 0; i < 4; ++i) key(m->ss, Qt::Key_PageDown);
    ASSERT_EQ(Prog().EditSokNo, 5);
    ASSERT_EQ(m->ss->text(2, 1), "6.400");
  }
  // The text output of a sheet of the output dialog.
  QString sheet(const QString& name) {
    QPointer<frmPrintOut> d = OpenPrintOut(w.get());
    EXPECT_TRUE(d);
    if (!d) return {};
    d->lstPrintout->setCurrentItem(d->lstPrintout->findItems(name, Qt::MatchExactly).value(0));
    const QString out = prog + "/o.txt";
    QFile::remove(out);
    dialogs.paths = {out};
    d->cmdOkCancel_Click(3);
    if (d) d->close();
    return fromCp932(readBytes(out));
  }
  // 盛土量 of NO.3 on the movement calculation sheet.
  QString no3Fill() {
    for (const QString& line : sheet("移動計算表").split("\r\n"))
      if (line.startsWith("\"NO.  3\"\t")) return line.split('\t').value(3);
    return "<no row of NO.3>";
  }
  QString stored(const RosData& ros) const { return ros.SokData[5].MENCHO[2].SIDE[1].VALUE; }

  void menu() { w->entry("mnuIdo")->trigger(); }
  void toolButton() {
    for (QAction* a : w->tbToolBar[0]->actions())
      if (a->text() == "移動計算モード") a->trigger();
  }
  void quickMenu() {
    ASSERT_TRUE(Qmenu());
    QTest::mouseClick(Qmenu()->Command1[2], Qt::LeftButton);
  }
  void toolBarToggle() { w->mnuView_Bar[0]->trigger(); }
};

} // namespace

// Typed and ended with Enter (the area window then closed or not), or still in its editor: the
// menu command, the tool bar's button and the quick menu's button each build movement mode on
// 7.5, 盛土量 (1.20 + 7.50) / 2 × 20 = 87.000, and so does the tool-bar toggle that builds it
// again.
TEST_F(TypedValuesInMovementMode, EveryWayIntoMovementModeTakesTheValueTheCellShows) {
  const struct {
    const char* name;
    bool enter;
    bool closeWindow;
    std::function<void()> into;
  } cases[] = {
      {"menu after Enter", true, false, [this] { menu(); }},
      {"tool bar after Enter", true, false, [this] { toolButton(); }},
      {"quick menu after Enter", true, false, [this] { quickMenu(); }},
      {"menu after Enter and the window closed", true, true, [this] { menu(); }},
      {"menu with the editor open", false, false, [this] { menu(); }},
      {"quick menu with the editor open", false, false, [this] { quickMenu(); }},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) openOnNo3();
    if (c.enter) {
      edit(m->ss, 2, 1, "7.5");
      ASSERT_EQ(m->ss->text(2, 1), "7.500");
    } else {
      m->ss->setActiveCell(2, 1);
      key(m->ss, Qt::Key_F2);
      ASSERT_TRUE(editor(m->ss));
      editor(m->ss)->setText("7.5");
    }
    if (c.closeWindow) {
      m->frame()->close();
      ASSERT_FALSE(m->shown());
    }
    c.into();
    ASSERT_EQ(Prog().ModeCode, "IDO");
    EXPECT_EQ(stored(Ros()), "7.500");
    EXPECT_EQ(no3Fill(), "\"(87.000)\"");
    toolBarToggle();
    EXPECT_EQ(Prog().ModeCode, "IDO");
    EXPECT_EQ(no3Fill(), "\"(87.000)\"");
  }
}

// Moves planned in movement mode after 7.5 was typed are the ones its saved route reopens with:
// the summary sheet reads the same before the save and after the route is opened again.
TEST_F(TypedValuesInMovementMode, TheSavedRouteReopensWithTheMovesPlannedOnIt) {
  edit(m->ss, 2, 1, "7.5");
  menu();
  w->entry("mnuCalc_Recalc")->trigger();
  EXPECT_EQ(no3Fill(), "\"(87.000)\"");
  const QString planned = sheet("移動集計表");
  EXPECT_TRUE(planned.contains("\"純盛土量\"\t0.000\r\n")) << planned.toStdString();
  dialogs.messages.clear();
  w->mnuFile_Save->trigger();
  EXPECT_EQ(messageTexts(), QStringList{});
  RosData saved;
  ASSERT_TRUE(ReadRosFile(saved, route, {}, false));
  EXPECT_EQ(stored(saved), "7.500");

  dialogs.paths = {route};
  w->mnuFile_Open->trigger();
  ASSERT_EQ(Prog().ModeCode, "DOR");
  menu();
  ASSERT_EQ(Prog().ModeCode, "IDO");
  EXPECT_EQ(sheet("移動集計表"), planned);
  EXPECT_EQ(no3Fill(), "\"(87.000)\"");
}

// A text being typed that the cell would refuse ("abc") keeps volume mode, whichever way the
// switch is asked for: the editor stays open with the text, the status bar says why and the
// route keeps 6.40. Corrected in the same editor, the next switch takes it.
TEST_F(TypedValuesInMovementMode, ARefusedTextBeingTypedKeepsVolumeModeAndTheText) {
  m->ss->setActiveCell(2, 1);
  key(m->ss, Qt::Key_F2);
  ASSERT_TRUE(editor(m->ss));
  editor(m->ss)->setText("abc");
  dialogs.messages.clear();
  for (const std::function<void()>& into :
       std::initializer_list<std::function<void()>>{[this] { menu(); }, [this] { toolButton(); },
                                                    [this] { quickMenu(); }}) {
    into();
    EXPECT_EQ(Prog().ModeCode, "DOR");
    EXPECT_TRUE(w->entry("mnuIdo")->isVisible());
    EXPECT_TRUE(m->shown());
    ASSERT_TRUE(editor(m->ss));
    EXPECT_EQ(editor(m->ss)->text(), "abc");
    EXPECT_EQ(w->sbStatusBar->text(), "入力中の面積・長さが数値でないため、移動計算モードに変更できません");
    EXPECT_EQ(stored(Ros()), "6.40");
    EXPECT_TRUE(w->isEnabled());
  }
  EXPECT_EQ(messageTexts(), QStringList{});

  editor(m->ss)->setText("7.5");
  menu();
  ASSERT_EQ(Prog().ModeCode, "IDO");
  EXPECT_EQ(stored(Ros()), "7.500");
  EXPECT_EQ(no3Fill(), "\"(87.000)\"");
}
