#!/bin/sh
# Figures a paper could use, exported from the real Charts window under
# Xvfb as a user would export them: the King James Bible's 66 books by text
# with six chosen, the nineteen measures along the Bible, each book's value
# of a measure (Per text), and the Gospels against Paul's letters with both
# sets' settings in the legend. Needs Debian's bible-kjv (installed here);
# the figures go to docs/figures/.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
sh scripts/install-deps.sh --screenshots
sh scripts/install-deps.sh --bench-texts
sh scripts/build.sh > /dev/null
. scripts/xvfb-session.sh
fail() {
  import -window root /tmp/paper-figures-failed.png 2>/dev/null || true
  echo "FAIL paper figures: $1 (the screen: /tmp/paper-figures-failed.png)"
  exit 1
}

# The Bible cut into its books at each book's first chapter heading
# ("Genesis 1"), numbered in order: "01 Genesis.txt".
mkdir -p "$work/books"
bible Gen1:1-Rev22:21 | awk -v dir="$work/books" '
  /^[1-3A-Z][A-Za-z ]* 1$/ { n++; name = substr($0, 1, length($0) - 2); file = sprintf("%s/%02d %s.txt", dir, n, name) }
  file != "" { print > file }'
[ "$(ls "$work/books" | wc -l)" -eq 66 ] || fail "the Bible did not give 66 books"
batch="$root/build/lexaret-batch"
"$batch" --format standard --case-insensitive --lag 100 --every 10 --measures all --out "$work/kjv" "$work/books" > /dev/null
(cd "$work/books" && "$batch" --format standard --case-insensitive --lag 100 --out "$work/gospels" \
  "40 Matthew.txt" "41 Mark.txt" "42 Luke.txt" "43 John.txt") > /dev/null
(cd "$work/books" && "$batch" --format standard --case-insensitive --lag 100 --out "$work/paul" \
  "45 Romans.txt" "46 1 Corinthians.txt" "47 2 Corinthians.txt" "48 Galatians.txt" "49 Ephesians.txt" \
  "50 Philippians.txt" "51 Colossians.txt" "52 1 Thessalonians.txt" "53 2 Thessalonians.txt" "54 1 Timothy.txt" \
  "55 2 Timothy.txt" "56 Titus.txt" "57 Philemon.txt") > /dev/null

start_xvfb 1280x1024x24
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Lexaret"
printf '[main]\noutput=%s\n' "$work/kjv" > "$XDG_CONFIG_HOME/Lexaret/Lexaret.conf"
(cd "$work" && exec "$root/build/ui/lexaret" > "$work/app.log" 2>&1) &
app=$!
main=$(find_window Lexaret 30) || fail "no main window"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 128)) $((Y + 596)) click 1  # Charts
charts=$(find_window "Charts - kjv \\(lag 100, every 10, standard, case-insensitive\\)" 30) || fail "no Charts window"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$charts")"

# export NAME: Export... at the bottom right, the file's name typed.
export_to() {
  xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 22)) click 1
  find_window "Export chart" 20 > /dev/null || fail "no export dialog for $1"
  sleep 1
  xdotool key ctrl+a
  xdotool type --delay 5 "$work/$1"
  xdotool key Return
  for _ in $(seq 40); do [ -s "$work/$1" ] && break; sleep 0.5; done
  [ -s "$work/$1" ] || fail "$1 was not exported"
  sleep 1
}
# choose FILE: the open dialog's file name typed.
choose() {
  find_window "Open results" 20 > /dev/null || fail "no open dialog for $1"
  sleep 1
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
  sleep 3
}

# By text: None, then six books through the filter and All.
xdotool mousemove $((X + 335)) $((Y + 54)) click 1
sleep 2
xdotool mousemove $((X + 198)) $((Y + 559)) click 1  # None
for book in Genesis Leviticus Psalms Luke Romans Revelation; do
  xdotool mousemove $((X + 140)) $((Y + 95)) click 1
  xdotool key ctrl+a
  xdotool type --delay 5 "$book"
  sleep 0.5
  xdotool mousemove $((X + 85)) $((Y + 559)) click 1  # All, of the rows shown
done
xdotool mousemove $((X + 140)) $((Y + 95)) click 1
xdotool key ctrl+a BackSpace
sleep 1
export_to kjv-by-text.png
# The measures along the Bible.
xdotool mousemove $((X + 410)) $((Y + 54)) click 1
sleep 2
export_to kjv-measures.png
# Per text: HD-D of each book, sorted.
xdotool mousemove $((X + 480)) $((Y + 54)) click 1
sleep 1
xdotool mousemove $((X + 148)) $((Y + 86)) click 1
sleep 0.5
xdotool type --delay 50 "HD-D"
xdotool key Return
sleep 1
export_to kjv-per-text.png
# The Gospels, and Paul's letters compared with them.
xdotool mousemove $((X + 50)) $((Y + 22)) click 1  # Open...
choose "$work/gospels-Series.txt"
xdotool mousemove $((X + 630)) $((Y + 22)) click 1  # Compare with...
choose "$work/paul-Series.txt"
export_to gospels-paul.png

mkdir -p docs/figures
for figure in kjv-by-text kjv-measures kjv-per-text gospels-paul; do cp "$work/$figure.png" "docs/figures/$figure.png"; done
ls -la docs/figures
