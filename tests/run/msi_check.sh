#!/bin/sh
# The Windows installer as a user and an administrator meet it, under wine in
# a Windows of its own (a fresh prefix):
#  - a silent install puts exactly the zip's files into
#    %LOCALAPPDATA%\Programs\Lexaret, the Start-menu shortcut, and the entry
#    in the installed programs (name, version, publisher, help link, icon);
#  - lexaret-batch.exe from there gives the native build's result files,
#    and Lexaret.exe from there starts and processes a file;
#  - a silent uninstall leaves no file, folder, shortcut or entry;
#  - a package with a lower version is replaced by this one (one entry),
#    and is refused over it.
#   msi_check.sh MSI ZIP NATIVE_BATCH STAGE_FOLDER
# STAGE_FOLDER is what the zip holds, to build the lower version from.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
msi=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
native=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
stage="$4"
version=$(sed -n 's/^project(Lexaret VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
work=$(mktemp -d)
# wine's menu builder would put the shortcut into this machine's own menus.
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
fail() { echo "FAIL installer: $1"; exit 1; }

wine wineboot -i > "$work/wineboot.log" 2>&1 || { sleep 2; wine wineboot -i >> "$work/wineboot.log" 2>&1; } \
  || fail "no fresh wine prefix: $(tail -n 5 "$work/wineboot.log")"
wineserver -w
user=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
installed="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Lexaret"
shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lexaret.lnk"
documentation="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lexaret documentation.lnk"

msiexec() { wine msiexec "$@" > "$work/msiexec.log" 2>&1; status=$?; wineserver -w; return $status; }
# The installed programs' entries named Lexaret, as "version|publisher|help link".
entries() {
  for root in HKLM HKCU; do
    wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null
  done | tr -d '\r' | awk '
    /^HKEY/ { if (name == "Lexaret") print version "|" publisher "|" help; name = version = publisher = help = "" }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" { version = $3 }
    $1 == "Publisher" { publisher = $3 }
    $1 == "HelpLink" { sub(/^ *HelpLink +REG_SZ +/, ""); help = $0 }
    END { if (name == "Lexaret") print version "|" publisher "|" help }'
}
check_installed() {  # check_installed VERSION
  [ -d "$installed" ] || fail "nothing in $installed"
  (cd "$installed" && find . -type f | sort) > "$work/installed-files"
  unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/|./|' | sort > "$work/zip-files"
  cmp -s "$work/installed-files" "$work/zip-files" || { diff "$work/zip-files" "$work/installed-files"; fail "the installed files are not the zip's"; }
  [ -f "$shortcut" ] || fail "no Start-menu shortcut"
  [ -f "$documentation" ] || fail "no Start-menu shortcut to the documentation"
  [ "$(entries | wc -l)" = 1 ] || fail "not one installed-programs entry: $(entries)"
  entry=$(entries)
  case "$entry" in
    "$1|Lexaret|"*'\Programs\Lexaret\README.txt') ;;
    *) fail "the installed-programs entry is \"$entry\", not version $1, publisher Lexaret, help link the README" ;;
  esac
  wine reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r' | grep -q 'ProductIcon.*lexaret\.ico' \
    || fail "the installed program has no icon"
}
check_gone() {
  [ ! -e "$installed" ] || fail "left after uninstall: $(cd "$installed" && find . | tr '\n' ' ')"
  [ ! -e "$shortcut" ] || fail "the shortcut is left after uninstall"
  [ ! -e "$documentation" ] || fail "the documentation's shortcut is left after uninstall"
  [ -z "$(entries)" ] || fail "the installed-programs entry is left after uninstall"
  ! wine reg query 'HKCU\Software\Lexaret\Installer' > /dev/null 2>&1 || fail "the installer's registry values are left"
}

# A fresh install, silent; the programs run from where it put them.
msiexec /i "$msi" /qn || fail "msiexec /i exit $status: $(cat "$work/msiexec.log")"
check_installed "$version"
sh "$here/tests/run/cross_identical.sh" "$native" "$installed/lexaret-batch.exe" > "$work/identical.log" 2>&1 \
  || { cat "$work/identical.log"; fail "the installed lexaret-batch.exe gives other results"; }
sh "$here/tests/ui/packaged_window_check.sh" "$installed" || sh "$here/tests/ui/packaged_window_check.sh" "$installed" \
  || fail "the installed Lexaret.exe"
msiexec /x "$msi" /qn || fail "msiexec /x exit $status: $(cat "$work/msiexec.log")"
check_gone

# An older version, then this one over it: one entry, this version.
older="$work/lexaret-0.0.1.msi"
sh "$here/scripts/build-msi.sh" "$stage" 0.0.1 "$older" || fail "no package of version 0.0.1"
msiexec /i "$older" /qn || fail "installing version 0.0.1: exit $status"
check_installed 0.0.1
msiexec /i "$msi" /qn || fail "upgrading from 0.0.1: exit $status"
check_installed "$version"
# The older one over this one is refused, and changes nothing.
if msiexec /i "$older" /qn; then fail "version 0.0.1 installed over $version"; fi
check_installed "$version"
msiexec /x "$msi" /qn || fail "msiexec /x after the upgrade: exit $status"
check_gone
echo "installer: $(basename "$msi") installs, runs, upgrades, refuses a downgrade and uninstalls cleanly"
