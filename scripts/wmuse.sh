#!/usr/bin/env bash
# The real program under a window manager (openbox), driven with xdotool: on fresh settings
# the quick menu opens with its frame on the screen, placed from the main window; its button
# "路線条件の設定" opens a launcher that takes input (Esc closes it); the movement mass curve
# written as DXF from the output dialog brings the plot dialog, the save dialog, the
# balance-line question, the table's preview and the closing message each to the front,
# above the output dialog, which a run keeps out of the topmost band. Condition and movement
# dialogs open centred on the screen by their real size; the items dialog opened from the
# launcher takes the main window's rectangle. Message boxes and modal dialogs come in front of
# the quick menu. Keys typed after the quick menu's station and area buttons reach those
# windows; the area window shown again is on the station under the station window's cursor;
# keys typed after the area window is hidden go to the station window; the output dialog does
# not move or resize as sheets or tabs are chosen. A curve of two pages saved again under its
# name asks before a later page's file is replaced, and No returns to the file dialog.
# Run inside an X display: wmuse.sh PROGRAM WORKDIR ROUTE
set -u
program=$1 work=$2 route=$3
source "$(dirname "$0")/xwait.sh"
fail() {
  echo "window manager: $*"
  for s in $(xprop -root _NET_CLIENT_LIST_STACKING | grep -o "0x[0-9a-f]*"); do
    echo "  open: $(xdotool getwindowname $((s)) 2>/dev/null)"
  done
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  exit 1
}

start_wm

# The visible window whose name matches; waits for it.
find_win() {
  local w
  w=$(wait_win "$1")
  [ -n "$w" ] || fail "no window \"$1\"" >&2
  echo "$w"
}
# The managed window above all others.
top_win() { xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1; }
on_top() { local top; top=$(top_win); [ -n "$top" ] && [ $((top)) -eq "$1" ]; }
# Waits until the window whose name matches is the one in front, then gives it the keyboard.
in_front() {
  local w
  w=$(find_win "$1") || exit 1
  within 30 on_top "$w" || fail "\"$1\" is not in front (the last window listed is)"
  xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
  sleep 0.3
}
gone() { within 30 unseen "$1" || fail "$2"; }
# Client area x y and the frame's left and top extents of a window.
client_xy() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
frame_lt() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | awk '{print $1, $3}'; }
size_of() { xwininfo "$@" | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w, h}'; }
# The window is centred on the screen (its client area, as the frame's title bar is not known
# before the window shows); it is given the keyboard.
centred() {
  local w x y cw ch sw sh
  w=$(find_win "$1") || exit 1
  xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
  sleep 0.3
  read -r x y < <(client_xy "$w")
  read -r cw ch < <(size_of -id "$w")
  read -r sw sh < <(size_of -root)
  local dx=$((x + cw / 2 - sw / 2)) dy=$((y + ch / 2 - sh / 2))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "\"$1\" at $x,$y (${cw}x$ch) is not centred on the ${sw}x$sh screen"
}
# Waits until the window in front of that name is a box (-lt) or a dialog (-ge) by its height.
sized() { in_front "$1" && read -r bw bh < <(size_of -id "$(top_win)") && [ "$bh" "$2" 250 ]; }
front_sized() {
  local bw bh
  within 30 sized "$1" "$2" || fail "$3 (a ${bw}x$bh window is in front)"
}
# Opens a dialog with the keys from the main window, checks that it is in front (of the quick
# menu too) and centred, and closes it.
centred_from_main() {
  local name=$1
  shift
  xdotool windowactivate --sync "$main" 2>/dev/null
  keys "$@"
  in_front "$name"
  centred "$name"
  keys Escape
  gone "$name" "\"$name\" did not close"
}

step "the quick menu placed from the main window"
"$program" /NOT "$route" &
pid=$!
main=$(find_win "^QX-MOK") || exit 1
q=$(find_win "簡易メニュー") || exit 1
sleep 1
read -r mx my < <(client_xy "$main")
read -r qx qy < <(client_xy "$q")
read -r fl ft < <(frame_lt "$q")
[ $((qy - ft)) -ge 0 ] && [ $((qx - fl)) -ge 0 ] || fail "the quick menu's frame is off the screen ($qx,$qy less $fl,$ft)"
[ $((qx - mx)) -ge 6 ] && [ $((qx - mx)) -le 8 ] && [ $((qy - my)) -ge 6 ] && [ $((qy - my)) -le 8 ] ||
  fail "the quick menu at $qx,$qy is not placed from the main window at $mx,$my"

