# Keys of the PC keyboard that terminals send as sequences of their own (F11,
# F12, Shift+Tab, Alt with a key) and sequences of no PC key are extended keys:
# the main menu refuses each with one beep; terminal reports are no keys and
# never beep. On the editing screen Alt+x is no Esc: the editor goes on.
source "$(dirname "$0")/lib.sh"
# A long Esc delay: on a busy machine Esc and the key after it may be read
# apart, and Alt is Esc with a key that comes within the delay.
KX_ENV="ESCDELAY=2000"
kx_setup
printf 'one\r\ntwo\r\n' > text.txt
kx_start_shell

# Beeps less than a quarter second apart merge into one bell, so each key is
# refused by a kovex of its own, whose first beep always rings.
bells_at_least() { [ "$(kx_output_bells)" -ge "$1" ]; }
kx_record_output
for key in F11 F12 BTab M-x M-1 "-H 1b 5b 32 35 7e"; do
  kx_run kovex
  kx_wait_for "Press Control Key"
  kx_wait_idle kovex
  shown=$(kx_capture)
  rung=$(kx_output_bells)
  kx_keys -H 1b 5b 49 1b 5b 32 30 30 7e 1b 5b 32 30 31 7e 1b 5b 3f 31 3b 32 63  # focus, paste brackets, device reply
  # The reports taken before the key: a beep of theirs would swallow the key's.
  kx_wait_idle kovex
  [ "$(kx_output_bells)" -eq "$rung" ] || kx_fail "a report beeped before $key"
  # shellcheck disable=SC2086
  kx_keys $key
  kx_wait_until "a beep for $key" bells_at_least $((rung + 1))
  kx_wait_idle kovex
  [ "$(kx_output_bells)" -eq $((rung + 1)) ] || kx_fail "$key beeped $(($(kx_output_bells) - rung)) times"
  [ "$(kx_capture)" = "$shown" ] || kx_fail "$key or a report changed the screen"
  kx_keys C-q
  kx_wait_for '^\[exit 0\]'
done

kx_run edkx
kx_open_in_editor text.txt
highlighted() { [ "$(kx_row_colors "$1" | cut -c1-2)" = 17 ]; }
kx_wait_until "the first line highlighted" highlighted 2
kx_keys M-x Down
kx_wait_until "the highlight on line two" highlighted 3
kx_keys Escape
kx_wait_for '^\[exit 0\]'
kx_pass
