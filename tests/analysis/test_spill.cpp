// What the analyses cannot hold in memory: bytes spilled past a bound and
// read back at any offset, and keys sorted in runs that are merged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/sorted_runs.h"
#include "analysis/spill.h"
#include "console/run_error.h"

namespace kx::test {
namespace {

// Reads in order, backwards and across the bound give the bytes appended,
// whether they went to the file or stayed in memory.
TEST(Spill, ReadsBackWhatWasAppendedWhereverItWent) {
    for (const std::size_t bound : {std::size_t{7}, std::size_t{1} << 20}) {
        Spill spill(bound);
        std::string all;
        for (int i = 0; i < 500; ++i) {
            const std::string part = std::to_string(i * i) + (i % 3 ? "," : ";\n");
            spill.append(part);
            all += part;
        }
        ASSERT_EQ(spill.size(), all.size());
        std::string got;
        for (std::size_t at = 0; at < all.size(); at += 5) {
            spill.read(at, std::min<std::size_t>(5, all.size() - at), got);
            EXPECT_EQ(got, all.substr(at, 5)) << bound << " at " << at;
        }
        for (std::size_t back = 1; back <= all.size(); back += 40) {
            const std::size_t at = all.size() - back;
            spill.read(at, std::min<std::size_t>(33, back), got);
            EXPECT_EQ(got, all.substr(at, 33)) << bound << " at " << at;
        }
        spill.read(0, all.size(), got);
        EXPECT_EQ(got, all);
    }
}

// With no folder for its temporary file, a spill says so in words, as the
// engine's counts do.
TEST(Spill, WithoutAFolderForItsFileSaysSoInWords) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/nonexistent", 1);
    Spill spill(1);
    try {
        spill.append("ab");
        ADD_FAILURE() << "no temporary file, yet no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, PATH_NOT_FOUND);
        EXPECT_EQ(error.words, "cannot make a temporary file in /nonexistent: no such folder");
    }
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

std::vector<std::uint64_t> order(SortedRuns& runs, std::size_t count) {
    Spill sorted = runs.indexesInOrder();
    std::vector<std::uint64_t> out(count);
    std::string bytes;
    sorted.read(0, count * sizeof(std::uint64_t), bytes);
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

// Runs written and merged give the order one run in memory gives: by key,
// ties in the order added.
TEST(SortedRuns, MergedRunsGiveTheOrderOfOneRun) {
    std::vector<std::string> keys;
    for (int i = 0; i < 2000; ++i) keys.push_back(std::string(1 + i % 5, static_cast<char>('a' + (i * 7919) % 13)));
    SortedRuns many(100), one;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        many.add(keys[i], i);
        one.add(keys[i], i);
    }
    const std::vector<std::uint64_t> merged = order(many, keys.size()), held = order(one, keys.size());
    EXPECT_EQ(merged, held);
    for (std::size_t i = 1; i < held.size(); ++i) {
        const std::string &a = keys[held[i - 1]], &b = keys[held[i]];
        EXPECT_TRUE(a < b || (a == b && held[i - 1] < held[i])) << i;
    }
}

}  // namespace
}  // namespace kx::test
