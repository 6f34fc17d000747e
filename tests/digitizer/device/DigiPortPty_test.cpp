// The port end to end: a pair of pseudo-terminals made by socat, the program's port adapter on
// one end and the test playing the digitizer on the other.
#include "digitizer/device/QtDigiLine.h"

#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/device/DigiRecordLog.h"
#include "route/RosData.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DigiPortPty : public ::testing::Test {
protected:
  void SetUp() override {
    const QString socatPath = QStandardPaths::findExecutable("socat");
    if (socatPath.isEmpty()) GTEST_SKIP() << "socat is not installed";
    const QString dir = makeTempDir();
    programEnd_ = dir + "/digi";
    deviceEnd_ = dir + "/device";
    socat_.start(socatPath, {"pty,raw,echo=0,link=" + programEnd_, "pty,raw,echo=0,link=" + deviceEnd_});
    ASSERT_TRUE(socat_.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(programEnd_) && QFileInfo::exists(deviceEnd_); }, 5000));

    savedProg_ = Prog();
    savedDigi_ = Digi();
    savedSerial_ = DigiSerialHook();
    Digi() = DigiStateRec{};
    Prog().DigiPort = "COM1:";
    Prog().DigiPath[0] = programEnd_;
    Prog().DigiCheck = "なし";
    Prog().DigiFlow = "ﾊｰﾄﾞｳｪｱ";
    DigiSerialHook().Digi_DataIn = [this] {
      const DigiStateRec& d = Digi();
      records << (d.DigiCmdWord == "datain" ? QStringLiteral("datain %1 %2").arg(d.DigiRawX).arg(d.DigiRawY) : d.DigiCmdWord);
    };
    adapter_ = new DigiPortAdapter(&programPort_);
    device_.setPortName(deviceEnd_);
    ASSERT_TRUE(device_.open(QIODevice::ReadWrite));
  }
  void TearDown() override {
    if (socat_.state() == QProcess::NotRunning) return;
    device_.close();
    delete adapter_;
    programPort_.close();
    socat_.terminate(); // by its process id
    socat_.waitForFinished(5000);
    Prog() = savedProg_;
    Digi() = savedDigi_;
    DigiSerialHook() = savedSerial_;
  }

  // Starts a reading as the reading and the set-up dialogs do.
  void start(const char* type) {
    Prog().DigiType = QString::fromUtf8(type);
    DigiPort().DigiClose();
    DigiPort().DigiOpen();
    ASSERT_EQ(Digi().DigiPortOK, -1);
    DigiPort().DigiInit();
    ASSERT_EQ(Digi().DigiPortOK, -1);
  }
  // What the device receives until it holds `expected` bytes (or a second has passed).
  QByteArray deviceReads(qsizetype expected) {
    QByteArray got;
    (void)QTest::qWaitFor([&] {
      got += device_.readAll();
      return got.size() >= expected;
    }, 3000);
    QTest::qWait(50);
    return got + device_.readAll();
  }
  // The device sends bytes in pieces; the program decodes them as they come.
  void deviceSends(const QByteArray& bytes, qsizetype piece, qsizetype records_) {
    for (qsizetype i = 0; i < bytes.size(); i += piece) {
      device_.write(bytes.mid(i, piece));
      device_.waitForBytesWritten(1000);
      QTest::qWait(5);
    }
    (void)QTest::qWaitFor([&] { return records.size() >= records_; }, 3000);
  }

  QStringList records;
  QSerialPort device_;

private:
  QProcess socat_;
  QString programEnd_, deviceEnd_;
  QSerialPort programPort_;
  DigiPortAdapter* adapter_ = nullptr;
  ProgState savedProg_;
  DigiStateRec savedDigi_;
  DigiSerialHooks savedSerial_;
};

} // namespace

