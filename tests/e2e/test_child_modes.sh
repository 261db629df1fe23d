# A child that leaves the terminal in other modes (the alternate screen,
# mouse reports, application keys, insert mode, no auto-wrap, a scroll region
# with origin mode) and then ends, or is killed outright: kovex resets them
# all and repaints its screen exactly; they stay reset after it ends.
source "$(dirname "$0")/lib.sh"
kx_setup
cat > leave-modes.sh <<'CHILD'
printf '\033[?1049h\033[?1000h\033[?1006h\033[?2004h\033[?1h\033=\033[4h\033[?7l\033[5;10r\033[?6h'
[ "${1:-}" = killed ] && kill -9 $$
exit 0
CHILD
kx_start_shell

MODES='#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_cursor_flag} #{keypad_flag} #{insert_flag} #{wrap_flag} #{origin_flag} #{scroll_region_upper} #{scroll_region_lower}'
RESET="0 0 0 0 0 0 1 0 0 24"
modes() { kx_tmux display-message -p -t "$KX_PANE" "$MODES"; }
modes_reset() { KX_SEEN=$(modes); [ "$KX_SEEN" = "$RESET" ]; }

for how in ends killed; do
  sed "s/^edkx.exe\r\$/sh leave-modes.sh $how\r/" "$KX_ROOT/demo/Kx.Set" > Kx.Set
  kx_run kovex
  kx_wait_for "Press Control Key"
  kx_wait_idle kovex
  title=$(kx_capture)
  kx_keys C-e
  if [ "$how" = killed ]; then
    kx_wait_for "Press any key to return to KOVEX"
    kx_keys x
  fi
  kx_wait_until "the modes reset after a child that $how" modes_reset
  kx_wait_screen "$title" "the title repainted as it was after a child that $how"
  kx_keys C-q
  kx_wait_for '^\[exit 0\]'
  modes_reset || kx_fail "modes after the end: $KX_SEEN"
done
kx_pass
