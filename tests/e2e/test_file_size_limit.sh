# A save past the file-size limit (ulimit -f, and no trap for SIGXFSZ) fails
# with error 61 instead of killing the program: edkx shows the report on its
# editing screen and goes on, pthkx ends with it; the terminal gets its modes
# back, the old files stay whole, nothing is left. A file with a second name,
# which is rewritten in place, is never left half new.
source "$(dirname "$0")/lib.sh"
kx_setup
cp Kx.Set original.set
old=$(printf 'first line\r\nsecond line\r\n')
printf '%s' "$old" > note.txt
kx_start_shell
before=$(kx_stty)

expect_nothing_changed() {
  [ "$(kx_stty)" = "$before" ] || kx_fail "$1: terminal modes differ afterwards"
  cmp -s Kx.Set original.set || kx_fail "$1: the settings file changed"
  [ "$(cat note.txt)" = "$old" ] || kx_fail "$1: the text file changed"
  leftovers=$(ls -A | grep -v -x -e Kx.Set -e original.set -e note.txt -e second-name.txt || true)
  [ -z "$leftovers" ] || kx_fail "$1: files left behind: $leftovers"
}

# The editor's text grows past 1 KiB: for a file of one name, then of two.
for names in one two; do
  [ "$names" = one ] || ln note.txt second-name.txt
  kx_run "(ulimit -f 1; exec edkx)"
  kx_open_in_editor note.txt
  kx_keys IC
  kx_wait_for "Enter line to insert after first line"
  kx_literal "$(kx_repeat 'a much longer line than the file had ' 40)"
  kx_keys Enter
  kx_wait_for "Enter line to insert after a much"
  kx_keys Escape
  kx_wait_for "EDIT FUNCTIONS"
  kx_keys Escape
  kx_expect_failed_save 61 "edkx, a file of $names names"
  kx_lacks "may be incomplete" || kx_fail "a file of $names names: reported as incomplete"
  expect_nothing_changed "edkx, a file of $names names"
done

# No settings file may be written at all.
kx_run "(ulimit -f 0; exec pthkx)"
kx_wait_for "Press choice number"
kx_keys 1
kx_wait_for "SET COLORS MENU"
kx_keys Escape
kx_expect_error_stop 61 pthkx
expect_nothing_changed pthkx
kx_pass
