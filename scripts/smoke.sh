#!/usr/bin/env bash
# Starts the real program under Xvfb with the sample route, waits for its main window,
# quits through the file menu as a user would and checks the exit status and settings; then
# drives a new user's first route through the program (scripts/firstuse.sh), the program under
# a window manager (scripts/wmuse.sh, beside another program with one and without: scripts/wmkeys.sh,
# and maximised: scripts/maxuse.sh) and under a file-size limit (scripts/fsizeuse.sh).
# Each check runs whatever came of those before it, under a time limit of its own; each says
# how long it took, and one that fails or runs out says the step it was at and its last lines.
set -uo pipefail
source "$(dirname "$0")/env.sh"
program=$1
failed=()
# Runs a check under its limit in seconds: where it passes, prints what it says and its time;
# where it fails or runs out, its last step and its last lines. Each limit is over four times
# the check's time beside six busy loops a core, and longer than its waits inside.
check() { # name limit command...
  local name=$1 limit=$2 log rc=0 start=$SECONDS at
  shift 2
  log=$(mktemp)
  timeout -k 10 "$limit" "$@" >"$log" 2>&1 || rc=$?
  at=$(grep '^step: ' "$log" | tail -n 1)
  if ((rc == 0)); then
    grep -v '^step: ' "$log"
    echo "  ($name: $((SECONDS - start)) s, its limit $limit s)"
  else
    failed+=("$name")
    if ((rc == 124 || rc == 137)); then
      echo "$name: STOPPED at its limit of $limit s, at ${at:-its start}"
    else
      echo "$name: FAILED (status $rc) after $((SECONDS - start)) s, at ${at:-its start}"
    fi
    echo "  its last lines:"
    tail -n 30 "$log" | sed 's/^/  | /'
  fi
  rm -f "$log"
}

windir=$(mktemp -d)
export QXMOK_WINDIR="$windir"
unset QT_QPA_PLATFORM
cat >"$windir/drive.sh" <<'INNER'
set -u
source "$3"
fail() { echo "$*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
step "the main window"
"$1" "$2" &
pid=$!
win=$(within 60 made "QX-MOK") || fail "main window did not appear"
sleep 1
step "quit through the file menu"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool key --window "$win" alt+f
sleep 0.5
xdotool key x
within 60 exited || fail "program did not end"
wait "$pid" || fail "program ended with status $?"
grep -q '^\[MainWin\]' "$QXMOK_WINDIR/QXWINMOK.INI" || fail "settings file not written"
[ ! -e "$QXMOK_WINDIR/qxmok.lock" ] || fail "the lock was left behind"
echo "program started and ended normally and wrote its settings"
INNER
# An empty lock file, as a crash between the lock's creation and its writing leaves it, blocks
# no start.
: >"$windir/qxmok.lock"
sample="$root/samples/sample.MOK"
[ -e "$sample" ] || sample=""
# A display number of its own, so that runs side by side do not race for the same one.
check start 120 xvfb-run -a -n $((100 + $$ % 800)) bash "$windir/drive.sh" "$program" "$sample" "$root/scripts/xwait.sh"

# A new user's first route, on fresh settings.
work=$(mktemp -d)
QXMOK_WINDIR="$work" check "first use" 300 xvfb-run -a -n $((100 + ($$ + 400) % 800)) \
  bash "$root/scripts/firstuse.sh" "$program" "$work" "$root/tests/shell/fixtures/firstuse_dor.txt"

# The same program under a window manager on a 1366x768 screen, on fresh settings, with a
# route whose movement mass curve offers the balance-line table.
wmwork=$(mktemp -d)
sed 's/^MVCALON= 0/MVCALON= 1/' "$root/samples/sample.MOK" >"$wmwork/route.MOK"
QXMOK_WINDIR="$wmwork" check "window manager" 600 xvfb-run -a -n $((100 + ($$ + 200) % 800)) -s "-screen 0 1366x768x24" \
  bash "$root/scripts/wmuse.sh" "$program" "$wmwork" "$wmwork/route.MOK"

# The same program under a window manager beside another program, with a print server of its own:
# the keys after commands that end by themselves, closes while the print system is waited for; then
# the keys after 印刷 with no window manager.
keywork=$(mktemp -d)
QXMOK_WINDIR="$keywork" check keys 600 xvfb-run -a -n $((100 + ($$ + 700) % 800)) -s "-screen 0 1366x768x24" \
  bash "$root/scripts/wmkeys.sh" "$program" "$keywork"

# The same program under a window manager with its main window stored maximised: the child
# windows keep their stored places inside it.
maxwork=$(mktemp -d)
cp "$root/samples/sample.MOK" "$maxwork/route.MOK"
QXMOK_WINDIR="$maxwork" check maximised 120 xvfb-run -a -n $((100 + ($$ + 500) % 800)) -s "-screen 0 1366x768x24" \
  bash "$root/scripts/maxuse.sh" "$program" "$maxwork" "$maxwork/route.MOK"

# The same program under a file-size limit smaller than the route it saves.
fswork=$(mktemp -d)
cp "$root/samples/sample.MOK" "$fswork/route.MOK"
QXMOK_WINDIR="$fswork" check "file-size limit" 120 xvfb-run -a -n $((100 + ($$ + 300) % 800)) \
  bash "$root/scripts/fsizeuse.sh" "$program" "$fswork" "$fswork/route.MOK"

# An installed program, its folder not writable by its user (as root the user is nobody), on a
# new user's settings. The script and the program are copied where that user can read them.
inst=$(mktemp -d) user=$(mktemp -d)
cp "$program" "$root/scripts/installed.sh" "$root/scripts/xwait.sh" "$inst/"
cp -r "$(dirname "$program")/INIT" "$(dirname "$program")/SCR" "$inst/"
chmod -R a+rX,a-w "$inst"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
HOME="$user" XDG_DATA_HOME="$user/data" XDG_CONFIG_HOME="$user/config" QXMOK_WINDIR="$user/win" \
  check installed 120 "${as_user[@]}" xvfb-run -a -n $((100 + ($$ + 600) % 800)) -s "-screen 0 1366x768x24" \
  bash "$inst/installed.sh" "$inst/$(basename "$program")" "$user"

((${#failed[@]} == 0)) || { echo "under Xvfb, failed: ${failed[*]}"; exit 1; }
