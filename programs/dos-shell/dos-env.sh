# Sourced through ENV by the sh, dash or ksh that KOVEX's DOS command starts:
# the user's own ENV file first, as the shell would have read it, then EXIT,
# the word DOS's screen names, as exit.
if [ -n "${KX_USER_ENV+set}" ]; then
    ENV=$KX_USER_ENV
    unset KX_USER_ENV
    eval "kx_user_env=\"$ENV\""  # the shell expands ENV before reading it
    [ -r "$kx_user_env" ] && . "$kx_user_env"
    unset kx_user_env
else
    unset ENV
fi
alias EXIT=exit
