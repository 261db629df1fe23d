// The one buffered reader and the memory source, streamed to their end and
// past it: lines taken in bulk across the buffer's refills come out whole,
// and a step past the last byte consumes nothing and reads nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "files/text_files.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

using Open = std::function<std::unique_ptr<TextInput>(const std::string& bytes)>;

std::unique_ptr<TextInput> fromFile(const std::string& bytes) {
    writeFile("text.txt", bytes);
    DiskTextFiles texts;
    return texts.openText("text.txt");
}

std::unique_ptr<TextInput> fromMemory(const std::string& bytes) { return std::make_unique<MemorySource>(bytes); }

// Lines of 99 bytes and a last one without its end, past two reads' worth.
std::string longText() {
    std::string text;
    while (text.size() < 600 * 1024) text += std::string(98, 'a' + static_cast<char>(text.size() % 26)) + "\n";
    return text + "end";
}

TEST(TextInput, StreamsToItsEndAndStopsThere) {
    const struct {
        const char* what;
        Open open;
    } sources[] = {{"a file", fromFile}, {"memory", fromMemory}};
    for (const auto& source : sources)
        for (const std::string& bytes : {std::string(), std::string("x"), std::string("one\r\ntwo"), longText()}) {
            TempDir dir;
            std::unique_ptr<TextInput> text = source.open(bytes);
            bool cut = false;
            EXPECT_EQ(text->head(4, cut), bytes.substr(0, 4)) << source.what;
            EXPECT_EQ(cut, bytes.size() > 4) << source.what;
            std::string read;
            for (;;) {
                const std::size_t before = read.size();
                text->takeUntil(read, 1000, "\n");
                if (text->peek() == '\n') {
                    read += '\n';
                    text->advance();
                } else if (read.size() == before) {
                    break;
                }
            }
            EXPECT_EQ(read, bytes) << source.what << " of " << bytes.size();
            for (int i = 0; i < 3; ++i) text->advance();
            EXPECT_EQ(text->peek(), NO_BYTE) << source.what;
            EXPECT_EQ(text->consumed(), bytes.size()) << source.what;
            EXPECT_TRUE(text->head(8, cut).empty()) << source.what;
            EXPECT_FALSE(cut) << source.what;
            EXPECT_NO_THROW(text->check()) << source.what;
        }
}

}  // namespace
}  // namespace kx::test