step "the launcher 路線条件 and the dialogs it opens"
# The quick menu's button "路線条件の設定": second column of the second row of six.
read -r qw qh < <(xdotool getwindowgeometry "$q" | awk '/Geometry/ {sub("x", " ", $2); print $2}')
xdotool mousemove --window "$q" $((qw * 3 / 4)) $((qh * 3 / 12)) click 1
sleep 0.5
centred "^路線条件$"
# Its third button 計算条件, then two on its fifth, 項目.
keys Tab Tab space
centred "^計算条件$"
keys Escape
in_front "^路線条件$"
keys Tab Tab space
in_front "^項目$"
read -r ix iy < <(client_xy "$(top_win)")
read -r iw ih < <(size_of -id "$(top_win)")
read -r mw mh < <(size_of -id "$main")
[ "$ix,$iy ${iw}x$ih" = "$mx,$my ${mw}x$mh" ] ||
  fail "the items dialog at $ix,$iy (${iw}x$ih) does not take the main window's $mx,$my (${mw}x$mh)"
keys Escape
in_front "^路線条件$"
keys Escape
gone "^路線条件$" "the route-conditions launcher took no input"
step "ｼｽﾃﾑ条件"
xdotool windowactivate --sync "$main" 2>/dev/null
keys alt+o s
w=$(find_win "^ｼｽﾃﾑ条件$") || exit 1
read -r bw bh < <(size_of -id "$w")
if [ "$bh" -lt 250 ]; then # first it says when no printer is installed, in front of the quick menu
  in_front "^ｼｽﾃﾑ条件$"
  keys Return
fi
in_front "^ｼｽﾃﾑ条件$" # in front of the quick menu
centred "^ｼｽﾃﾑ条件$"
keys Escape
gone "^ｼｽﾃﾑ条件$" "ｼｽﾃﾑ条件 did not close"
step "the question of the quick menu's 終了"
# The quick menu's own question comes in front of it: its button "終了" (sixth row) asks first.
xdotool mousemove --window "$q" $((qw / 4)) $((qh * 11 / 12)) click 1
in_front "^QX-MOK 土量計算システム$"
keys Escape
gone "^QX-MOK 土量計算システム$" "the question of 終了 did not close"

# The stations whose area lines hold the value.
saved_under() {
  sed -n '/^\[MENDATA\]/,/^\[/p' "$route" | grep -E "^[0-9]+=[0-9]+,(.*,)?$1\\.0*," | cut -d= -f1 | sort -u | tr '\n' ' '
}
# Types the value where the keyboard is and saves; prints the stations whose area lines hold it.
type_saved() {
  xdotool type --delay 40 "$1"
  keys Return ctrl+s
  sleep 1
  saved_under "$1"
}
# Clicks the quick menu's button "面積･長さ" (third row, second column) the times given.
area_button() {
  for _ in $(seq "$1"); do
    xdotool mousemove --window "$q" $((qw * 3 / 4)) $((qh * 5 / 12)) click 1
    sleep 0.5
  done
}
# The area window, closed, comes back on the station under the station grid's cursor: closed
# with Ctrl+F1, the station window's cursor moved to row 5 (NO.3) by keys typed right after the
# quick menu's button "測点・距離" (third row, first column), which gives the station window the
# keyboard, Ctrl+F1 again, and a value typed there and saved lands on station 5. The area and
# station windows live inside the main window, where X sees no window of theirs: the check
# reads the saved route.
step "a value typed in the area window after Ctrl+F1"
xdotool windowactivate --sync "$main" 2>/dev/null
keys ctrl+F1
xdotool mousemove --window "$q" $((qw / 4)) $((qh * 5 / 12)) click 1
sleep 0.5
keys Down Down Down Down ctrl+F1
typed=$(type_saved 77)
[ "$typed" = "5 " ] || fail "the value typed after Ctrl+F1 on row 5 was saved under station(s) ${typed:-none}"
# The quick menu's button "面積･長さ" closes the area window, and again brings it back with the
# keyboard: a value typed at once is saved on station 5.
step "a value typed after the quick menu's 面積･長さ"
area_button 2
typed=$(type_saved 66)
[ "$typed" = "5 " ] || fail "the value typed after the quick menu's 面積･長さ was saved under station(s) ${typed:-none}"
# Hidden again with the keyboard (Ctrl+F1 shows it and hides it; the quick menu's 面積･長さ
# likewise), the area window hands the keyboard to the station window: a value typed then
# goes into a station cell, never into the hidden area window.
in_station_cell() { sed -n '/^\[SOKUDATA\]/,/^\[/p' "$route" | grep -qE "^[A-Z0-9_]+=(.*,)?$1(\.0*)?,"; }
for way in ctrl+F1 "quick menu"; do
  step "a value typed after $way hid the area window"
  value=88
  if [ "$way" = ctrl+F1 ]; then
    keys ctrl+F1 ctrl+F1 ctrl+F1
  else
    value=89
    area_button 2
  fi
  typed=$(type_saved $value)
  [ -z "$typed" ] || fail "the value typed after $way hid the area window was saved under station(s) $typed"
  in_station_cell $value || fail "the value typed after $way hid the area window did not reach the station window"
