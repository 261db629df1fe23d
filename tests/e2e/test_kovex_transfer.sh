# Transfers: a present module replaces kovex; a missing one is error 53.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_without_modules
printf '#!/bin/sh\necho "format module started"\n' > FRMKX.TBC
chmod +x FRMKX.TBC
kx_start_shell

kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-f
kx_wait_for "format module started"
kx_wait_for '^\[exit 0\]'

# RANK's module is missing: the error report stays on the screen.
kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-r
kx_wait_for "^Error 53  at pgm-ctr: [0-9]+( |$)"
kx_wait_for '\[exit 1\]'
kx_screen | tr -d '\n' | grep -Fq "kovex: module FrqKx.tbc not found in /usr/local/lib/kovex, $KX_BIN, the current folder" ||
  kx_fail "no line in plain words naming the folders looked in"

# SEARCH clears the screen in menu colours before its (missing) transfer.
kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-s
kx_wait_for "^Error 53  at pgm-ctr:"
kx_screen | grep -q "FORMAT" && kx_fail "SEARCH did not clear the screen"
kx_expect_row_colors 10 "$(kx_repeat F1 80)"
# A transfer hands the screen over: pthkx, failing on a settings file made
# short after kovex read it, reports below kovex's title, which stays shown.
cp Kx.Set good.set
kx_run kovex
kx_wait_for "Press Control Key"
head -n 19 good.set > Kx.Set
kx_keys C-p
kx_wait_for "^Error 62  at pgm-ctr:"
[ "$(kx_row 13 | cut -c1-9)" = "Error 62 " ] || kx_fail "the report is not on the row after kovex's cursor"
kx_screen | grep -q "KOVEX" || kx_fail "the title did not stay on the screen"
kx_screen | grep -q "^pthkx: Kx.Set: read past the end of the file" || kx_fail "no line naming the short file"
cp good.set Kx.Set

# The current folder removed under kovex: a missing module is error 53, named
# as such, and the options program, found in the program folder, still starts
# and stops at the settings file it cannot read. Nothing aborts.
for key in C-f C-p; do
  mkdir gone
  cp Kx.Set gone/
  kx_run "cd gone && kovex; s=\$?; cd \"$KX_DIR\"; (exit \$s)"
  kx_wait_for "Press Control Key"
  rm -rf gone
  kx_keys "$key"
  kx_wait_for "^Error 53  at pgm-ctr: [0-9]+( |$)"
  kx_wait_for '^\[exit 1\]'
  [ "$key" = C-p ] || kx_screen | grep -q "^kovex: module frmKx.tbc not found in " ||
    kx_fail "the missing module not named after its folder went"
done
kx_screen | grep -q "^pthkx: this folder has no Kx.Set" || kx_fail "the options program did not start"

# kovex replaced by an upgrade while it runs still names itself as kovex.
cp -a "$KX_BIN" programs
kx_run "'$KX_DIR/programs/kovex'"
kx_wait_for "Press Control Key"
cp programs/kovex programs/kovex.new
mv programs/kovex.new programs/kovex
kx_keys C-r
kx_wait_for '\[exit 1\]'
kx_screen | tr -d '\n' | grep -Fq "kovex: module FrqKx.tbc not found in /usr/local/lib/kovex, $KX_DIR/programs," ||
  kx_fail "the replaced program misnamed in the plain-words line"
kx_pass
