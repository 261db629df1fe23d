# A save that cannot be written leaves the old file byte for byte and keeps the
# user's work: the report stands on the editing screen with the rescue copy's
# name, and once there is room again Escape saves; a rescue copy that does
# not fit beside the file goes to the state folder. On a full tmpfs where we
# may mount one, else past a file-size limit (where no rescue copy fits either).
source "$(dirname "$0")/lib.sh"
kx_setup
old=$(printf 'first line\r\nsecond line\r\n')
long=$(kx_repeat 'a much longer line than the file had ' 40)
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
  limit="ulimit -f 1;"
  echo "past a file-size limit"
fi
kx_start_shell
kx_run "cd '$work'; $limit edkx"
kx_open_in_editor note.txt
kx_keys IC
kx_wait_for "Enter line to insert after first line"
kx_literal "$long"
kx_keys Enter
kx_wait_for "Enter line to insert after a much"
kx_keys Escape
kx_wait_for "EDIT FUNCTIONS"
kx_keys Escape
kx_wait_for "^File NOT saved"
kx_screen | grep -Eq '^Error 61  at pgm-ctr: [0-9]+' || kx_fail "no error report for the full disk"
[ "$(cat "$work/note.txt")" = "$old" ] || kx_fail "the old file was changed"
leftovers=$(ls -A "$work" | grep -v -x -e Kx.Set -e note.txt -e filler || true)
[ -z "$leftovers" ] || kx_fail "files left behind: $leftovers"
kx_expect_row 2 "$(printf '%-80s' 'first line')"
if [ -z "$limit" ]; then
  # The copy goes to the state folder, named after the file's full path.
  rescue="$KX_DIR/.local/state/kovex/$(printf '%s' "$work/note.txt" | tr / %).save"
  kx_screen | tr -d '\n' | grep -Fq "Rescue copy: $rescue" || kx_fail "the first rescue copy is not named"
  # Room is made, but the disk is now read-only: the rescue copy goes to the
  # state folder, and once the disk takes writes again Escape saves.
  rm "$work/filler"
  mount -o remount,ro "$work" || kx_fail "cannot remount read-only"
  kx_keys Space
  kx_wait_for "EDIT FUNCTIONS"
  kx_keys Escape
  kx_wait_for "^File NOT saved"
  kx_screen | grep -Eq '^Error 70  at pgm-ctr: [0-9]+' || kx_fail "no error report for the read-only disk"
  rescue="$rescue.1"
  kx_screen | tr -d '\n' | grep -Fq "Rescue copy: $rescue" || kx_fail "the rescue copy is not named"
  [ "$(cat "$rescue")" = "$(printf 'first line\r\n%s\r\nsecond line\r\n' "$long")" ] || kx_fail "wrong rescue copy"
  [ "$(stat -c %a "$rescue")" = 600 ] || kx_fail "the rescue copy is not private"
  mount -o remount,rw "$work" || kx_fail "cannot remount writable"
  kx_keys Space
  kx_wait_for "EDIT FUNCTIONS"
  kx_keys Escape
  kx_wait_for '^\[exit 0\]'
  [ "$(cat "$work/note.txt")" = "$(cat "$rescue")" ] || kx_fail "the last Escape did not save"
  # Nearly full: a few KiB free, a text of 41 KB, a line deleted, then the
  # terminal hangs up. The copy fails beside the text and is written to the
  # state folder instead, with no partial copy left beside it.
  for line in $(seq 1 1000); do printf '%040d\r\n' "$line"; done > "$work/doc.txt"
  dd if=/dev/zero of="$work/filler" bs=4k 2>/dev/null || true
  truncate -s -8192 "$work/filler"
  kx_run edkx
  kx_open_in_editor doc.txt
  kx_keys DC
  kx_wait_until "the line's deletion" kx_lacks "^0{39}1 *$"
  kx_tmux kill-server
  rescue="$KX_DIR/.local/state/kovex/$(printf '%s' "$work/doc.txt" | tr / %).save"
  tail -n +2 "$work/doc.txt" > rescued.txt
  kx_wait_until "the whole rescue copy in the state folder" cmp -s "$rescue" rescued.txt
  leftovers=$(ls -A "$work" | grep -v -x -e Kx.Set -e note.txt -e filler -e doc.txt || true)
  [ -z "$leftovers" ] || kx_fail "files left beside the text: $leftovers"
else
  kx_wait_for "^File NOT saved. No rescue copy could be written"
fi
kx_pass
