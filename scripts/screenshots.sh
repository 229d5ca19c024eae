#!/bin/sh
# Pictures of the real program at work, for the README: the progress dialog
# of a long run, the Charts window on real texts, and a chart exported as
# PNG. Builds Lexaret, starts it under Xvfb (no window manager, so no
# frames) and drives it with xdotool as a user would; the pictures go to
# docs/. Installs what it needs.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
sh scripts/install-deps.sh --screenshots
sh scripts/build.sh > /dev/null
. scripts/xvfb-session.sh
fail() {
  import -window root /tmp/screenshots-failed.png 2>/dev/null || true
  echo "FAIL screenshots: $1 (the screen: /tmp/screenshots-failed.png)"
  exit 1
}

# A long text for the progress dialog; two real ones for the charts.
awk 'BEGIN { srand(7); for (i = 0; i < 4000000; i++) printf "w%d ", int(5000 * rand() * rand()) }' > "$work/long.txt"
cp tests/data/mixed.txt tests/data/fields.txt "$work/"

start_xvfb 1280x1024x24
export QT_QPA_PLATFORM=xcb
# The program's settings in a folder of this session's own, with measures
# already chosen as a user would have chosen them the last time.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Lexaret"
printf '[run]\nmeasures=ttr, maas, honore, yule, herdan-vm, hdd, mtld, mtld-ma-bid, vocd-d\n' > "$XDG_CONFIG_HOME/Lexaret/Lexaret.conf"
(cd "$work" && exec "$root/build/ui/lexaret" > "$work/app.log" 2>&1) &
app=$!
main=$(find_window Lexaret 30) || fail "no main window"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
mainX=$X mainY=$Y
# A message of the program's: a window of its own with the program's title,
# not the main window; waited for ten seconds at most.
message_window() {
  for _ in $(seq 20); do
    found=$(xdotool search --onlyvisible --name '^Lexaret$' 2>/dev/null | grep -v "^$main\$" | tail -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.5
  done
  return 1
}

# A long run: eight times the long text, in the spaces format.
xdotool mousemove $((mainX + 100)) $((mainY + 100)) click 1
for _ in 1 2 3 4 5 6 7 8; do xdotool type --delay 5 "long.txt"; xdotool key Return; done
xdotool mousemove $((mainX + 160)) $((mainY + 500)) click 1
sleep 0.5
xdotool key Down Down Down Return
sleep 0.5
xdotool mousemove $((mainX + 45)) $((mainY + 596)) click 1
# Some 9 GB of series and measures: the window asks first; Yes, at the
# question's bottom right but one.
question=$(message_window) || fail "no question before the huge run"
sleep 1
import -window "$question" docs/huge-run-question.png
eval "$(xdotool getwindowgeometry --shell "$question")"
xdotool mousemove $((X + WIDTH - 140)) $((Y + HEIGHT - 25)) click 1
progress=$(find_window Processing 10) || fail "no progress dialog"
sleep 2
import -window "$progress" docs/progress-dialog.png
# Stop, at the dialog's bottom right.
eval "$(xdotool getwindowgeometry --shell "$progress")"
xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 20)) click 1
# The stop message: a window of its own with the program's title; its OK
# button is at its bottom right (with no window manager, keys need not
# reach it).
stopped=$(message_window) || fail "no stop message"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$stopped")"
xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 25)) click 1
sleep 1

# The measures dialog, as the Measures button opens it; Esc keeps the choice.
xdotool mousemove $((mainX + 229)) $((mainY + 596)) click 1
dialog=$(find_window Measures 10) || fail "no measures dialog"
sleep 1
import -window "$dialog" docs/measures-dialog.png
xdotool key Escape
sleep 1

# The real texts, in the standard format, lag 100.
xdotool mousemove $((mainX + 100)) $((mainY + 100)) click 1
xdotool key ctrl+a BackSpace
xdotool type --delay 5 "mixed.txt"
xdotool key Return
xdotool type --delay 5 "fields.txt"
xdotool mousemove $((mainX + 160)) $((mainY + 500)) click 1
sleep 0.5
xdotool key Up Up Up Return
sleep 0.5
xdotool mousemove $((mainX + 45)) $((mainY + 596)) click 1
sleep 3
xdotool key Return  # "Done!"
sleep 1
[ -f "$work/OutputAverage.txt" ] || fail "the run on the real texts wrote no averages: $(cat "$work/app.log")"

xdotool mousemove $((mainX + 128)) $((mainY + 596)) click 1
charts=$(find_window "Charts - Output \\(lag 100, every 1, standard, case-sensitive\\)" 20) || fail "no Charts window"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$charts")"
xdotool mousemove $((X + 450)) $((Y + 300))
sleep 1
import -window "$charts" docs/charts-window.png

# A zoomed view with its axes: a band dragged along the token axis.
xdotool mousemove $((X + 300)) $((Y + 300)) mousedown 1
xdotool mousemove $((X + 360)) $((Y + 300))
xdotool mousemove $((X + 420)) $((Y + 300)) mouseup 1
sleep 1
xdotool mousemove $((X + 380)) $((Y + 330))
sleep 1
import -window "$charts" docs/charts-zoomed.png
xdotool mousemove $((X + 50)) $((Y + HEIGHT - 56)) click 1  # Reset zoom, above the figure's row
sleep 1

# Export: the button at the bottom right, then the file dialog's name.
xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 22)) click 1
dialog=$(find_window "Export chart" 20) || fail "no export dialog"
sleep 1
xdotool key ctrl+a
xdotool type --delay 5 "$work/chart.png"
xdotool key Return
for _ in $(seq 20); do [ -s "$work/chart.png" ] && break; sleep 0.5; done
[ -s "$work/chart.png" ] || fail "the chart was not exported"
cp "$work/chart.png" docs/exported-chart.png

# By text: the fourth tab, where the window's font puts it.
xdotool mousemove $((X + 335)) $((Y + 54)) click 1
sleep 1
import -window "$charts" docs/charts-by-text.png
# Measures: the fifth tab.
xdotool mousemove $((X + 410)) $((Y + 54)) click 1
sleep 1
import -window "$charts" docs/charts-measures.png
# Per text: the sixth tab.
xdotool mousemove $((X + 480)) $((Y + 54)) click 1
sleep 1
import -window "$charts" docs/charts-per-text.png
ls -la docs/huge-run-question.png docs/progress-dialog.png docs/charts-window.png docs/charts-zoomed.png docs/exported-chart.png \
  docs/charts-by-text.png docs/measures-dialog.png docs/charts-measures.png docs/charts-per-text.png
