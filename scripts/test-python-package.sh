#!/bin/sh
# The Python package as a user gets it: a wheel built offline into dist/
# from the module of build/ (scripts/build.sh), installed into a new
# environment, imported from elsewhere, and the example of the README run.
set -eu
cd "$(dirname "$0")/.."
rm -f dist/lexaret-*.whl
env_dir=$(mktemp -d)
trap 'rm -rf "$env_dir"' EXIT
if ! LEXARET_BUILD_DIR="$PWD/build" /usr/bin/python3 -m build --no-isolation --wheel --outdir dist python \
  >"$env_dir/build.log" 2>&1; then
  cat "$env_dir/build.log" >&2
  exit 1
fi
wheel=$(ls dist/lexaret-*.whl)
/usr/bin/python3 -m venv --system-site-packages "$env_dir/venv"
"$env_dir/venv/bin/python" -m pip install --quiet --no-index --disable-pip-version-check "$wheel"
cd "$env_dir"
got=$("$env_dir/venv/bin/python" -c "import lexaret; print(lexaret.along(tokens=['a','b','a','c'], lag=2)['types'].tolist())")
if [ "$got" != "[2, 2, 2]" ]; then
  echo "FAIL: the installed wheel gave $got" >&2
  exit 1
fi
echo "$wheel: installs and runs"
