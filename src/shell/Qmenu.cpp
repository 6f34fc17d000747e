/*
 * Serves the quick menu's captions and hints from fixed tables and keeps its position as two
 * separate settings. A button's caption is found by its index, but its hint by the caption text,
 * so the hint follows whatever text the button shows. The caption and hint texts must therefore
 * match character for character.
 */
#include "shell/Qmenu.h"

#include "route/common/Ini.h"

namespace {

const QString kSection = QStringLiteral("ALLWINDOW");

// The empty fallback text does not parse as a number, so a missing key and a malformed one such as
// "12.5" both end at def.
int readTwips(const QString& iniFile, const QString& key, int def) {
  bool ok = false;
  const int v = GetIni(iniFile, kSection, key, QString()).toInt(&ok);
  return ok ? v : def;
}

} // namespace

QString QmenuCaption(int index) {
  static const char* const captions[kQmenuButtons] = {
      "開く", "路線条件の設定", "移動計算モード", "", "測点・距離の入力", "面積･長さ", "図面読取",
      "", "印刷", "保存", "QX-MOKの終了", "新規路線", "重心位置の入力"};
  return index >= 0 && index < kQmenuButtons ? QString::fromUtf8(captions[index]) : QString();
}

QString QmenuHint(const QString& caption) {
  static const char* const hints[][2] = {
      {"新規路線", "新規路線の作成を行います"},
      {"開く", "路線ファイルを開きます"},
      {"路線条件の設定", "路線条件の設定を行います"},
      {"測点・距離の入力", "測点・距離の入力を行います"},
      {"面積･長さ", "面積・長さの入力を行います"},
      {"図面読取", "座標読み取り装置から図面の読み取りを行います"},
      {"重心位置の入力", "断面の重心位置と半径（Ｒ）の入力を行います"},
      {"印刷", "計算表の出力を行います"},
      {"保存", "路線データを上書き保存します"},
      {"移動計算モード", "移動計算モードに入ります"},
      {"土量計算モード", "土量計算モードに入ります"},
      {"QX-MOKの終了", "本システムを終了します"}};
  for (const auto& h : hints)
    if (caption == QString::fromUtf8(h[0])) return QString::fromUtf8(h[1]);
  return {};
}

bool QmenuNeedsStations(int index) { return index == 5 || index == 6 || index == 12; }

// Left and top fall back independently: with the main window at left 200 and no QMENULEFT, the
// menu takes 300 and still uses a stored QMENUTOP.
QPoint ReadQmenuPos(const QString& iniFile, QPoint mainTopLeft) {
  return {readTwips(iniFile, QStringLiteral("QMENULEFT"), mainTopLeft.x() + 100),
          readTwips(iniFile, QStringLiteral("QMENUTOP"), mainTopLeft.y() + 100)};
}

void WriteQmenuPos(const QString& iniFile, QPoint topLeft) {
  PutIni(iniFile, kSection, QStringLiteral("QMENUTOP"), QString::number(topLeft.y()));
  PutIni(iniFile, kSection, QStringLiteral("QMENULEFT"), QString::number(topLeft.x()));
}
