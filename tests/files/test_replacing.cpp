// The ways a file is replaced keep what the file is: its owner, group, bits,
// extended attributes and ACLs, and its other hard links; and a temporary
// has the final owner, group and bits before its first byte is written.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string_view>
#include <utility>

#include "files/file_size_signal.h"
#include "files/system_calls.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

constexpr uid_t OWNER = 4321;
constexpr gid_t GROUP = 5432;
constexpr uid_t OTHER_USER = 4322;
const std::string OLD = "old\r\n";
const std::string ACL = "system.posix_acl_access";

// A POSIX access ACL in the kernel's xattr form: owner rw, user OTHER_USER r,
// group r, mask r, others nothing (so the bits read 0640).
std::string accessAcl() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, OTHER_USER}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    std::string acl(4, '\0');
    acl[0] = 2;  // version
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return acl;
}

std::string attribute(const std::string& path, const std::string& name) {
    char value[256];
    ssize_t size = getxattr(path.c_str(), name.c_str(), value, sizeof value);
    return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

struct Identity {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    friend bool operator==(const Identity&, const Identity&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Identity& i) {
        return out << i.uid << ":" << i.gid << " " << std::oct << i.mode << std::dec;
    }
};

Identity identityOf(const struct stat& info) { return {info.st_uid, info.st_gid, info.st_mode & 07777}; }

// The identity each written inode had at its first write.
std::map<ino_t, Identity> firstWrites;

ssize_t recordingWrite(int fd, const void* bytes, std::size_t count) {
    struct stat info {};
    fstat(fd, &info);
    firstWrites.try_emplace(info.st_ino, identityOf(info));
    return ::write(fd, bytes, count);
}

// Whether each inode whose bits were set held its ACL already.
std::map<ino_t, bool> aclBeforeBits;

int recordingChmod(int fd, mode_t mode) {
    struct stat info {};
    fstat(fd, &info);
    aclBeforeBits.try_emplace(info.st_ino, fgetxattr(fd, ACL.c_str(), nullptr, 0) > 0);
    return ::fchmod(fd, mode);
}

int noUnnamedTemporaries(int folder, const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(folder, path, flags, mode);
}

// Saves "new" as doc.txt; the error code, 0 when saved.
int saveNew() {
    return errorCode([] {
        Rig rig;
        rig.console.openOutput("doc.txt", 1);
        rig.console.writeText(1, "new");
        rig.console.closeAllFiles();
    });
}

struct Way {
    const char* what;
    bool unnamed;     // the file system offers unnamed temporaries
    bool secondLink;  // the file has another hard link: rewritten in place
};

TEST(ReplacingAFile, EveryWayKeepsOwnerGroupModeLinksAndAttributes) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    const std::vector<Way> ways = {
        {"rename of an unnamed temporary", true, false},
        {"rename of a named temporary", false, false},
        {"rewrite in place", true, true},
    };
    for (const Way& way : ways) {
        TempDir dir;
        writeFile("doc.txt", OLD);
        if (way.secondLink) {
            ASSERT_EQ(link("doc.txt", "other-name.txt"), 0);
        }
        ASSERT_EQ(chown("doc.txt", OWNER, GROUP), 0);
        ASSERT_EQ(chmod("doc.txt", 02640), 0) << "a set-group bit must survive the fchown";
        ASSERT_EQ(setxattr("doc.txt", "user.note", "kept", 4, 0), 0);
        std::string acl = accessAcl();
        bool acls = setxattr("doc.txt", ACL.c_str(), acl.data(), acl.size(), 0) == 0;
        ASSERT_EQ(chmod("doc.txt", 02640), 0);
        FileSystemCalls saved = fileSystemCalls();
        fileSystemCalls().write = recordingWrite;
        fileSystemCalls().fchmod = recordingChmod;
        if (!way.unnamed) fileSystemCalls().openat = noUnnamedTemporaries;
        firstWrites.clear();
        aclBeforeBits.clear();
        EXPECT_EQ(saveNew(), 0) << way.what;
        fileSystemCalls() = saved;
        struct stat after {};
        ASSERT_EQ(stat("doc.txt", &after), 0);
        EXPECT_EQ(readFile("doc.txt"), "new") << way.what;
        EXPECT_EQ(identityOf(after), (Identity{OWNER, GROUP, 02640})) << way.what;
        EXPECT_EQ(after.st_nlink, way.secondLink ? 2u : 1u) << way.what;
        if (way.secondLink) {
            EXPECT_EQ(readFile("other-name.txt"), "new") << way.what;
        }
        EXPECT_EQ(attribute("doc.txt", "user.note"), "kept") << way.what;
        if (acls) {
            EXPECT_EQ(attribute("doc.txt", ACL), acl) << way.what;
        }
        if (acls && !way.secondLink) {
            EXPECT_TRUE(aclBeforeBits[after.st_ino]) << way.what << ": the bits came before the ACL";
        }
        ASSERT_TRUE(firstWrites.contains(after.st_ino)) << way.what;
        EXPECT_EQ(firstWrites[after.st_ino], (Identity{OWNER, GROUP, 02640})) << way.what << " at the first write";
        EXPECT_EQ(namesIn().size(), way.secondLink ? 2u : 1u) << way.what << ": no temporary or rescue is left";
    }
}

