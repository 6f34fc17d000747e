/*
 * Shows one fixed error box and returns nothing, so the caller itself must stop printing.
 */
#include "route/common/MsgNoYosiki.h"

#include "route/common/Dialogs.h"

void MsgNoYosiki() {
  MsgBox(QStringList{QStringLiteral("計算表様式ファイルが設定されていません"),
                     QStringLiteral("ﾒﾆｭｰ「条件(O)」-「計算表(P)」にて設定して下さい")},
         MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("印刷"));
}
