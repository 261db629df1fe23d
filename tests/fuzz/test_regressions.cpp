// Every kept fuzz input, crash inputs and seeds alike, and the seeds made at
// the sizes of the limits pass their check again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "fuzz/checks/checks.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// `name` is also the folder name under each input root and the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct Target {
    const char* name;
    void (*check)(std::string_view);
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

const Target TARGETS[] = {
    {"file_items", fuzz::checkFileItems},
    {"key_decoder", fuzz::checkKeyDecoder},
    {"line_entry", fuzz::checkLineEntry},
    {"word_tiers", fuzz::checkWordTiers},
    {"reflow_words", fuzz::checkReflowWords},
    {"ngram_spill", fuzz::checkNgramSpill},
};

std::vector<fs::path> inputsIn(const fs::path& dir) {
    std::vector<fs::path> inputs;
    // A folder that does not exist gives an empty list, so a target without regressions still runs
    // its seeds.
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir)) inputs.push_back(entry.path());
    return inputs;
}

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, PassTheirCheck) {
    const fs::path root = KX_FUZZ_INPUTS;
    const Target& target = GetParam();
    const auto seeds = inputsIn(root / "corpus" / target.name);
    // Without this stop a wrong path would leave the loop below with fewer inputs, or none, and
    // the test would pass unnoticed.
    ASSERT_FALSE(seeds.empty()) << "no seed corpus for " << target.name;
    auto inputs = inputsIn(root / "regressions" / target.name);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    const auto nearLimits = inputsIn(fs::path(KX_NEAR_LIMIT_SEEDS) / target.name);
    ASSERT_FALSE(nearLimits.empty()) << "no seeds made at the limits for " << target.name;
    inputs.insert(inputs.end(), nearLimits.begin(), nearLimits.end());
    for (const auto& input : inputs) {
        const std::string bytes = readFile(input.string());
        // A new folder for each input keeps files left by one check from the next. The bytes are
        // read before it, while a relative input path still holds.
        TempDir dir;
        EXPECT_NO_THROW(target.check(bytes)) << input;
    }
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzInputs, ::testing::ValuesIn(TARGETS),
                         [](const auto& kept) { return std::string(kept.param.name); });

}  // namespace
}  // namespace kx::test
