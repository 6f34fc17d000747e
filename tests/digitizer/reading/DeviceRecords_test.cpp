// Points received on the serial line reach the reading through the record decoder.
#include "ReadingFixture.h"

#include "../device/FakeDigiLine.h"
#include "digitizer/device/DigiSerial.h"

#include <QCoreApplication>

namespace {

using DeviceRecords = ReadingTest;

// Sends four coordinate records through a fake serial line and checks that they become one stroke
// of the current item. Received() decodes the input, Digi_DataIn takes the points through
// DigiSerialHook, and pending events are run before the strokes are compared.
TEST_F(DeviceRecords, PointsFromTheLineBecomeStrokesOfTheItemBeingRead) {
  start(1, {ShuCut});
  Prog().DigiType = QStringLiteral("ＴＣＣ       CD-90B･V-900");
  Prog().DigiPort = "COM1:";
  Prog().DigiPath = {"/dev/a", "/dev/b", "/dev/c", "/dev/d"};
  Prog().DigiBps = 4800;
  Prog().DigiParity = "偶数";
  Prog().DigiBit = 7;
  Prog().DigiStopBit = 2;
  Prog().DigiFlow = "ﾊｰﾄﾞｳｪｱ";
  Prog().DigiCheck = "なし";
  DigiSerialHook().Digi_DataIn = Digi_DataIn;
  FakeDigiLine line;
  DigiSerial serial{line};
  serial.DigiClose();
  serial.DigiOpen();
  ASSERT_EQ(Digi().DigiPortOK, -1);
  // Device values are multiplied by the scale: 40.00 x 0.1 = 4 and 30.00 x 0.1 = 3, which gives
  // the area 12 below.
  Digi().DigiScaleX = Digi().DigiScaleY = 0.1;
  line.input = "X000000.00,000000.00\r\nX000000.00,000040.00\r\nX000030.00,000040.00\r\nX000030.00,000000.00\r\n";
  serial.Received();
  QCoreApplication::processEvents();
  EXPECT_EQ(strokesOf(Ros(), 1, 1, 1), (std::vector<Stroke>{{{"0", "0"}, {"0", "4"}, {"3", "4"}, {"3", "0"}}}));
  EXPECT_EQ(Prog().RosChanged, -1);
  cmd("D");
  EXPECT_EQ(raw(1), "12");
}

} // namespace
