// The digitizer's port lost in the middle of a stroke, with the program wired as main() wires
// it: the pair of pseudo-terminals under the port is killed as a pulled adapter goes, and made
// again at the same paths as the adapter comes back.
#include "digitizer/device/QtDigiLine.h"
#include "digitizer/device/SocatPair.h"
#include "digitizer/reading/ui/Modal.h"
#include "digitizer/reading/ui/frmCenter.h"
#include "digitizer/reading/ui/frmKmSet.h"
#include "digitizer/reading/ui/frmSkset.h"
#include "entry/Mencho.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/Format.h"
#include "route/common/ui/SsGrid.h"
#include "shell/ui/WiredProgram.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <QToolBar>

namespace {

// Message boxes that keep the event loop running for a while they are open, as a modal box
// does, and answer as scripted; one over ten others answers at once, so that boxes raised
// from the boxes' own loops stay a count.
struct ModalBoxes : MessageBoxes {
  explicit ModalBoxes(ScriptedDialogs& dialogs) : dialogs(dialogs) {}
  MsgAnswer show(const MsgRequest& request) override {
    const MsgAnswer answer = dialogs.show(request);
    if (open_ >= 10) return answer;
    ++open_;
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    --open_;
    return answer;
  }
  ScriptedDialogs& dialogs;

private:
  int open_ = 0;
};

class PortLost : public WiredProgram {
protected:
  void SetUp() override {
    if (!SocatPair::available()) GTEST_SKIP() << "socat is not installed";
    WiredProgram::SetUp();
    const QString dir = makeTempDir();
    pair.emplace(dir + "/digi", dir + "/device");
    ASSERT_NO_FATAL_FAILURE(plugIn());
  }
  void TearDown() override {
    if (!pair) return;
    device.close();
    WiredProgram::TearDown();
    pair.reset();
  }
  // The device on its line, the line at its paths.
  void plugIn() {
    device.close();
    ASSERT_TRUE(pair->start());
    device.setPortName(pair->deviceEnd);
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
  }
  // Two stations with a cut and a fill area, the digitizer on at equal scales.
  QString route() {
    RosData ros;
    InitRosData(ros);
    ros.KOUCNT = 2;
    ros.KouData.assign(3, KouRec{});
    for (Integer k = 1; k <= 2; ++k) {
      ros.KouData[std::size_t(k)].KNAME = k == 1 ? "切土" : "盛土";
      ros.KouData[std::size_t(k)].SHU = k == 1 ? ShuCut : ShuFill;
      ros.KouData[std::size_t(k)].YJUN = k;
    }
    addStations(ros, 2);
    ros.DIGIUSE = 1;
    ros.XSCALE = ros.YSCALE = 100;
    ros.JUKEI = 0;
    ros.RosInf.BACKFILE = 0;
    const QString path = dat + "r.MOK";
    EXPECT_TRUE(WriteRosFile(ros, path));
    return path;
  }
  // A KD･KW at 0.1 mm on COM2:, as the system settings choose it.
  void usePort() {
    ProgState& p = Prog();
    p.DigiType = "グラフテック KD･KW 0.1mm ﾎﾟｲﾝﾄﾓｰﾄﾞ";
    p.DigiPort = "COM2:";
    p.DigiPath[1] = pair->programEnd;
    p.DigiCheck = "なし";
    p.DigiFlow = "なし";
    p.DigiBps = 9600, p.DigiParity = "なし", p.DigiBit = 8, p.DigiStopBit = 1;
  }
  // 図面の読み取り from the main window's menu, the scale confirmed; the device is prompted.
  void startReading() {
    {
      ModalActor actor([](QDialog* d) {
        if (auto* s = qobject_cast<frmSkset*>(d)) s->OK_Click(0);
      });
      w->mnuWin_Monitor->trigger();
    }
    ASSERT_TRUE(MonitorLoaded());
    ASSERT_EQ(Digi().DigiPortOK, -1);
    QByteArray prompt;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (prompt += device.readAll()) == "P"; }, 3000)) << prompt.data();
  }
  // The device sends records; the test waits until `done` holds.
  void sends(const QByteArray& records, const std::function<bool()>& done) {
    device.write(records);
    ASSERT_TRUE(device.waitForBytesWritten(1000));
    ASSERT_TRUE(QTest::qWaitFor(done, 3000)) << records.data();
  }
  // A closed rectangle of height h and width w (0.1 mm) as one stroke, ended by its button.
  void rectangle(int h, int w) {
    const Long points = Digi().DigiPtNo;
    sends(QStringLiteral("0,0,1\r\n%1,0,1\r\n%1,%2,1\r\n0,%2,1\r\n").arg(w).arg(h).toLatin1(),
          [&] { return Digi().DigiPtNo == points + 4; });
    sends("0,0,8\r\n", [&] { return Digi().DigiPtNo == 0; });
  }
  static QString area(Long row) { return MenchoWin().ss->text(int(row), 3); }
  static QString stored(const QString& file, Long station, Long row) {
    RosData ros;
    return ReadRosFile(ros, file, {}, false) ? MenchoValue(ros, station, row, 1) : "<unreadable>";
  }

  std::optional<SocatPair> pair;
  QSerialPort device;
};

} // namespace

