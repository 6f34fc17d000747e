/*
 * Picks a tool-bar icon from a fixed table searched by the button's text. The match is exact, so a
 * button whose caption changes needs its row's key changed with it.
 */
#include "shell/ui/ToolFaces.h"

namespace {

struct Face {
  const char16_t* key;
  const char* theme; // freedesktop name, empty where no standard icon fits
  const char* own;   // the program's own, ":/tool/<own>.png"
};

constexpr Face kFaces[] = {
    {u"新規作成", "document-new", "new"},
    {u"開く", "document-open", "open"},
    {u"上書き保存", "document-save", "save"},
    {u"印刷", "document-print", "print"},
    {u"プレビュー", "document-print-preview", "preview"},
    {u"再計算", "view-refresh", "recalc"},
    {u"面積・長さの入力", "", "area"},
    {u"図面の読み取り", "input-tablet", "digitizer"},
    {u"重心位置の入力", "", "centroid"},
    {u"移動計算モード", "", "movemode"},
    {u"路線条件", "document-properties", "conditions"},
    {u"移動計算（自動）", "system-run", "autocalc"},
    {u"移動処理の初期化", "edit-clear", "reset"},
    {u"固定・非固定", "", "lock"},
    {u"移動の追加", "list-add", "addmove"},
    {u"純盛土・捨て土の追加", "", "adddoryo"},
    {u"移動内容の変更", "", "change"},
    {u"移動内容の削除", "list-remove", "delmove"},
    {u"移動不能境界の指定", "", "nomove"},
    {u"土量計算モード", "", "volmode"},
};

} // namespace

QIcon ToolFace(const QString& key) {
  for (const Face& f : kFaces) {
    if (key != QStringView(f.key)) continue;
    const QIcon own(QStringLiteral(":/tool/%1.png").arg(QLatin1String(f.own)));
    // The program's own icon is also the fallback for a theme that lacks the name. An empty theme
    // name, as in the row for "固定・非固定", skips the theme and gives the own icon at once.
    return *f.theme ? QIcon::fromTheme(QLatin1String(f.theme), own) : own;
  }
  return {};
}