// An ACL the folder's default gives a new file is not kept on a file that had none.
TEST(ReplacingAFile, TheAttributeSetIsTheOldOneNotMore) {
    TempDir dir;
    std::string acl = accessAcl();
    std::string defaultAcl = acl;
    if (setxattr(".", "system.posix_acl_default", defaultAcl.data(), defaultAcl.size(), 0) != 0)
        GTEST_SKIP() << "no ACLs on this file system";
    writeFile("doc.txt", OLD);
    ASSERT_EQ(removexattr("doc.txt", ACL.c_str()), 0);
    ASSERT_EQ(chmod("doc.txt", 0600), 0);
    Rig rig;
    rig.console.openOutput("doc.txt", 1);
    rig.console.closeAllFiles();
    EXPECT_EQ(attribute("doc.txt", ACL), "<none>");
    struct stat after {};
    ASSERT_EQ(stat("doc.txt", &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
}

// Old attributes that cannot be read are never taken for none: a media
// error stops the save with the file untouched; another failure keeps the
// file itself (and so its ACL) by a rewrite in place; a file system without
// attributes has none to keep.
TEST(ReplacingAFile, AttributesThatCannotBeReadAreNeverDropped) {
    struct Case {
        const char* what;
        int osError;
        int code;
        std::string onDisk;
        bool sameInode;
    };
    const Case cases[] = {
        {"a media error", EIO, DISK_MEDIA_ERROR, OLD, true},
        {"a refusal", EACCES, 0, "new", true},
        {"no attributes on this file system", ENOTSUP, 0, "new", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile("doc.txt", OLD);
        ASSERT_EQ(setxattr("doc.txt", "user.note", "kept", 4, 0), 0);
        struct stat before {};
        ASSERT_EQ(stat("doc.txt", &before), 0);
        static int failure;
        failure = c.osError;
        const FileSystemCalls saved = fileSystemCalls();
        fileSystemCalls().listxattr = [](const char*, char*, std::size_t) -> ssize_t {
            errno = failure;
            return -1;
        };
        int code = saveNew();
        fileSystemCalls() = saved;
        struct stat after {};
        ASSERT_EQ(stat("doc.txt", &after), 0);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(readFile("doc.txt"), c.onDisk) << c.what;
        EXPECT_EQ(after.st_ino == before.st_ino, c.sameInode) << c.what;
        if (c.sameInode) {
            EXPECT_EQ(attribute("doc.txt", "user.note"), "kept") << c.what;
        }
        EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"}) << c.what;
    }
}

// Runs `save` as the user `uid` in the groups `groups` in a child process,
// with a home of that user's own for its rescue copies; its exit status, 0
// when the save succeeded.
int saveAs(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<void(Console&)>& save) {
    std::string home = (std::filesystem::temp_directory_path() / "kx-home-XXXXXX").string();
    if (!mkdtemp(home.data()) || chown(home.c_str(), uid, gid) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_STATE_HOME");
        if (setgroups(groups.size(), groups.data()) != 0 || setresgid(gid, gid, gid) != 0 ||
            setresuid(uid, uid, uid) != 0)
            _exit(100);
        Rig rig;
        int code = errorCode([&] { save(rig.console); });
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(home);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeNew(Console& c) {
    c.openOutput("shared.txt", 1);
    c.writeText(1, "by a member");
    c.closeAllFiles();
}

// A group member may write the file but cannot give it its owner: the file
// is rewritten in place and stays its owner's. And a file the user may write
// in a folder the user may not write is saved too.
TEST(ReplacingAFile, WhatARenameCannotKeepIsRewrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    struct Case {
        const char* what;
        mode_t folderMode;
    };
    for (const Case& c : {Case{"a group member's save", 0775}, Case{"a folder the member may not write", 0755}}) {
        TempDir dir;
        ASSERT_EQ(chown(dir.path().c_str(), 0, GROUP), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), c.folderMode), 0);
        writeFile("shared.txt", OLD);
        ASSERT_EQ(chown("shared.txt", OWNER, GROUP), 0);
        ASSERT_EQ(chmod("shared.txt", 0664), 0);
        EXPECT_EQ(saveAs(OTHER_USER, OTHER_USER, {GROUP}, writeNew), 0) << c.what;
        struct stat after {};
        ASSERT_EQ(stat("shared.txt", &after), 0);
        EXPECT_EQ(readFile("shared.txt"), "by a member") << c.what;
        EXPECT_EQ(identityOf(after), (Identity{OWNER, GROUP, 0664})) << c.what;
        EXPECT_EQ(namesIn(), std::vector<std::string>{"shared.txt"}) << c.what;
    }
}

// A save removes what killed saves left, and only that: the temporaries of
// this user that no live save holds locked.
TEST(StaleTemporaries, ALaterSaveRemovesOnlyTheStaleOnes) {
    TempDir dir;
    writeFile(".kx-1.tmp", "left by a killed save");
    writeFile(".kx-2.tmp", "a save in progress");
    int held = ::open(".kx-2.tmp", O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);
    writeFile(".kx-other.tmp", "not ours");
    bool twoUsers = chown(".kx-other.tmp", OTHER_USER, OTHER_USER) == 0;
    writeFile("kept.txt", "x");
    std::filesystem::create_symlink("kept.txt", ".kx-3.tmp");
    writeFile(".kx-.tmp", "no temporary's name");
    Rig rig;
    rig.console.openOutput("doc.txt", 1);
    rig.console.closeAllFiles();
    ::close(held);
    std::vector<std::string> expected = {".kx-.tmp", ".kx-2.tmp", ".kx-3.tmp", ".kx-other.tmp", "doc.txt", "kept.txt"};
    if (!twoUsers) expected.erase(expected.begin() + 3);
    EXPECT_EQ(namesIn(), expected);
}

// Replaces fallocate, the writes to the file that has two links, and the
// creation of rescue copies.
struct InPlaceFaults {
    static inline int fallocateError = 0;
    static inline int writeError = 0;
    static inline bool firstByteWritten = false;  // the failing write lands one byte first
    static inline int rescueError = 0;
    static int fallocate(int fd, int mode, off_t offset, off_t length) {
        if (fallocateError == 0) return ::fallocate(fd, mode, offset, length);
        errno = fallocateError;
        return -1;
    }
    static ssize_t write(int fd, const void* bytes, std::size_t count) {
        struct stat info {};
        if (writeError == 0 || fstat(fd, &info) != 0 || info.st_nlink < 2) return ::write(fd, bytes, count);
        if (std::exchange(firstByteWritten, false)) return ::write(fd, bytes, 1);
        errno = writeError;
        return -1;
    }
    static int openat(int folder, const char* path, int flags, mode_t mode) {
        if (rescueError == 0 || !std::string_view(path).ends_with(".save")) return ::openat(folder, path, flags, mode);
        errno = rescueError;
        return -1;
    }
};

// Sets the file-size limit (with the programs' handler for its signal) for
// the life of the object; none when `bytes` is 0.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, nullptr, &handler_);
        if (bytes == 0) return;
        catchFileSizeSignal();
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &handler_, nullptr);
    }

private:
    rlimit saved_{};
    struct sigaction handler_ {};
};

