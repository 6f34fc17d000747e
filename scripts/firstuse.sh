#!/usr/bin/env bash
# A new user's first route, driven through the real program under Xvfb with xdotool: a new
# route from Default.Din, three stations and one item's areas typed, Save As without an
# extension, one more value saved with Ctrl+S while its editor is still open, quit without a
# question; started again on the saved file, the volume calculation sheet written as text
# and compared with the fixture, Esc in the output dialog, and the main window still takes
# input. Run inside an X display: firstuse.sh PROGRAM WORKDIR FIXTURE
set -u
program=$1 work=$2 fixture=$3
source "$(dirname "$0")/xwait.sh"
fail() { echo "first use: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# Starts the program and waits for its main window; sets pid and win.
start() {
  "$program" /NOT "$@" &
  pid=$!
  win=$(within 60 made "^QX-MOK") || fail "main window did not appear"
  sleep 1.5
  xdotool windowfocus --sync "$win" 2>/dev/null
}
typed() { xdotool type --delay 40 "$1"; sleep 0.2; }
# Waits for a window whose name matches, then gives it the keyboard.
dialog() {
  local d
  d=$(wait_win "$1")
  [ -n "$d" ] || fail "no window \"$1\""
  xdotool windowfocus --sync "$d" 2>/dev/null
  sleep 0.5
}
step "a new route"
start
# The station window: three stations, Enter moving from cell to cell.
keys alt+w 1
for line in "NO. 0 0" "NO. 1 20" "NO. 2 20"; do
  for field in $line; do typed "$field"; keys Return; done
done
# The area window takes the keyboard when the menu brings it forward.
step "an item's areas"
keys ctrl+F1
typed "12.5+3.25"
keys Return
step "save as test2"
keys ctrl+a
dialog "名前を付けて保存"
typed "$work/test2"
keys Return
sleep 1
xdotool windowfocus --sync "$win" 2>/dev/null
step "one more value saved, and quit"
typed "7"
keys ctrl+s
sleep 1
keys alt+f x
ended "the program asked a question at exit"
[ -f "$work/test2.MOK" ] || fail "Save As did not write test2.MOK"

step "started again on test2.MOK: the volume sheet as text"
start "$work/test2.MOK"
keys ctrl+p
dialog "印刷"
# The sheet list has the keyboard: the second sheet, then the tab bar to the text tab.
keys Down shift+Tab Right Right Right Return
dialog "名前を付けて保存"
typed "$work/dor.txt"
keys Return
sleep 1
keys Return # "テキスト出力が正常に行われました"
step "Esc in the output dialog, and quit"
dialog "印刷"
keys Escape
xdotool windowfocus --sync "$win" 2>/dev/null
keys alt+f x
sleep 1
keys alt+n # the output run marked the route: not saved
ended "the main window took no input after Esc in the output dialog"
[ -f "$work/dor.txt" ] || fail "the sheet was not written"
cmp "$work/dor.txt" "$fixture" || fail "the sheet differs from $fixture"
echo "first use: route typed, saved, reopened and its sheet written as expected"
