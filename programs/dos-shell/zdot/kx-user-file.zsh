# Sources the user's own start-up file named $1, with ZDOTDIR at the user's
# value (or $HOME). zsh finds its next start-up file through ZDOTDIR, so it
# points back here after, unless $2 says this is the last file zsh reads.
kx_zdot=$ZDOTDIR
ZDOTDIR=${KX_USER_ZDOTDIR:-$HOME}
[[ -r $ZDOTDIR/$1 ]] && source $ZDOTDIR/$1
KX_USER_ZDOTDIR=$ZDOTDIR  # as the user's file may have changed it
if [[ $2 == last ]]; then
  unset KX_USER_ZDOTDIR
else
  ZDOTDIR=$kx_zdot
fi
unset kx_zdot