// One box names the port; the reading ends as 図面の読み取り ends it (the monitor closed, the
// port closed, the mark and the key legend gone); the area and the stroke read before stay, also
// through the next save; once the port is back, a new reading reads on.
TEST_F(PortLost, APortLostMidStrokeEndsTheReadingWithOneBoxAndTheNextReadingReads) {
  const QString path = route();
  start(path);
  usePort();
  ASSERT_NO_FATAL_FAILURE(startReading());
  // 30 × 40 mm at 1/100: 12 m² of cut; the item ends, and two points of the fill follow.
  ASSERT_NO_FATAL_FAILURE(rectangle(300, 400));
  ASSERT_NO_FATAL_FAILURE(sends("0,0,4\r\n", [&] { return Digi().DigiKouRow == 2; }));
  ASSERT_NO_FATAL_FAILURE(sends("0,0,1\r\n100,0,1\r\n", [&] { return Digi().DigiPtNo == 2; }));

  ModalBoxes boxes(dialogs);
  {
    DialogsScope modal(&boxes, &dialogs, &dialogs);
    pair->kill();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty() && !MonitorLoaded(); }, 5000));
    QTest::qWait(300); // no box follows
  }
  EXPECT_EQ(messageTexts(), QStringList{"COM2:ポート (" + pair->programEnd +
                                         ") との接続が切れました\n座標読み取り装置の接続を確認して、読み取りをやり直して下さい"});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "シリアルポートエラー");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(MonitorLoaded());
  EXPECT_FALSE(SokKyoWin().Commdigi->isOpen());
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
  EXPECT_TRUE(w->picDigiKey->isHidden());
  EXPECT_EQ(Val(area(1)), 12);
  const MenchoSide& cut = Ros().SokData[1].MENCHO[1].SIDE[1];
  ASSERT_EQ(cut.STROKECNT, 1);
  EXPECT_EQ(cut.STROKE[1].PNTCNT, 4);
  w->mnuFile_Save->trigger();
  EXPECT_EQ(Val(stored(path, 1, 1)), 12);

  // The adapter back at its path: the next reading starts on the fill and reads 2 m².
  ASSERT_NO_FATAL_FAILURE(plugIn());
  ASSERT_NO_FATAL_FAILURE(startReading());
  ASSERT_NO_FATAL_FAILURE(rectangle(100, 200));
  ASSERT_NO_FATAL_FAILURE(sends("0,0,4\r\n", [&] { return Digi().DigiSokNo == 2; }));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  w->mnuFile_Save->trigger();
  EXPECT_EQ(Val(stored(path, 1, 1)), 12);
  EXPECT_EQ(Val(stored(path, 1, 2)), 2);
}

