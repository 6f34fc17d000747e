/*
 * Runs the digitizer's port over a DigiLine: opens and closes it, sends the device's initial
 * writes and feeds received bytes to the decoder, which hands records back through DataIn to the
 * reading state and its hook. DigiOpen, DigiClose and DigiInit set DigiPortOK to 0 on entry and to
 * -1 on success. Message boxes can let further events in, so handling_, opening_ and lost_ hold
 * back nested reads and delay the notice of a lost line until the current work has returned.
 */
#include "digitizer/device/DigiSerial.h"

#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/device/DigiPortSettings.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "hooks/DigiMainHooks.h"

#include <QTimer>

DigiSerialHooks& DigiSerialHook() {
  static DigiSerialHooks hooks;
  return hooks;
}

DigiSerial::DigiSerial(DigiLine& line, QObject* parent) : QObject(parent), line_(line), decoder_(*this) {}

void DigiSerial::emptyBuffer() {
  decoder_.clear();
  Digi().DigiRecvBuf.clear();
}

void DigiSerial::portErrorBox() {
  CallHook(Hooks().BusyCursor, false);
  CallHook(Hooks().Beep);
  const QString port = Prog().DigiPort;
  MsgBox(QStringList{port + QStringLiteral("ポートは他のアプリケーションが使用中か"),
                     port + QStringLiteral("ポートを使用する設定のドライバがあります"),
                     QStringLiteral("もしくは存在しないポートです")},
         MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("シリアルポートエラー"));
}

void DigiSerial::DigiOpen() {
  // The question box in openPort can let a loss of the line in; endLost does nothing while this
  // flag is set, so it is queued again once the flag is down.
  opening_ = true;
  openPort();
  opening_ = false;
  if (lost_) QTimer::singleShot(0, this, &DigiSerial::endLost);
}

void DigiSerial::openPort() {
  DigiStateRec& d = Digi();
  const ProgState& p = Prog();
  d.DigiPortOK = 0;
  // Having no device configured and finding the line already open both count as success, and an
  // open line is not set up anew.
  if (p.DigiType == QStringLiteral("なし") || line_.isOpen()) {
    d.DigiPortOK = -1;
    return;
  }
  const std::optional<QString> path = DigiDevicePath(p);
  if (!path || !line_.open(*path, DigiSettingsText(p), DigiFlowOf(p.DigiFlow))) return portErrorBox();
  opened_ = p.DigiPort + QStringLiteral("ポート (") + *path + u')';
  // The question comes only when the check is switched on, data-set-ready is down and an earlier
  // No (DigiNoDevice -1) is not still in force.
  if (p.DigiCheck != QStringLiteral("する") || line_.dataSetReady()) {
    d.DigiNoDevice = 0;
  } else if (d.DigiNoDevice != -1) {
    CallHook(Hooks().BusyCursor, false);
    CallHook(Hooks().Beep);
    const MsgAnswer a = MsgBox(QStringList{QStringLiteral("座標読み取り装置が接続されていない可能性があります"),
                                           QStringLiteral("正しく接続されていますか？"), QString(),
                                           QStringLiteral("座標読み取り装置が正しく接続されている場合は [はい] を"),
                                           QStringLiteral("座標読み取り装置を使用しないで作業を進める場合は [いいえ] を"),
                                           QStringLiteral("読み取りを中止する場合は [ｷｬﾝｾﾙ] を"),
                                           QStringLiteral("選択してください"), QString()},
                               MsgIcon::Exclamation, MsgButtons::YesNoCancel, QStringLiteral("接続確認"), 2);
    if (a == MsgAnswer::Yes) {
      CallHook(Hooks().BusyCursor, true);
      d.DigiNoDevice = 0;
    } else {
      line_.close();
      // No closes the line but goes on to DigiPortOK -1, so work continues without a device; any
      // other answer but Yes returns with DigiPortOK still 0.
      d.DigiNoDevice = a == MsgAnswer::No ? -1 : 0;
      if (a != MsgAnswer::No) return;
    }
  }
  emptyBuffer();
  decoder_.resetAxis(); // a point half received before the port closed is not completed
  d.DigiNextAxis = QStringLiteral("X");
  d.DigiPortOK = -1;
}

void DigiSerial::DigiClose() {
  Digi().DigiPortOK = 0;
  if (line_.isOpen()) {
    line_.close();
    emptyBuffer();
  }
  Digi().DigiPortOK = -1;
}

void DigiSerial::DigiInit() {
  DigiStateRec& d = Digi();
  d.DigiPortOK = 0;
  if (d.DigiNoDevice == -1) return;
  // An unknown device type or a closed line sends nothing, yet the operation still ends as
  // successful.
  if (const DigiDevice* device = FindDigiDevice(Prog().DigiType); device && line_.isOpen())
    for (const QByteArray& bytes : DigiInitWrites(*device, d.DigiDispText)) line_.write(bytes);
  d.DigiPortOK = -1;
}

void DigiSerial::DigiBtnHelp() { CallHook(DigiMain().DigiKeyShow, DigiLegend(Prog().DigiType)); }

