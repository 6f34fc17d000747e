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
