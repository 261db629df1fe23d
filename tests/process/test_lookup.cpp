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
    fs::create_directories(path.parent_path());
    test::writeFile(path.string(), "#!/bin/sh\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// A program directory, the host's module folder and a separate current directory.
struct Folders {
    test::TempDir root;
    fs::path programs = fs::path(root.path()) / "bin";
    fs::path current = fs::path(root.path()) / "work";
    fs::path local = fs::path(root.path()) / "local";
    std::optional<std::string> find(const Text& module) const {
        return findModule(module, programs.string(), current.string(), local.string());
    }
};

TEST(ProcessModuleLookup, ModuleNamesMatchWithoutRegardToCase) {
    Folders f;
    makeProgram(f.programs / "FRMKX.TBC");
    makeProgram(f.current / "cdekx.tbc");
    EXPECT_EQ(f.find("frmKx.tbc"), (f.programs / "FRMKX.TBC").string());
    EXPECT_EQ(f.find("cdeKx.TBC"), (f.current / "cdekx.tbc").string());
    EXPECT_EQ(f.find("alfKx.tbc"), std::nullopt);
}

TEST(ProcessModuleLookup, ProgramDirectoryComesFirstAndExecutablesBeforeOtherFiles) {
    Folders f;
    makeProgram(f.programs / "kwkkx.tbc");
    makeProgram(f.current / "KWKKX.TBC");
    EXPECT_EQ(f.find("kwkkx.tbc"), (f.programs / "kwkkx.tbc").string());
    makeProgram(f.programs / "FrqKx.tbc", false);
    makeProgram(f.current / "frqkx.tbc");
    EXPECT_EQ(f.find("FrqKx.tbc"), (f.current / "frqkx.tbc").string());
    makeProgram(f.current / "alfkx.tbc", false);
    EXPECT_EQ(f.find("alfKx.tbc"), (f.current / "alfkx.tbc").string()) << "found, for its exec to refuse";
    makeProgram(f.programs / "pthkx", false);
    EXPECT_EQ(f.find("pthkx.tbc"), (f.programs / "pthkx").string());
}

TEST(ProcessModuleLookup, HostModuleFolderComesBetweenProgramAndCurrentFolders) {
    Folders f;
    makeProgram(f.local / "FRMKX.TBC");
    makeProgram(f.current / "frmkx.tbc");
    EXPECT_EQ(f.find("frmKx.tbc"), (f.local / "FRMKX.TBC").string());
    makeProgram(f.programs / "frmkx.tbc");
    EXPECT_EQ(f.find("frmKx.tbc"), (f.programs / "frmkx.tbc").string());
    makeProgram(f.local / "cdekx.tbc", false);
    makeProgram(f.current / "cdekx.tbc");
    EXPECT_EQ(f.find("cdeKx.tbc"), (f.current / "cdekx.tbc").string());
}

TEST(ProcessModuleLookup, OptionsModuleIsTheSuitesOwnProgram) {
    Folders f;
    makeProgram(f.current / "pthkx.tbc");
    EXPECT_EQ(f.find("pthkx.tbc"), std::nullopt) << "a file of that name is not the options program";
    makeProgram(f.programs / "pthkx");
    EXPECT_EQ(f.find("pthkx.tbc"), (f.programs / "pthkx").string());
}

TEST(ProcessModuleLookup, NamesWithDirectoriesAreNotModules) {
    Folders f;
    makeProgram(f.current / "sub" / "frmkx.tbc");
    EXPECT_EQ(f.find("sub/frmkx.tbc"), std::nullopt);
    EXPECT_EQ(f.find(""), std::nullopt);
}

TEST(ProcessChildCommand, InterpreterAndArguments) {
    EXPECT_EQ(chooseInterpreter("/bin/bash", "/bin/zsh"), "/bin/bash");
    EXPECT_EQ(chooseInterpreter("", "/bin/zsh"), "/bin/zsh");
    EXPECT_EQ(chooseInterpreter(nullptr, "/bin/zsh"), "/bin/zsh");
    EXPECT_EQ(chooseInterpreter(nullptr, ""), "/bin/sh");
    EXPECT_EQ(childArguments("/bin/sh", ""), std::vector<std::string>{"/bin/sh"});
    EXPECT_EQ(childArguments("/bin/sh", "edkx.exe"), (std::vector<std::string>{"/bin/sh", "-c", "edkx.exe"}));
}

TEST(ProcessChildCommand, ProgramDirectoryComesFirstOnPath) {
    std::string path = "PATH=/usr/bin:/bin", home = "HOME=/root";
    char* environment[] = {home.data(), path.data(), nullptr};
    EXPECT_EQ(childEnvironment(environment, "/opt/kx/bin"),
              (std::vector<std::string>{"HOME=/root", "PATH=/opt/kx/bin:/usr/bin:/bin"}));
    char* withoutPath[] = {home.data(), nullptr};
    auto added = childEnvironment(withoutPath, "/opt/kx/bin");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].rfind("PATH=/opt/kx/bin:", 0), 0u);
}

TEST(ProcessChildCommand, InterpreterNamedWithoutDirectoryIsLookedUpOnPath) {
    Folders f;
    makeProgram(f.programs / "mysh");
    std::string path = "/nonexistent:" + f.programs.string();
    EXPECT_EQ(resolveExecutable("mysh", path.c_str()), (f.programs / "mysh").string());
    EXPECT_EQ(resolveExecutable("nosuchshell", path.c_str()), std::nullopt);
    EXPECT_EQ(resolveExecutable("/some/where/sh", path.c_str()), "/some/where/sh");
    makeProgram(f.current / "mysh", false);
    makeProgram(f.current / "noexec", false);
    std::string both = f.current.string() + ":" + f.programs.string();
    EXPECT_EQ(resolveExecutable("mysh", both.c_str()), (f.programs / "mysh").string()) << "an executable first";
    EXPECT_EQ(resolveExecutable("noexec", both.c_str()), (f.current / "noexec").string())
        << "found, for its exec to refuse";
}

TEST(ProcessChildCommand, FailuresAsErrorCodes) {
    EXPECT_EQ(processErrorCode(ENOENT), 53);
    EXPECT_EQ(processErrorCode(ENOTDIR), 53);
    EXPECT_EQ(processErrorCode(ENOEXEC), 53);
    EXPECT_EQ(processErrorCode(ENOMEM), 7);
    EXPECT_EQ(processErrorCode(EAGAIN), 7);
    EXPECT_EQ(processErrorCode(EACCES), 75);
}

}  // namespace
}  // namespace kx
