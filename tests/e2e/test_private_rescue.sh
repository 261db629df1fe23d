# The hang-up rescue of a private file is private too (0600 whatever the
# umask), and an older rescue is kept: the new one takes the next number.
source "$(dirname "$0")/lib.sh"
kx_setup
printf 'secret\r\n' > text.txt
chmod 600 text.txt
printf 'an older rescue\r\n' > text.txt.save
touch -d '2000-01-01' text.txt.save  # older than the file: no notice at the load
kx_start_shell
kx_run "umask 022; edkx"
kx_open_in_editor text.txt
kx_keys IC
kx_wait_for "Enter line to insert after secret"
kx_literal "more secret"
kx_wait_for "more secret"
kx_tmux kill-server
kx_wait_until "the rescue" test -s text.txt.save.1
[ "$(stat -c %a text.txt.save.1)" = 600 ] || kx_fail "the rescue has mode $(stat -c %a text.txt.save.1)"
[ "$(cat text.txt.save.1)" = "$(printf 'secret\r\nmore secret\r')" ] || kx_fail "wrong rescue: $(od -c text.txt.save.1)"
[ "$(cat text.txt.save)" = "$(printf 'an older rescue\r')" ] || kx_fail "the older rescue was replaced"
[ "$(cat text.txt)" = "$(printf 'secret\r')" ] || kx_fail "the file changed"
kx_pass
