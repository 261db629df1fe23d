#include <sys/resource.h>

#include <csignal>

#include "tests/options/options_fixture.h"

namespace kx::test {
namespace {

using SettingsWriteTest = OptionsTest;

// Whatever the case of the existing name, the save replaces that one file.
TEST_F(SettingsWriteTest, ReplacesTheFileWhateverTheCaseOfItsName) {
    std::filesystem::rename("Kx.Set", "KX.SET");
    EXPECT_EQ(run({"2", key::esc}).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(files(), (std::vector<std::string>{"KX.SET"}));
    EXPECT_EQ(settingsBytes(), settingsFile({}));
}

// Writes fail beyond a few bytes while this is alive.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// A failed save ends with the error report on the sub-menu's screen and
// leaves the old file byte for byte, with nothing else beside it.
TEST_F(SettingsWriteTest, FailedWriteKeepsTheOldFile) {
    RunOutcome outcome{RunOutcome::Ended, 0, {}};
    {
        FileSizeLimit limit(16);
        outcome = run(joined({{"2", "1"}, typed("New"), typed("Path"), {key::esc}}));
    }
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    const std::string shown = screenText(screen());
    EXPECT_TRUE(showsErrorReport(screen(), DISK_FULL)) << shown;
    EXPECT_NE(shown.find("<1> New: Path"), std::string::npos) << "the report shows over the paths menu";
    EXPECT_EQ(files(), (std::vector<std::string>{"Kx.Set"}));
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

}  // namespace
}  // namespace kx::test
