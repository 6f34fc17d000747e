// The program's windows wired as main() wires them, driven as a new user drives them: typed
// values that must reach the file and the sheets, and dialogs that must give the main window
// back.
#include "WiredProgram.h"
#include "entry/Mencho.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/SokFields.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmRosSet.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokID.h"
#include "entry/ui/frmSokKyo.h"
#include "entry/ui/frmSystemSet.h"
#include "output/FakePrinters.h"
#include "output/PrintRun.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosFileRead.h"
#include "route/RosOpen.h"
#include "route/common/Cp932.h"
#include "route/common/Ini.h"
#include "route/ui/frmPcFile.h"
#include "entry/RosSet.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"
#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/device/DigiSerial.h"
#include "digitizer/reading/DigiDataIn.h"
#include "digitizer/reading/DigiGrid.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "entry/CondHooks.h"
#include "movement/IdoCmd.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmsok.h"
#include "output/PrevHost.h"
#include "output/Printers.h"
#include "sheets/accumulation/McvData.h"
#include "sheets/centroid/ui/frmJusinSet.h"
#include "sheets/masscurve/McvHooks.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "shell/ui/AppLook.h"
#include "shell/ui/EntryWiring.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/frmQmenu.h"
#include "shell/ui/mfmMain.h"
#include "support/AddressSpaceLimit.h"
#include "support/FailingRead.h"
#include "support/FileBytes.h"
#include "support/OnceOpen.h"
#include "../../route/PcFixture.h"
#include "support/UiKeys.h"
#include "volume/calc_sheet/DorPrintOut.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {

// The real main window and the windows of the program on a route of three stations with the
// installed basic conditions' items (切土 in row 1), wired as main() wires them; only the
// message boxes and file dialogs are scripted.
class FirstUse : public WiredProgram {
protected:
  QString path;

  void SetUp() override {
    WiredProgram::SetUp();
    path = threeStationRoute();
    start(path);
  }
  // Types a value into the area window and leaves its editor open.
  void typeArea(int row, int col, const QString& text) {
    frmMencho* m = MenchoLoaded();
    ASSERT_TRUE(m);
    m->ss->setActiveCell(row, col);
    key(m->ss, Qt::Key_F2);
    QLineEdit* e = editor(m->ss);
    ASSERT_TRUE(e);
    e->clear();
    QTest::keyClicks(e, text);
    ASSERT_TRUE(m->ss->isEditing());
  }
  static QString storedArea(const QString& file, Long station, Long row, Integer side) {
    RosData ros;
    if (!ReadRosFile(ros, file, {}, false)) return "<unreadable>";
    return MenchoValue(ros, station, row, side);
  }
};

} // namespace

TEST_F(FirstUse, EverySaveCommitsTheValueStillInTheAreaEditor) {
  struct Way { const char* name; std::function<void()> save; } ways[] = {
      {"menu", [this] { w->mnuFile_Save->trigger(); }},
      {"tool bar", [this] { w->tbToolBar_ButtonClick("上書き保存"); }},
      {"quick menu", [this] { w->run({Cmd::Save}); }},
      {"save as", [this] {
         dialogs.paths.push_back(path);
         dialogs.answers.push_back(MsgAnswer::Yes); // replace the route's own file
         w->mnuFile_Add->trigger();
       }},
      {"exit prompt", [this] {
         dialogs.answers.push_back(MsgAnswer::Yes);
         w->close();
       }},
  };
  int n = 40;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    start(path);
    typeArea(1, 1, QString::number(++n));
    // Enter keeps the value in the window until a commit; the prompt of Exit needs the mark.
    if (std::string(way.name) == "exit prompt") key(editor(MenchoLoaded()->ss), Qt::Key_Return);
    way.save();
    EXPECT_EQ(storedArea(path, 1, 1, 1), QString::number(n) + ".00");
    EXPECT_EQ(Prog().RosChanged, 0);
  }
  // Exit right after a save asks nothing.
  start(path);
  dialogs.messages.clear();
  typeArea(1, 1, "7");
  key(editor(MenchoLoaded()->ss), Qt::Key_Return);
  dialogs.paths.push_back(dat + "test2");
  w->mnuFile_Add->trigger();
  EXPECT_EQ(Prog().RosFileName, dat + "test2.MOK");
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(storedArea(dat + "test2.MOK", 1, 1, 1), "7.00");
}

