#!/usr/bin/env bash
# The real program under a window manager (openbox), driven with xdotool, beside another program
# (xev) and a print server of the script's own (cupsd on a private socket, stopped with SIGSTOP to
# hold a question or a print), on a disk that the script makes slow to sync at will (a library
# loaded into the program, from the build's tests folder). The user goes to the other program and
# types there right at a command's key (before the program reads it), while it waits or while it
# works; the command leaves the keys there, as it ends and meanwhile (the other program tells each
# time it loses them):
# - 上書き保存 of a value typed into the area window's cell, waiting while the script holds the
#   route's lock, or writing slowly: once he comes back to the main window, the keys are in that
#   cell, as they are at once where he stays;
# - 印刷 of a long route's ﾃﾞｰﾀﾘｽﾄ, waiting on the stopped server or printing slowly: its windows
#   show without the keys; where he stays, the output dialog has them again at the end.
# A close of the main window as the window manager sends it, while the start waits for the server
# (before its wait window shows and after) or while 印刷 waits for it, ends the program, which
# writes its settings.
# Then, with no window manager, 印刷 of the sample's ﾃﾞｰﾀﾘｽﾄ: where the user stays, the output dialog
# has the keys again at the end (Escape closes it), also beside a window manager that hands them on
# to the other program the moment the dialog hides for the print and the print's window goes (a
# library loaded into the program plays it); where he goes, they stay in the other program.
# Run inside an X display: wmkeys.sh PROGRAM WORKDIR
set -u
program=$1 work=$2
source "$(dirname "$0")/xwait.sh"
# While this file exists, each sync of the program waits as many milliseconds as it holds.
slow=$work/slow
# Libraries loaded into the program: besides the slow disk, while this file holds the other program's
# window id, a window manager that acts at once (it gives a window that shows the keys unless it asks
# not to take them, and hands them on to the other program from a window that has them as it goes);
# while this one holds a window's title, the program stops itself as a window of that title hides.
away=$work/away hold=$work/hold
preload=$(for l in slowsync keysaway holdathide; do realpath "$(dirname "$program")/../tests/lib$l.so"; done | paste -sd ' ')
fail() {
  echo "keys: $*"
  [ -n "${pid:-}" ] && kill -CONT "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
  for p in "${other:-}" "${cups:-}" "${wm:-}"; do [ -n "$p" ] && kill -CONT "$p" 2>/dev/null && kill "$p" 2>/dev/null; done
  exit 1
}

queue() { lpadmin -p qxkeys -E -v "qxjobs:$work/jobs" -P "$work/cups/a4.ppd" 2>/dev/null && lpadmin -d qxkeys; }
# A print server with one A4 queue (the default printer), whose backend writes each job into
# $work/jobs; the program and the print system's tools are pointed at it.
start_cups() {
  local d=$work/cups
  mkdir -p "$d"/bin/backend "$d"/spool/temp "$d"/log "$d"/cache "$d"/state "$work/jobs"
  ln -s /usr/lib/cups/daemon "$d/bin/daemon"
  printf '%s\n' "Listen $d/cups.sock" "LogLevel warn" "Browsing Off" "DefaultEncryption Never" \
    "<Location />" "Order allow,deny" "Allow all" "</Location>" "<Policy default>" "<Limit All>" \
    "Order allow,deny" "Allow all" "</Limit>" "</Policy>" >"$d/cupsd.conf"
  printf '%s\n' "ServerRoot $d" "ServerBin $d/bin" "StateDir $d/state" "CacheDir $d/cache" \
    "RequestRoot $d/spool" "TempDir $d/spool/temp" "ErrorLog $d/log/error_log" >"$d/cups-files.conf"
  printf '%s\n' '#!/bin/sh' '[ $# -eq 0 ] && { echo "direct qxjobs \"Unknown\" \"jobs\""; exit 0; }' \
    'if [ -n "$6" ]; then cat "$6"; else cat; fi >"${DEVICE_URI#qxjobs:}/job-$1.part" || exit 1' \
    'mv "${DEVICE_URI#qxjobs:}/job-$1.part" "${DEVICE_URI#qxjobs:}/job-$1.pdf"' >"$d/bin/backend/qxjobs"
  chmod 700 "$d/bin/backend/qxjobs"
  printf '%s\n' '*PPD-Adobe: "4.3"' '*FormatVersion: "4.3"' '*FileVersion: "1.0"' '*LanguageVersion: English' \
    '*LanguageEncoding: ISOLatin1' '*PCFileName: "QXKEYS.PPD"' '*Manufacturer: "QX-MOK"' '*Product: "(Keys)"' \
    '*ModelName: "QX-MOK Keys"' '*ShortNickName: "QX-MOK Keys"' '*NickName: "QX-MOK Keys"' \
    '*PSVersion: "(3010.000) 0"' '*LanguageLevel: "3"' '*ColorDevice: False' '*DefaultColorSpace: Gray' \
    '*FileSystem: False' '*Throughput: "1"' '*TTRasterizer: Type42' '*cupsFilter: "application/pdf 0 -"' \
    '*OpenUI *PageSize/Media Size: PickOne' '*OrderDependency: 10 AnySetup *PageSize' '*DefaultPageSize: A4' \
    '*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"' '*CloseUI: *PageSize' \
    '*OpenUI *PageRegion: PickOne' '*OrderDependency: 10 AnySetup *PageRegion' '*DefaultPageRegion: A4' \
    '*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"' '*CloseUI: *PageRegion' \
    '*DefaultImageableArea: A4' '*ImageableArea A4/A4: "0 0 595 842"' '*DefaultPaperDimension: A4' \
    '*PaperDimension A4/A4: "595 842"' >"$d/a4.ppd"
  export CUPS_SERVER=$d/cups.sock
  /usr/sbin/cupsd -f -c "$d/cupsd.conf" -s "$d/cups-files.conf" &
  cups=$!
  # A busy machine may hold the server's start, and its first answers, for many seconds.
  within 120 lpstat -r >/dev/null 2>&1
  poll=1 within 120 queue || fail "the print server took no queue"
}

