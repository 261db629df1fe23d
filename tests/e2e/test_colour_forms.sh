# The colour form follows TERM and COLORTERM in a real terminal: the title
# screen's frame (PC yellow on blue) as tmux holds it, and on a 256-colour
# terminal no palette entry 0..15 anywhere on the screen.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_start_shell

while IFS='|' read -r -u 3 environment sgr; do
  frame=$(printf '%b╔' "$sgr")
  kx_run "$environment kovex"
  kx_wait_for "Press Control Key and Highlighted Letter"
  first=$(kx_capture | head -1)
  [[ "$first" == "$frame"* ]] || kx_fail "$environment: row 1 starts $(printf %q "${first:0:40}")"
  if [[ "$frame" == *"38;5;"* ]] && kx_capture | grep -Eq $'\e\\[[34]8;5;([0-9]|1[0-5])m'; then
    kx_fail "$environment: a palette entry 0..15 was sent"
  fi
  kx_keys C-q
  kx_wait_for '^\[exit 0\]'
done 3<<'TABLE'
TERM=xterm-256color COLORTERM=|\e[38;5;227m\e[48;5;19m
TERM=tmux-256color COLORTERM=yes|\e[38;5;227m\e[48;5;19m
TERM=screen COLORTERM=|\e[93m\e[44m
TERM=linux COLORTERM=|\e[93m\e[44m
TERM=xterm-256color COLORTERM=truecolor|\e[38;2;255;255;85m\e[48;2;0;0;170m
TABLE
kx_pass
