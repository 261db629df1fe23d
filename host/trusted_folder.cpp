/*
 * Decides whether a walked entry may be used by its owner and its folder's owner, and words the
 * refusal. Ownership is read from the stats of the walk; the environment variable is consulted
 * only when one owner is foreign.
 */
#include "host/trusted_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "host/same_file.h"

namespace kx {
namespace {

bool ownedByUserOrRoot(const struct stat& info) { return info.st_uid == 0 || info.st_uid == geteuid(); }

bool trusted(const struct stat& folder) {
    const char* value = std::getenv(TRUSTED_FOLDERS_VARIABLE);
    std::string_view rest = value ? value : "";
    while (!rest.empty()) {
        // "/a:/b" gives "/a", then "/b". Without a colon, substr up to npos takes all that is
        // left, and the loop ends.
        const auto colon = rest.find(':');
        const std::string named(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // Empty parts, as in "/a::/b", are skipped here too.
        if (!named.starts_with('/')) continue;
        const WalkedPath walked = walkToFolder(named, false);
        if (walked.error == 0 && sameFile(walked.folderInfo, folder)) return true;
    }
    return false;
}

std::string ownerShown(uid_t owner) {
    std::string shown = "uid " + std::to_string(owner);
    if (const passwd* user = getpwuid(owner); user && user->pw_name) shown += std::string(" (") + user->pw_name + ")";
    return shown;
}

}  // namespace

std::string untrustedOwnerReason(const WalkedPath& walked) {
    const bool entryForeign = walked.existing && !ownedByUserOrRoot(*walked.existing);
    const bool folderForeign = !ownedByUserOrRoot(walked.folderInfo);
    if ((!entryForeign && !folderForeign) || trusted(walked.folderInfo)) return {};
    std::string folder = folderPath(walked.folder.get());
    if (folder.empty()) folder = "its folder";
    const std::string how = "; to trust it, add " + folder + " to " + TRUSTED_FOLDERS_VARIABLE;
    // When both owners are foreign, the entry's is the one named.
    if (entryForeign) return "owned by " + ownerShown(walked.existing->st_uid) + ", not by you or root" + how;
    return "in " + folder + ", a folder owned by " + ownerShown(walked.folderInfo.st_uid) + ", not by you or root" + how;
}

}  // namespace kx