# The window that has the keyboard, by name.
keys_at() { xdotool getwindowname "$(xdotool getwindowfocus 2>/dev/null)" 2>/dev/null; }
# The user brings the window to the front with the keys: through the window manager, or without one
# (the X server then gives them straight to it).
go_to() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null; }
# The times the other program lost the keys (it tells each on its output).
lost() { awk '/^FocusOut/ { out = 1; next } out && /mode NotifyNormal/ { n++ } { out = 0 } END { print n + 0 }' "$work/xev"; }
# The stations whose area lines hold the value in the saved route.
saved_under() {
  sed -n '/^\[MENDATA\]/,/^\[/p' "$route" | grep -E "^[0-9]+=[0-9]+,(.*,)?$1\\.0*," | cut -d= -f1 | sort -u | tr '\n' ' '
}
# Waits until a save put the value into the route file.
saved() { [ -n "$(saved_under "$1")" ]; }
until_saved() { within 30 saved "$1" || fail "$2"; }
# Starts the program; sets pid and main.
start() {
  LD_PRELOAD=$preload QXMOK_SLOW_SYNC=$slow QXMOK_KEYS_AWAY=$away QXMOK_HOLD_AT_HIDE=$hold "$program" /NOT "$@" &
  pid=$!
  main=$(wait_win "^QX-MOK") && [ -n "$main" ] || fail "the main window did not appear"
  sleep 1
}
# The other program's window takes the keys, and the user types there; kept tells whether it had
# them ever since.
elsewhere() {
  go_to "$other_win"
  xdotool type --delay 40 "elsewhere"
  [ "$(keys_at)" = other ] || fail "the other program did not take the keys: they are in \"$(keys_at)\""
  lost_before=$(lost)
}
kept() {
  [ "$(keys_at)" = other ] || fail "$1 took the keys from the other program: they are in \"$(keys_at)\""
  [ "$(lost)" = "$lost_before" ] || fail "$1 took the keys from the other program for a while"
}
# Presses the keys and goes to the other program: at once, the program held still meanwhile, so
# that he is gone before it reads them ("now"), or the seconds given after.
keys_then_leave() { # when keys...
  local when=$1
  shift
  if [ "$when" = now ]; then
    kill -STOP "$pid"
    xdotool key --delay 60 "$@"
    elsewhere
    kill -CONT "$pid"
  else
    xdotool key --delay 60 "$@"
    sleep "$when"
    elsewhere
  fi
}
# Waits up to 30 seconds until the program stopped itself (as a window of the title held hid).
stopped() { [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" = T ]; }
held() { within 30 stopped; }
# The user goes to the output dialog, opened with Ctrl+P where it is not open.
to_output() {
  local d
  d=$(xdotool search --onlyvisible --name "^印刷 " 2>/dev/null | tail -n 1)
  if [ -z "$d" ]; then
    go_to "$main"
    keys ctrl+p
    d=$(wait_win "^印刷 ") && [ -n "$d" ] || fail "no output dialog"
  fi
  go_to "$d"
  sleep 0.3
}
# 印刷 of the output dialog's first sheet with the print server stopped; returns as its wait window
# shows.
print_waiting() {
  to_output
  kill -STOP "$cups"
  keys Home Return
  [ -n "$(wait_win "^印刷$")" ] || fail "no wait window while the print server is stopped"
}
# Waits until the print server has taken as many jobs in all, and the print's windows are gone.
printed() { [ "$(ls "$work"/jobs/*.pdf 2>/dev/null | wc -l)" -ge "$1" ]; }
until_printed() {
  within 120 printed "$1" || fail "$2: the print did not arrive"
  within 60 unseen "^印刷中"
  sleep 1 # what the program does as the print ends
}
ended_with_settings() {
  ended "$1"
  grep -q '^\[MainWin\]' "$QXMOK_WINDIR/QXWINMOK.INI" 2>/dev/null || fail "$1: no settings written"
  rm -f "$QXMOK_WINDIR/QXWINMOK.INI"
}

step "the window manager, the print server and the other program"
start_wm
start_cups
xev -event focus -name other >"$work/xev" 2>&1 &
other=$!
other_win=$(wait_win "^other$") && [ -n "$other_win" ] || fail "the other program did not show"

# The keys in the area window's cell of station 5 (NO.3): the area window closed with Ctrl+F1, the
# station window's cursor moved down four rows and the area window shown again.
step "the area window's cell of station 5"
route=$work/route.MOK
cp "$(dirname "$0")/../samples/sample.MOK" "$route"
start "$route"
q=$(wait_win "簡易メニュー")
read -r qw qh < <(xdotool getwindowgeometry "$q" | awk '/Geometry/ {sub("x", " ", $2); print $2}')
xdotool windowactivate --sync "$main" 2>/dev/null
keys ctrl+F1
xdotool mousemove --window "$q" $((qw / 4)) $((qh * 5 / 12)) click 1 # 測点・距離
sleep 0.5
keys Down Down Down Down ctrl+F1
# 上書き保存: the user stays or goes to the other program right at Ctrl+S or while the save waits
# for the route (the script holds it), or 0.5 s into its writes while each sync takes 1.5 s.
value=70
for way in stays at-key waiting writing; do
  step "上書き保存, the user $way"
  value=$((value + 1))
  case $way in
  stays | waiting) exec 9<"$route" && flock -x 9 ;;
  *) echo 1500 >"$slow" ;;
  esac
  xdotool type --delay 40 "$value"
  keys Return
  case $way in
  stays) keys ctrl+s ;;
  at-key) keys_then_leave now ctrl+s ;;
  waiting) keys_then_leave 0.3 ctrl+s ;;
  writing) keys_then_leave 0.5 ctrl+s ;;
  esac
  sleep 1
  rm -f "$slow"
  exec 9<&- # the route let go: the save goes on
  until_saved "$value" "the save did not end ($way)"
  sleep 1 # what the program does as the save ends
  if [ $way != stays ]; then
    kept "the save ($way)"
    xdotool windowactivate --sync "$main" 2>/dev/null
    sleep 0.5
  fi
  xdotool type --delay 40 "$((value + 10))"
  keys Return ctrl+s
  until_saved "$((value + 10))" "the user $way: a value typed after the save did not reach the area window"
  typed=$(saved_under "$((value + 10))")
  [ "$typed" = "5 " ] || fail "the user $way: a value typed after the save was saved under station(s) $typed"
  keys Up Up # each Return took the cursor down to the next item: back to the first
