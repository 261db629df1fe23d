# kovex's PATH reaches the options menu; a colour set there shows in kovex's
# title screen when kovex is started again.
source "$(dirname "$0")/lib.sh"
kx_setup
# No shell history: the shell must not write into the folder while it is removed.
KX_ENV="HISTFILE=/dev/null" kx_start_shell

kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-p
kx_wait_for "SET OPTIONS MENU"
kx_wait_for "Press choice number"

# Menu colours 14 on 2 on the colour chart, then back to the options menu.
kx_keys 1
kx_wait_for "SET COLORS MENU"
kx_keys 1
kx_wait_for "Enter choice for menu text color and return"
kx_literal 14
kx_keys Enter
kx_wait_for "Enter choice for menu background color and return"
kx_literal 2
kx_keys Enter
kx_wait_for "SET COLORS MENU"
kx_wait_row_colors 7 "E1E1$(kx_repeat E2 47)0000$(kx_repeat E1 29)"
kx_keys Escape
kx_wait_for "SET OPTIONS MENU"
kx_keys Escape
kx_wait_for '^\[exit 0\]'

[ "$(ls)" = "Kx.Set" ] || kx_fail "expected one settings file, found: $(ls | tr '\n' ' ')"
cmp -s Kx.Set <(printf ' 14 \r\n 2 \r\n'; tail -c +12 "$KX_ROOT/demo/Kx.Set") \
  || kx_fail "menu colours not written as expected: $(od -c Kx.Set | head -3)"

kx_run kovex
kx_wait_for "Press Control Key"
kx_wait_idle kovex
kx_expect_row 4 "║ ║$(kx_repeat ' ' 18)KOVEX$(kx_repeat ' ' 22)║$(kx_repeat ' ' 30)║"
kx_expect_row_colors 4 "E1E1$(kx_repeat E2 47)0000$(kx_repeat E1 29)"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_pass