// A cell of the area window holds the keyboard; every command that disables the main window while
// it works gives the keyboard back where the user left it: 2.25 typed next goes into that cell, also
// when the command closed the cell's editor. Where the cell is no longer shown or takes no keys (the
// area window hidden by movement mode, greyed for a new route without stations), the keys go to the
// station window of the mode, as they do whenever the area window is hidden.
TEST_F(FirstUse, AfterACommandThatDisablesTheWindowTheKeysGoWhereTheUserLeftThem) {
  const auto pressEsc = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
  };
  const auto printOut = [] {
    QCoreApplication::processEvents();
    return qobject_cast<frmPrintOut*>(QApplication::activeWindow());
  };
  enum Keys { InTheCell, InTheStationWindow };
  struct Way { const char* name; std::function<void()> run; Keys keys; } ways[] = {
      {"上書き保存 by Ctrl+S", [] {
         Prog().RosChanged = -1;
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
       }, InTheCell},
      {"上書き保存 by Ctrl+S, the cell's editor open", [] {
         Prog().RosChanged = -1;
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
         QTest::keyClicks(QApplication::focusWidget(), "7");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
       }, InTheCell},
      {"上書き保存 by the tool bar", [this] {
         Prog().RosChanged = -1;
         w->tbToolBar_ButtonClick("上書き保存");
       }, InTheCell},
      {"開く, cancelled", [this] { w->entry("mnuFile_Open")->trigger(); }, InTheCell},
      {"ｼｽﾃﾑ条件, ｷｬﾝｾﾙ", [this] {
         OnceOpen<frmSystemSet>([](frmSystemSet* d) { d->cmdOkcansel[1]->click(); },
                                [this] { w->entry("mnuOpt_Basic")->trigger(); });
       }, InTheCell},
      {"重心位置の入力, ｷｬﾝｾﾙ", [this] {
         Ros().JUDOR_PRN.JUSIN_TYPE = 1;
         OnceOpen<frmJusinSet>([](frmJusinSet* d) { d->cmdOkCancel[1]->click(); },
                               [this] { w->entry("mnuJusinSet")->trigger(); });
       }, InTheCell},
      {"印刷, Esc", [&] {
         w->entry("mnuFile_Print(0)")->trigger();
         ASSERT_TRUE(printOut());
         pressEsc();
       }, InTheCell},
      {"印刷, a text written, Esc", [&] {
         w->entry("mnuFile_Print(0)")->trigger();
         frmPrintOut* d = printOut();
         ASSERT_TRUE(d);
         d->lstPrintout->setCurrentRow(1);
         dialogs.paths.push_back(dat + "dor.txt");
         d->cmdOkCancel_Click(3);
         ASSERT_TRUE(QFile::exists(dat + "dor.txt"));
         pressEsc();
       }, InTheCell},
      {"ﾂｰﾙﾊﾞｰ hidden", [this] { w->entry("mnuView_Bar(0)")->trigger(); }, InTheCell},
      {"移動計算 and back", [this] {
         w->entry("mnuIdo")->trigger();
         QCoreApplication::processEvents();
         EXPECT_EQ(QApplication::focusWidget(), SokWin().ss) << "in movement mode, its station window";
         w->entry("mnuDor")->trigger();
       }, InTheStationWindow},
      {"新規路線", [this] {
         dialogs.paths.push_back(QXMOK_DATA_DIR "/INIT/Default.Din");
         w->entry("mnuFile_Newros")->trigger();
       }, InTheStationWindow},
      {"新規路線 in movement mode", [this] {
         w->entry("mnuIdo")->trigger();
         dialogs.paths.push_back(QXMOK_DATA_DIR "/INIT/Default.Din");
         w->entry("mnuFile_Newros")->trigger();
       }, InTheStationWindow},
      {"開く in movement mode", [this] {
         w->entry("mnuIdo")->trigger();
         dialogs.paths.push_back(path);
         w->entry("mnuFile_Open")->trigger();
       }, InTheStationWindow},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    frmMencho* m = startInTheAreaWindow(path);
    ASSERT_TRUE(m);
    SokKyoLoaded()->ss->setActiveCell(2, 3); // the station window's cursor on a distance
    way.run();
    QCoreApplication::processEvents(); // what the windows do before the user's next key
    ASSERT_TRUE(w->isEnabled());
    SsGrid* grid = way.keys == InTheCell ? m->ss : SokKyoLoaded()->ss;
    ASSERT_TRUE(grid->isVisible());
    const int row = grid->ActiveRow(), col = grid->ActiveCol();
    const QWidget* keys = QApplication::focusWidget();
    EXPECT_EQ(keys, grid) << "the keys go to " << (keys ? keys->window()->windowTitle().toStdString() + " " +
                                                              keys->metaObject()->className() : "nowhere");
    if (keys != grid) continue;
    // A value typed after movement mode changes what it was built on: the user goes on.
    if (way.keys == InTheStationWindow) dialogs.answers = {MsgAnswer::Yes};
    for (const QChar c : QStringLiteral("2.25")) QTest::keyClicks(QApplication::focusWidget(), c); // where the keys go now
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->text(row, col).toDouble(), 2.25) << grid->text(row, col).toStdString(); // as the cell shows it
  }
}

TEST_F(FirstUse, TheSheetRunPrintsTheValueStillInTheAreaEditorAndEscGivesTheWindowBack) {
  typeArea(1, 1, "12.5+3.25");
  QPointer<frmPrintOut> d = OpenPrintOut(w.get());
  ASSERT_TRUE(d);
  EXPECT_FALSE(w->isEnabled());
  d->lstPrintout->setCurrentRow(1);
  ASSERT_EQ(d->lstPrintout->currentItem()->text(), "土量計算表");
  const QString text = dat + "dor.txt";
  dialogs.paths.push_back(text);
  d->cmdOkCancel_Click(3);
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_TRUE(written.contains("15.75")) << written.toStdString();
  EXPECT_EQ(MenchoValue(Ros(), 1, 1, 1), "15.75");
  // Esc closes the dialog as キャンセル does.
  key(d, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(!d || !d->isVisible()); // closed, and deleted once events ran
  EXPECT_TRUE(w->isEnabled());

  // A block of the station grid preselects the dialog's stations.
  SsGrid* sok = SokKyoLoaded()->ss;
  sok->setActiveCell(2, 1);
  QTest::mouseClick(sok->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    sok->visualRect(sok->model()->index(3, 1)).center());
  d = OpenPrintOut(w.get());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->cmbPout[0]->currentIndex(), 1);
  EXPECT_EQ(d->cmbPout[1]->currentIndex(), 2);
  d->close();
  EXPECT_TRUE(w->isEnabled());
}