done
kill "$pid"
wait "$pid" 2>/dev/null

# 印刷 of a route of 2,000 stations' ﾃﾞｰﾀﾘｽﾄ (the output dialog's first sheet): the user goes to
# the other program right at the key, 0.3 s into a print whose syncs take 1.5 s each, or as the
# print's progress window, shown while he was in the program, hides when the pages are drawn (the
# program held still until he is gone: the window shows again to send the job), stays (come back
# from the other program straight to the output dialog: as the dialog hides for the print, the
# window manager hands the keys on to the other program), or goes while the print waits for the
# stopped server. Where he went, the other program keeps the keys all along.
step "a route of 2,000 stations"
long=$work/long.MOK
python3 "$(dirname "$0")/longroute.py" "$(dirname "$0")/../samples/sample.MOK" "$long" 2000
start "$long"
jobs=0
for way in at-key printing drawing stays waiting; do
  step "印刷 of the long route, the user $way"
  jobs=$((jobs + 1))
  if [ $way = waiting ]; then
    print_waiting
    elsewhere
    kill -CONT "$cups"
  else
    to_output
    [ $way = drawing ] || echo 1500 >"$slow"
    case $way in
    stays) keys Home Return ;;
    at-key) keys_then_leave now Home Return ;;
    printing) keys_then_leave 0.3 Home Return ;;
    drawing)
      echo "印刷中..." >"$hold"
      xdotool key --delay 60 Home Return
      held || fail "the progress window did not hide after the pages"
      rm -f "$hold"
      elsewhere
      kill -CONT "$pid"
      ;;
    esac
    sleep 1
    rm -f "$slow"
  fi
  until_printed $jobs "$way"
  if [ $way = stays ]; then
    [ "$(keys_at)" = "印刷 [ﾃﾞｰﾀﾘｽﾄ]" ] || fail "the print left the keys in \"$(keys_at)\" where the user stayed"
  else
    kept "the print ($way)"
  fi
