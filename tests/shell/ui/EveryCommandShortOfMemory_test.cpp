// Every command of the menus with memory short, through the program wired as main() wires it: a
// route of 1,000 stations with its stroke files, the main window, the station and area windows
// shown, the program's own boxes (Qt's message boxes, answered as a user answers them) and the
// command's dialogs under the limit. The least room beyond what the program holds in which the
// command ends without memory running short is found first; then from it down by 64 KB steps
// across 2 MB, each limit in a fresh copy of the program. The program never ends by a signal:
// the command is done, or it ends with its own box where memory ran short, and the user is told
// that memory is short and to save; the windows show the route held, and the next save writes it.
#include "../../route/PcFixture.h"
#include "PrintCommand.h"
#include "WiredProgram.h"
#include "digitizer/monitor/StrokeFile.h"
#include "entry/SokFields.h"
#include "entry/ui/frmSokID.h"
#include "entry/ui/frmSokKyo.h"
#include "entry/ui/frmSystemSet.h"
#include "output/ui/frmHyoJo.h"
#include "output/ui/frmprev.h"
#include "route/common/Files.h"
#include "route/common/Ini.h"
#include "route/common/ui/QtDialogs.h"
#include "route/ui/frmPcFile.h"
#include "support/AddressSpaceLimit.h"
#include "support/FileBytes.h"
#include "support/MemoryNotice.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iostream>
#include <malloc.h>

namespace {

constexpr int kStations = 1000;

// The program's message boxes, each shown as the program shows it and answered once it is up: by
// the button the script names for a text it begins with, else by its default button. What each
// said is kept.
class AnsweredBoxes : public MessageBoxes {
public:
  QStringList told;
  std::vector<std::pair<QString, MsgAnswer>> script;

  MsgAnswer show(const MsgRequest& request) override {
    told << request.text;
    MsgAnswer answer = DefaultAnswer(request);
    for (const auto& [begins, given] : script)
      if (request.text.startsWith(begins)) answer = given;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      press.stop();
      const QMessageBox::StandardButton kinds[] = {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes,
                                                   QMessageBox::No, QMessageBox::Retry};
      if (QAbstractButton* b = box->button(kinds[int(answer)])) QTest::mouseClick(b, Qt::LeftButton);
    });
    press.start(5);
    return qt_.show(request);
  }

private:
  QtDialogs qt_;
};

// A modal dialog of the command's own, acted on once it is up, in a step of its own.
struct Drive {
  std::function<bool(QWidget*)> act; // false: not the command's dialog
};

template <typename D>
Drive dialogOf(std::function<void(D*)> act) {
  return Drive{[act](QWidget* w) {
    auto* d = qobject_cast<D*>(w);
    if (d) act(d);
    return d != nullptr;
  }};
}

class EachCommand : public WiredProgram, public testing::WithParamInterface<int> {
protected:
  AnsweredBoxes boxes;
  std::optional<DialogsScope> shown;
  QString route, other, sima, csv, pc, din;
  QByteArray routeBytes, otherBytes;
  QStringList kept;

  void SetUp() override {
    WiredProgram::SetUp();
#ifdef QXMOK_TEST_ASAN
    GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#endif
    installStyles();
    route = sampleStations(kStations);
    RosData ros;
    ASSERT_TRUE(ReadRosFile(ros, route, {}, false));
    for (Long s = 1; s <= ros.SOKCNT; ++s) strokeAt(ros, s);
    ros.XYLOG = 1;
    ros.RosInf.BACKFILE = 0;
    ASSERT_TRUE(WriteRosFile(ros, route));
    for (int set : {1, 2}) ASSERT_TRUE(SaveZahyo(ros, StrokeFile(route, set), Integer(set)));
    other = dat + "other.MOK";
    ASSERT_TRUE(QFile::copy(route, other));
    sima = dat + "big.SIM";
    csv = dat + "big.CSV";
    din = init + "Default.Din";
    QByteArray simaText = "H00,,r\r\n", csvText = "NAME,DISTANCE\r\n";
    for (int s = 0; s < kStations; ++s) {
      simaText += "H01,NO." + QByteArray::number(s) + "," + QByteArray::number(s * 20) + "\r\n";
      csvText += "NO." + QByteArray::number(s) + "," + QByteArray(s ? "20" : "0") + "\r\n";
    }
    writeBytes(sima, simaText + "H99\r\n");
    writeBytes(csv, csvText);
    pc = pcfixture::standardSet().writeTo(makeTempDir());
    PutIni(Prog().IniFile, "CSV", "READCSV", "True");
    routeBytes = readBytes(route);
    otherBytes = readBytes(other);
    kept = files(dat);
    start(route);
    shown.emplace(&boxes, &dialogs, &dialogs); // the program's boxes, the file dialogs scripted
  }
  void TearDown() override {
    shown.reset();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
  }
  // The output dialog on the sheet, opened with memory.
  frmPrintOut* outputDialog(const QString& sheet) {
    frmPrintOut* d = PrintCommandOn(*w, sheet);
    QCoreApplication::processEvents();
    return d;
  }
  // The station window and the area window show the route held.
  bool windowsShowTheRoute() const {
    const RosData& ros = Ros();
    if (Prog().ModeCode != u"DOR") return true; // the movement windows show it
    const SsGrid& grid = *SokKyoWin().ss;
    if (grid.MaxRows() != ros.SOKCNT + 1) return false;
    if (ros.SOKCNT > 0 && grid.text(int(ros.SOKCNT), ColName2) != SokCellText(ros, ros.SOKCNT, ColName2)) return false;
    return MenchoLoaded() && MenchoLoaded()->ss->MaxRows() >= Prog().KouUseCnt;
  }
  // The files of the data folder as they were, for the next copy.
  void putFilesBack() {
    for (const QString& file : files(dat))
      if (!kept.contains(file)) QFile::remove(dat + file);
    writeBytes(route, routeBytes);
    writeBytes(other, otherBytes);
  }
};