TEST_F(DigiPortPty, AsciiPointsAndKeys) {
  Prog().DigiBps = 4800, Prog().DigiParity = "偶数", Prog().DigiBit = 7, Prog().DigiStopBit = 2;
  start("ＴＣＣ       CD-90B･V-900");
  EXPECT_EQ(deviceReads(0), ""); // this device needs no initialisation
  deviceSends("X000123.45,000067.89\r\nBX000001.00,000002.00\r\n\r\n", 3, 5);
  EXPECT_EQ(records, (QStringList{"datain 123.45 67.89", "back", "datain 1 2", "kend", "hend"}));
}

TEST_F(DigiPortPty, InitialisationAndPointMode) {
  Prog().DigiBps = 9600, Prog().DigiParity = "なし", Prog().DigiBit = 8, Prog().DigiStopBit = 1;
  start("武藤工業     XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ");
  EXPECT_EQ(deviceReads(18), "N21\rO2\rHM100\rR10B");
  deviceSends("112345,67890\r\n3\r\n", 1, 2);
  EXPECT_EQ(records, (QStringList{"datain 678.9 123.45", "kend"}));
}

TEST_F(DigiPortPty, BinaryRecords) {
  Prog().DigiBps = 19200, Prog().DigiParity = "なし", Prog().DigiBit = 8, Prog().DigiStopBit = 1;
  Prog().DigiFlow = "なし";
  start("ｾｲｺｰ電子工業 DH ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ");
  EXPECT_EQ(deviceReads(3), "\x1b!1");
  deviceSends("@C" + QByteArray::fromHex("44404040404140500d") + "@B" + QByteArray(8, '@') + "\r", 4, 2);
  EXPECT_EQ(records, (QStringList{"datain 0.05 -6553.2", "kend"}));
}

TEST_F(DigiPortPty, PlotterIsPromptedAfterEachPoint) {
  Prog().DigiBps = 9600, Prog().DigiParity = "奇数", Prog().DigiBit = 8, Prog().DigiStopBit = 1.5f;
  start("グラフテック GP-GLﾌﾟﾛｯﾀ 0.01mm");
  EXPECT_EQ(deviceReads(1), "C");
  deviceSends("1000,2000,\x03", 2, 1);
  EXPECT_EQ(records, (QStringList{"datain 20 10"}));
  EXPECT_EQ(deviceReads(1), "C");
}

// A noisy line: 1 MB of random bytes, ended as a record is, then records. However the line cuts
// the bytes into reads, the noise gives no point and no button, the records after it read, and
// the status line counts every byte of the noise and its end: mostly records longer than the
// buffer for XLC (CR LF ends), mostly short records of the wrong length for CX-3000 (CR ends).
TEST_F(DigiPortPty, NoiseGivesNothingAndTheRecordsAfterItRead) {
  Prog().DigiBps = 9600, Prog().DigiParity = "なし", Prog().DigiBit = 8, Prog().DigiStopBit = 1;
  QByteArray noise(1 << 20, '\0');
  quint32 seed = 1;
  for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 24);
  const struct {
    const char* device;
    qsizetype init; // bytes of the device's initialisation
    QByteArray end, records;
    QStringList read;
  } cases[] = {
      {"武藤工業     XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ", 18, "\r\n", "112345,67890\r\n3\r\n", {"datain 678.9 123.45", "kend"}},
      {"武藤工業     CX-3000 数学座標系", 0, "\r", "000100.00000200.002\r" + QByteArray(18, '0') + "4\r", {"datain 200 100", "kend"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    records.clear();
    Digi().DigiDropped = 0;
    start(c.device);
    deviceReads(c.init);
    const QByteArray bytes = noise + c.end + c.records;
    deviceSends(bytes, 4096, c.read.size());
    EXPECT_EQ(records, c.read);
    EXPECT_EQ(Digi().DigiDropped, noise.size() + c.end.size());
    // The status line's count is that of the same bytes in one read.
    DigiRecordLog oneRead;
    DigiDecoder decoder(oneRead);
    decoder.setDevice(FindDigiDevice(Prog().DigiType));
    EXPECT_EQ(Digi().DigiDropped, decoder.feed(bytes));
  }
}