TEST_F(FirstUse, TheAreaWindowProtectsTheOtherValueSetFromTheStart) {
  frmMencho* m = MenchoLoaded();
  ASSERT_TRUE(m && m->shown());
  EXPECT_EQ(Ros().IPMENCHO, 1);
  EXPECT_FALSE(m->ss->Lock(1, 1));
  EXPECT_TRUE(m->ss->Lock(1, 2));
  EXPECT_EQ(m->ss->BackColor(1, 2), QColor(192, 192, 192));
  // The first click on the 変更後 heading switches the value set.
  QTest::mouseClick(m->ss->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(m->ss->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
  EXPECT_EQ(Ros().IPMENCHO, 2);
  EXPECT_TRUE(m->ss->Lock(1, 1));
  EXPECT_FALSE(m->ss->Lock(1, 2));
}

TEST_F(FirstUse, ANewRouteHasItsAreaWindowHiddenUntilTheMenuBringsItWithTheKeyboard) {
  QFile::remove(init + "Default.Din");
  ASSERT_TRUE(QFile::copy(QXMOK_DATA_DIR "/INIT/Default.Din", init + "Default.Din"));
  start("");
  frmMencho* m = MenchoLoaded();
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->shown());
  EXPECT_FALSE(w->mnuWin_Mencho->isChecked());
  // Stations typed into the station window.
  SsGrid* sok = SokKyoLoaded()->ss;
  for (int r = 1; r <= 3; ++r) {
    for (int col = 1; col <= 3; ++col) edit(sok, r, col);
    key(sok, Qt::Key_Up);
    key(sok, Qt::Key_Down);
  }
  ASSERT_EQ(Ros().SOKCNT, 3);
  sok->setActiveCell(1, 1);
  QApplication::setActiveWindow(w.get());
  w->mnuWin_Mencho->trigger();
  EXPECT_TRUE(m->shown());
  EXPECT_EQ(QApplication::focusWidget(), m->ss);
  // Placed in the bottom right corner of the main window's client area.
  const QRect place = m->frame()->geometry();
  const QSize client = w->mdiArea()->viewport()->size();
  EXPECT_NEAR(place.right(), client.width() - 1, 2);
  EXPECT_NEAR(place.bottom(), client.height() - 1, 2);
  typeArea(1, 1, "3");
  key(editor(m->ss), Qt::Key_Return);
  m->MenChoSv(Prog().EditSokNo);
  EXPECT_EQ(MenchoValue(Ros(), 1, 1, 1), "3.00");
}

// Closed by its close box, the area window comes back on the station under the station grid's
// cursor, whichever way it is shown; a value typed before it was closed stays with the station
// it was typed for.
TEST_F(FirstUse, TheAreaWindowComesBackOnTheStationUnderTheCursor) {
  RosData ros;
  ASSERT_TRUE(ReadRosFile(ros, path, {}, false));
  addStations(ros, 5);
  for (Long s = 1; s <= 5; ++s) {
    MenchoTexts texts(2);
    texts[1][1] = QString::number(10 * s) + ".00";
    MenChoSv(ros, s, texts);
  }
  ASSERT_TRUE(WriteRosFile(ros, path));
  const auto ctrlF1 = [this] {
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
  };
  const auto quickMenu = [this] {
    if (!Qmenu()) w->mnuView_QMenu_Click();
    Qmenu()->Command1[5]->click();
  };
  const auto menu = [this] { w->mnuWin_Mencho->trigger(); };
  struct Case {
    const char* way;
    std::function<void()> show;
    int from;      // the station the window shows when it is closed
    QString typed; // typed there and left uncommitted
    int row;       // the station row clicked while the window is closed
  } cases[] = {
      {"Ctrl+F1", ctrlF1, 1, "", 5},
      {"menu", menu, 1, "", 3},
      {"quick menu", quickMenu, 1, "", 4},
      {"Ctrl+F1 after typing", ctrlF1, 4, "7", 2},
      {"menu from the entry row after typing", menu, 3, "8", 6},
  };
  SsGrid* sok = nullptr;
  const auto click = [&](int row) {
    QTest::mouseClick(sok->viewport(), Qt::LeftButton, {}, sok->visualRect(sok->model()->index(row - 1, 1)).center());
    ASSERT_EQ(sok->ActiveRow(), row);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    start(path);
    frmMencho* m = MenchoLoaded();
    ASSERT_TRUE(m && m->shown());
    sok = SokKyoLoaded()->ss;
    click(c.from);
    ASSERT_EQ(m->windowTitle(), QStringLiteral("面積・長さ [%1/5] : NO.%2").arg(c.from).arg(c.from - 1));
    if (!c.typed.isEmpty()) {
      typeArea(1, 1, c.typed);
      key(editor(m->ss), Qt::Key_Return);
    }
    m->frame()->close();
    ASSERT_FALSE(m->shown());
    click(c.row);
    c.show();
    ASSERT_TRUE(m->shown());
    // From the entry row the window starts on station 1.
    const Long station = c.row > 5 ? 1 : c.row;
    EXPECT_EQ(sok->ActiveRow(), station);
    EXPECT_EQ(Prog().EditSokNo, station);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("面積・長さ [%1/5] : NO.%2").arg(station).arg(station - 1));
    EXPECT_EQ(m->ss->text(1, 1).trimmed(), QStringLiteral("%1.00").arg(10 * station));
    // What is typed now lands on that station.
    typeArea(1, 1, "99");
    key(editor(m->ss), Qt::Key_Return);
    m->MenChoSv(Prog().EditSokNo);
    for (Long s = 1; s <= 5; ++s) {
      const QString before = s == c.from && !c.typed.isEmpty() ? c.typed : QString::number(10 * s);
      EXPECT_EQ(MenchoValue(Ros(), s, 1, 1), s == station ? "99.00" : before + ".00") << s;
    }
  }
}

// 開く with a SIMA or a CSV file, as a user meets it: the basic conditions are chosen from the
// user's INIT folder, the route is read from them, the station window shows the stations of the
// file and a box says how the reading ended. A basic-condition file that cannot be read is
// named, and the route that was open stays.
TEST_F(FirstUse, OpenImportsTheStationsOfASimaOrCsvFileOnTheChosenConditions) {
  const QString userInit = prog + "/user/INIT/";
  QDir().mkpath(userInit);
  ASSERT_TRUE(QFile::copy(QXMOK_DATA_DIR "/INIT/Default.Din", userInit + "Default.Din"));
  RosData din;
  ASSERT_TRUE(ReadRosFile(din, userInit + "Default.Din", {}, false));
  ASSERT_GT(din.KOUCNT, 0);
  const QString csvNote = "CSV読み込みでは「測点名」「単距離」のみが読み込み可能です。\n使用可能なフォーマットは\n\n"
                          "　　[測点名],[単距離],・・・\n\nに対応しております。\n"
                          "（[単距離]以降のカンマで区切られた部分は無視されます）";
  const QString pick = "基本条件を選択して下さい";
  struct Case {
    const char* file;
    QString text;
    QStringList messages;
    QString rosName;
  } cases[] = {
      {"a.SIM", "H00,01,第一工区\r\nH01,NO.0,0\r\nH01,BC.1,20\r\nH01,NO.1+5.5,25.5\r\nH99,\r\n",
       {pick, "ＳＩＭＡファイルの読み込みが完了しました"}, "第一工区"},
      {"b.CSV", "測点,単距離\r\nNO.0,0\r\nBC.1,20\r\nNO.1+5.5,5.5\r\n",
       {csvNote, pick, "ＣＳＶファイルの読み込みが完了しました"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    start(path);
    Prog().UserInitdir = userInit;
    dialogs = ScriptedDialogs{};
    const QString file = dat + c.file;
    writeBytes(file, toCp932(c.text));
    dialogs.paths = {file, userInit + "Default.Din"};
    w->mnuFile_Open->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].title, "基本条件を選択");
    EXPECT_EQ(dialogs.fileRequests[1].initDir, userInit);
    EXPECT_EQ(messageTexts(), c.messages);
    EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Information);
    ASSERT_EQ(Ros().SOKCNT, 3);
    SsGrid* sok = SokKyoLoaded()->ss;
    EXPECT_EQ(sok->text(2, 1) + sok->text(2, 2), "BC.1");
    EXPECT_EQ(sok->text(3, 1) + sok->text(3, 2), "NO.1+5.5");
    EXPECT_EQ(Ros().KOUCNT, din.KOUCNT);
    EXPECT_EQ(Ros().RosInf.ROSNAME, c.rosName);
    EXPECT_EQ(Prog().RosFileName, "");
    EXPECT_EQ(w->windowTitle(), Prog().AppTitle + " [ 新規 ]");
    EXPECT_EQ(Prog().RosChanged, 0);
    EXPECT_EQ(Prog().EditSokNo, 1);
  }

  start(path);
  dialogs = ScriptedDialogs{};
  const QString missing = init + "none.Din";
  dialogs.paths = {dat + "a.SIM", missing};
  w->mnuFile_Open->trigger();
  EXPECT_EQ(messageTexts(), QStringList({pick, "ファイル " + missing + " を読み込めませんでした\nファイルが見つかりません"}));
  EXPECT_EQ(Prog().RosFileName, path);
  EXPECT_EQ(w->windowTitle(), Prog().AppTitle + " [ " + path + " ]");
  EXPECT_EQ(Ros().SOKCNT, 3);
  EXPECT_EQ(SokKyoLoaded()->ss->text(3, 2), "2");
}

