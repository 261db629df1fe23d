# The EXIT that DOS's screen names ends DOS's shell, whichever of bash, dash,
# sh, ksh or zsh it is, and the user's own start-up files are still read.
# EDIT's shell (an empty editor command) is left as it is.
source "$(dirname "$0")/lib.sh"
kx_setup
# The user's own files: each sets a marker; ENV is named as a user would, for
# the shell to expand.
echo 'kx_marker=bashrc' > .bashrc
echo 'kx_marker=env-file' > user-env.sh
mkdir zsh-home
echo 'kx_marker=zshrc' > zsh-home/.zshrc
KX_ENV="ENV='\$HOME/user-env.sh' ZDOTDIR='$KX_DIR/zsh-home'"
kx_start_shell
kx_run kovex
kx_wait_for "Press Control Key"
kx_wait_idle kovex
title=$(kx_capture)
kx_keys C-q
kx_wait_for '^\[exit 0\]'

declare -A expected=([bash]=bashrc [dash]=env-file [sh]=env-file [ksh]=env-file [zsh]=zshrc)
for shell in bash dash sh ksh zsh; do
  if ! interpreter=$(command -v "$shell"); then
    echo "SKIP: $shell is not installed"
    continue
  fi
  kx_run "COMSPEC=$interpreter kovex"
  kx_wait_for "Press Control Key"
  kx_keys C-d
  kx_wait_for "^Enter EXIT to return to KOVEX"
  kx_literal 'echo "[$kx_marker]"'
  kx_keys Enter
  kx_wait_for "^\[${expected[$shell]}\]"
  kx_literal "EXIT"
  kx_keys Enter
  kx_wait_screen "$title" "$shell: the title screen rebuilt after EXIT"
  kx_keys C-q
  kx_wait_for '^\[exit 0\]'
done

sed -i 's/^edkx.exe\r$/\r/' Kx.Set
kx_run "COMSPEC=$(command -v bash) kovex"
kx_wait_for "Press Control Key"
kovex=$(kx_program_pid kovex)
kx_keys C-e
# Typed before kovex has started the shell, the line would be read as keys of
# kovex's own.
edit_shell_started() { [ -n "$(cat "/proc/$kovex/task/$kovex/children")" ]; }
kx_wait_until "EDIT's shell to start" edit_shell_started
kx_literal 'echo "[$kx_marker]"'
kx_keys Enter
kx_wait_for "^\[bashrc\]"
kx_literal "EXIT"
kx_keys Enter
kx_wait_for "EXIT: command not found"
kx_literal "exit"
kx_keys Enter
kx_wait_for "Press Control Key"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
kx_pass
