#pragma once
// The calculation conditions dialog's rules: what its lists and boxes show, the haul-method
// rows and their checks, and what OK stores.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The method list: position + 1 = KEIHOU.
const QStringList& CalcKeihouNames();
// The text of the average-digits label for a method list position.
QString CalcHeiLabel(int keihouSel);
// The rounding list: positions 0..3 stand for the rounding kinds 0, 4, 5 and 9.
const QStringList& CalcRudNames();
int CalcRudSel(Integer kind); // -1 for a kind the list does not offer
Integer CalcRudKind(int sel);

// The ten digit settings in the order of the digit lists 0..9: SOKKETA, DANKETA, HEIKETA,
// DORKETA, ZAKETA, JHANKETA, JCZUSIKETA, JZUSIKETA, JJUDANKETA, JHEIKYOKETA.
inline constexpr int kCalcKetas = 10;
Integer& CalcKeta(RosData& ros, int i);
Integer CalcKeta(const RosData& ros, int i);

// The last haul method's distance as loading and adding show it, and as deleting shows it.
inline constexpr char kIdoLastLoad[] = "99999999";
inline constexpr char kIdoLastDel[] = "9999999";

// One row of the haul-method grid.
struct IdoRow {
  QString Kyori; // distance limit as text
  QString Name;
};

// What the dialog's controls hold. A position of -1 means nothing is selected.
struct CalcForm {
  int Keihou = -1;
  std::array<int, kCalcKetas> Keta{};
  bool DanKkou = false;
  std::array<int, 2> Rud{}; // HEIRUD, DORRUD
  int UseMencho = 0;        // 0 "変更前", 1 "変更後"
  std::vector<IdoRow> Ido;  // at least one row
  bool Jusin = false;
  bool PlsOut = false;
  bool HCalc2 = false;
  bool IdoMvMax = false;
};

// The controls as the dialog loads them.
CalcForm CalcLoad(const RosData& ros, const ProgState& prog);

// The row header of haul-method row r (from 1) below a row whose distance text is prevKyori:
// r & " :(" & the previous limit & " <)".
QString IdoRowHead(int r, const QString& prevKyori);

// The first failure of the haul-method rows in movement mode (the last row is exempt).
struct IdoError {
  int Row = 0;
  QString Msg;
  bool PutCursor = false; // the cursor goes to the distance cell
};
std::optional<IdoError> CalcIdoCheck(const std::vector<IdoRow>& rows);

// Whether changing the plus-station option clears the no-move boundaries (movement mode).
bool CalcPlsOutClearsIdofuno(const RosData& ros, bool plsOut);

// Stores the form: method, digits, per-item digits, roundings, value set, haul methods, the
// centroid option, PLSOUT, HCalc2 and IdoMvMax. A list without a selection keeps its setting.
void CalcStore(RosData& ros, ProgState& prog, const CalcForm& form);

// OK of the calculation conditions dialog on the current route: the movement-data warning
// (volume mode) or the haul-method check (movement mode), the settings stored, the no-move
// boundaries cleared when the plus-station option changed (movement mode), `hide`, the
// movement set-up rebuilt (movement mode) and the route marked modified. False when it stops;
// error then holds a failed haul-method check, not yet shown.
bool CalcSetOk(const CalcForm& form, const std::function<void()>& hide, std::optional<IdoError>& error);