done
kill "$pid"
wait "$pid" 2>/dev/null
pid=""

# The start waits for the stopped server; the main window is closed before the wait window shows
# (the window is not mapped yet: the close goes to it as the window manager would send it) and
# while it shows.
rm -f "$QXMOK_WINDIR/QXWINMOK.INI"
for when in before after; do
  step "a close $when the start's wait window shows"
  kill -STOP "$cups"
  "$program" /NOT &
  pid=$!
  main=$(poll=0.05 within 60 made "^QX-MOK") || fail "the main window was not made"
  [ $when = after ] && { [ -n "$(wait_win "^印刷$")" ] || fail "no wait window at the start"; }
  python3 "$(dirname "$0")/wmclose.py" "$main"
  ended_with_settings "a close $when the start's wait window showed did not end the program"
  kill -CONT "$cups"
done

# 印刷 waits for the stopped server; the main window's close box (Alt+F4 on it) ends the program
# after the question about the route's changes (いいえ): a value typed first changed it.
step "a close during 印刷's wait"
start "$route"
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool type --delay 40 9
keys Return
print_waiting
xdotool windowactivate --sync "$main" 2>/dev/null
keys alt+F4
[ "$(xdotool getwindowname "$(xdotool getactivewindow)")" = "QX-MOK 土量計算システム" ] ||
  fail "the close during 印刷's wait asked nothing: \"$(keys_at)\" has the keys"
keys alt+n
ended_with_settings "a close during 印刷's wait did not end the program"
kill -CONT "$cups"

# No window manager: nothing gives a window the keys as it shows but the program. 印刷 of the
# sample's ﾃﾞｰﾀﾘｽﾄ where the user stays, right where he goes to the other program at the key, and
# where he stays beside the window manager that acts at once. Where he stayed, the dialog has the
# keys and Escape, typed with the pointer away from it, closes it.
kill "$wm"
wait "$wm" 2>/dev/null
wm=""
short=$work/short.MOK
cp "$(dirname "$0")/../samples/sample.MOK" "$short"
start "$short"
jobs=$(ls "$work"/jobs/*.pdf 2>/dev/null | wc -l)
for way in stays at-key "stays beside a window manager that acts at once"; do
  step "no window manager: 印刷, the user $way"
  jobs=$((jobs + 1))
  to_output
  case $way in
  at-key) keys_then_leave now Home Return ;;
  stays) keys Home Return ;;
  *)
    echo "$other_win" >"$away"
    keys Home Return
    ;;
  esac
  until_printed $jobs "no window manager, $way"
  rm -f "$away"
  if [ "$way" = at-key ]; then
    kept "the print with no window manager ($way)"
    continue
  fi
  [ "$(keys_at)" = "印刷 [ﾃﾞｰﾀﾘｽﾄ]" ] ||
    fail "the print with no window manager left the keys in \"$(keys_at)\" where the user $way"
  xdotool mousemove --window "$other_win" 5 5
  keys Escape
  within 30 unseen "^印刷 \\[" ||
    fail "with no window manager, Escape did not reach the output dialog after the print where the user $way"
done
kill "$pid"
wait "$pid" 2>/dev/null
kill "$other" "$cups" 2>/dev/null
echo "keys: the keys left where the user is after saves and prints, waiting or slow, with a window manager or none; closes during the print system's waits end the program"
