# A module file that may not be run, and one that another user planted in a
# folder anyone may write to, are refused with error 75 and never run.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_without_modules
printf '#!/bin/sh\necho ran > ran.out\n' > FRMKX.TBC
cp FRMKX.TBC kwkkx.tbc
chmod 644 FRMKX.TBC
chmod 755 kwkkx.tbc
kx_start_shell

kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-f
kx_wait_for "^Error 75  at pgm-ctr: [0-9]+( |$)"
kx_wait_for '^\[exit 1\]'
kx_screen | grep -q "Press Control Key" || kx_fail "the title did not stay"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: a planted module needs root to give a file to another user"
  kx_pass
  exit 0
fi
chmod 1777 "$KX_DIR"
chown 4321:4321 kwkkx.tbc
kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-s
kx_wait_for "^Error 75  at pgm-ctr: [0-9]+( |$)"
kx_wait_for '^\[exit 1\]'
[ ! -e ran.out ] || kx_fail "a refused module ran"

chown 0:0 kwkkx.tbc
kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-s
kx_wait_for '^\[exit 0\]'
[ "$(cat ran.out)" = ran ] || kx_fail "root's own module did not run"
kx_pass
