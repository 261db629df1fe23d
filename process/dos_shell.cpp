/*
 * Edits a copy of the environment, a list of NAME=value strings, to suit the interpreter's base
 * name. The helpers build on each other: take removes an entry and hands back its value, set calls
 * take before it appends, and redirect uses both to park the user's value under a second name.
 */
#include "process/dos_shell.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kx {
namespace {

// "$@" passes the arguments on, so EXIT 3 ends the shell with status 3.
constexpr const char* BASH_EXIT_FUNCTION = "BASH_FUNC_EXIT%%=() { exit \"$@\"; }";

using Environment = std::vector<std::string>;

// The '=' must follow the name directly, so a search for ENV does not match ENVIRONMENT=x.
Environment::iterator entryOf(Environment& environment, std::string_view name) {
    return std::find_if(environment.begin(), environment.end(), [&](const std::string& entry) {
        return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
    });
}

// Removes the variable; its value, when it was set.
std::optional<std::string> take(Environment& environment, std::string_view name) {
    auto entry = entryOf(environment, name);
    if (entry == environment.end()) return std::nullopt;
    std::string value = entry->substr(name.size() + 1);
    environment.erase(entry);
    return value;
}

void set(Environment& environment, std::string_view name, const std::string& value) {
    take(environment, name);
    environment.push_back(std::string(name) + '=' + value);
}

// `name` points at our file, the user's own value waiting in `userName`.
void redirect(Environment& environment, std::string_view name, const char* userName, const std::string& ours) {
    // An inherited userName goes first: when `name` is unset, no old value is then left to be
    // taken for the user's own.
    take(environment, userName);
    if (auto user = take(environment, name)) set(environment, userName, *user);
    set(environment, name, ours);
}

}  // namespace

Environment dosShellEnvironment(Environment environment, const std::string& interpreter,
                                const std::string& programDir) {
    // Only the last path component counts: /usr/bin/zsh gives zsh.
    const std::string base = std::filesystem::path(interpreter).filename().string();
    const std::filesystem::path folder(programDir);
    if (base == "bash") {
        take(environment, "BASH_FUNC_EXIT%%");
        environment.emplace_back(BASH_EXIT_FUNCTION);
    } else if (base == "sh" || base == "dash" || base == "ksh") {
        redirect(environment, "ENV", USER_ENV_VARIABLE, (folder / DOS_ENV_FILE).string());
    } else if (base == "zsh") {
        redirect(environment, "ZDOTDIR", USER_ZDOTDIR_VARIABLE, (folder / DOS_ZSH_FOLDER).string());
    }
    return environment;
}

}  // namespace kx
