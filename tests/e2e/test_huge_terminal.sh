# A terminal far larger than the screen gets the border up to 512 columns by
# 256 rows and no more: a frame's bytes and the program's memory stay bounded.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_start_shell
kx_tmux resize-window -t "$KX_PANE" -x 2000 -y 1000
kx_wait_until "the pane to grow" sh -c "[ \"\$(tmux -L $KX_SOCKET display-message -p -t $KX_PANE '#{pane_width}')\" = 2000 ]"
kx_record_output
kx_run kovex
kx_wait_for "Press Control Key"
pid=$(kx_program_pid kovex)
kx_wait_until "the frame written" sh -c "[ \$(wc -c < output.bytes) -gt 100000 ]"
peak_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
kx_keys C-q
kx_wait_for '^\[exit 0\]'
bytes=$(wc -c < output.bytes)
# The border area up to the limit is 512 x 256 cells, painted at the start and
# again when QUIT makes it black; everything else is far less.
[ "$bytes" -lt 400000 ] || kx_fail "$bytes bytes written by a run at 2000x1000"
[ "$peak_kb" -lt 20000 ] || kx_fail "kovex peaked at $peak_kb kB at 2000x1000"
echo "a run at 2000x1000: $bytes bytes, peak memory $peak_kb kB"
kx_pass
