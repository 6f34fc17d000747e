#!/usr/bin/env bash
# The real program under a file-size limit of 4 KB (ulimit -f 4) on a route of about 5 KB with
# backups on: a value typed in the area window and saved with Ctrl+S brings the box that says
# the route file outgrew the limit (the route is written apart before anything is backed up or
# replaced, so no backup is tried); the route file is as it was, and the program goes on: it
# takes input and ends through the file menu, asking about the route it could not save.
# Run inside an X display: fsizeuse.sh PROGRAM WORKDIR ROUTE
set -u
program=$1 work=$2 route=$3
source "$(dirname "$0")/xwait.sh"
fail() { echo "file-size limit: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
gone() { within 30 hidden "$1" || fail "$2"; }
# Waits for the window whose name matches and gives it the keyboard; prints its id.
focus() {
  local w
  w=$(wait_win "$1")
  [ -n "$w" ] || fail "no window \"$1\""
  xdotool windowfocus --sync "$w" 2>/dev/null
  sleep 0.5
  echo "$w"
}

[ "$(stat -c %s "$route")" -gt 4096 ] || fail "$route fits in the limit"
cp "$route" "$work/before.MOK"
step "a save past the limit"
(ulimit -f 4 && exec "$program" /NOT "$route") &
pid=$!
main=$(focus "^QX-MOK") || exit 1
sleep 1
keys ctrl+F1
xdotool type --delay 40 "77"
keys Return ctrl+s
# The route file outgrows the limit (キャンセル, not 再試行); the box's text is copied as a user
# copies it, and no other box comes.
step "the box that says so"
box=$(focus "^QX-MOK 土量計算システム$") || exit 1
kill -0 "$pid" 2>/dev/null || fail "the program ended on the save"
keys ctrl+c
said=$(xclip -o -selection clipboard 2>/dev/null)
keys Escape
gone "$box" "the box did not close"
grep -q "ファイルに書き込めません。" <<<"$said" && grep -q "ファイルの大きさが上限を超えました" <<<"$said" ||
  fail "the box says: $said"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended after the box"
[ -z "$(xdotool search --onlyvisible --name "^(ﾌｧｲﾙの保存|QX-MOK 土量計算システム)$" 2>/dev/null)" ] ||
  fail "another box came after the save's"
cmp -s "$route" "$work/before.MOK" || fail "the route file changed"
step "quit, asked about the route"
xdotool windowfocus --sync "$main" 2>/dev/null
keys alt+f x
focus "^QX-MOK 土量計算システム$" >/dev/null || exit 1 # the question about the unsaved route
keys alt+n
ended "the program did not end"
echo "file-size limit: the save past the limit said so and the program went on"
