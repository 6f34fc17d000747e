#pragma once
// The print settings of each sheet kind as the sheet-settings dialog shows them: the state
// of every control that edits a field, how a kind's loader fills it from the route and how
// its saver stores it back.
//
// Saving compares the controls with the state the loader left them in and stores only the
// fields whose controls the user changed, all of them in one pass: an OK without edits
// leaves every field as it was (it still marks the route as modified).
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Control states; -1 is "no option of the group selected" or "no list position".
struct HyoForm {
  int OptSokUD = 0;           // station-name line: 0 上段, 1 下段
  bool chkPlus = false;       // プラス杭に対応するNo.杭を付ける
  bool chkPlsOut = false;     // ﾌﾟﾗｽ杭を出力
  int optOutsel = 0;          // value set printed: 0 変更前, 1 変更後
  std::array<bool, 2> chkColumn{true, true}; // value set 1 / 2 printed
  int OptColumn1 = 0;         // value set 1 line: 0 上段, 1 下段 (OptColumn(0), (1))
  int OptColumn2 = 3;         // value set 2 line: 2 上段, 3 下段 (OptColumn(2), (3))
  std::array<bool, 2> chkKouname{true, false}; // 項目名１, 項目名２
  int optKouname = 0;         // 0 １→２, 1 ２→１
  QString txtKouname = QStringLiteral("0");
  int optZeromode = 0;        // 0 "0", 1 blank, 2 "-"
  QString txtHyodai;
  std::array<QString, 7> ssHyo; // titles by mix of item kinds
  std::array<QString, 3> ssKou; // headings of area, slope-length and base-width items
  bool chkRosnamePrn = false;
  bool chkKubListOn = false;
  int optPlotType = 0;        // 0 点プロット, 1 十字プロット, 2 結線
  QString txtPlotWidth;
  std::array<int, 2> cmbHeiko{-1, -1}; // balance-line style codes 0..5
  bool chkMcvPlsout = false;
  int optmcvOutsel = 0;
  bool chkMvCalcOn = false;
  int cmbPrnUdType = -1;
  int cmbPtype = -1;          // position in the style list
  std::array<QString, 2> txtMar; // top, left margin
  int cmbPap = -1;            // position in the paper list
  int optPDir = -1;           // 0 縦, 1 横
  bool operator==(const HyoForm&) const = default;
};

// The sheet kinds (`Hyomode`) in the order of the route-conditions launcher.
const QStringList& HyoModes();
// The sheet name of a kind ("土量計算表" for "DOR"); empty for an unknown kind.
QString HyoSheetName(const QString& hyomode);
// The kind of a sheet name ("DOR" for "土量計算表"); empty for an unknown name.
QString HyoModeOfSheet(const QString& sheetName);

// The loader of the kind: the control states of its fields. `paperList` is the list the
// paper box was filled from (empty when the box is not filled); the stored paper is
// selected in it when present. An unknown kind leaves the form as it is.
void HyoLoad(const QString& hyomode, const RosData& ros, Integer prnUdType,
             const std::vector<Integer>& paperList, HyoForm& form);

enum class HyoSaveResult { Saved, PaperRefused };

// The saver of the kind. `loaded` is the form as the loader left it, `edited` as the user
// left it; `styleFiles` are the file names of the style list, `paperList` the codes of the
// paper box. Marks the route modified (`rosChanged`) on success. The mass curve refuses
// an empty paper list (PaperRefused): then nothing is stored.
HyoSaveResult HyoSave(const QString& hyomode, const HyoForm& loaded, const HyoForm& edited,
                      const QStringList& styleFiles, const std::vector<Integer>& paperList,
                      RosData& ros, Integer& prnUdType, Integer& rosChanged);

// The margins, style, paper and orientation the saver of the kind would store from the form,
// for checking them against the room the sheet leaves (MarginsRefused) before anything is
// stored. The other fields are left out.
SheetPage HyoSavedPage(const QString& hyomode, const HyoForm& loaded, const HyoForm& edited,
                       const QStringList& styleFiles, const std::vector<Integer>& paperList, const RosData& ros);
// Whether the user changed a control of the margins, style, paper or orientation.
bool HyoPageEdited(const HyoForm& loaded, const HyoForm& edited);

// The number of blanks a spacing text gives: its leading number rounded half to even,
// never below 0.
int HyoSpacing(const QString& text);

// The item-name sample: the names of the first item with both names non-blank ("切土" and
// "C1" without such an item) composed as the sheets compose a printed item name.
QString HyoKouNameSample(const RosData& ros, bool name1, bool name2, int order,
                         const QString& spacing);

// The balance-line style code of a style's text ("実線" 0 ... "引かない" 5; others 0).
const QStringList& HeikoStyles();
int HeikoStyleCode(const QString& text);
