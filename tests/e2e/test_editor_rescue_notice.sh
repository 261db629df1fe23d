# A rescue copy is found again: reopening a file whose copy (beside it, or in
# the state folder under the file's full path) is newer than the file shows
# one notice before the editing screen, until a key. An older copy says nothing.
source "$(dirname "$0")/lib.sh"
kx_setup
printf 'one\r\ntwo\r\n' > paste.txt

# The terminal goes away while a line is typed: the text goes to paste.txt.save.
kx_start_shell
kx_run edkx
kx_open_in_editor paste.txt
kx_keys IC
kx_wait_for "Enter line to insert after one"
kx_literal "pasted, then the line dropped"
kx_wait_for "pasted, then the line dropped"
kx_tmux kill-server
kx_wait_until "the rescue copy to be written" test -s paste.txt.save

reopen() {
  kx_run edkx
  kx_wait_for "Press Choice Number"
  kx_keys 2
  kx_literal paste.txt
  kx_keys Enter
}
kx_start_shell
reopen
kx_wait_for "Rescue copy paste.txt.save is newer than this file"
kx_lacks "ESC:quit/save" || kx_fail "the editing screen came before the notice"
kx_keys Space
kx_wait_for "ESC:quit/save"
kx_lacks "Rescue copy" || kx_fail "the notice stayed on the editing screen"
kx_expect_row 3 "$(printf '%-80s' two)"
kx_keys Escape
kx_wait_for '^\[exit 0\]'

# A copy older than the file: straight to the editing screen.
touch -d '2000-01-01' paste.txt.save
reopen
kx_wait_for "ESC:quit/save"
kx_lacks "Rescue copy" || kx_fail "an older copy was noticed"
kx_keys Escape
kx_wait_for '^\[exit 0\]'

# A copy in the state folder, named after the full path.
state="$KX_DIR/.local/state/kovex"
mkdir -p -m 700 "$KX_DIR/.local/state" "$state"
touch -d '2000-01-01' paste.txt
printf 'kept\r\n' > "$state/$(printf '%s' "$KX_DIR/paste.txt" | tr / %).save"
reopen
notice_names_state_copy() { kx_screen | tr -d '\n' | grep -Fq "Rescue copy $state/%"; }
kx_wait_until "the state folder's copy to be noticed" notice_names_state_copy
kx_keys Space
kx_wait_for "ESC:quit/save"
kx_pass
