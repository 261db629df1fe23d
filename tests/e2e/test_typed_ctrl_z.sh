# A typed Ctrl+Z never reaches a file: in edkx an inserted line is saved
# without it (and the file loads again as an ordinary file, not a long one);
# in pthkx a prompt typed as Ctrl+Z and a text with a comma (written quoted)
# keeps the settings file readable for every program.
source "$(dirname "$0")/lib.sh"
kx_setup
printf 'one\r\n' > text.txt
kx_start_shell

kx_run edkx
kx_open_in_editor text.txt
kx_keys IC
kx_wait_for "Enter line to insert after one"
kx_literal "ab"
kx_keys C-z
kx_literal "cd"
kx_wait_for "^ab.+cd"
kx_keys Enter
kx_wait_for "Enter line to insert after abcd"
kx_keys Escape
kx_wait_for "^EDIT FUNCTIONS"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
[ "$(cat text.txt)" = "$(printf 'one\r\nabcd\r')" ] || kx_fail "edkx saved: $(od -c text.txt)"
kx_run edkx
kx_open_in_editor text.txt
kx_wait_for "^EDIT FUNCTIONS"
kx_keys Escape
kx_wait_for '^\[exit 0\]'

kx_run pthkx
kx_wait_for "Press choice number"
kx_keys 2
kx_wait_for "<ESC> Exit Set Paths"
kx_keys 1
kx_wait_for "Enter prompt 1"
kx_keys C-z
kx_literal 'Smith, John'
kx_keys Enter
kx_wait_for "Enter path 1"
kx_literal 'C:\LISTS'
kx_keys Enter
kx_wait_for '<1> Smith, John: C:\\LISTS'
kx_keys Escape
kx_wait_for "Press choice number"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
sed -n 8p Kx.Set | grep -Fxq "$(printf '"Smith, John"\r')" || kx_fail "pthkx wrote: $(sed -n 8p Kx.Set | od -c)"
kx_run kovex
kx_wait_for "KOVEX"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_pass
