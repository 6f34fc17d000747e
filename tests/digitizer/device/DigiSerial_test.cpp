#include "digitizer/device/DigiSerial.h"

#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/device/DigiPortSettings.h"
#include "digitizer/device/FakeDigiLine.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "hooks/DigiMainHooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class DigiSerialTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedProg_ = Prog();
    savedDigi_ = Digi();
    savedHooks_ = Hooks();
    savedMain_ = DigiMain();
    savedSerial_ = DigiSerialHook();
    Hooks().Beep = [this] { ++beeps; };
    DigiMain().DigiKeyShow = [this](const QString& text) { legend = text; };
    DigiSerialHook().Digi_DataIn = [this] {
      const DigiStateRec& d = Digi();
      records << (d.DigiCmdWord == "datain" ? QStringLiteral("datain %1 %2").arg(d.DigiRawX).arg(d.DigiRawY) : d.DigiCmdWord);
      if (onDataIn) onDataIn();
    };
    Prog().DigiType = QStringLiteral("ＴＣＣ       CD-90B･V-900");
    Prog().DigiPort = "COM2:";
    Prog().DigiPath = {"/dev/a", "/dev/b", "/dev/c", "/dev/d"};
    Prog().DigiBps = 4800;
    Prog().DigiParity = "偶数";
    Prog().DigiBit = 7;
    Prog().DigiStopBit = 2;
    Prog().DigiFlow = "ﾊｰﾄﾞｳｪｱ";
    Prog().DigiCheck = "なし";
    Digi() = DigiStateRec{};
  }
  void TearDown() override {
    Prog() = savedProg_;
    Digi() = savedDigi_;
    Hooks() = savedHooks_;
    DigiMain() = savedMain_;
    DigiSerialHook() = savedSerial_;
  }
  // Opens as a reading does: close, open, and initialise when ready.
  void start() {
    serial.DigiClose();
    serial.DigiOpen();
    if (Digi().DigiPortOK == -1) serial.DigiInit();
  }

  FakeDigiLine line;
  DigiSerial serial{line};
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  int beeps = 0;
  QString legend = "unset";
  QStringList records;
  std::function<void()> onDataIn;

private:
  ProgState savedProg_;
  DigiStateRec savedDigi_;
  RosHooks savedHooks_;
  DigiMainHooks savedMain_;
  DigiSerialHooks savedSerial_;
};

} // namespace

TEST(DigiPortSettings, SettingsTextFlowAndPath) {
  struct Case {
    Integer bps;
    const char* parity;
    Integer bits;
    float stop;
    const char* text;
  } cases[] = {
      {2400, "なし", 8, 1, "2400,N,8,1"}, {9600, "奇数", 7, 1.5f, "9600,O,7,1.5"}, {19200, "偶数", 8, 2, "19200,E,8,2"},
      {1200, "mark", 8, 1, "1200,8,1"},  {300, "なし", 8, 3, "300,N,8,"},
  };
  ProgState p;
  for (const Case& c : cases) {
    p.DigiBps = c.bps, p.DigiParity = QString::fromUtf8(c.parity), p.DigiBit = c.bits, p.DigiStopBit = c.stop;
    EXPECT_EQ(DigiSettingsText(p), c.text);
  }
  EXPECT_EQ(DigiFlowOf("ﾊｰﾄﾞｳｪｱ"), DigiFlow::Hardware);
  EXPECT_EQ(DigiFlowOf("Xon/Xoff"), DigiFlow::XonXoff);
  EXPECT_EQ(DigiFlowOf("なし"), DigiFlow::None);
  p.DigiPath = {"/dev/ttyUSB0", "/dev/ttyS1", "/dev/serial/by-id/x", "/dev/ttyUSB3"};
  p.DigiPort = "COM3:";
  EXPECT_EQ(DigiDevicePath(p), "/dev/serial/by-id/x");
  p.DigiPort = "COM5:";
  EXPECT_FALSE(DigiDevicePath(p));
}

TEST_F(DigiSerialTest, NoDeviceIsReadyWithoutAPort) {
  Prog().DigiType = "なし";
  start();
  EXPECT_EQ(line.opens, 0);
  EXPECT_EQ(Digi().DigiPortOK, -1);
  EXPECT_TRUE(line.written.isEmpty());
  serial.DigiBtnHelp();
  EXPECT_EQ(legend, ""); // the strip is shown, empty
}

