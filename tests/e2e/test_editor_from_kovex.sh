# kovex's Ctrl+E runs the line editor; after Escape the title screen is rebuilt.
source "$(dirname "$0")/lib.sh"
kx_setup
cp "$KX_ROOT/demo/samples/poem.txt" poem.txt
kx_start_shell
kx_run kovex
kx_wait_for "Press Control Key"
kx_wait_idle kovex
title=$(kx_capture)

kx_keys C-e
kx_wait_for "Press Choice Number"
kx_wait_idle edkx.exe
kx_expect_row 1 "╔$(kx_repeat ═ 18)EDIT MENU$(kx_repeat ═ 51)╗"
kx_expect_row 7 "║ ║      <1> Enter New File$(kx_repeat ' ' 21)║$(kx_repeat ' ' 30)║"
kx_expect_row_colors 4 "E1E1$(kx_repeat F1 7)$(kx_repeat 03 19)$(kx_repeat F1 21)0000$(kx_repeat E1 29)"

kx_keys 2
kx_wait_for "Enter name of file"
kx_literal "poem.txt"
kx_keys Enter
kx_wait_for "ESC:quit/save"
kx_wait_idle edkx.exe
kx_expect_row 2 "Whose woods these are I think I know.$(kx_repeat ' ' 43)"
kx_expect_row_colors 2 "$(kx_repeat 17 37)$(kx_repeat F1 43)"
kx_expect_row 18 "EDIT FUNCTIONS: INSERT a line      DELETE a line       BACKSPACE:replace a line "
kx_expect_row 19 "↓:down a line   ↑:up a line        → search down       ← search up              "
kx_expect_row_colors 18 "$(kx_repeat 03 80)"

kx_keys Down
kx_wait_row_colors 3 "$(kx_repeat 17 35)$(kx_repeat F1 45)"
kx_expect_row_colors 2 "$(kx_repeat F1 80)"

kx_keys Escape
kx_wait_screen "$title" "the title screen rebuilt after the editor"
cmp -s poem.txt "$KX_ROOT/demo/samples/poem.txt" || kx_fail "opening and saving changed the file"

kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_pass
