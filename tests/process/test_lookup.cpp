/*
 * Checks how a module name, a child's PATH and an interpreter name resolve, using small script
 * files laid out in temporary folders. The tests only compare the paths and strings the lookup
 * returns; none of the files is run. The module tests share one folder layout, built afresh for
 * each test or case, and add just the files a case needs, since where a file lies and whether it
 * is executable decide the answer.
 */
#include "process/lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/headless.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

void makeProgram(const fs::path& path, bool executable = true) {
    // The bin, work and local folders come into being here, so a folder no test puts a file in is
    // simply absent during the lookup.
    fs::create_directories(path.parent_path());
    test::writeFile(path.string(), "#!/bin/sh\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// A program directory, the host's module folder and a separate current directory.
struct Folders {
    // Must stay the first member: the paths below are initialised from it, in order of
    // declaration.
    test::TempDir root;
    fs::path programs = fs::path(root.path()) / "bin";
    fs::path current = fs::path(root.path()) / "work";
    fs::path local = fs::path(root.path()) / "local";
    std::optional<std::string> find(const Text& module) const {
        // The arguments run program, current, host folder, which is not the order of search: the
        // host's folder is looked in first.
        return findModule(module, programs.string(), current.string(), local.string());
    }
};

TEST(ProcessModuleLookup, ModuleNamesMatchWithoutRegardToCase) {
    Folders f;
    makeProgram(f.programs / "FRMKX.TBC");
    makeProgram(f.current / "cdekx.tbc");
    // The path returned carries the spelling on disk, not the one asked for.
    EXPECT_EQ(f.find("frmKx.tbc"), (f.programs / "FRMKX.TBC").string());
    EXPECT_EQ(f.find("cdeKx.TBC"), (f.current / "cdekx.tbc").string());
    EXPECT_EQ(f.find("alfKx.tbc"), std::nullopt);
}

// The host's module folder, then the program folder, then the current one;
// an executable anywhere before a file that may not be run.
TEST(ProcessModuleLookup, HostFolderThenProgramFolderThenCurrentFolder) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, bool>> files;  // folder and whether executable
        const char* found;
    } cases[] = {
        {"all three", {{"local", true}, {"bin", true}, {"work", true}}, "local"},
        {"program and current", {{"bin", true}, {"work", true}}, "bin"},
        {"current alone", {{"work", true}}, "work"},
        {"a host module that may not be run", {{"local", false}, {"bin", true}}, "bin"},
        {"none may be run", {{"bin", false}, {"work", false}}, "bin"},
    };
    // With bin and work both not executable, no candidate can be run and the first in folder
    // order, bin, is still returned. An executable in bin beats a local file that is not.
    for (const auto& c : cases) {
        Folders f;
        for (const auto& [folder, executable] : c.files)
            makeProgram(fs::path(f.root.path()) / folder / "kwkkx.tbc", executable);
        EXPECT_EQ(f.find("kwkkx.tbc"), (fs::path(f.root.path()) / c.found / "kwkkx.tbc").string()) << c.name;
    }
}

TEST(ProcessModuleLookup, AProgramFolderThatIsTheHostFolderIsLookedInOnce) {
    Folders f;
    fs::create_directories(f.programs);
    EXPECT_EQ(moduleFolders(f.programs.string(), ".", f.programs.string()),
              (std::vector<std::string>{f.programs.string(), "."}));
    // The host folder is listed first although nothing has created it here.
    EXPECT_EQ(moduleFolders(f.programs.string(), ".", f.local.string()),
              (std::vector<std::string>{f.local.string(), f.programs.string(), "."}));
}

// pthkx.tbc and kovex.exe are the suite's own programs, never a file found
// elsewhere; names that are no module run nothing.
TEST(ProcessModuleLookup, TheSuitesOwnProgramsAreInTheProgramFolderAlone) {
    Folders f;
    for (const char* name : {"pthkx.tbc", "kovex.exe", "notes.txt"}) {
        makeProgram(f.current / name);
        makeProgram(f.local / name);
    }
    EXPECT_EQ(f.find("pthkx.tbc"), std::nullopt);
    EXPECT_EQ(f.find("KOVEX.EXE"), std::nullopt);
    // The file on disk has no extension: pthkx.tbc is answered by bin/pthkx.
    makeProgram(f.programs / "pthkx");
    makeProgram(f.programs / "kovex", false);
    EXPECT_EQ(f.find("PTHKX.TBC"), (f.programs / "pthkx").string());
    EXPECT_EQ(f.find("kovex.exe"), (f.programs / "kovex").string()) << "found, for its exec to refuse";
    // Now notes.txt lies in all three folders, so it is the name that rules it out, not a missing
    // file.
    makeProgram(f.programs / "notes.txt");
    for (const char* other : {"notes.txt", "sub/frmkx.tbc", ""}) EXPECT_EQ(f.find(other), std::nullopt) << other;
}

TEST(ProcessChildCommand, ProgramDirectoryComesFirstOnPath) {
    std::string path = "PATH=/usr/bin:/bin", home = "HOME=/root";
    // Laid out like environ, ending in a null pointer; the entries point into the strings above,
    // which must outlive it.
    char* environment[] = {home.data(), path.data(), nullptr};
    EXPECT_EQ(childEnvironment(environment, "/opt/kx/bin"),
              (std::vector<std::string>{"HOME=/root", "PATH=/opt/kx/bin:/usr/bin:/bin"}));
    char* withoutPath[] = {home.data(), nullptr};
    auto added = childEnvironment(withoutPath, "/opt/kx/bin");
    // Stops the test here if the PATH entry was not added, as added[1] would then be out of range.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].rfind("PATH=/opt/kx/bin:", 0), 0u);
}

TEST(ProcessChildCommand, InterpreterNamedWithoutDirectoryIsLookedUpOnPath) {
    Folders f;
    makeProgram(f.programs / "mysh");
    // A folder that does not exist comes first, so the search has to go on past it.
    std::string path = "/nonexistent:" + f.programs.string();
    EXPECT_EQ(resolveExecutable("mysh", path.c_str()), (f.programs / "mysh").string());
    EXPECT_EQ(resolveExecutable("nosuchshell", path.c_str()), std::nullopt);
    // A name with a slash comes back as it is, though no such file exists.
    EXPECT_EQ(resolveExecutable("/some/where/sh", path.c_str()), "/some/where/sh");
    makeProgram(f.current / "mysh", false);
    makeProgram(f.current / "noexec", false);
    std::string both = f.current.string() + ":" + f.programs.string();
    EXPECT_EQ(resolveExecutable("mysh", both.c_str()), (f.programs / "mysh").string()) << "an executable first";
    EXPECT_EQ(resolveExecutable("noexec", both.c_str()), (f.current / "noexec").string())
        << "found, for its exec to refuse";
}

}  // namespace
}  // namespace kx
