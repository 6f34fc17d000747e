#pragma once
// What the operation dialogs of movement mode hold and do, apart from their widgets: the
// point-to-point move dialog, the net-fill and waste dialog and the no-move boundaries
// dialog. The dialog windows show a form, pass the user's choices into it and run these;
// the OKs work on the current route and movement data.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <vector>

inline const QString kSagyoAdd = QStringLiteral("点間移動の追加");
inline const QString kSagyoChg = QStringLiteral("作業内容の変更");
inline const QString kJS1Add = QStringLiteral("純盛土・捨土の追加");
inline const QString kJS1Chg = QStringLiteral("純盛土・捨土の変更");

// How a dialog's OK ended.
enum class DlgEnd { Done, Closed, StayOpen };

// The point-to-point move dialog (frmsagyo).
struct SagyoForm {
  QString caption;               // the mode: kSagyoAdd or kSagyoChg
  Long station = 0, op = 0;      // current station, selected operation
  Integer DDMode = 0;            // -1: partner and volume preset by a drag
  int help = 302;
  int dir = 1;                   // opt1: 0 receives from the partner (16), 1 sends to it (32)
  bool dirEnabled = true;
  std::vector<Long> list;        // stations of cmb1
  int sel = -1;                  // cmb1 position, -1 none
  QString volume;                // txt1
  QString label;                 // lbl_s
};

// The loading: station list, station label, the selected operation's volume and direction.
SagyoForm SagyoLoad(const RosData& ros, const IdoState& st, Long s, Long h);
// The activation: the partner of the operation (change) or the station itself (add, unless
// a drag preset it).
void SagyoActivate(const RosData& ros, const IdoState& st, SagyoForm& f);
// The chosen station; 0 for none.
Long SagyoPartner(const SagyoForm& f);
// OK is enabled unless the chosen entry is the current station.
bool SagyoOkEnabled(const SagyoForm& f);
// "移動元"/"移動先" and the arrow of a direction.
QString SagyoPartnerLabel(int dir);
QString SagyoArrow(int dir);
// The volume box after a key release: emptied when not a number or below 0.
QString SagyoVolumeKeyUp(const QString& text);
// OK: adds or changes the move (by the caption) and finishes the edit.
DlgEnd SagyoOk(const SagyoForm& f);

// The net-fill and waste dialog (frmJS1).
struct JS1Form {
  QString caption;          // kJS1Add or kJS1Chg
  Long station = 0, op = 0;
  int kind = 0;             // opt: 0 net fill (512), 1 waste (256)
  QString volume;           // txt
};
// The volume box after a key release: the minus sign removed.
QString JS1VolumeKeyUp(const QString& text);
// OK: adds or changes the operation and finishes the edit; a volume of 0 closes without
// change when the kind's KOUJOTBL column is empty, else keeps the dialog open.
DlgEnd JS1Ok(const JS1Form& f);

// The no-move boundaries dialog (frmHuno).
struct HunoRow {
  QString text; // the station entry
  Long id = 0;  // station index (PLSOUT 1) or position in the usable list
};
struct HunoForm {
  std::vector<Long> list;      // stations of cmb1
  QStringList entries;         // their texts
  int sel = -1;                // cmb1 position
  std::vector<HunoRow> rows;   // the boundary list
  int active = 0;              // active row of the boundary list, from 1
};
HunoForm HunoLoad(const RosData& ros, const IdoState& st, Long current);
// Adds the chosen station; refused with a message when none is chosen.
bool HunoAdd(HunoForm& f);
// Deletes the active row after asking; true when deleted.
bool HunoDelete(HunoForm& f);
// OK: the boundaries of the list replace the route's, their lines drawn, the edit finished.
void HunoOk(const HunoForm& f);

// The initialise-moves choice dialog (dlgDelopt).
inline const QString kDeloptCaption = QStringLiteral("移動処理初期化");
inline const QString kDeloptText = QStringLiteral("移動作業前の状態に戻します");
inline const QStringList kDeloptButtons = {QStringLiteral("全ての移動"), QStringLiteral("固定は除く"),
                                           QStringLiteral("ｷｬﾝｾﾙ")};
