# Sourced by the scripts that drive the program with xdotool.
# Tells the step the script is at, with its time, on its error output (smoke.sh names the last
# step of a check that fails or runs out).
step() { echo "step: $* ($SECONDS s in)" >&2; }

# Runs the command every 0.2 s (or every $poll s) until it succeeds; fails once the seconds
# given have passed.
within() { # seconds command...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep "${poll:-0.2}"
  done
}

# The id of the first window made of that name, shown or not; of the newest visible one; none
# visible.
made() { xdotool search --name "$1" 2>/dev/null | head -n 1 | grep .; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 | grep .; }
unseen() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Prints the id of the newest visible window whose name matches; nothing after 60 seconds.
wait_win() { within 60 visible "$1"; }

# Waits up to 60 seconds for the program ($pid) to end; fails with the message given if it
# does not (each script has its own fail).
exited() { ! kill -0 "$pid" 2>/dev/null; }
ended() {
  within 60 exited || fail "$1"
  wait "$pid"
  pid=""
}

# Sends keys to the window with the keyboard.
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

# Starts openbox (its pid in wm) and waits until it manages the screen.
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
  openbox --sm-disable &
  wm=$!
  within 60 managed
}
