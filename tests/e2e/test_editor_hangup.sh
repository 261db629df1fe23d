# When the terminal goes away (SIGHUP) or the editor is told to end (SIGTERM),
# the buffer is written to "<name>.save" beside the file, and the file stays.
source "$(dirname "$0")/lib.sh"
kx_setup
original=$(printf 'one\r\ntwo\r\n')
printf '%s' "$original" > text.txt

kx_wait_for_file() { kx_wait_until "$1 to be written" test -s "$1"; }

# The pane closes while a line is being typed: the typed text is kept.
kx_start_shell
kx_run edkx
kx_open_in_editor text.txt
kx_keys IC
kx_wait_for "Enter line to insert after one"
kx_literal "typed, then the line dropped"
kx_wait_for "typed, then the line dropped"
kx_tmux kill-server
kx_wait_for_file text.txt.save
[ "$(cat text.txt.save)" = "$(printf 'one\r\ntyped, then the line dropped\r\ntwo\r\n')" ] ||
  kx_fail "wrong rescue after SIGHUP: $(od -c text.txt.save)"
[ "$(cat text.txt)" = "$original" ] || kx_fail "SIGHUP changed the file"
rm text.txt.save

# SIGTERM to the editor itself, on the key loop after a delete.
kx_start_shell
kx_run "exec edkx"
kx_open_in_editor text.txt
kx_keys DC
kx_wait_for "^two"
kill -TERM "$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_pid}')"
kx_wait_for_file text.txt.save
[ "$(cat text.txt.save)" = "$(printf 'two\r\n')" ] || kx_fail "wrong rescue after SIGTERM: $(od -c text.txt.save)"
[ "$(cat text.txt)" = "$original" ] || kx_fail "SIGTERM changed the file"
kx_pass
