# In a UTF-8 locale file names are UTF-8 on disk: a typed "café.txt" opens
# the file of that name, and a new "naïve.txt" is created under its UTF-8 name.
source "$(dirname "$0")/lib.sh"
kx_setup
printf 'from the caf\xc3\xa9\r\n' > "café.txt"
kx_start_shell

kx_run edkx
kx_open_in_editor "café.txt"
kx_wait_for "^from the café"
kx_keys Escape
kx_wait_for '^\[exit 0\]'

kx_run edkx
kx_wait_for "Press Choice Number"
kx_keys 1
kx_wait_for "Enter name of file"
kx_literal "naïve.txt"
kx_wait_for "naïve.txt"
kx_keys Enter
kx_wait_for "Enter first line"
kx_literal "new"
kx_keys Enter
kx_wait_for "Press ESCAPE to end insertion"
kx_keys Escape
kx_wait_until "the insertion's end" kx_lacks "Press ESCAPE to end insertion"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
[ "$(cat "$(printf 'na\xc3\xafve.txt')")" = "$(printf 'new\r')" ] || kx_fail "no UTF-8 named file: $(ls)"
kx_pass
