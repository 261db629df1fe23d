# DOS and EDIT run a child and come back to a rebuilt title screen.
source "$(dirname "$0")/lib.sh"
kx_setup
# EDIT runs a command that writes a file.
sed -i 's/^edkx.exe\r$/echo edited > edited.txt\r/' Kx.Set
kx_start_shell
kx_run kovex
kx_wait_for "Press Control Key"
kx_settle
title=$(kx_capture)

kx_keys C-d
kx_wait_for "^Enter EXIT to return to KOVEX"
kx_expect_row_colors 1 "$(kx_repeat F0 29)$(kx_repeat F0 51)"
kx_literal "echo child-was-here"
kx_keys Enter
kx_wait_for "^child-was-here"
kx_literal "exit"
kx_keys Enter
kx_wait_for "Press Control Key"
kx_settle
[ "$(kx_capture)" = "$title" ] || kx_fail "title screen not rebuilt after DOS"

kx_keys C-e
kx_wait_for "Press Control Key"
for _ in $(seq 1 50); do [ -f edited.txt ] && break; sleep 0.1; done
[ "$(cat edited.txt 2>/dev/null)" = "edited" ] || kx_fail "EDIT did not run the editor command"
kx_settle
[ "$(kx_capture)" = "$title" ] || kx_fail "title screen not rebuilt after EDIT"

kx_keys C-q
kx_wait_for '^\[exit 0\]'

# An empty editor command opens the interactive shell without the DOS line.
sed -i 's/^echo edited > edited.txt\r$/\r/' Kx.Set
kx_run kovex
kx_wait_for "Press Control Key"
kx_settle
kx_keys C-e
sleep 0.5
kx_screen | grep -q "Enter EXIT" && kx_fail "EDIT with an empty command showed the DOS line"
kx_literal "echo in-the-shell"
kx_keys Enter
kx_wait_for "in-the-shell"
kx_literal "exit"
kx_keys Enter
kx_wait_for "Press Control Key"
kx_settle
[ "$(kx_capture)" = "$title" ] || kx_fail "title screen not rebuilt after an empty EDIT"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_pass