// 新規路線 on a basic-condition file without route information keeps nothing of the route that
// was open: not its name, dates or memo, so 基本条件に登録 cannot write them into a .Din either.
// One that cannot be opened, or is no basic-condition file, is named with the reason, as 開く
// names a route file without its header line, and the route that was open stays.
TEST_F(FirstUse, ANewRouteKeepsNothingOfTheRouteThatWasOpen) {
  RosData ros;
  ASSERT_TRUE(ReadRosFile(ros, path, {}, false));
  ros.RosInf = RosInfRec{"第二工区", "20240401", "土木建設", "山田", "測量済", 0};
  ASSERT_TRUE(WriteRosFile(ros, path));
  start(path);
  ASSERT_EQ(Ros().RosInf.ROSNAME, "第二工区");
  const QString bare = init + "Bare.Din";
  writeBytes(bare, "/*MOK FOR WINDOWS DATA FILE*/\r\n[CALCSET]\r\nKEIHOU=1\r\n");
  dialogs.paths = {bare};
  w->mnuFile_Newros->trigger();
  EXPECT_TRUE(dialogs.messages.empty());
  const RosInfRec& inf = Ros().RosInf;
  EXPECT_EQ(QStringList({inf.ROSNAME, inf.ORGDATE, inf.COMPANY, inf.MAKER, inf.MEMO}).join('|'), "||||");
  EXPECT_EQ(Prog().RosFileName, "");
  EXPECT_EQ(Ros().SOKCNT, 0);
  dialogs.paths = {init + "Saved.Din"};
  ASSERT_TRUE(RosSetSaveDin(Ros(), Prog()));
  const QByteArray saved = contents(init + "Saved.Din");
  for (const char* kept : {"第二工区", "20240401", "土木建設", "山田", "測量済"})
    EXPECT_FALSE(saved.contains(toCp932(QString::fromUtf8(kept)))) << kept;

  const QString folder = init + "Folder.Din";
  QDir().mkpath(folder);
  const QString garbage = init + "Garbage.Din";
  writeBytes(garbage, "garbage\r\n");
  struct Case {
    QString file, reason;
  } cases[] = {{folder, "フォルダです"}, {garbage, "QX-MOKのデータファイルの見出し行がありません"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    start(path);
    dialogs = ScriptedDialogs{};
    dialogs.paths = {c.file};
    w->mnuFile_Newros->trigger();
    EXPECT_EQ(messageTexts(), QStringList{"ファイル " + c.file + " を読み込めませんでした\n" + c.reason});
    EXPECT_EQ(Ros().RosInf.ROSNAME, "第二工区");
    EXPECT_EQ(Prog().RosFileName, path);
    EXPECT_EQ(w->windowTitle(), Prog().AppTitle + " [ " + path + " ]");
    EXPECT_EQ(Ros().SOKCNT, 3);
  }
}

// A cut file read in part says how its rest would be lost: a route file by 上書き保存, the
// basic-condition file of a new route (新規路線, or the conditions of a SIMA import) by
// 基本条件に登録 under its own name, since the new route has no file of its own.
TEST_F(FirstUse, ACutFileSaysWhichSaveWouldLoseItsRest) {
  InstallImportHooks();
  const QByteArray din = contents(QXMOK_DATA_DIR "/INIT/Default.Din");
  const QString cutDin = init + "Cut.Din";
  writeBytes(cutDin, din.first(din.indexOf("\r\n", din.indexOf("[KOUMOKU]")) + 20));
  const QByteArray mok = contents(path);
  const QString cutMok = dat + "cut.MOK";
  writeBytes(cutMok, mok.first(mok.size() - 5));
  const QString sima = dat + "a.SIM";
  writeBytes(sima, "H00,01,A\r\nH01,NO.0,0\r\nH99,\r\n");
  const QString head = " は途中で切れています。一部のデータが読み込まれていません。\n";
  const QString byRegister = "基本条件に登録でこのファイルに保存し直すと元のファイルの残りが失われます。"
                             "元のファイルを残すには別の名前で登録して下さい";
  struct Case {
    const char* command;
    QStringList paths;
    QString file, advice;
  } cases[] = {
      {"新規路線", {cutDin}, cutDin, byRegister},
      {"開く", {sima, cutDin}, cutDin, byRegister},
      {"開く", {cutMok}, cutMok,
       "上書き保存すると元のファイルの残りが失われます。元のファイルを残すには別の名前で保存して下さい"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paths.join(' ').toStdString());
    start(path);
    dialogs = ScriptedDialogs{};
    dialogs.paths.assign(c.paths.begin(), c.paths.end());
    (std::string(c.command) == "新規路線" ? w->mnuFile_Newros : w->mnuFile_Open)->trigger();
    const QString warning = "ファイル " + c.file + head + c.advice;
    EXPECT_TRUE(messageTexts().contains(warning)) << messageTexts().join("\n---\n").toStdString();
  }
}

// A distance past what the sheets print whole, itself or as the route's sum (a single
// distance from 1000000, an added distance from 1e10, as stored), is refused as a negative
// single distance is: nothing is stored, the cell shows the stored value again and
// nothing is said. One just below is taken, and every figure shows the digits it has.
TEST_F(FirstUse, ADistanceTheSheetsCannotPrintWholeIsRefusedAsANegativeOneIs) {
  SsGrid* g = SokKyoLoaded()->ss;
  const auto column = [&](int col) {
    QStringList shown;
    for (int r = 1; r <= 3; ++r) shown << g->text(r, col) + "|" + Sdget(Ros(), r, col);
    return shown;
  };
  const struct {
    int col; // 3 single distances typed, 4 added distances typed
    QString typed;
  } refused[] = {
      {3, QString(300, u'9')}, {3, "1000000"}, {3, "-5"},
      {4, QString(300, u'9')}, {4, "-1e10"},   {4, "10000000000.000"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed.left(20).toStdString());
    // A click on the column's heading makes it the one typed.
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(c.col - 1) + 5, 5));
    ASSERT_EQ(Ros().IPSOK_Ta, c.col == 3 ? 1 : 0);
    const QStringList singles = column(3), added = column(4);
    edit(g, 2, c.col, c.typed);
    EXPECT_EQ(column(3), singles);
    EXPECT_EQ(column(4), added);
  }
  EXPECT_TRUE(dialogs.messages.empty());

  QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(g->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
  edit(g, 2, 3, "999999.999");
  EXPECT_EQ(column(3), (QStringList{"0.000|0", "999999.999|999999.999", "20.000|20"}));
  EXPECT_EQ(column(4), (QStringList{"0.000|0.000", "999999.999|999999.999", "1000019.999|1000019.999"}));
}

