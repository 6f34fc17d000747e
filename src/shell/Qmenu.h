#pragma once
// The quick menu's buttons as data: design-time captions, status-bar hints, the buttons that
// need stations, and its position in the settings file.
#include <QPoint>
#include <QString>

// Buttons of the array Command1, indexes 0 to 12; 3 and 7 are not used.
inline constexpr int kQmenuButtons = 13;
// The caption a button carries when the quick menu loads; "" for an unused index.
QString QmenuCaption(int index);
// The status-bar hint of a caption; "" for a caption without one.
QString QmenuHint(const QString& caption);
// Buttons 5, 6 and 12 refuse to run without stations.
bool QmenuNeedsStations(int index);

// The position stored in section ALLWINDOW (QMENUTOP, QMENULEFT, twips). A missing key or one
// that is not a whole number takes its default, the main window's top or left plus 100.
QPoint ReadQmenuPos(const QString& iniFile, QPoint mainTopLeft);
void WriteQmenuPos(const QString& iniFile, QPoint topLeft);
