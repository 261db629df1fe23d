# The title screen in a real terminal, refused keys, QUIT and the terminal modes afterwards.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_start_shell
before=$(kx_stty)
kx_run kovex
kx_wait_for "Press Control Key and Highlighted Letter"
kx_wait_idle kovex

kx_expect_row 1 "╔$(kx_repeat ═ 78)╗"
kx_expect_row 22 "╠$(kx_repeat ═ 78)╣"
kx_expect_row 23 "║    FORMAT   SEARCH   CODE   ALPHABETIZE   RANK   EDIT   DOS   PATH   QUIT    ║"
kx_expect_row 24 "╚$(kx_repeat ═ 78)╝"
kx_expect_row 25 "$(kx_repeat ' ' 80)"
kx_expect_row 2 "║ ╔$(kx_repeat ═ 45)╗$(kx_repeat ' ' 30)║"
kx_expect_row 3 "║ ║$(kx_repeat ' ' 45)║$(kx_repeat ' ' 30)║"
kx_expect_row 20 "║ ╚$(kx_repeat ═ 45)╝$(kx_repeat ' ' 30)║"
kx_expect_row 4 "║ ║$(kx_repeat ' ' 18)KOVEX$(kx_repeat ' ' 22)║$(kx_repeat ' ' 30)║"
kx_expect_row 11 "║ ║   Press Control Key and Highlighted Letter  ║$(kx_repeat ' ' 30)║"

# Default settings: menu 15 on 1, prompt 0 on 3, control keys 14 on 1.
frame=$(kx_repeat E1 80)
kx_expect_row_colors 1 "$frame"
kx_expect_row_colors 22 "$frame"
kx_expect_row_colors 24 "$frame"
bar="E1E1E1E1E103$(kx_repeat E1 8)03$(kx_repeat E1 8)03$(kx_repeat E1 6)03$(kx_repeat E1 13)03$(kx_repeat E1 6)03$(kx_repeat E1 6)03$(kx_repeat E1 5)03$(kx_repeat E1 6)03$(kx_repeat E1 8)"
kx_expect_row_colors 23 "$bar"
kx_expect_row_colors 25 "$(kx_repeat 00 80)"
kx_expect_row_colors 5 "E1E1$(kx_repeat F1 47)0000$(kx_repeat E1 29)"
kx_expect_row_colors 11 "E1E1F1F1F1$(kx_repeat 03 42)F1F10000$(kx_repeat E1 29)"
kx_expect_row_colors 21 "E1E1E1E1$(kx_repeat 00 47)$(kx_repeat E1 29)"

# Refused keys beep and change nothing.
shown=$(kx_capture)
kx_record_output
kx_keys x Up F1 Escape Enter Tab C-b
kx_wait_idle kovex
[ "$(kx_capture)" = "$shown" ] || kx_fail "a refused key changed the screen"
kx_wait_until "a beep for the refused keys" kx_beeped

# QUIT clears the screen; the shell gets its modes back.
kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_expect_row 5 "$(kx_repeat " " 80)"
after=$(kx_stty)
[ "$before" = "$after" ] || kx_fail "terminal modes differ after QUIT: [$before] vs [$after]"
kx_pass