// A route file's distance past what the sheets print whole opens with the warning that names
// it and is not read: its cell is blank, as a number beyond any is.
TEST_F(FirstUse, ADistanceOfARouteFileTheSheetsCannotPrintWholeIsNotRead) {
  QString text = fromCp932(contents(path));
  ASSERT_TRUE(text.contains("\r\nTANKYO=0,20,20,\r\n"));
  ASSERT_TRUE(text.contains("\r\nTUIKYO=0,20,40,\r\n"));
  text.replace("\r\nTANKYO=0,20,20,\r\n", "\r\nTANKYO=0," + QString(300, u'9') + ",20,\r\n");
  text.replace("\r\nTUIKYO=0,20,40,\r\n", "\r\nTUIKYO=0,20,1e10,\r\n");
  writeBytes(path, toCp932(text));
  dialogs.paths = {path};
  w->mnuFile_Open->trigger();
  ASSERT_EQ(Prog().RosFileName, path);
  EXPECT_EQ(messageTexts(), QStringList{"ファイル " + path +
                                        " の次の値は扱える範囲を超えているため読み込まれず、既定の値のままです。\n"
                                        "測点 NO.  1 (2) TANKYO=9999999999999999…（300 文字）\n"
                                        "測点 NO.  2 (3) TUIKYO=1e10"});
  SsGrid* g = SokKyoLoaded()->ss;
  EXPECT_EQ(Sdget(Ros(), 2, 3), "");
  EXPECT_EQ(g->text(2, 3), "");
  EXPECT_EQ(Sdget(Ros(), 3, 4), "");
}

// A data set of the earlier PC version whose digit settings lie beyond what a route holds
// opens with them held as a save and a reopen give them: 土量計算表 reads the same before the
// save and after the reopen.
TEST_F(FirstUse, APcDataSetOpensAsItsSaveReopens) {
  InstallImportHooks();
  pcfixture::Set set = pcfixture::standardSet();
  set.routes[1].digits = "9,-3,1,7,-1";
  set.build(3);
  const QString rosPara = set.writeTo(makeTempDir());
  QTimer choose;
  QObject::connect(&choose, &QTimer::timeout, [&] {
    auto* chooser = qobject_cast<frmPcFile*>(QApplication::activeModalWidget());
    if (!chooser) return;
    choose.stop();
    chooser->ss->setActiveCell(2, 1);
    chooser->cmdOkCancel[0]->click();
  });
  choose.start(10);
  dialogs = ScriptedDialogs{};
  dialogs.paths = {rosPara};
  w->mnuFile_Open->trigger();
  ASSERT_EQ(Ros().RosInf.ROSNAME, "第二路線");
  const auto shown = [this] {
    const RosData& ros = Ros();
    QStringList seen{QString("%1 %2 %3 %4 %5").arg(ros.SOKKETA).arg(ros.DANKETA).arg(ros.HEIKETA).arg(ros.DORKETA).arg(ros.ZAKETA)};
    QPointer<frmPrintOut> d = OpenPrintOut(w.get());
    d->lstPrintout->setCurrentRow(1);
    const QString text = dat + "dor.txt";
    dialogs.paths.push_back(text);
    d->cmdOkCancel_Click(3);
    d->close();
    seen << fromCp932(contents(text));
    return seen;
  };
  const QStringList imported = shown();
  EXPECT_EQ(imported[0], "3 0 1 3 0");
  const QString saved = dat + "pc.MOK";
  dialogs.paths = {saved};
  w->mnuFile_Save->trigger();
  ASSERT_EQ(Prog().RosFileName, saved);
  start(path);
  dialogs.paths = {saved};
  w->mnuFile_Open->trigger();
  ASSERT_EQ(Prog().RosFileName, saved);
  EXPECT_EQ(shown(), imported);
}