TEST_F(DigiSerialTest, OpensWithTheSettingsAndInitialises) {
  Prog().DigiType = QStringLiteral("武藤工業     XLC No.0 ﾄﾞﾛｰﾓｰﾄﾞ");
  start();
  EXPECT_EQ(line.device, "/dev/b");
  EXPECT_EQ(line.settings, "4800,E,7,2");
  EXPECT_EQ(line.flow, DigiFlow::Hardware);
  EXPECT_EQ(Digi().DigiPortOK, -1);
  EXPECT_EQ(line.written, (QByteArrayList{"N21\r", "O2\r", "HM100\r", "R10", "A"}));
  // An open port is left as it is.
  serial.DigiOpen();
  EXPECT_EQ(line.opens, 1);
  serial.DigiBtnHelp();
  EXPECT_EQ(legend, "( 1:読み取り 2:一点戻る 3:一項目終了 4:一筆終了 )");
  serial.DigiClose();
  EXPECT_FALSE(line.isOpen());
  EXPECT_EQ(Digi().DigiPortOK, -1);
}

TEST_F(DigiSerialTest, PortErrors) {
  const auto box = [](const QString& port) {
    return MsgRequest{"シリアルポートエラー",
                      port + "ポートは他のアプリケーションが使用中か\n" + port +
                          "ポートを使用する設定のドライバがあります\nもしくは存在しないポートです",
                      MsgIcon::Exclamation, MsgButtons::Ok, 1};
  };
  line.openResult = false;
  start();
  EXPECT_EQ(Digi().DigiPortOK, 0);
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], box("COM2:"));
  // A port outside COM1: to COM4: is refused the same way, without trying a device.
  line.openResult = true;
  Prog().DigiPort = "COM9:";
  start();
  EXPECT_EQ(line.opens, 1);
  EXPECT_EQ(Digi().DigiPortOK, 0);
  EXPECT_EQ(dialogs.messages.back(), box("COM9:"));
}

TEST_F(DigiSerialTest, ConnectionCheck) {
  Prog().DigiCheck = "する";
  // A device that holds its data-set-ready line: no question.
  start();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Digi().DigiPortOK, -1);

  // A silent device: the question, No as the default; No works on without the device.
  line.dsr = false;
  dialogs.answers = {MsgAnswer::No};
  start();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const MsgRequest& q = dialogs.messages[0];
  EXPECT_EQ(q.caption, "接続確認");
  EXPECT_EQ(q.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(q.defaultButton, 2);
  EXPECT_TRUE(q.text.startsWith("座標読み取り装置が接続されていない可能性があります\n正しく接続されていますか？\n\n"));
  EXPECT_TRUE(q.text.endsWith("読み取りを中止する場合は [ｷｬﾝｾﾙ] を\n選択してください\n"));
  EXPECT_FALSE(line.isOpen());
  EXPECT_EQ(Digi().DigiNoDevice, -1);
  EXPECT_EQ(Digi().DigiPortOK, 0); // DigiInit sent nothing
  EXPECT_TRUE(line.written.isEmpty());

  // The next start asks nothing and keeps the port open.
  start();
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(line.isOpen());

  // Cancel: the port is closed and the reading does not start.
  Digi().DigiNoDevice = 0;
  dialogs.answers = {MsgAnswer::Cancel};
  start();
  EXPECT_FALSE(line.isOpen());
  EXPECT_EQ(Digi().DigiPortOK, 0);
  EXPECT_EQ(Digi().DigiNoDevice, 0);

  // Yes: the reading starts with the device.
  dialogs.answers = {MsgAnswer::Yes};
  start();
  EXPECT_TRUE(line.isOpen());
  EXPECT_EQ(Digi().DigiPortOK, -1);
}

TEST_F(DigiSerialTest, RecordsReachTheReadingOneAtATime) {
  start();
  line.input = "X000123.45,000067.89\r\nB";
  // A record whose handling opens a message box: bytes arriving meanwhile wait, then follow.
  onDataIn = [&] {
    onDataIn = nullptr;
    line.input += "\r\n";
    serial.Received(); // the line's event while the box is open
    records << "box closed";
  };
  serial.Received();
  EXPECT_EQ(records, (QStringList{"datain 123.45 67.89", "box closed", "back"}));
  QCoreApplication::processEvents();
  EXPECT_EQ(records, (QStringList{"datain 123.45 67.89", "box closed", "back", "kend", "hend"}));
  EXPECT_EQ(Digi().DigiRecvBusy, 0);
}

