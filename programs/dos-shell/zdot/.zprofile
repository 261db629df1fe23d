# KOVEX DOS: the user's own .zprofile (see kx-user-file.zsh).
source $ZDOTDIR/kx-user-file.zsh .zprofile
