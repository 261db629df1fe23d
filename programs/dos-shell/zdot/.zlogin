# KOVEX DOS: the user's own .zlogin (see kx-user-file.zsh), the last file.
source $ZDOTDIR/kx-user-file.zsh .zlogin last
