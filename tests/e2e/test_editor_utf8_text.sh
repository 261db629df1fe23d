# A UTF-8 text in a real terminal: its characters show as themselves, a line
# with characters code page 437 lacks shows squares and is written back byte
# for byte, a typed "café" finds its line, and a typed "naïve" is saved as UTF-8.
source "$(dirname "$0")/lib.sh"
kx_setup
printf 'caf\xc3\xa9\n\xe6\x97\xa5\xe6\x9c\xac\nx\xcc\x81 \xf0\x9f\x98\x80\nend\n' > text.txt
kx_start_shell

kx_run edkx
kx_open_in_editor text.txt
kx_wait_for '^café$'
kx_wait_for '^■■$'
kx_wait_for '^x■ ■$'

kx_keys End
kx_keys Left
kx_wait_for "Enter term to search"
kx_literal "café"
kx_keys Enter
kx_wait_until "the search's end" kx_lacks "Enter term to search"
kx_keys Insert
kx_wait_for "Enter line to insert after café"
kx_literal "naïve"
kx_wait_for "^naïve$"
kx_keys Enter
kx_wait_for "Enter line to insert after naïve"
kx_keys Escape
kx_wait_until "the insertion's end" kx_lacks "Press ESCAPE to end insertion"
kx_keys Escape
kx_wait_for '^\[exit 0\]'

expected=$(printf 'caf\xc3\xa9\nna\xc3\xafve\n\xe6\x97\xa5\xe6\x9c\xac\nx\xcc\x81 \xf0\x9f\x98\x80\nend\n' | od -An -tx1)
actual=$(od -An -tx1 < text.txt)
[ "$actual" = "$expected" ] || kx_fail "saved bytes: $actual"
kx_pass
