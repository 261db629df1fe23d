# DOS and EDIT run a child and come back to a rebuilt title screen.
source "$(dirname "$0")/lib.sh"
kx_setup
# EDIT runs a command that writes a file.
sed -i 's/^edkx.exe\r$/echo edited > edited.txt\r/' Kx.Set
kx_start_shell
kx_run kovex
kx_wait_for "Press Control Key"
kx_wait_idle kovex
title=$(kx_capture)

kx_keys C-d
kx_wait_for "^Enter EXIT to return to KOVEX"
kx_wait_row_colors 1 "$(kx_repeat F0 29)$(kx_repeat F0 51)"
kx_literal "echo child-was-here"
kx_keys Enter
kx_wait_for "^child-was-here"
kx_literal "exit"
kx_keys Enter
kx_wait_screen "$title" "the title screen rebuilt after DOS"

kx_keys C-e
kx_wait_until "EDIT to run the editor command" test -s edited.txt
[ "$(cat edited.txt)" = "edited" ] || kx_fail "EDIT ran another command: $(cat edited.txt)"
kx_wait_screen "$title" "the title screen rebuilt after EDIT"

kx_keys C-q
kx_wait_for '^\[exit 0\]'

# An empty editor command opens the interactive shell without the DOS line.
sed -i 's/^echo edited > edited.txt\r$/\r/' Kx.Set
kx_run kovex
kx_wait_for "Press Control Key"
kx_wait_idle kovex
kx_keys C-e
# The shell's prompt, at the cursor kovex left on row 12.
kx_wait_for '^\$ '
kx_screen | grep -q "Enter EXIT" && kx_fail "EDIT with an empty command showed the DOS line"
kx_literal "echo in-the-shell"
kx_keys Enter
kx_wait_for "in-the-shell"
kx_literal "exit"
kx_keys Enter
kx_wait_screen "$title" "the title screen rebuilt after an empty EDIT"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_pass
