// The generated corpora keep their promises: the same bytes for the same
// seed; letters, blanks and line ends only in the ASCII-letters form; the
// code page 437 form the same text; the many-file form the same text parted
// at line ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "console/code_page.h"
#include "console/utf8.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;
using kx::test::readFile;
using kx::test::TempDir;

// An upper limit for the generated text. The tests accept up to 199 bytes less.
constexpr std::size_t SIZE = 200000;

// Runs gen_corpus with seed `seed`, SIZE bytes and `options` into `output`.
void generate(const std::string& options, const std::string& output, int seed = 7) {
    const std::string command = std::string(KX_GEN_CORPUS) + " --seed " + std::to_string(seed) + " --size " +
                                std::to_string(SIZE) + " " + options + " " + output;
    // ASSERT returns from this helper alone, and works here because the helper returns void. The
    // command is added to the message so that a failure can be repeated by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// An independent conversion to hold the generator against. It takes one code point at a time:
// ASCII passes as itself, so '\n' stays a line end, and the rest goes through the code page table,
// which turns the two bytes of é into the single byte 0x82. A code point without a code is
// dropped.
std::string mappedToCp437(const std::string& utf8) {
    std::string bytes;
    for (std::string_view rest = utf8; !rest.empty();) {
        const kx::Utf8Step step = kx::decodeUtf8(rest);
        EXPECT_TRUE(step.valid);
        rest.remove_prefix(static_cast<std::size_t>(step.length));
        if (step.codePoint < 0x80)
            bytes += static_cast<char>(step.codePoint);
        else if (const auto code = kx::codeOfCodePoint(step.codePoint))
            bytes += static_cast<char>(*code);
    }
    return bytes;
}

TEST(GenCorpus, SameSeedGivesSameBytesWithEveryKindOfWord) {
    TempDir dir;
    generate("", "a.txt");
    generate("", "b.txt");
    generate("", "c.txt", 8);
    const std::string text = readFile("a.txt");
    EXPECT_EQ(text, readFile("b.txt"));
    EXPECT_NE(text, readFile("c.txt"));
    EXPECT_LE(text.size(), SIZE);
    EXPECT_GT(text.size(), SIZE - 200);
    for (const char* kind : {"é", "ü", "'", "’", "—", "\n\n"}) EXPECT_NE(text.find(kind), std::string::npos) << kind;
    EXPECT_NE(text.find_first_of("0123456789"), std::string::npos);
    // These are first bytes of two-byte UTF-8 sequences, 0xD0 for Cyrillic and 0xCE for Greek.
    // Neither value can occur as a later byte of a sequence, so a match is not an accident. One of
    // the two is enough.
    EXPECT_NE(text.find_first_of("\xd0\xce"), std::string::npos);  // Cyrillic or Greek
}

TEST(GenCorpus, AsciiLettersFormHoldsOnlyLettersBlanksAndLineEnds) {
    TempDir dir;
    generate("--ascii-letters", "letters.txt");
    const std::string text = readFile("letters.txt");
    EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ \n"), std::string::npos);
    EXPECT_NE(text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    // Without a lower limit an empty file would pass the check for foreign characters.
    EXPECT_GT(text.size(), SIZE - 200);
}

TEST(GenCorpus, Cp437FormIsTheSameTextMapped) {
    TempDir dir;
    generate("", "utf8.txt");
    generate("--cp437", "cp437.txt");
    EXPECT_EQ(readFile("cp437.txt"), mappedToCp437(readFile("utf8.txt")));
}

TEST(GenCorpus, ManyFilesPartTheSameTextAtLineEnds) {
    TempDir dir;
    generate("", "one.txt");
    generate("--files 10", "many");
    std::string joined;
    for (int i = 1; i <= 10; ++i) {
        // Builds the four-digit names text0001 to text0010. The parts must be joined in this order
        // to give the single file again.
        const std::string part = readFile("many/text00" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
        ASSERT_FALSE(part.empty()) << i;
        EXPECT_EQ(part.back(), '\n') << i;
        joined += part;
    }
    EXPECT_EQ(joined, readFile("one.txt"));
    // There is no eleventh part, and nothing named many.part is left beside the finished
    // directory.
    EXPECT_FALSE(fs::exists("many/text0011.txt"));
    EXPECT_FALSE(fs::exists("many.part"));
}

}  // namespace