// A name pasted from a spreadsheet cell of three lines (F2, Ctrl+V, Enter in the station window)
// is taken on one line: every sheet's text and the mass curve's DXF keep each row on its line,
// and 名前を付けて保存 and 開く give the same outputs again.
TEST_F(FirstUse, ANamePastedWithLineBreaksKeepsEveryOutputOnItsLinesThroughASave) {
  const QString sample = sampleRoute("sample.MOK");
  start(sample);
  SsGrid* sok = SokKyoLoaded()->ss;
  sok->setActiveCell(3, ColName2);
  key(sok, Qt::Key_F2);
  QLineEdit* e = editor(sok);
  ASSERT_TRUE(e);
  QApplication::clipboard()->setText("12\n13\t14\n");
  QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  key(e, Qt::Key_Return);
  EXPECT_EQ(Ros().SokData[3].NAME2, "12 13 14");

  // Each sheet of the output dialog as text, the mass curve as DXF.
  const auto outputs = [&](const QString& tag) {
    QStringList written;
    QTimer plot;
    int plots = 0;
    QObject::connect(&plot, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<frmSetPlot*>(QApplication::activeModalWidget())) d->cmdSetPlot[plots++ % 2]->click();
    });
    plot.start(20);
    for (const QString& sheet : SheetList("DOR")) {
      SCOPED_TRACE(sheet.toStdString());
      const QString file = dat + tag + QString::number(written.size()) + (sheet == "ﾏｽｶｰﾌﾞ" ? ".DXF" : ".txt");
      QPointer<frmPrintOut> d = OpenPrintOut(w.get());
      d->lstPrintout->setCurrentItem(d->lstPrintout->findItems(sheet, Qt::MatchExactly).value(0));
      d->txtCnt[0]->setText("4"); // items on a line: the route's four
      dialogs.paths = {file};
      d->cmdOkCancel_Click(3);
      d->close();
      const QString text = fromCp932(contents(file));
      EXPECT_EQ(text.count(u'\n'), text.count("\r\n")) << "a line split";
      EXPECT_EQ(text.count(u'\r'), text.count("\r\n")) << "a line split";
      written << text;
    }
    EXPECT_EQ(plots, 2);
    return written;
  };
  const QStringList before = outputs("a");
  QStringList named;
  for (qsizetype i = 0; i < before.size(); ++i)
    if (before[i].contains("12 13 14")) named << SheetList("DOR")[i];
  EXPECT_EQ(named, QStringList({"ﾃﾞｰﾀﾘｽﾄ", "土量計算表", "土積計算表", "ﾏｽｶｰﾌﾞ", "重心土量計算表"}));
  for (const MsgRequest& m : dialogs.messages) EXPECT_NE(m.icon, MsgIcon::Critical) << m.text.toStdString();

  const QString saved = dat + "pasted.MOK";
  dialogs.paths.push_back(saved);
  w->mnuFile_Add->trigger();
  ASSERT_EQ(Prog().RosFileName, saved);
  start(path);
  dialogs.paths.push_back(saved);
  w->mnuFile_Open->trigger();
  ASSERT_EQ(Prog().RosFileName, saved);
  EXPECT_EQ(Ros().SokData[3].NAME2, "12 13 14");
  EXPECT_EQ(outputs("b"), before);
}

// A quick-menu button that brings up a window of the main window gives it the keyboard, from
// the main window or from another program's: the click leaves the quick menu without it, and
// a value typed at once lands in the cell under the cursor, as the save that follows shows.
TEST_F(FirstUse, KeysTypedAfterAQuickMenuButtonReachTheWindowItBroughtUp) {
  struct Case {
    int button;
    const char* name;
    std::function<void()> before;       // the window and cursor before the click
    std::function<QString()> saved;     // what the save wrote where the key went
    const char* expected;
  } cases[] = {
      {4, "測点・距離の入力",
       [] { SokKyoLoaded()->ss->setActiveCell(2, ColName2); },
       [this] {
         RosData ros;
         return ReadRosFile(ros, path, {}, false) ? Sdget(ros, 2, ColName2) : QString("<unreadable>");
       },
       "7"},
      {5, "面積･長さ",
       [] {
         MenchoLoaded()->frame()->close(); // shown again on the station under the cursor
         SokKyoLoaded()->ss->setActiveCell(2, ColName1);
       },
       [this] { return storedArea(path, 2, 1, 1); }, "7.00"},
  };
  QWidget elsewhere; // a window of another program
  for (const Case& c : cases) {
    for (bool fromMain : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fromMain ? " from the main window" : " from another window"));
      start(path);
      frmQmenu* q = Qmenu();
      ASSERT_TRUE(q && q->isVisible());
      c.before();
      if (!fromMain) elsewhere.show();
      QApplication::setActiveWindow(fromMain ? static_cast<QWidget*>(w.get()) : &elsewhere);
      // The window manager gives the keyboard to a window clicked that takes it.
      q->activateWindow();
      QCoreApplication::processEvents();
      QTest::mouseClick(q->Command1[std::size_t(c.button)], Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_EQ(QApplication::activeWindow(), w.get());
      // Typed where the keyboard is, as a user types.
      for (Qt::Key k : {Qt::Key_7, Qt::Key_Return}) QTest::keyClick(QGuiApplication::focusWindow(), k);
      q->Command1[9]->click(); // 保存
      EXPECT_EQ(c.saved().toStdString(), c.expected);
      elsewhere.hide();
    }
  }
}

