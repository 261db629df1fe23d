# KOVEX DOS: the user's own .zshrc (see kx-user-file.zsh), then EXIT, the
# word DOS's screen names, as exit. A login shell reads .zlogin after it.
if [[ -o login ]]; then
  source $ZDOTDIR/kx-user-file.zsh .zshrc
else
  source $ZDOTDIR/kx-user-file.zsh .zshrc last
fi
alias EXIT=exit
