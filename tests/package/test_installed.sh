# The package unpacked into a temporary root: its kovex, started through the
# bin/ link in a folder holding the package's default Kx.Set, shows the
# title screen and finds the editor and the options program in its program
# folder, and its analysis modules there; without a Kx.Set it names that
# default file to copy; the manual pages render without warnings; no binary
# holds the build machine's paths; Installed-Size is the size of the unpacked
# tree.
# Usage: bash test_installed.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "${1:?usage: test_installed.sh PACKAGE.deb}")
root=$(mktemp -d /tmp/kx-package-XXXXXX)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
source "$(dirname "$0")/../e2e/lib.sh" "$root/usr/bin"
trap 'kx_cleanup; rm -rf "$root"' EXIT

for page in "$root"/usr/share/man/man*/*.gz; do
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || kx_fail "$(basename "$page"): $warnings"
done

build_dir=$(cd "$(dirname "$deb")" && pwd)
for binary in "$root"/usr/lib/kovex/*; do
  [ -f "$binary" ] && [ ! -L "$binary" ] && head -c 4 "$binary" | grep -q ELF || continue
  for path in "$KX_ROOT" "$build_dir"; do
    if strings "$binary" | grep -Fq "$path"; then kx_fail "$(basename "$binary") holds the build path $path"; fi
  done
done

installed=$(dpkg-deb -f "$deb" Installed-Size)
unpacked=$(du -sk --apparent-size "$root/usr" | cut -f1)
# Within a tenth: dpkg counts folders and links as a KiB each.
[ $((installed * 10)) -ge $((unpacked * 9)) ] && [ $((installed * 10)) -le $((unpacked * 11)) ] ||
  kx_fail "Installed-Size $installed KiB for $unpacked KiB unpacked"

KX_DIR=$(mktemp -d /tmp/kx-e2e-XXXXXX)
cd "$KX_DIR"
kx_start_shell
kx_run kovex
kx_wait_for "^Error 53 +at pgm-ctr"
hint="kovex: this folder has no Kx.Set; copy the default one here: cp $root/usr/share/kovex/Kx.Set ."
kx_wait_for '\[exit 1\]'
kx_tmux capture-pane -p -J -t "$KX_PANE" | grep -Fq -- "$hint" || kx_fail "no line naming the package's Kx.Set"

cp "$root/usr/share/kovex/Kx.Set" .
kx_run kovex
kx_wait_for "Press Control Key and Highlighted Letter"
kx_expect_row 23 "║    FORMAT   SEARCH   CODE   ALPHABETIZE   RANK   EDIT   DOS   PATH   QUIT    ║"
kx_keys C-e
kx_wait_for "EDIT MENU"
kx_keys C-q
kx_wait_for "Press Control Key and Highlighted Letter"
for module in frmKx.tbc kwkkx.tbc cdeKx.TBC alfKx.tbc FrqKx.tbc; do
  [ -L "$root/usr/lib/kovex/$module" ] && [ -x "$root/usr/lib/kovex/$module" ] || kx_fail "no module file $module"
done
kx_keys C-r
kx_wait_for "Press choice number"
kx_expect_row 1 "╔$(kx_repeat ═ 18)RANK$(kx_repeat ═ 56)╗"
# Its first analysis loads the package's engine.
printf 'a rose is a rose\n' > rose.txt
kx_keys 1
kx_wait_for "Texts"
kx_literal rose.txt
kx_keys Enter 2
kx_wait_for "^RANK  1 text  5 tokens"
kx_keys Escape
kx_wait_for "Press choice number"
kx_keys Escape
kx_wait_for "Press Control Key and Highlighted Letter"
kx_keys C-p
kx_wait_for "SET OPTIONS MENU"
kx_keys Escape
kx_wait_for '\[exit 0\]'

# kxtext through its bin/ link finds the engine in the program folder.
counted=$("$root/usr/bin/kxtext" rank rose.txt) || kx_fail "the installed kxtext failed"
[ "$(printf '%s\n' "$counted" | sed -n 2p)" = "$(printf '1\t2\t40.00\t40.00\ta\t1')" ] || kx_fail "kxtext rank gave: $counted"
kx_pass