// However the area window is hidden, the keyboard goes to the station window in front of the
// user: keys typed then never change the hidden window's values, which the window shows again
// as they were and a save writes as they were.
TEST_F(FirstUse, KeysTypedAfterTheAreaWindowIsHiddenReachTheStationWindow) {
  RosData ros;
  ASSERT_TRUE(ReadRosFile(ros, path, {}, false));
  MenchoTexts texts(2);
  texts[1][1] = "12.50";
  MenChoSv(ros, 2, texts);
  struct Way {
    const char* name;
    std::function<void()> hide;
  } ways[] = {
      {"Ctrl+F1", [this] { QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier); }},
      {"quick menu", [] { QTest::mouseClick(Qmenu()->Command1[5], Qt::LeftButton); }},
      {"close box", [] { MenchoLoaded()->frame()->close(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(WriteRosFile(ros, path));
    start(path);
    frmMencho* m = MenchoLoaded();
    SsGrid* sok = SokKyoLoaded()->ss;
    ASSERT_TRUE(m && m->shown() && Qmenu());
    QApplication::setActiveWindow(w.get());
    QTest::mouseClick(sok->viewport(), Qt::LeftButton, {}, sok->visualRect(sok->model()->index(1, 1)).center());
    ASSERT_EQ(sok->ActiveRow(), 2);
    // The area window on station 2 with the keyboard.
    QTest::mouseClick(m->ss->viewport(), Qt::LeftButton, {}, m->ss->visualRect(m->ss->model()->index(0, 0)).center());
    ASSERT_EQ(QApplication::focusWidget(), m->ss);
    ASSERT_EQ(m->ss->text(1, 1).trimmed(), "12.50");
    way.hide();
    QCoreApplication::processEvents();
    ASSERT_FALSE(m->shown());
    EXPECT_FALSE(w->mnuWin_Mencho->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), sok);
    EXPECT_EQ(w->ActiveFrm, SokKyoLoaded());
    // Typed where the keyboard is, as a user types.
    for (Qt::Key k : {Qt::Key_8, Qt::Key_8, Qt::Key_Return}) QTest::keyClick(QGuiApplication::focusWindow(), k);
    EXPECT_EQ(sok->text(2, ColName2).toStdString(), "88"); // the cell clicked
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
    ASSERT_TRUE(m->shown());
    EXPECT_EQ(m->ss->text(1, 1).trimmed(), "12.50");
    w->mnuFile_Save->trigger();
    EXPECT_EQ(storedArea(path, 2, 1, 1), "12.50");
  }
}

// The area window's caption names the station it shows as the station is now: renamed (typed
// or from the palette) while the window shows it, counted anew when the entry row becomes a
// station, and named while the window was closed; greyed, it names none.
TEST_F(FirstUse, TheAreaWindowCaptionNamesTheStationAsItIsNow) {
  const auto caption = [] { return MenchoLoaded()->windowTitle().toStdString(); };
  SsGrid* sok = SokKyoLoaded()->ss;
  const auto click = [&](int row) {
    QTest::mouseClick(sok->viewport(), Qt::LeftButton, {}, sok->visualRect(sok->model()->index(row - 1, 1)).center());
  };
  click(3);
  ASSERT_EQ(caption(), "面積・長さ [3/3] : NO.2");
  // Renamed while shown: each part of the name.
  edit(sok, 3, ColName2, "9");
  EXPECT_EQ(caption(), "面積・長さ [3/3] : NO.9");
  edit(sok, 3, ColName1, "BP.");
  EXPECT_EQ(caption(), "面積・長さ [3/3] : BP.9");
  // A prefix of the station-name palette (F4).
  sok->setActiveCell(3, ColName1);
  SkmPaletWin().SS_Click(1, 4);
  EXPECT_EQ(caption(), "面積・長さ [3/3] : BC.9");
  // The entry row counted as a station.
  for (const auto& [col, text] : {std::pair{ColName1, "NO."}, {ColName2, "3"}, {ColTankyo, "20"}}) edit(sok, 4, col, text);
  ASSERT_EQ(Ros().SOKCNT, 4);
  EXPECT_EQ(caption(), "面積・長さ [3/4] : BC.9");
  // On the entry row the window is greyed and names no station, also once that row is counted.
  click(5);
  ASSERT_FALSE(MenchoLoaded()->ss->isEnabled());
  EXPECT_EQ(caption(), "面積・長さ");
  for (const auto& [col, text] : {std::pair{ColName1, "NO."}, {ColName2, "4"}, {ColTankyo, "20"}}) edit(sok, 5, col, text);
  ASSERT_EQ(Ros().SOKCNT, 5);
  EXPECT_EQ(caption(), "面積・長さ");

  // A station inserted above row 2 while the window is closed, named, and the window shown
  // again with Ctrl+F1.
  MenchoLoaded()->frame()->close();
  click(2);
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<frmSokID*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->txtSokId->setText("1");
    d->optsokIDmode[0]->setChecked(true);
    d->cmdOkCancel_Click(0);
  });
  w->entry("mnuSoku_Addline")->trigger();
  ASSERT_EQ(Ros().SOKCNT, 6);
  edit(sok, 2, ColName1, "NO.");
  edit(sok, 2, ColName2, "7");
  QApplication::setActiveWindow(w.get());
  QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
  ASSERT_TRUE(MenchoLoaded()->shown());
  EXPECT_EQ(caption(), "面積・長さ [2/6] : NO.7");
}

// Modal dialogs opened while the quick menu stands in the topmost band come in front of it,
// in that band themselves, so that it covers none of their buttons; with the quick menu hidden
// they open as any window does. The dialogs that follow (the centroid input after 計算条件)
// are closed in turn.
TEST_F(FirstUse, ModalDialogsComeInFrontOfTheQuickMenu) {
  struct Case {
    const char* title;
    std::function<void()> open;
  } cases[] = {
      {"ｼｽﾃﾑ条件", [this] { w->entry("mnuOpt_Basic")->trigger(); }},
      // The centroid input first offers the calculation conditions.
      {"計算条件", [this] {
         Ros().JUDOR_PRN.JUSIN_TYPE = 0;
         dialogs.answers.push_back(MsgAnswer::Ok);
         w->entry("mnuJusinSet")->trigger();
       }},
  };
  for (bool quickMenu : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.title) + (quickMenu ? " with the quick menu" : " without it"));
      if (Qmenu()->isVisible() != quickMenu) w->mnuView_QMenu_Click();
      QString title;
      bool topmost = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d) return;
        if (title.isEmpty()) {
          title = d->windowTitle();
          topmost = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        }
        d->close();
      });
      poll.start(10);
      c.open();
      EXPECT_EQ(title.toStdString(), c.title);
      EXPECT_EQ(topmost, quickMenu);
    }
  }
}

