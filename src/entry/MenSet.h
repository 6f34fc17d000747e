#pragma once
// The input settings dialog's rules: what its boxes, lists and prefix grid show, its checks
// and what OK stores.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// Columns of the prefix grid.
enum SkmCol : int { SkmColName = 1, SkmColFit = 2, SkmColFunc = 3, SkmColKeta = 4, SkmCols = 4 };

// The function-key list of column 3: "--", then one caption per key ("F" & n on an AT keyboard,
// "f･" & n otherwise; keys 1, 2 and 10 in parentheses).
QStringList IpFuncKeyList(const QString& kbType, int keys);
// The digits list of column 4: "-", "1" .. "10".
QStringList IpKetaList();
// The caption of the automatic-calculation box for the typed distance fields.
QString IpEtcCaption(bool ta, bool tu);
// The caption of the automatic-calculation box after a click on "単距離" (ta) or "追加距離".
QString IpEtcCaptionAfterClick(bool ta);
// The value-set options and the centroid list.
const QStringList& IpJukeiNames();

// One row of the prefix grid.
struct SkmRow {
  QString SNAME;
  bool AutoFit = true;
  int Func = 0; // list position
  int Keta = 0; // list position
};

// What the dialog's controls hold. A position of -1 means nothing is selected.
struct IpForm {
  bool InpNo = false, InpTa = false, InpTu = false;
  bool AutoCal = false;
  bool AutoSkm = false;
  int AutoSkmSel = -1;
  bool AutoInc = false;
  QString Kuikyo;
  std::array<int, 3> BSE{-1, -1, -1}; // BC, SP, EC
  QStringList Names;                  // prefix names of the name lists
  std::vector<SkmRow> Skm;            // grid rows
  int IpMencho = 0;                   // 0 "変更前", 1 "変更後"
  bool DigiUse = false, AfterRud = false, Dbeep = false, XYLog = false;
  int Jukei = -1;
};

// The controls as the dialog loads them for a keyboard with `keys` function keys.
IpForm IpLoad(const RosData& ros, int keys);

// The No.-stake spacing as the box shows it: the text's number with SOKKETA decimals.
QString IpKuikyoText(const QString& text, Integer sokketa);

// The name list's position after a refill with `count` names; -1 when it no longer exists.
int IpRefillSel(int sel, int count);

// A new prefix row: no name, "合致" checked, no function key, no digits.
SkmRow IpNewSkmRow();

// The question of "削除(&D)".
QString IpDelMsg(const QString& name);

// The message that refuses OK, if any.
std::optional<QString> IpCheck(const IpForm& form);

// Stores the form into the route; JUKEI is kept when nothing is selected.
void IpStore(RosData& ros, const IpForm& form);

// OK of the input settings dialog on the current route: the checks (their message shown with
// the dialog's caption), the settings stored, the route marked modified and, in volume mode,
// the station grid, the palette and the area grid refreshed. False when refused.
bool IpSetOk(const IpForm& form);
