# KOVEX DOS: the user's own .zshenv (see kx-user-file.zsh).
source $ZDOTDIR/kx-user-file.zsh .zshenv
