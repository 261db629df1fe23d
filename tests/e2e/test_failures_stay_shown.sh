# Failures stay on the screen: a start-up failure writes its report below
# what the terminal showed, and a failed editor command's output, which
# starts at the top of a cleared screen, stays with a notice below it until a
# key is pressed.
source "$(dirname "$0")/lib.sh"
kx_setup
cp Kx.Set good.set
kx_start_shell

# Without a settings file: nothing is painted, the report follows the shell's lines.
rm Kx.Set
kx_run "echo shell-line-before; kovex"
kx_wait_for '\[exit 1\]'
[ "$(kx_row 1 | cut -c1-20)" = '$ echo shell-line-be' ] || kx_fail "the command line was painted over"
[ "$(kx_row 2 | sed 's/ *$//')" = "shell-line-before" ] || kx_fail "the shell's output was painted over"
kx_row 4 | grep -Eq "^Error 53  at pgm-ctr: [0-9]+ " || kx_fail "no report on a new line below the shell's"
kx_row 5 | grep -q "^kovex: this folder has no Kx.Set" || kx_fail "no hint below the report"
kx_screen | sed -n '6,7p' | grep -qx '\[exit 1\]' || kx_fail "the shell does not go on below the report and its hint"

# Any other error stop: one line in plain words below the report.
cp good.set Kx.Set
kx_run edkx
kx_wait_for "Press Choice Number"
kx_keys 2
kx_literal "notes.txt"
kx_keys Enter
kx_expect_error_stop 53 "a missing text"
kx_screen | grep -A1 "^Error 53  at pgm-ctr:" | grep -q "^edkx: notes.txt: file not found" ||
  kx_fail "no line in plain words below the report"

# An editor command that cannot run: its shell's complaint stays, from the
# top of a cleared screen, with the notice on a line below it.
sed 's/^edkx.exe\r$/no-such-editor-kx; echo second line; false\r/' good.set > Kx.Set
for program in kovex pthkx; do
  kx_run "$program"
  case $program in
    kovex) kx_wait_for "Press Control Key" ;;
    pthkx) kx_wait_for "Press choice number" ;;
  esac
  kx_keys C-e
  kx_wait_for "Press any key to return to KOVEX"
  kx_row 1 | grep -q "no-such-editor-kx: .*not found" || kx_fail "$program: the output does not start at the top"
  [ "$(kx_screen | sed -n '2p;4p')" = "$(printf 'second line\nPress any key to return to KOVEX')" ] ||
    kx_fail "$program: no notice below the output"
  [ -z "$(kx_screen | sed -n '5,25p' | tr -d ' \n')" ] || kx_fail "$program: the screen was not cleared for the output"
  kx_keys x
  kx_wait_until "$program's screen rebuilt" sh -c "! tmux -L $KX_SOCKET capture-pane -p -t $KX_PANE | grep -q 'Press any key'"
  case $program in
    kovex) kx_wait_for "Press Control Key" ;;
    pthkx) kx_wait_for "Press choice number" ;;
  esac
  kx_keys C-q
  kx_wait_for '^\[exit 0\]'
done

# The editor's own failure, from the editor's EDIT MENU: an empty file name is
# error 64; the report stays until a key.
sed 's/^edkx.exe\r$/edkx\r/' good.set > Kx.Set
# The child's menu looks like its parent's: wait for the child itself, since a
# key the parent reads before it starts the child stays the parent's.
child_edkx_waits() {
  local child
  child=$(awk '{ print $1; exit }' "/proc/$1/task/$1/children" 2>/dev/null)
  while [ -n "$child" ] && [ "$(cat "/proc/$child/comm" 2>/dev/null)" != edkx ]; do
    child=$(awk '{ print $1; exit }' "/proc/$child/task/$child/children" 2>/dev/null)
  done
  [ -n "$child" ] && kx_waits_for_key "$child" "$(kx_pane_tty)"
}
kx_run edkx
kx_wait_for "Press Choice Number"
parent=$(kx_program_pid edkx)
kx_keys C-e
kx_wait_until "the editor started by EDIT to wait for its choice" child_edkx_waits "$parent"
kx_keys 2
kx_wait_for "name"
kx_keys Enter
kx_wait_for "Press any key to return to KOVEX"
kx_screen | grep -Eq "^Error 64  at pgm-ctr:" || kx_fail "the editor's report is gone"
kx_keys x
kx_wait_until "the editor's menu rebuilt" sh -c "! tmux -L $KX_SOCKET capture-pane -p -t $KX_PANE | grep -q 'Press any key'"
kx_wait_for "Press Choice Number"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_pass