// The tilt dialog of 図面の読み取り (unequal scales) and the centre dialog of a reading wait
// for points from the device: a loss cancels the one that waits, as its ｷｬﾝｾﾙ does, with one
// box, and no reading goes on. Once the port is back, the same commands read their points.
TEST_F(PortLost, APortLostWhileTheTiltOrTheCentreDialogWaitsCancelsItWithOneBox) {
  const QString path = route();
  start(path);
  usePort();
  Prog().DigiKmode = 2;
  struct Way {
    const char* name;
    double yscale;
    bool centre;       // the centre read from the 読み取り menu once the reading runs
    QByteArray points; // what the device sends to complete the dialog
  };
  const Way ways[] = {{"tilt", 200, false, "0,0,1\r\n1000,1000,1\r\n"}, {"centre", 100, true, "500,300,1\r\n"}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Ros().YSCALE = way.yscale;
    bool waited = false, timedOut = false;
    // 図面の読み取り, the scale confirmed, and the centre if the way reads it; `act` runs once
    // the tilt or centre dialog waits.
    const auto command = [&](const std::function<void()>& act) {
      dialogs.messages.clear();
      waited = timedOut = false;
      ModalActor actor([&](QDialog* d) {
        if (auto* s = qobject_cast<frmSkset*>(d)) return s->OK_Click(0);
        if (!qobject_cast<frmKmSet*>(d) && !qobject_cast<frmCenter*>(d)) return;
        waited = true;
        act();
        QTimer::singleShot(5000, d, [&, d] { timedOut = true, d->reject(); });
      });
      w->mnuWin_Monitor->trigger();
      if (way.centre && MonitorLoaded()) w->entry("mnuDigi_Center")->trigger();
    };

    command([&] { pair->kill(); });
    EXPECT_TRUE(waited);
    EXPECT_FALSE(timedOut) << "the dialog went on waiting";
    EXPECT_EQ(messageTexts(), QStringList{"COM2:ポート (" + pair->programEnd +
                                           ") との接続が切れました\n座標読み取り装置の接続を確認して、読み取りをやり直して下さい"});
    EXPECT_EQ(Digi().DigiMode, 0);
    EXPECT_FALSE(MonitorLoaded());
    EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
    EXPECT_FALSE(SokKyoWin().Commdigi->isOpen());

    ASSERT_NO_FATAL_FAILURE(plugIn());
    command([&] {
      device.write(way.points);
      device.waitForBytesWritten(1000);
    });
    EXPECT_TRUE(waited);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_TRUE(MonitorLoaded());
    if (way.centre)
      EXPECT_NE(Digi().CenterX, 0);
    else
      EXPECT_NEAR(Digi().DigiCos, std::sqrt(0.5), 1e-9);
    w->mnuWin_Monitor->trigger(); // the user ends the reading
    EXPECT_FALSE(MonitorLoaded());
  }
}

// The serial line tells a lost device from one still there: its node gone (the link to it
// removed) or the line hung up (the pair killed) is a loss; a live line, and a closed one, are not.
TEST(QtDigiLine, AGoneNodeOrAHungUpLineIsALoss) {
  if (!SocatPair::available()) GTEST_SKIP() << "socat is not installed";
  const QString dir = makeTempDir();
  SocatPair pair(dir + "/digi", dir + "/device");
  QSerialPort port;
  QtDigiLine line(port);
  for (const char* way : {"node gone", "hung up"}) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(pair.start());
    const QString link = dir + "/link";
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(QFileInfo(pair.programEnd).symLinkTarget(), link));
    ASSERT_TRUE(line.open(link, "9600,N,8,1", DigiFlow::None));
    EXPECT_FALSE(line.lost());
    if (way == std::string("node gone"))
      QFile::remove(link);
    else
      pair.kill();
    EXPECT_TRUE(line.lost());
    line.close();
    EXPECT_FALSE(line.lost());
    pair.stop();
  }
}