// One command: what the copy does with memory first, the command under the limit with its own
// dialogs driven, and how it may end.
struct Command {
  const char* name;
  std::function<void()> before;
  std::function<void()> run;
  Drive drive;
  QStringList done;                 // the boxes of a whole command (besides questions answered)
  QStringList refused;              // the command's own boxes where memory ran short
  std::function<bool()> whole;      // the program once the command is done
  std::function<bool()> unchanged;  // the program once it ended with its box
  // Whether it takes memory beyond what it lets go first: 名前を付けて保存 writes through buffers
  // it takes again and again, and runs short at no room.
  bool takesRoom = true;
};

// Clicks a button as the user does: its events pass through the application.
void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

} // namespace

TEST_P(EachCommand, EndsDoneOrWithItsBoxNeverBySignal) {
  RosData conditions;
  ASSERT_TRUE(ReadRosFile(conditions, din, {}, false));
  const RosData held = Ros();
  const QString pick = "基本条件を選択して下さい";
  const QString notRead = "メモリが不足しているため %1 を読み込めません";
  const QString notOutput = "メモリが不足しているため出力できません";
  const QString notWritten = "ファイルに書き込めません。\n" + route + "\nメモリが不足しています";
  const QString csvFormat = "CSV読み込みでは「測点名」「単距離」のみが読み込み可能です。\n使用可能なフォーマットは\n\n"
                            "　　[測点名],[単距離],・・・\n\nに対応しております。\n（[単距離]以降のカンマで区切られた部分は無視されます）";
  const QString pdf = makeTempDir() + "/out.pdf";
  QPointer<frmPrintOut> output;
  const auto routeHeld = [&] { return Prog().RosFileName == route && Ros() == held; };
  const auto edited = [&] {
    Ros().RosInf.ROSNAME = "edited";
    Prog().RosChanged = -1;
  };
  const auto editedHeld = [&] { return Prog().RosFileName == route && Ros().RosInf.ROSNAME == "edited" && Prog().RosChanged != 0; };
  const auto savedEdit = [&] { return Prog().RosChanged == 0 && routeName(Prog().RosFileName) == "edited"; };
  const Command commands[] = {
      {"Open", [] {}, [&] {
         dialogs.paths = {other};
         w->mnuFile_Open->trigger();
       },
       {}, {}, {notRead.arg(other)}, [&] { return Prog().RosFileName == other && Ros().SOKCNT == kStations; }, routeHeld},
      // From 移動計算: the open goes back to 土量計算.
      {"OpenInMovement", [&] { w->mnuIdo->trigger(); }, [&] {
         dialogs.paths = {other};
         w->mnuFile_Open->trigger();
       },
       {}, {}, {notRead.arg(other)},
       [&] { return Prog().RosFileName == other && Ros().SOKCNT == kStations && Prog().ModeCode == "DOR"; },
       [&] { return Prog().RosFileName == route && Ros().SOKCNT == kStations; }},
      {"NewRoute", [] {}, [&] {
         dialogs.paths = {din};
         w->mnuFile_Newros->trigger();
       },
       {}, {}, {notRead.arg(din)}, [&] { return Prog().RosFileName.isEmpty() && Ros().SOKCNT == conditions.SOKCNT; },
       routeHeld},
      {"Sima", [] {}, [&] {
         dialogs.paths = {sima, din};
         w->mnuFile_Open->trigger();
       },
       {}, {pick, "ＳＩＭＡファイルの読み込みが完了しました"}, {pick, notRead.arg(sima)},
       [&] { return Prog().RosFileName.isEmpty() && Ros().SOKCNT == kStations; }, routeHeld},
      {"Csv", [] {}, [&] {
         dialogs.paths = {csv, din};
         w->mnuFile_Open->trigger();
       },
       {}, {csvFormat, pick, "ＣＳＶファイルの読み込みが完了しました"}, {csvFormat, pick, notRead.arg(csv)},
       [&] { return Prog().RosFileName.isEmpty() && Ros().SOKCNT == kStations; }, routeHeld},
      {"PcData", [] { InstallImportHooks(); }, [&] {
         dialogs.paths = {pc};
         w->mnuFile_Open->trigger();
       },
       dialogOf<frmPcFile>([](frmPcFile* d) {
         d->ss->setActiveCell(2, 1);
         press(d->cmdOkCancel[0]);
       }),
       {}, {notRead.arg(pc)}, [&] { return Ros().RosInf.ROSNAME == "第二路線"; }, routeHeld},
      {"ToMovement", [] {}, [&] { w->mnuIdo->trigger(); }, {}, {}, {},
       [&] { return Prog().ModeCode == "IDO"; }, [] { return false; }},
      {"BackToVolume", [&] { w->mnuIdo->trigger(); }, [&] { w->mnuDor->trigger(); }, {}, {}, {},
       [&] { return Prog().ModeCode == "DOR"; }, [] { return false; }},
      // With a PDF file as the printer, the dialog lists the fonts.
      {"SystemSettings", [&] { CurrentPrinter().DeviceName = pdf; }, [&] { w->entry("mnuOpt_Basic")->trigger(); },
       dialogOf<frmSystemSet>([](frmSystemSet* d) { press(d->cmdOkcansel[0]); }), {}, {}, [] { return true; }, [] { return true; }},
      {"SheetSettings", [&] { output = outputDialog("ﾃﾞｰﾀﾘｽﾄ"); }, [&] { press(output->cmdoptKeiset); },
       dialogOf<frmHyoJo>([](frmHyoJo* d) { press(d->cmdOkCancel[0]); }), {}, {"メモリが不足しています"}, [] { return true; },
       [] { return true; }},
      {"InsertRows", [&] { SokKyoWin().ss->setActiveCell(10, 1); }, [&] { w->mnuSoku_Addline->trigger(); },
       dialogOf<frmSokID>([](frmSokID* d) {
         d->txtSokId->setText("500");
         d->optsokIDmode[0]->setChecked(true);
         press(d->cmdOkCancel[0]);
       }),
       {}, {}, [&] { return Ros().SOKCNT == kStations + 500; }, [&] { return Ros().SOKCNT == kStations; }},
      {"DeleteRows", [&] { SokKyoWin().ss->setActiveCell(10, 1); }, [&] { w->mnuSoku_DelLine->trigger(); },
       dialogOf<frmSokID>([](frmSokID* d) {
         d->txtSokId->setText("500");
         d->optsokIDmode[0]->setChecked(true);
         press(d->cmdOkCancel[0]);
       }),
       {}, {}, [&] { return Ros().SOKCNT == kStations - 500; }, [&] { return Ros().SOKCNT == kStations; }},
      {"Save", edited, [&] { w->mnuFile_Save->trigger(); }, {}, {}, {notWritten}, savedEdit, editedHeld},
      {"SaveAs", edited, [&] {
         dialogs.paths = {dat + "as.MOK"};
         w->mnuFile_Add->trigger();
       },
       {}, {}, {"ファイルに書き込めません。\n" + dat + "as.MOK\nメモリが不足しています"},
       [&] { return Prog().RosFileName == dat + "as.MOK" && savedEdit(); }, editedHeld, false},
      {"SaveAtExit", edited, [&] { w->mnuFile_eXit->trigger(); }, {}, {route + "は変更されています。保存しますか？"},
       {route + "は変更されています。保存しますか？", notWritten}, [&] { return routeName(route) == "edited"; }, editedHeld},
      {"Preview", [&] { output = outputDialog("土量計算表"); }, [&] { press(output->cmdOkCancel[2]); },
       dialogOf<frmprev>([](frmprev* p) { p->p_mnu1_Click(6); }), {}, {notOutput},
       [] { return true; }, [] { return true; }},
      {"Print",
       [&] {
         CurrentPrinter().DeviceName = pdf;
         output = outputDialog("土量計算表");
       },
       [&] { press(output->cmdOkCancel[0]); }, {}, {}, {notOutput}, [&] { return QFileInfo(pdf).size() > 8192; },
       [&] { return !QFileInfo::exists(pdf); }},
  };
  const Command& c = commands[GetParam()];
  SCOPED_TRACE(c.name);
  boxes.script = {{route + "は変更されています。保存しますか？", MsgAnswer::Yes}};

  // In a fresh copy: 0 done with memory to spare, 1 done where memory ran short, 2 ended with its
  // box; a fault (or a signal) otherwise. The files are then as they were for the next copy.
  bool shortSeen = false; // at any room tried
  const auto runAt = [&](long long room) {
    const std::string ended = InChild([&] {
      c.before();
      QCoreApplication::processEvents();
      boxes.told.clear();
      QTimer dialogWatch;
      bool driven = false;
      QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || driven || qobject_cast<QMessageBox*>(modal) || !c.drive.act) return;
        driven = true;
        QTimer::singleShot(0, modal, [&, modal] {
          if (!c.drive.act(modal)) driven = false;
        });
      });
      dialogWatch.start(5);
      const unsigned givenUp = MemorySpareGivenUp();
      mallopt(M_ARENA_MAX, 1);
      TakeFreeHeap();
      bool stillShort = false; // the spare given up and not to be had again once it is done
      {
        const AddressSpaceLimit limit(room);
        c.run();
        QCoreApplication::processEvents();
        stillShort = MemorySpareGivenUp() != givenUp && !MemorySpareHeld();
      }
      dialogWatch.stop();
      bool noticed = false;
      const QStringList told = WithoutMemoryNotice(boxes.told, &noticed);
      const bool ranShort = MemorySpareGivenUp() != givenUp;
      const bool done = told == c.done && c.whole();
      const bool refused = told == c.refused && !c.refused.isEmpty() && c.unchanged();
      // Told that memory is short where it ran short and stays so, and only there.
      if ((!done && !refused) || (noticed && !ranShort) || (stillShort && !noticed)) {
        std::cerr << "told: " << boxes.told.join(" | ").toStdString() << " <" << Prog().RosFileName.toStdString() << " "
                  << Ros().SOKCNT << " " << Prog().ModeCode.toStdString() << ">\n";
        return 10;
      }
      if (std::string(c.name) == "SaveAtExit") return done ? (ranShort ? 1 : 0) : 2;
      if (!windowsShowTheRoute()) {
        const SsGrid& grid = *SokKyoWin().ss;
        std::cerr << "windows: " << grid.MaxRows() << " rows for " << Ros().SOKCNT << ", area rows "
                  << (MenchoLoaded() ? MenchoLoaded()->ss->MaxRows() : -1) << " for " << Prog().KouUseCnt << '\n';
        return 11;
      }
      // The next save, with memory, writes the route the program holds.
      boxes.told.clear();
      dialogs.paths = {dat + "next.MOK"};
      Ros().RosInf.ROSNAME = "next";
      Prog().RosChanged = -1;
      w->mnuFile_Save->trigger();
      if (Prog().RosChanged != 0 || routeName(Prog().RosFileName) != "next" || !boxes.told.isEmpty()) {
        std::cerr << "next save: " << boxes.told.join(" | ").toStdString() << '\n';
        return 12;
      }
      return done ? (ranShort ? 1 : 0) : 2;
    });
    putFilesBack();
    QFile::remove(pdf);
    shortSeen |= ended != "exit 0";
    if (qEnvironmentVariableIsSet("QXMOK_TEST_SWEEP")) std::cerr << c.name << " " << room / 1024 << " KB: " << ended << '\n';
    return ended;
  };

  // The least room in which the command ends without memory running short, to 64 KB: with none
  // at all beyond the spare's, memory runs short in any.
  constexpr long long kStep = 64 << 10;
  long long fails = -(long long)kMemorySpare, enough = 256 << 10;
  while (runAt(enough) != "exit 0" && enough < (1LL << 30)) {
    fails = enough;
    enough *= 2;
  }
  ASSERT_LT(enough, 1LL << 30) << "no room let the command end";
  while (enough - fails > kStep) {
    const long long mid = fails + (enough - fails) / 2;
    (runAt(mid) == "exit 0" ? enough : fails) = mid;
  }
  // Down from it by 64 KB across 2 MB, below what the program holds where that is less.
  for (long long room = enough - kStep; room >= enough - (2LL << 20); room -= kStep) {
    const std::string ended = runAt(room);
    EXPECT_TRUE(ended == "exit 0" || ended == "exit 1" || ended == "exit 2") << ended << " at " << room / 1024 << " KB";
  }
  // Memory ran short in the command at some room tried.
  EXPECT_TRUE(shortSeen || !c.takesRoom);
}

namespace {
const char* const kCommands[] = {"Open",          "OpenInMovement", "NewRoute",   "Sima",       "Csv",    "PcData",     "ToMovement",
                                 "BackToVolume",  "SystemSettings", "SheetSettings", "InsertRows", "DeleteRows",
                                 "Save",          "SaveAs",     "SaveAtExit", "Preview", "Print"};
} // namespace

INSTANTIATE_TEST_SUITE_P(ShortOfMemory, EachCommand, testing::Range(0, int(std::size(kCommands))),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kCommands[info.param]); });
