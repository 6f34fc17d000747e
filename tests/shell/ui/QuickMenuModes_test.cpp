// The quick menu of the program as main() wires it follows the mode whenever it is shown:
// opened after the switch to movement mode, hidden or closed across a switch, or shown all
// along, its buttons offer what the main window's menus offer in that mode.
#include "WiredProgram.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "shell/ui/frmQmenu.h"
#include "support/FileBytes.h"

#include <QPushButton>
#include <QTest>

namespace {

class QuickMenuModes : public WiredProgram {
protected:
  QString path;

  void SetUp() override {
    WiredProgram::SetUp();
    path = threeStationRoute();
  }
  void command(const char* name) {
    w->entry(name)->trigger();
    QCoreApplication::processEvents();
  }
  // Where the quick menu shown now differs from the main window: the mode button names the
  // mode the menus lead to, the station button goes with the station window, and the area,
  // reading and centroid buttons with their menu entries.
  QStringList differences() const {
    QStringList out;
    const frmQmenu* q = Qmenu();
    if (!q || !q->isVisible()) return {"the quick menu is not shown"};
    const QString mode = w->entry("mnuIdo")->isVisible() ? "移動計算モード" : "土量計算モード";
    if (q->Command1[2]->text() != mode) out << "mode button " + q->Command1[2]->text();
    if (q->Command1[4]->isEnabled() != SokKyoLoaded()->shown()) out << "station button";
    const struct {
      int button;
      const char* entry;
    } pairs[] = {{5, "mnuWin_Mencho"}, {6, "mnuWin_Monitor"}, {12, "mnuJusinSet"}};
    for (const auto& p : pairs) {
      const QAction* a = w->entry(p.entry);
      if (q->Command1[std::size_t(p.button)]->isEnabled() != (a->isVisible() && a->isEnabled()))
        out << QString("button %1 against %2").arg(p.button).arg(p.entry);
    }
    return out;
  }
  static bool areaShown() { return MenchoLoaded() && MenchoLoaded()->shown(); }
  static void clickArea() {
    QTest::mouseClick(Qmenu()->Command1[5], Qt::LeftButton);
    QCoreApplication::processEvents();
  }
};

} // namespace

TEST_F(QuickMenuModes, ButtonsFollowTheModeHoweverTheQuickMenuIsShown) {
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const std::function<void()> stays;
  const std::function<void()> closeBox = [] {
    Qmenu()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  const std::function<void()> viewCommand = [this] { command("mnuView_QMenu"); };
  // Off the screen across a switch, it is shown again after it (表示 → 簡易ﾒﾆｭｰ).
  auto shownAfter = [this](const std::function<void()>& away, const char* mode) {
    if (away) away();
    command(mode);
    if (!Qmenu() || !Qmenu()->isVisible()) command("mnuView_QMenu");
  };
  struct Way {
    const char* name;
    bool atStart;                        // the settings open it at start
    std::function<void()> intoMovement;  // how it leaves the screen before each switch
    std::function<void()> backToVolume;
  } ways[] = {
      {"closed at start, hidden on the way back", false, stays, viewCommand},
      {"closed by its close box", true, closeBox, closeBox},
      {"hidden by 簡易ﾒﾆｭｰ", true, viewCommand, viewCommand},
      {"shown into movement mode, hidden on the way back", true, stays, viewCommand},
      {"shown all along", true, stays, stays},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    writeBytes(ini, QByteArray("[ALLWINDOW]\r\nQMenu=") + (way.atStart ? "1" : "0") + "\r\n");
    start(path);
    ASSERT_EQ(bool(Qmenu()), way.atStart);

    shownAfter(way.intoMovement, "mnuIdo");
    EXPECT_EQ(differences(), QStringList());
    // The area button of movement mode opens no area window to type into.
    clickArea();
    EXPECT_FALSE(areaShown());

    shownAfter(way.backToVolume, "mnuDor");
    EXPECT_EQ(differences(), QStringList());
    clickArea();
    EXPECT_TRUE(areaShown());
  }
}