TEST_F(DigiSerialTest, CommunicationErrorEmptiesTheBufferAndTheHalfPoint) {
  Prog().DigiType = QStringLiteral("武藤工業     T-3");
  start();
  line.input = "0123456\r00045";
  serial.Received();
  EXPECT_EQ(records, (QStringList{""}));
  EXPECT_EQ(Digi().DigiNextAxis, "Y");
  EXPECT_EQ(Digi().DigiRecvBuf, "00045");
  line.input = "junk";
  serial.CommError(1004);
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "通信エラー");
  EXPECT_EQ(dialogs.messages[0].text,
            "通信エラーコード 1004\n\n座標読み取り装置のディップスイッチと\nプログラム側の通信設定が一致していません");
  EXPECT_EQ(Digi().DigiRecvBuf, "");
  EXPECT_EQ(line.input, "");
  // The next number record opens a new point.
  line.input = "0004500\r";
  serial.Received();
  EXPECT_EQ(records, (QStringList{"", ""}));
  serial.CommError(1006);
  EXPECT_EQ(dialogs.messages.back().text, "通信エラーコード 1006\n\n不完全な信号を受信しました");
}

// A record that runs past the buffer's limit is dropped up to its end, and the status line
// counts its bytes.
TEST_F(DigiSerialTest, RecordsLongerThanTheBufferAreDroppedAndTheStatusLineSaysSo) {
  QStringList states;
  Hooks().ShowState = [&](const QString& text) { states << text; };
  Prog().DigiType = QStringLiteral("武藤工業     T-3");
  start();
  line.input = "0123456\r" + QByteArray(300, '1');
  serial.Received();
  EXPECT_EQ(records, QStringList{""});
  EXPECT_LE(Digi().DigiRecvBuf.size(), 3);
  EXPECT_EQ(states, QStringList{"読み取れない受信データを 300 バイト破棄しました"});
  // The next record end closes the long record, with no hand-over; what follows decodes
  // (the point it broke into opens anew).
  line.input = "\r0123456\r0004500\r";
  serial.Received();
  EXPECT_EQ(records, (QStringList{"", "", "datain 1234.56 45"}));
  EXPECT_EQ(states.last(), "読み取れない受信データを 301 バイト破棄しました");
}

// The status line counts the bytes dropped over the whole reading, also across a reopened port
// (the tilt and centre dialogs reopen it).
TEST_F(DigiSerialTest, TheDroppedBytesAddUpOverTheReading) {
  QStringList states;
  Hooks().ShowState = [&](const QString& text) { states << text; };
  Prog().DigiType = QStringLiteral("武藤工業     T-3");
  start();
  for (qsizetype n : {300, 100, 1000}) {
    line.input = QByteArray(n, '1');
    serial.Received();
  }
  start();
  line.input = QByteArray(300, '1') + "\r";
  serial.Received();
  EXPECT_EQ(states, (QStringList{"読み取れない受信データを 300 バイト破棄しました", "読み取れない受信データを 400 バイト破棄しました",
                                 "読み取れない受信データを 1400 バイト破棄しました",
                                 "読み取れない受信データを 1701 バイト破棄しました"}));
}

