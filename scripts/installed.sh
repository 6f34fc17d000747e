#!/usr/bin/env bash
# An installed program, its folder not writable by its user, on a new user's settings, under a
# window manager: 新規路線 opens the user's own basic-condition folder, which lists the installed
# basic conditions beside a file the user saved there, and a route starts from one of them; a
# basic condition saved from it replaces the user's copy of the installed Default.Din.
# Run inside an X display as the user: installed.sh PROGRAM WORKDIR
set -u
program=$1 work=$2
source "$(dirname "$0")/xwait.sh"
fail() { echo "installed: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null; exit 1; }

start_wm
[ -w "$(dirname "$program")" ] && fail "the program folder can be written"
mkdir -p "$XDG_DATA_HOME/qxmok/INIT"
cp "$(dirname "$program")/INIT/Default.Din" "$XDG_DATA_HOME/qxmok/INIT/mine.Din"

# Types a file name into the file dialog whose title matches, which `what` opened.
name_in_dialog() {
  local d
  d=$(wait_win "$1")
  [ -n "$d" ] || fail "$2 showed no file dialog"
  xdotool windowactivate --sync "$d" 2>/dev/null
  sleep 0.5
  xdotool type --delay 40 "$3"
  keys Return
  sleep 1
}

step "新規路線 in the user's folder"
"$program" /NOT &
pid=$!
main=$(wait_win "^QX-MOK")
[ -n "$main" ] || fail "main window did not appear"
sleep 1
xdotool windowactivate --sync "$main" 2>/dev/null
keys alt+f n
name_in_dialog "基本条件を選択" "新規路線" "Default2.Din"
xdotool search --onlyvisible --name "基本条件を選択" >/dev/null 2>&1 &&
  fail "Default2.Din is not in the folder 新規路線 opens"
for f in Default.Din Default2.Din mine.Din; do
  [ -f "$XDG_DATA_HOME/qxmok/INIT/$f" ] || fail "the user's folder lacks $f"
done
# A basic condition saved over the user's copy of an installed one: 条件 → 路線条件, its button
# "基本条件に登録" (before 閉じる, the last), Default.Din, はい to the question.
step "a basic condition saved over Default.Din"
xdotool windowactivate --sync "$main" 2>/dev/null
keys alt+o l
l=$(wait_win "^路線条件$")
[ -n "$l" ] || fail "条件 → 路線条件 showed no launcher"
xdotool windowactivate --sync "$l" 2>/dev/null
keys shift+Tab shift+Tab space
name_in_dialog "^基本条件に登録$" "基本条件に登録" "Default.Din"
keys alt+y
sleep 1
cmp -s "$XDG_DATA_HOME/qxmok/INIT/Default.Din" "$(dirname "$program")/INIT/Default.Din" &&
  fail "the basic condition was not saved over the user's Default.Din"
step "quit"
keys Escape
xdotool windowactivate --sync "$main" 2>/dev/null
keys alt+f x
sleep 1
ended "the program did not end"
kill "$wm" 2>/dev/null
echo "installed: 新規路線 lists the installed basic conditions beside the user's own; a basic condition saves over Default.Din"
