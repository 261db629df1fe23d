# The screen, raw mode and the keys typed ahead go to the suite's own options
# program alone; a module gets nothing, and a kovex it starts paints in full.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_without_modules
printf '#!/bin/sh\necho "[${KX_SCREEN-unset}]" > handed.out\nclear\nexec kovex\n' > FRMKX.TBC
chmod +x FRMKX.TBC
kx_start_shell
before=$(kx_stty)

kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-f
kx_wait_until "the module to run" test -s handed.out
[ "$(cat handed.out)" = "[unset]" ] || kx_fail "the module was handed $(cat handed.out)"
kx_wait_for "Press Control Key"
kx_wait_for "KOVEX"
kx_keys C-q
kx_wait_for '^\[exit 0\]'

# Keys typed with the command reach the options program: 1 opens its colours
# menu; Ctrl+C there is CODE, whose module is missing. Typed in the handover,
# Ctrl+C is a key, not a signal.
kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-p 1
kx_wait_for "SET COLORS MENU"
# The screen and the keys went in a memory file, which the options program
# has read and closed; its environment names only the process and descriptor.
pid=$(kx_program_pid pthkx)
handed=$(tr '\0' '\n' < "/proc/$pid/environ" | grep '^KX_SCREEN=' || true)
[[ $handed =~ ^KX_SCREEN=$pid:[0-9]+$ ]] || kx_fail "the options program's environment holds [${handed:0:40}]"
if ls -l "/proc/$pid/fd" | grep -q memfd; then kx_fail "the handed screen stayed open"; fi
kx_keys Escape
kx_wait_for "SET OPTIONS MENU"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
[ "$(kx_stty)" = "$before" ] || kx_fail "the shell's modes were not restored after the options program"

# The options program drops the handed screen at once: its children never see it.
cp Kx.Set good.set
sed 's/^edkx.exe\r$/echo "[${KX_SCREEN-unset}]" > child.out\r/' good.set > Kx.Set
kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-p
kx_wait_for "SET OPTIONS MENU"
kx_keys C-e
kx_wait_until "the options program's child to run" test -s child.out
[ "$(cat child.out)" = "[unset]" ] || kx_fail "the options program's child was handed $(cut -c1-40 child.out)"
kx_wait_for "Press choice number"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
cp good.set Kx.Set

kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-p C-c
kx_wait_for "^Error 53  at pgm-ctr:"
kx_wait_for '^\[exit 1\]'
[ "$(kx_stty)" = "$before" ] || kx_fail "the shell's modes were not restored after the error"
kx_pass
