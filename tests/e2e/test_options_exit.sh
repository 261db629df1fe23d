# The options menu in a real terminal; Ctrl+P restarts it; ESC and QUIT
# leave the terminal sane.
source "$(dirname "$0")/lib.sh"
kx_setup
cp Kx.Set original.set
# No shell history: the shell must not write into the folder while it is removed.
KX_ENV="HISTFILE=/dev/null" kx_start_shell
before=$(kx_stty)

# The background digit of every cell of row N: blank cells show no text colour.
backgrounds() { kx_row_colors "$1" | sed 's/.\(.\)/\1/g'; }

kx_run pthkx
kx_wait_for "Press choice number"
kx_wait_idle pthkx
kx_expect_row 1 "╔$(kx_repeat ═ 15)SET OPTIONS MENU$(kx_repeat ═ 47)╗"
kx_expect_row 4 "║ ║       Press choice number                   ║  $(kx_repeat ' ' 28)║"
kx_expect_row 7 "║ ║      <1> Choose Colors                      ║  $(kx_repeat ' ' 28)║"
kx_expect_row 13 "║ ║      <ESC> Exit Set Options                 ║  $(kx_repeat ' ' 28)║"
kx_expect_row 23 "║    FORMAT   SEARCH   CODE   ALPHABETIZE   RANK   EDIT   DOS   PATH   QUIT    ║"
# Default settings: menu 15 on 1, prompt 0 on 3, control keys 14 on 1.
kx_expect_row_colors 1 "$(kx_repeat E1 80)"
kx_expect_row_colors 4 "E1E1F1$(kx_repeat F1 6)$(kx_repeat 03 21)$(kx_repeat F1 19)0000$(kx_repeat E1 29)"

# Keys other than the choices and command letters change nothing.
shown=$(kx_capture)
kx_keys 5 x Up Enter
kx_wait_idle pthkx
[ "$(kx_capture)" = "$shown" ] || kx_fail "an ignored key changed the options menu"

# Ctrl+P starts the options program afresh: it reads the settings file again.
sed -i '1s/^ 15 / 11 /' Kx.Set
cp Kx.Set original.set
kx_keys C-p
kx_wait_row_colors 7 "E1E1$(kx_repeat B1 47)0000$(kx_repeat E1 29)"
kx_wait_idle pthkx

# ESC: the screen is left in the menu background, nothing is written.
kx_keys Escape
kx_wait_for '^\[exit 0\]'
[ "$(backgrounds 12)" = "$(kx_repeat 1 80)" ] || kx_fail "ESC did not leave the menu background"
cmp -s Kx.Set original.set || kx_fail "ESC on the options menu wrote the settings file"
[ "$(kx_stty)" = "$before" ] || kx_fail "terminal modes differ after ESC"

# QUIT: a black screen, and the shell's modes back.
kx_run pthkx
kx_wait_for "Press choice number"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
[ "$(backgrounds 12)" = "$(kx_repeat 0 80)" ] || kx_fail "QUIT did not leave a black screen"
cmp -s Kx.Set original.set || kx_fail "QUIT wrote the settings file"
[ "$(kx_stty)" = "$before" ] || kx_fail "terminal modes differ after QUIT"
kx_pass