// A start whose reads of the settings file fail partway (a network home folder, a disk error)
// runs on the defaults of what it could not read and says so once; its exit, with reading back,
// leaves every setting it could not read in the file (a window's place, a value the failure
// cut, one changed in the run) and saves those it read.
TEST_F(FirstUse, ExitKeepsTheSettingsTheStartCouldNotRead) {
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const QByteArray settings = bytes("[Data]\r\nIdoMvMax=5\r\nStrDquo=1\r\n[Digi]\r\nDigiBit=7\r\nDigiBps=9600\r\n"
                                    "DigiPath1=/dev/ttyS4\r\n[Print]\r\nUsePlotter=-1\r\nPlotterName=HP DesignJet\r\n"
                                    "[Directory]\r\nDatdir=/srv/qx/DAT/\r\nTxtdir=/srv/qx/Txt/\r\n"
                                    "[MenchoWin]\r\nWidth=3000\r\n");
  writeBytes(ini, settings);
  ASSERT_EQ(settings.left(60).right(10), "DigiBps=96");
  dialogs.messages.clear();
  {
    ProfileReadsFail failing(60);
    start(path);
  }
  EXPECT_EQ(messageTexts(), QStringList{"設定ファイルを読み込めませんでした。\n" + ini +
                                        "\n読み込めなかった設定は既定値で動作し、ファイルには書き込みません。"});
  EXPECT_EQ(Prog().DigiBit, 7);
  EXPECT_EQ(Prog().DigiBps, 2400);
  EXPECT_EQ(Prog().PlotterName, "");
  Prog().StrDquo = 0;
  Prog().DigiBps = 4800;
  EXPECT_TRUE(w->close());
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(readBytes(ini), QByteArray(settings).replace("StrDquo=1", "StrDquo=0"));
}

// A setting the user leaves as it is stays in the file byte for byte, whatever the program made
// of it when reading it (a value cut to its first 254 bytes, codes code page 932 does not hold,
// a NUL, a number written otherwise); one changed in ｼｽﾃﾑ条件 is written as set. A path is read
// whole.
TEST_F(FirstUse, ExitKeepsTheSettingsTheUserDidNotChangeAsTheyWere) {
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const QByteArray longPath = "/dev/serial/by-path/" + QByteArray("p").repeated(275);
  ASSERT_EQ(longPath.size(), 295);
  const QByteArray kept[] = {
      "DigiPath2=/dev/tty\x81\xff\xfeS1", "DigiPath3=" + longPath, "DigiBit= 7.0", "DigiStopBit=1.50",
      QByteArray("PlotterName=HP\0DesignJet", 25), "PrnFontName=", "Datdir=/srv/qx/DAT/",
      "DigiCheck=" + QByteArray("c").repeated(300),
  };
  const QByteArray settings = "[Directory]\r\n" + kept[6] + "\r\n[Digi]\r\n" + kept[0] + "\r\n" + kept[1] +
                              "\r\n" + kept[2] + "\r\n" + kept[3] + "\r\n" + kept[7] +
                              "\r\nDigiBps=2400\r\n[Print]\r\n" + kept[4] + "\r\n" + kept[5] + "\r\n";
  writeBytes(ini, settings);
  start(path);
  EXPECT_EQ(Prog().DigiPath[2], QString::fromLatin1(longPath));
  EXPECT_EQ(Prog().DigiCheck.size(), 254);
  EXPECT_EQ(Prog().PlotterName, "HP DesignJet");
  OnceOpen<frmSystemSet>(
      [](frmSystemSet* d) {
        d->CmbComm[2]->setCurrentText("9600");
        d->cmdOkcansel[0]->click();
      },
      [this] { w->entry("mnuOpt_Basic")->trigger(); });
  EXPECT_TRUE(w->close());
  const QByteArray after = readBytes(ini);
  for (const QByteArray& line : kept) EXPECT_TRUE(after.contains("\n" + line + "\r\n")) << line.toStdString();
  EXPECT_TRUE(after.contains("\nDigiBps=9600\r\n"));
  EXPECT_FALSE(after.contains("DigiBps=2400"));
  // Keys the file did not hold are written as before.
  EXPECT_EQ(GetIni(ini, "Directory", "Txtdir", ""), Prog().Txtdir);
}

// ｼｽﾃﾑ条件 keeps the plotter whose queue is not there at this start (the plotter off, CUPS down):
// OK and the exit store it as it was, beside the other settings.
TEST_F(FirstUse, SystemSettingsKeepAPlotterWhoseQueueIsNotThere) {
  Restore<PrintOutUiHooks> ui(PrintOutHooks());
  InstallCondDialogs();
  FakePrinters printers;
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const struct {
    const char* name;
    QStringList queues;
    QString shown; // the plotter list's choice
  } cases[] = {{"the plotter off", {"LP1"}, "HP DesignJet"}, {"no queue at all", {}, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    printers.names = c.queues;
    writeBytes(ini, bytes("[Print]\r\nUsePlotter=-1\r\nPlotterName=HP DesignJet\r\n"));
    start(path);
    QString shown = "<no dialog>";
    OnceOpen<frmSystemSet>(
        [&](frmSystemSet* d) {
          shown = d->cmbPrns->currentText();
          d->CmbComm[2]->setCurrentText("9600");
          d->cmdOkcansel[0]->click();
        },
        [this] { w->entry("mnuOpt_Basic")->trigger(); });
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(GetIni(ini, "Print", "PlotterName", "<none>"), "HP DesignJet");
    EXPECT_EQ(GetIni(ini, "Print", "UsePlotter", ""), "-1");
    EXPECT_EQ(GetIni(ini, "Digi", "DigiBps", ""), "9600");
  }
}

// Under a limit that leaves no room for a new thread's stack, long after the start (past the
// idle time of Qt's thread pool), a route opened through 開く with the windows on the screen
// is read and shown: nothing waits for a thread that cannot start.
TEST_F(FirstUse, AnOpenUnderALimitThatLeavesNoRoomForAThreadEnds) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  RosData ros;
  ASSERT_TRUE(ReadRosFile(ros, path, {}, false));
  addStations(ros, 40);
  const QString other = dat + "other.MOK";
  ASSERT_TRUE(WriteRosFile(ros, other));
  w->resize(1000, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(InChild([&] {
              const int idle = QThreadPool::globalInstance()->expiryTimeout();
              if (idle >= 0) QThread::msleep(unsigned(idle) + 1000);
              HoldKeptStacks();
              {
                AddressSpaceLimit limit(std::size_t(8) << 20);
                dialogs.paths = {other};
                w->mnuFile_Open->trigger();
                for (int i = 0; i < 3; ++i) w->repaint();
              }
              if (!dialogs.messages.empty()) return 1;
              return Prog().RosFileName == other && Ros().SOKCNT == 40 ? 0 : 2;
            }),
            "exit 0");
#endif
}
