# Insertion stops with a beep at 2000 lines, so the file saved loads again as
# an ordinary file that can be edited and saved, never as a long file.
source "$(dirname "$0")/lib.sh"
kx_setup
awk 'BEGIN { for (i = 1; i <= 1999; i++) printf "line %d\r\n", i }' > text.txt
bells_at_least() { [ "$(kx_output_bells)" -ge "$1" ]; }
kx_start_shell
kx_record_output
kx_run edkx
kx_open_in_editor text.txt
kx_keys End
kx_wait_for "^line 1999"
kx_keys IC
kx_wait_for "Enter line to insert after line 1999"
kx_literal "line 2000"
kx_keys Enter
# The next pass finds 2000 lines: it beeps and ends the insertion.
kx_wait_for "^EDIT FUNCTIONS"
kx_expect_row 17 "$(printf '%-80s' 'line 2000')"
kx_wait_until "the beep of the full buffer" bells_at_least 1
# Ins opens no dialogue now: the Escape after it saves and ends the editor.
kx_keys IC Escape
kx_wait_for '^\[exit 0\]'
[ "$(wc -l < text.txt)" = 2000 ] || kx_fail "saved $(wc -l < text.txt) lines"
[ "$(tail -n 1 text.txt)" = "$(printf 'line 2000\r')" ] || kx_fail "the last line is $(tail -n 1 text.txt)"

kx_run edkx
kx_open_in_editor text.txt
kx_wait_for "^EDIT FUNCTIONS"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
kx_pass
