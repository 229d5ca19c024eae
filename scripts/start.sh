#!/bin/sh
# Installs what is missing, builds Lexaret and starts its main window. Where
# there is no display, it says so and shows lexaret-batch at work instead, on
# a small sample it prepares.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh >/dev/null
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/ui/lexaret
fi

echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the main window"
echo "cannot open. The same processing runs from the command line: build/lexaret-batch --help"
echo
sample="$PWD/build/sample"
mkdir -p "$sample"
cat > "$sample/sample.txt" <<'TEXT'
The river ran past the mill and the mill turned with the river. In spring the water rose,
and the miller watched the water rise; in autumn the water fell, and the miller slept.
Words come back in a text the way the river comes back to the mill: some often, some once.
TEXT
echo "Running: build/lexaret-batch --lag 10 --out $sample/Output $sample/sample.txt"
./build/lexaret-batch --lag 10 --out "$sample/Output" "$sample/sample.txt"
echo "Results: $sample/Output-Series.txt"
echo "         $sample/OutputDistribution.txt"
echo "         $sample/OutputAverage.txt"
