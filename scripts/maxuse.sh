#!/usr/bin/env bash
# The real program under a window manager (openbox), its main window stored maximised and
# small when normal: the station, area and palette windows stored at places inside the
# maximised client area, each outside the normal one, open at those places, and the exit
# writes them back as they were. The child windows live inside the main window, where X sees
# no window of theirs: their places are read from a picture of the main window, where each
# one's left edge is the first pixel of another colour than the client area's background.
# Run inside an X display: maxuse.sh PROGRAM WINDIR ROUTE (WINDIR holds the settings files)
set -u
program=$1 windir=$2 route=$3
source "$(dirname "$0")/xwait.sh"
fail() {
  echo "maximised: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  exit 1
}

# Section, settings file, left top width height in pixels (15 twips each).
windows=(
  "SokkyuWin QXWINMOK.INI 800 200 353 268"
  "MenchoWin QXWINMOK.INI 700 420 300 150"
  "SkmPalWin QxWinMok 100 480 266 116"
)
place() { # section left top width height
  printf '[%s]\r\nTop=%d\r\nLeft=%d\r\nHeight=%d\r\nWidth=%d\r\n' "$1" $(($3 * 15)) $(($2 * 15)) $(($5 * 15)) $(($4 * 15))
}
# The normal main window is 600×400: every place above lies outside its client area.
printf '[MainWin]\r\nTop=1500\r\nLeft=1500\r\nHeight=6000\r\nWidth=9000\r\nLstWinState=2\r\n[ALLWINDOW]\r\nQMenu=0\r\n' \
  >"$windir/QXWINMOK.INI"
: >"$windir/QxWinMok"
for w in "${windows[@]}"; do
  read -r section file left top width height <<<"$w"
  place "$section" "$left" "$top" "$width" "$height" >>"$windir/$file"
done

step "the main window maximised"
start_wm
"$program" /NOT "$route" &
pid=$!
main=$(wait_win "^QX-MOK")
[ -n "$main" ] || fail "the main window did not appear"
maximised() { xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
within 60 maximised || fail "the main window is not maximised"
# Each window's left edge against its stored left, in the client area's coordinates; "none"
# when no window is in its row from a little left of there.
edges() {
  xwd -silent -id "$main" | python3 -c '
import collections, struct, sys
data = sys.stdin.buffer.read()
h = struct.unpack(">25I", data[:100])
size, width, height, order, bpp, line, ncolors = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
assert bpp == 32, bpp
start = size + ncolors * 12
def pixel(x, y):
    at = start + y * line + x * 4
    return int.from_bytes(data[at:at + 4], "big" if order else "little") & 0xFFFFFF
# The client area: the commonest colour, and the rectangle it spans.
counts = collections.Counter(pixel(x, y) for y in range(0, height, 4) for x in range(0, width, 4))
ground = counts.most_common(1)[0][0]
left = min(x for y in range(0, height, 4) for x in range(width) if pixel(x, y) == ground)
top = min(y for x in range(0, width, 4) for y in range(height) if pixel(x, y) == ground)
for w in sys.argv[1:]:
    name, _, x, y, cx, cy = w.split()
    row = top + int(y) + int(cy) // 2
    edge = next((x for x in range(left + int(x) - 20, width) if pixel(x, row) != ground), None)
    print(name, "none" if edge is None else edge - left)
' "${windows[@]}"
}
# The places as drawn once the program has taken the maximised size (a busy machine may take
# a while).
placed() {
  local found at
  sleep 0.5
  found=$(edges) || fail "the picture of the main window could not be read"
  wrong=""
  for w in "${windows[@]}"; do
    read -r section file left top width height <<<"$w"
    at=$(awk -v s="$section" '$1 == s {print $2}' <<<"$found")
    [ "$at" = "$left" ] || wrong+="$section shows its left edge at $at, not at its stored $left; "
  done
  [ -z "$wrong" ]
}
step "the child windows at their stored places"
within 60 placed || fail "$wrong(none: no window in its row from there)"

step "quit: the places written back"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
keys alt+f x
ended "the program did not end"
# What the exit wrote back: each stored place as it was.
value() { # file section key
  sed -n "/^\[$2\]/,/^\[/p" "$windir/$1" | tr -d '\r' | awk -F= -v k="$3" '$1 == k {print $2 + 0}'
}
for w in "${windows[@]}"; do
  read -r section file left top width height <<<"$w"
  now="$(value "$file" "$section" Left) $(value "$file" "$section" Top) $(value "$file" "$section" Width) $(value "$file" "$section" Height)"
  [ "$now" = "$((left * 15)) $((top * 15)) $((width * 15)) $((height * 15))" ] ||
    fail "$section was written back as $now (left top width height in twips)"
done
[ "$(value QXWINMOK.INI MainWin LstWinState)" = 2 ] || fail "the main window was not stored maximised"
kill "$wm" 2>/dev/null
echo "maximised: the child windows opened at their stored places inside the maximised main window and kept them"