void DigiSerial::Received() {
  // A record being handled (a message box may be open) keeps the bytes in the line's buffer
  // until it returns.
  if (handling_ || !line_.isOpen()) return;
  handling_ = true;
  DigiStateRec& d = Digi();
  d.DigiRecvBusy = -1;
  const QByteArray input = line_.readAll();
  d.DigiRecvBusy = 0;
  // Looked up at each receive, so a changed DigiType applies from the next bytes on.
  decoder_.setDevice(FindDigiDevice(Prog().DigiType));
  if (const qsizetype dropped = decoder_.feed(input)) {
    d.DigiDropped += dropped;
    CallHook(Hooks().ShowState, DigiDroppedText(d.DigiDropped));
  }
  d.DigiRecvBuf = QString::fromLatin1(decoder_.pending());
  d.DigiNextAxis = decoder_.nextAxis();
  handling_ = false;
  if (lost_) QTimer::singleShot(0, this, &DigiSerial::endLost);
  // Bytes that came in while a record was handled were left in the line by the guard at the top; a
  // queued call fetches them, as no further event need arrive for them.
  if (line_.isOpen() && line_.bytesAvailable() > 0) QTimer::singleShot(0, this, &DigiSerial::Received);
}

QString DigiDroppedText(qsizetype bytes) {
  return QStringLiteral("読み取れない受信データを %1 バイト破棄しました").arg(bytes);
}

void DigiSerial::CommError(int code) {
  // Errors that follow a loss are swallowed, and an error on a line that is gone becomes the loss
  // itself, so the user does not get an error box on top of the loss notice.
  if (lost_) return;
  if (line_.lost()) return LineLost();
  CallHook(Hooks().Beep);
  QString text;
  switch (code) {
  case 3: text = QStringLiteral("通信速度が速すぎます\nまたはデータの送信量が多すぎます"); break;
  case 1001:
  case 1004:
  case 1009:
    text = QStringLiteral("座標読み取り装置のディップスイッチと\nプログラム側の通信設定が一致していません");
    break;
  case 1008: text = QStringLiteral("受信バッファがいっぱいです\n通信速度を今より遅く設定してください"); break;
  default: text = QStringLiteral("不完全な信号を受信しました");
  }
  MsgBox(QStringLiteral("通信エラーコード ") + QString::number(code) + QStringLiteral("\n\n") + text,
         MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("通信エラー"));
  // What remains of the broken record is discarded in the decoder, the reading state and the line
  // alike; otherwise a leftover X could be paired with a Y of the next point.
  emptyBuffer();
  decoder_.resetAxis();
  Digi().DigiNextAxis = QStringLiteral("X");
  Digi().DigiCmdWord.clear();
  if (line_.isOpen()) line_.clearInput();
}

void DigiSerial::LineLost() {
  if (lost_ || !line_.isOpen()) return;
  // Set before the close, so that an error raised by closing is ignored in CommError.
  lost_ = true;
  line_.close();
  emptyBuffer();
  decoder_.resetAxis();
  Digi().DigiNextAxis = QStringLiteral("X");
  Digi().DigiCmdWord.clear();
  // Told from the event loop, after the line's own event has returned.
  QTimer::singleShot(0, this, &DigiSerial::endLost);
}

void DigiSerial::endLost() {
  // A record being handled or the port being opened (a message box may be open) finishes first.
  if (!lost_ || handling_ || opening_) return;
  // Cleared before the hooks and the box: endLost may be queued more than once, and a second call
  // arriving while the box is open must return at once.
  lost_ = false;
  CallHook(DigiSerialHook().Digi_PortLost);
  CallHook(Hooks().UnloadMonitor);
  CallHook(Hooks().BusyCursor, false);
  CallHook(Hooks().Beep);
  MsgBox(QStringList{opened_ + QStringLiteral(" との接続が切れました"),
                     QStringLiteral("座標読み取り装置の接続を確認して、読み取りをやり直して下さい")},
         MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("シリアルポートエラー"));
}

void DigiSerial::DataIn(const QString& cmdWord, double rawX, double rawY) {
  DigiStateRec& d = Digi();
  d.DigiCmdWord = cmdWord;
  d.DigiRawX = rawX;
  d.DigiRawY = rawY;
  CallHook(DigiSerialHook().Digi_DataIn);
}

void DigiSerial::Rearm() { DigiInit(); }

DigiSerialInstall::DigiSerialInstall(DigiSerial& s) {
  // The hooks keep a reference to s, so s must outlive this object; DigiPortAdapter ensures it by
  // declaring serial_ before install_.
  DigiPortHooks& h = DigiPort();
  h.DigiOpen = [&s] { s.DigiOpen(); };
  h.DigiClose = [&s] { s.DigiClose(); };
  h.DigiInit = [&s] { s.DigiInit(); };
  h.DigiBtnHelp = [&s] { s.DigiBtnHelp(); };
}

DigiSerialInstall::~DigiSerialInstall() { DigiPort() = {}; }
