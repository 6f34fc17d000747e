# Sourced by the scripts that drive the program with xdotool.
# Prints the id of the newest visible window whose name matches; nothing after 10 seconds.
wait_win() {
  local w=""
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) && [ -n "$w" ] && break
    sleep 0.2
  done
  echo "$w"
}

# Waits up to 10 seconds for the program ($pid) to end; fails with the message given if it
# does not (each script has its own fail).
ended() {
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && fail "$1"
  wait "$pid"
  pid=""
}

# Sends keys to the window with the keyboard.
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

# Starts openbox (its pid in wm) and waits until it manages the screen.
start_wm() {
  openbox --sm-disable &
  wm=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}
