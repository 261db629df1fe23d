# A file that another program writes while edkx holds it is not overwritten
# silently: the first Escape says the file changed on disk, any other key goes
# back to editing with nothing lost, and only a second Escape saves over it.
source "$(dirname "$0")/lib.sh"
kx_setup
printf 'one\r\ntwo\r\n' > text.txt
kx_start_shell
kx_run edkx
kx_open_in_editor text.txt
kx_keys DC
kx_wait_for "^two"
theirs=$(printf 'written by another program\r\n')
printf '%s' "$theirs" > other.tmp && mv other.tmp text.txt

kx_keys Escape
kx_wait_for "^File changed on disk since editing began"
kx_expect_row 19 "$(printf '%-80s' 'Press ESCAPE to save over it, any other key to go on editing')"
kx_expect_row 2 "$(printf '%-80s' two)"
kx_keys x
kx_wait_for "^EDIT FUNCTIONS"
[ "$(cat text.txt)" = "$theirs" ] || kx_fail "the other program's text was overwritten"

kx_keys Escape
kx_wait_for "^File changed on disk since editing began"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
[ "$(cat text.txt)" = "$(printf 'two\r')" ] || kx_fail "the second Escape did not save: $(od -c text.txt)"
kx_pass