// Never a mixed file: nothing is touched before the size was checked, a
// rescue copy was synced and the room reserved; the report says "may be
// incomplete" only when a byte of the file was written, and the failure
// leaves one rescue copy at most.
TEST(RewriteInPlace, TouchesTheFileOnlyBehindARescueCopyAndTheRoomForIt) {
    struct Case {
        const char* what;
        int fallocateError = 0, writeError = 0;
        bool firstByteWritten = false;
        int rescueError = 0;
        rlim_t sizeLimit = 0;
        int code = 0;
        std::string note{};
        std::string onDisk{};
        std::vector<std::string> names{};
    };
    const std::string text = "new";
    const std::string incomplete = "The file on disk may be incomplete. Its text is in doc.txt.save";
    const std::vector<std::string> untouched = {"doc.txt", "link.txt"};
    const std::vector<Case> cases = {
        {.what = "no room", .fallocateError = ENOSPC, .code = DISK_FULL, .onDisk = OLD, .names = untouched},
        {.what = "no reservations on this file system", .fallocateError = EOPNOTSUPP, .onDisk = text,
         .names = untouched},
        {.what = "a media error at the first write", .writeError = EIO, .code = DISK_MEDIA_ERROR, .onDisk = OLD,
         .names = untouched},
        {.what = "a media error after the first byte", .writeError = EIO, .firstByteWritten = true,
         .code = DISK_MEDIA_ERROR, .note = incomplete, .onDisk = "nld\r\n",
         .names = {"doc.txt", "doc.txt.save", "link.txt"}},
        {.what = "no rescue copy", .rescueError = ENOSPC, .code = DISK_FULL, .onDisk = OLD, .names = untouched},
        {.what = "a file-size limit below the new size", .sizeLimit = 1024, .code = DISK_FULL, .onDisk = OLD,
         .names = untouched},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile("doc.txt", OLD);
        ASSERT_EQ(link("doc.txt", "link.txt"), 0);
        FileSystemCalls saved = fileSystemCalls();
        InPlaceFaults::fallocateError = c.fallocateError;
        InPlaceFaults::writeError = c.writeError;
        InPlaceFaults::firstByteWritten = c.firstByteWritten;
        InPlaceFaults::rescueError = c.rescueError;
        fileSystemCalls().fallocate = InPlaceFaults::fallocate;
        fileSystemCalls().write = InPlaceFaults::write;
        fileSystemCalls().openat = InPlaceFaults::openat;
        const std::string bytes = c.sizeLimit ? std::string(1950, 'x') : text;
        RunError error{0, 0};
        {
            FileSizeLimit limit(c.sizeLimit);
            Rig rig;
            rig.console.openOutput("doc.txt", 1);
            rig.console.writeText(1, bytes);
            try {
                rig.console.closeAllFiles();
            } catch (const RunError& raised) {
                error = raised;
            }
        }
        fileSystemCalls() = saved;
        EXPECT_EQ(error.code, c.code) << c.what;
        EXPECT_EQ(error.note, c.note) << c.what;
        EXPECT_EQ(error.rescued, c.note.empty() ? "" : "doc.txt.save") << c.what;
        EXPECT_EQ(readFile("link.txt"), c.onDisk) << c.what;
        EXPECT_EQ(namesIn(), c.names) << c.what;
        if (c.names.size() == 3) {
            EXPECT_EQ(readFile("doc.txt.save"), bytes) << c.what;
        }
    }
}

}  // namespace
}  // namespace kx::test
