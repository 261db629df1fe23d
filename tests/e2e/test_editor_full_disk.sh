# A save that cannot be written reports the error stop and leaves the old file
# byte for byte: on a full tmpfs where we may mount one, else past a file-size limit.
source "$(dirname "$0")/lib.sh"
kx_setup
old=$(printf 'first line\r\nsecond line\r\n')
work="$KX_DIR"
if [ "$(id -u)" -eq 0 ] && mkdir -p "$KX_DIR/disk" && mount -t tmpfs -o size=64k kxfull "$KX_DIR/disk" 2>/dev/null; then
  # The pane's shell works inside the mount: end it before unmounting.
  trap 'kx_tmux kill-server 2>/dev/null || true; kx_wait_until "the mount to be free" umount "$KX_DIR/disk" 2>/dev/null; kx_cleanup' EXIT
  work="$KX_DIR/disk"
  cp Kx.Set "$work/Kx.Set"
  printf '%s' "$old" > "$work/note.txt"
  dd if=/dev/zero of="$work/filler" bs=4k 2>/dev/null || true
  limit=""
  echo "on a full tmpfs"
else
  printf '%s' "$old" > note.txt
  limit="trap '' XFSZ; ulimit -f 1;"
  echo "past a file-size limit"
fi
kx_start_shell
kx_run "cd '$work'; $limit edkx"
kx_wait_for "Press Choice Number"
kx_keys 2
kx_literal "note.txt"
kx_keys Enter
kx_wait_for "ESC:quit/save"
kx_keys IC
kx_wait_for "Enter line to insert after first line"
kx_literal "$(kx_repeat 'a much longer line than the file had ' 40)"
kx_keys Enter
kx_wait_for "Enter line to insert after a much"
kx_keys Escape
kx_wait_for "EDIT FUNCTIONS"
kx_keys Escape
kx_wait_for '^\[exit 1\]'
kx_screen | grep -Eq '^Error 61  at pgm-ctr: [0-9]+' || kx_fail "no error report for the full disk"
[ "$(cat "$work/note.txt")" = "$old" ] || kx_fail "the old file was changed"
leftovers=$(ls -A "$work" | grep -v -x -e Kx.Set -e note.txt -e filler || true)
[ -z "$leftovers" ] || kx_fail "files left behind: $leftovers"
kx_pass