// Every byte the line throws away is counted, also bytes a device's format drops by its own
// rules and records that end but fit no rule, and the count only grows, however the bytes arrive: a key word held back from the
// dropping is read, never taken back from the count.
TEST_F(DigiSerialTest, TheStatusLineCountsEveryByteThrownAwayAndOnlyGrows) {
  QStringList states;
  Hooks().ShowState = [&](const QString& text) { states << text; };
  const auto dropped = [](int n) { return QStringLiteral("読み取れない受信データを %1 バイト破棄しました").arg(n); };
  const QByteArray seiko = QByteArray(254, 'x') + "AK99";
  QByteArrayList oneByOne;
  for (char c : seiko) oneByOne << QByteArray(1, c);
  const struct {
    const char* device;
    QByteArrayList reads;
    QStringList records, states;
  } cases[] = {
      {"ＴＣＣ       CD-90B･V-900", {"zz?", "z"}, {}, {dropped(3), dropped(4)}},
      {"ＴＣＣ       SD-90H", {QByteArray(64 * 1024, 'z')}, {}, {dropped(64 * 1024)}},
      {"武藤工業     T-3 SEIKO-I/O変換器", oneByOne, {"kend"}, {dropped(254)}},
      // A record of the wrong length, then one whose fields hold noise.
      {"武藤工業     CX-3000 数学座標系", {"1\r", "00010z.00000200.001\r"}, {}, {dropped(2), dropped(22)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    Prog().DigiType = QString::fromUtf8(c.device);
    Digi().DigiDropped = 0;
    start();
    records.clear();
    states.clear();
    for (const QByteArray& r : c.reads) {
      line.input = r;
      serial.Received();
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(states, c.states);
  }
}

TEST_F(DigiSerialTest, OpeningResetsAHalfReceivedPoint) {
  Prog().DigiType = QStringLiteral("武藤工業     T-3");
  start();
  line.input = "0123456\r";
  serial.Received();
  start();
  line.input = "0004500\r";
  serial.Received();
  EXPECT_EQ(records, (QStringList{"", ""}));
  EXPECT_EQ(line.written.count("_"), 4); // re-armed after each read, and at each start
}

// An error of a line whose device went away closes the port at once, drops the half-read
// record, and ends the reading with one box naming the port, whatever errors follow; an error
// of a line still there is a communication error, the port kept open.
TEST_F(DigiSerialTest, AnErrorOfALostLineEndsTheReadingWithOneBox) {
  QStringList ends;
  Hooks().UnloadMonitor = [&] { ends << QStringLiteral("end, %1 boxes").arg(dialogs.messages.size()); };
  const MsgRequest lost{"シリアルポートエラー",
                        "COM2:ポート (/dev/b) との接続が切れました\n座標読み取り装置の接続を確認して、読み取りをやり直して下さい",
                        MsgIcon::Exclamation, MsgButtons::Ok, 1};
  start();
  serial.CommError(DigiSerial::ReadFailed);
  EXPECT_TRUE(line.isOpen());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "通信エラー");

  for (const auto& error : std::vector<std::function<void()>>{[&] { serial.CommError(DigiSerial::ReadFailed); },
                                                              [&] { serial.LineLost(); }}) {
    dialogs.messages.clear();
    ends.clear();
    start();
    line.input = "X0001";
    serial.Received();
    line.gone = true;
    error();
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(Digi().DigiRecvBuf, "");
    serial.CommError(DigiSerial::ReadFailed);
    serial.LineLost();
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, QStringList{"end, 0 boxes"});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], lost);
    line.gone = false;
  }
}

// A line lost while a record is handled, or while the reading's start waits on the connection
// check (a message box open in either), ends the reading only once that has finished.
TEST_F(DigiSerialTest, ALostLineEndsTheReadingAfterTheRecordOrTheStartUnderWay) {
  QStringList ends;
  Hooks().UnloadMonitor = [&] { ends << "end"; };
  start();
  line.input = "B";
  onDataIn = [&] {
    line.gone = true;
    serial.CommError(DigiSerial::ReadFailed);
    QCoreApplication::processEvents();
    records << QStringLiteral("record done, %1 ends").arg(ends.size());
  };
  serial.Received();
  QCoreApplication::processEvents();
  EXPECT_EQ(records.back(), "record done, 0 ends");
  EXPECT_EQ(ends.size(), 1);
  EXPECT_EQ(dialogs.messages.size(), 1u);

  dialogs.messages.clear();
  ends.clear();
  Prog().DigiCheck = "する";
  line.dsr = false;
  line.gone = false;
  struct LostWhileAsked : MessageBoxes {
    ScriptedDialogs* boxes;
    std::function<void()> lose;
    MsgAnswer show(const MsgRequest& request) override {
      if (!lose) return boxes->show(request);
      std::exchange(lose, nullptr)();
      QCoreApplication::processEvents();
      return MsgAnswer::Yes;
    }
  } asked;
  asked.boxes = &dialogs;
  asked.lose = [&] {
    line.gone = true;
    serial.CommError(DigiSerial::ReadFailed);
  };
  {
    DialogsScope scope(&asked, &dialogs, &dialogs);
    serial.DigiClose();
    serial.DigiOpen();
    EXPECT_TRUE(ends.isEmpty());
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(ends.size(), 1);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(DigiSerialTest, InstallFillsThePortHooksWhileItLives) {
  const DigiPortHooks saved = DigiPort();
  {
    DigiSerialInstall install(serial);
    DigiPortRun(DigiPort().DigiOpen);
    EXPECT_TRUE(line.isOpen());
  }
  EXPECT_FALSE(DigiPort().DigiOpen);
  DigiPort() = saved;
}