done

# The output dialog keeps its place and size whichever sheet or tab is chosen (the sheet list
# has the keyboard; shift+Tab reaches the tab bar, whose arrows skip the tabs a sheet does not
# use, and Tab the list again): the panels a sheet or tab hides, 初期値 among them, keep their
# room, so the list under the pointer does not move (土積計算表, its last tab and back grew it).
step "the output dialog through its sheets and tabs"
keys ctrl+p
in_front "^印刷"
d=$(top_win)
at="$(client_xy "$d") $(size_of -id "$d")"
same_place() {
  local now
  now="$(client_xy "$d") $(size_of -id "$d")"
  [ "$now" = "$at" ] || fail "the output dialog went from $at to $now $1"
}
keys Home
sheets=""
for sheet in $(seq 8); do
  same_place "with sheet $sheet chosen"
  sheets+="$(xdotool getwindowname "$d")"$'\n'
  # The last tab and back for the data list, 土積計算表 and the mass curve (its DXF tab).
  case $sheet in 1 | 4 | 5)
    keys shift+Tab Right Right Right
    same_place "on the last tab of sheet $sheet"
    keys Left Left Left Tab
    same_place "back on the sheet list of sheet $sheet"
    ;;
  esac
  keys Down
done
[ "$(sort -u <<<"$sheets" | grep -c .)" -eq 8 ] || fail "the keys did not go through the 8 sheets: $sheets"
keys Escape
gone "^印刷" "the output dialog did not close"

# Movement mode and its calculation, then the movement mass curve from the output dialog.
step "the movement dialogs centred"
xdotool windowactivate --sync "$main" 2>/dev/null
keys alt+w i
sleep 1
keys alt+c c # the movement calculation fills the moves
sleep 1
centred_from_main "^表示設定$" alt+v o
centred_from_main "^点間移動の追加$" ctrl+i
centred_from_main "^純盛土・捨土の追加$" ctrl+m
centred_from_main "^移動不能境界$" alt+m n
step "the movement mass curve as DXF"
xdotool windowactivate --sync "$main" 2>/dev/null
keys ctrl+p
in_front "^印刷"
# The sheet list has the keyboard: the third sheet, the tab bar to the DXF tab, its button.
keys Down Down shift+Tab Right Right Right Return
in_front "ﾏｽｶｰﾌﾞ出力の設定"
# Its fourth box: the horizontal scale, at which the curve takes two pages.
keys Tab Tab Tab ctrl+a
xdotool type --delay 40 "200"
keys Return
in_front "名前を付けて保存"
xdotool type --delay 40 "$work/curve"
keys Return
in_front "平衡線計算表出力"
keys Return
in_front "ﾌﾟﾚﾋﾞｭ-"
keys Escape
in_front "^QX-MOK 土量計算システム$" # "ＤＸＦ出力が正常に行われました"
keys Return
in_front "ﾏｽｶｰﾌﾞ出力の設定" # offered again until cancelled
[ -f "$work/curve_2.dxf" ] || fail "the curve at 1/200 did not take two pages"
# Only the second page's file is left: saved again as "curve", the question names it.
step "the curve saved again under its name"
rm "$work/curve.DXF"
echo old >"$work/curve_2.dxf"
keys Return
in_front "名前を付けて保存"
xdotool type --delay 40 "$work/curve"
keys Return
front_sized "名前を付けて保存" -lt "no question before curve_2.dxf was replaced"
keys Return # いいえ, the default: the file dialog again
front_sized "名前を付けて保存" -ge "いいえ did not return to the file dialog"
keys Escape
in_front "ﾏｽｶｰﾌﾞ出力の設定"
[ "$(cat "$work/curve_2.dxf")" = old ] || fail "curve_2.dxf was replaced"
keys Escape
in_front "^印刷"
keys Escape
gone "^印刷" "the output dialog did not close"
step "quit"
xdotool windowactivate --sync "$main" 2>/dev/null
keys alt+f x
sleep 1
keys alt+n # the output run marked the route: not saved
ended "the program did not end"
kill "$wm" 2>/dev/null
echo "window manager: quick menu on the screen, launcher live, the run's windows in front"
