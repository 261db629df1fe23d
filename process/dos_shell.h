#pragma once
// DOS's screen says "Enter EXIT to return to KOVEX": what the interactive
// interpreter's environment gains so that EXIT ends it, chosen by the
// interpreter's base name, with the user's own start-up files still read.
#include <string>
#include <vector>

namespace kx {

// In the program folder: sourced through ENV by sh, dash and ksh; the folder
// zsh takes as ZDOTDIR.
inline constexpr const char* DOS_ENV_FILE = "dos-env.sh";
inline constexpr const char* DOS_ZSH_FOLDER = "zdot";
// Where the user's own ENV and ZDOTDIR wait for those files to restore them.
inline constexpr const char* USER_ENV_VARIABLE = "KX_USER_ENV";
inline constexpr const char* USER_ZDOTDIR_VARIABLE = "KX_USER_ZDOTDIR";

// `environment` for DOS's `interpreter`: bash imports EXIT as a function,
// sh, dash and ksh source DOS_ENV_FILE, zsh starts from DOS_ZSH_FOLDER; any
// other interpreter gets it unchanged.
std::vector<std::string> dosShellEnvironment(std::vector<std::string> environment, const std::string& interpreter,
                                             const std::string& programDir);

}  // namespace kx
