#!/bin/sh
# The packaged window program as a Windows user starts it: from the zip
# unpacked into an empty folder, or from the folder an installer put it in,
# Lexaret.exe started under wine with nothing else on its path (the windows
# platform, drawn on Xvfb), in a folder of its own holding one text; the
# text typed into the file list, Process clicked; the "Done!" box must
# appear, titled "Lexaret", and the three result files must be there. A
# missing DLL fails here.
#   packaged_window_check.sh ZIP|FOLDER [SHOTS_DIR]
# With SHOTS_DIR, it saves pictures of the main window, the "Done!" box and
# the Info window there (needs ImageMagick's import).
set -u
shots="${2:-}"
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
fail() { echo "FAIL packaged window: $1"; [ -f "$work/wine.log" ] && tail -n 20 "$work/wine.log"; exit 1; }

if [ -d "$1" ]; then
  program=$(cd "$1" && pwd)
else
  zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  unzip -q "$zip" -d "$work/unpacked"
  program=$(ls -d "$work"/unpacked/lexaret-*)
fi
[ -f "$program/Lexaret.exe" ] || fail "no Lexaret.exe in $program"
folder="$work/texts"
mkdir -p "$folder"
printf 'the cat saw the dog and the cat ran' > "$folder/t.txt"
start_xvfb 1024x768x24
unset WINEPATH
(cd "$folder" && exec wine "$program/Lexaret.exe" > "$work/wine.log" 2>&1) &
app=$!

# The main window, once it is drawn.
window=""
for _ in $(seq 60); do
  window=$(xdotool search --name '^Lexaret$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 1
done
[ -n "$window" ] || fail "no main window within a minute"
sleep 3  # until it is drawn and takes input
eval "$(xdotool getwindowgeometry --shell "$window")"
[ -n "$shots" ] && import -window "$window" "$shots/windows-main-window.png"

# Type the file into the list, set the lag to 3, and press Process.
xdotool mousemove $((X + 100)) $((Y + 100)) click 1
sleep 1
xdotool type --delay 40 "t.txt"
xdotool mousemove $((X + 90)) $((Y + 527)) click --repeat 3 1
xdotool type --delay 40 "3"
xdotool mousemove $((X + 45)) $((Y + 596)) click 1

box=""
for _ in $(seq 30); do
  box=$(xdotool search --name '^Lexaret$' 2>/dev/null | grep -v "^$window$" | head -n 1)
  [ -n "$box" ] && break
  sleep 1
done
[ -n "$box" ] || fail "no \"Done!\" box titled Lexaret after Process"
sleep 1
[ -n "$shots" ] && import -window "$box" "$shots/windows-done.png"
for file in Output-Series.txt OutputDistribution.txt OutputAverage.txt; do
  [ -f "$folder/$file" ] || fail "$file was not written"
done
tr -d '\r' < "$folder/OutputAverage.txt" | grep -q "^t.txt	9	" || fail "unexpected averages: $(cat "$folder/OutputAverage.txt")"
xdotool key --window "$box" Return
sleep 1

if [ -n "$shots" ]; then
  xdotool mousemove $((X + 492)) $((Y + 596)) click 1
  sleep 2
  info=$(xdotool search --name '^Info$' 2>/dev/null | head -n 1)
  [ -n "$info" ] && import -window "$info" "$shots/windows-info-window.png"
fi
echo "packaged window: $program/Lexaret.exe ran and wrote the three files"
