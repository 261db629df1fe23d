# Stops and continues, however fast they come, leave the shell's modes on the
# terminal while kovex is stopped and raw mode once it runs again, and the
# shell's lines below the frame; a DOS shell stopped with kovex works again
# after fg, and hangs up with it when the terminal closes; one killed outright
# gives kovex the terminal back instead of stopping it.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_start_shell
tty=$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_tty}')
shell_modes=$(kx_stty)  # as a job sees them; at the prompt, readline has its own

state() { awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null; }
stopped() { [ "$(state "$1")" = T ]; }
running() { [ -n "$(state "$1")" ] && [ "$(state "$1")" != T ]; }
raw() { stty -F "$tty" -a | grep -q -- '-icanon'; }

# A plain sh runs kovex, so that no job-control shell puts its own modes back.
kx_run "sh -c kovex"
kx_wait_for "Press Control Key"
pid=$(kx_program_pid kovex)
for round in 1 2 3; do
  for _ in $(seq 1 200); do kill -TSTP "$pid"; kill -CONT "$pid"; done
  kill -TSTP "$pid"
  kx_wait_until "kovex to stop (round $round)" stopped "$pid"
  [ "$(stty -F "$tty" -g)" = "$shell_modes" ] || kx_fail "round $round: kovex stopped with the terminal not in the shell's modes"
  kill -CONT "$pid"
  kx_wait_until "kovex to run again (round $round)" running "$pid"
  kx_wait_until "raw mode after the continue (round $round)" raw
done
kx_wait_for "Press Control Key"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
[ "$(kx_stty)" = "$shell_modes" ] || kx_fail "the shell's modes were not restored at the end"

# Continued in the background, kovex leaves the shell's terminal alone and
# stops again, as a program that touched it there would; fg brings back raw
# mode and the screen.
kx_run kovex
kx_wait_for "Press Control Key"
pid=$(kx_program_pid kovex)
kill -TSTP "$pid"
kx_wait_for '^\[exit 148\]'
kx_record_output
# The frame's last row stands above the shell's lines.
kx_screen | awk '/^╚/ { frame = NR } /Stopped|exit 148/ && !frame { inside = 1 } END { exit !frame || inside }' ||
  kx_fail "the shell's lines are inside the frame"
kx_literal "bg"
kx_keys Enter
kx_wait_for '^\[1\]\+ kovex &'
kx_wait_until "kovex to stop again in the background" stopped "$pid"
! grep -q "Press Control Key" "$KX_DIR/output.bytes" || kx_fail "kovex painted in the background"
kx_literal "fg"
kx_keys Enter
kx_wait_until "the title repainted" grep -q "Press Control Key" "$KX_DIR/output.bytes"
kx_keys C-q
kx_wait_for '^\$ *$'  # the list after the stopped job ran on; QUIT cleared the screen

# DOS under an interactive bash, which takes the terminal's foreground.
KX_DOS=$(command -v bash)
foreground() { [ "$(awk '{ print $8 }' "/proc/$1/stat")" = "$(awk '{ print $5 }' "/proc/$1/stat")" ]; }
start_dos() {
  kx_run "COMSPEC=$KX_DOS kovex"
  kx_wait_for "Press Control Key"
  kx_keys C-d
  kx_wait_for "^Enter EXIT to return to KOVEX"
  pid=$(kx_program_pid kovex)
  dos=$(awk '{ print $1; exit }' "/proc/$pid/task/$pid/children")
  kx_wait_until "the DOS shell to take the foreground" foreground "$dos"
}
# EXIT back to kovex, then QUIT.
end_dos() {
  kx_literal "exit"
  kx_keys Enter
  kx_wait_for "Press Control Key"
  kx_keys C-q
  kx_wait_for '^\$ *$'
}

# The whole job stopped while DOS runs: the DOS shell stops with kovex;
# continued in the background, kovex stops again, since a running job's fg
# would not continue it; after fg the DOS shell has the terminal again and
# runs commands until EXIT.
start_dos
kill -TSTP "$pid"
kx_wait_for '^\[exit 148\]'
kx_wait_until "the DOS shell to stop with kovex" stopped "$dos"
kx_literal "bg"
kx_keys Enter
kx_wait_for '^\[1\]\+ .*kovex &'
kx_wait_until "kovex to stop again in the background" stopped "$pid"
stopped "$dos" || kx_fail "the DOS shell ran on in the background"
kx_literal "fg"
kx_keys Enter
kx_wait_until "the DOS shell to have the terminal again" foreground "$dos"
kx_wait_until "the DOS shell to run again" running "$dos"
kx_literal 'echo dos-$((6 * 7))'
kx_keys Enter
kx_wait_for '^dos-42'
end_dos

# The same with a job of the DOS shell in the foreground (cat): it and the
# shell are stopped, and continued without the shell seeing it stop.
start_dos
kx_literal "cat"
kx_keys Enter
runs_cat() { pgrep -x -P "$dos" cat > /dev/null; }
kx_wait_until "cat to start" runs_cat
job=$(pgrep -x -P "$dos" cat)
kx_wait_until "cat to take the foreground" foreground "$job"
kill -TSTP "$pid"
kx_wait_for '^\[exit 148\]'
kx_wait_until "cat to stop with kovex" stopped "$job"
kx_literal "fg"
kx_keys Enter
kx_wait_until "cat to have the terminal again" foreground "$job"
kx_literal "through-cat"
kx_keys Enter
copied() { [ "$(kx_screen | grep -c '^through-cat')" -ge 2 ]; }  # the echo, then cat's copy
kx_wait_until "cat to copy the line" copied
kx_screen | grep -q "Stopped.*cat" && kx_fail "the DOS shell saw its job stop"
kx_keys C-d
end_dos

# Killed outright, the DOS shell cannot give the terminal back.
start_dos
kill -9 "$dos"
kx_wait_for "Press Control Key"
kx_wait_until "kovex running in raw mode" sh -c "[ \"\$(awk '{ print \$3 }' /proc/$pid/stat)\" != T ] && stty -F $tty -a | grep -q -- -icanon"
kx_keys C-q
kx_wait_for '^\[exit 0\]'

# An editor that stops its process group (as vi does on Ctrl+Z) stops the
# whole job, kovex with it, and the shell gets the terminal; fg continues both.
sed -i 's/^edkx.exe\r$/kill -TSTP 0; echo continued > continued.out\r/' Kx.Set
kx_run kovex
kx_wait_for "Press Control Key"
kx_keys C-e
kx_wait_for "Stopped"
kx_wait_for '^\[exit 148\]'
kx_literal "fg"
kx_keys Enter
kx_wait_until "the editor to go on" test -s continued.out
kx_wait_for "Press Control Key"
kx_keys C-q
kx_wait_for '^\$ *$'  # the list after the stopped job ran on; QUIT cleared the screen

# The terminal closed while the job is stopped beside DOS: kovex and the DOS
# shell hang up and end, rather than wait for each other for ever.
start_dos
kill -TSTP "$pid"
kx_wait_for '^\[exit 148\]'
kx_wait_until "the DOS shell to stop with kovex" stopped "$dos"
kx_tmux kill-server
gone() { [ ! -e "/proc/$pid" ] && [ ! -e "/proc/$dos" ]; }
kx_wait_until "kovex and the DOS shell to end" gone
kx_pass
