# Sourced by the scripts that drive Lexaret's windows under Xvfb: a work
# folder, a virtual display on a number Xvfb picks itself, and, at exit, the
# program ($app), the display and the folder gone; and find_window, which
# waits for a window by its title. The caller defines fail().
work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WIDTHxHEIGHTxDEPTH: the display, exported as DISPLAY. Xvfb
# writes the number it chose to descriptor 3.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.2
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
}

# Finds a window by its exact title (waiting up to $2 seconds).
find_window() {
  for _ in $(seq "$2"); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 1
  done
  return 1
}
