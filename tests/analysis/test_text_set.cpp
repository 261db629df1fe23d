// Which texts a typed text set names: the current folder first, then the
// supplemental paths that are not None, names without regard to case (the
// exact one first), patterns, and the faults the user can mend.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "analysis/text_set.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

class TextSet : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"corpus", "more", "empty"}) ::mkdir(folder, 0700);
        for (const char* name : {"here.txt", "Both.txt", "both.TXT", "corpus/both.txt", "corpus/far.txt",
                                 "corpus/far2.txt", "more/far.txt", "more/last.txt"})
            writeFile(name, "words\n");
        ::mkfifo("pipe.txt", 0600);
        for (auto& pair : settings.supplementalPaths) pair = {"None", "None"};
        settings.supplementalPaths[0] = {"Unused", "None"};
        settings.supplementalPaths[1] = {"Corpus", "corpus"};
        settings.supplementalPaths[3] = {"None", "more/"};
    }

    std::string found(const Text& typed) {
        std::string shown;
        for (const NamedText& text : findTexts(typed, settings)) shown += (shown.empty() ? "" : " ") + text.label + "=" + text.path;
        return shown;
    }

    TempDir dir;
    Settings settings;
};

TEST_F(TextSet, LooksInTheCurrentFolderThenInThePaths) {
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"here.txt", "here.txt=here.txt"},
        {"both.TXT", "both.TXT=both.TXT"},                       // the exact name first
        {"BOTH.txt", "Both.txt=Both.txt"},                       // else one that differs in case
        {"far.txt", "Corpus/far.txt=corpus/far.txt"},            // the first path that has it, labelled by its prompt
        {"last.txt", "more/last.txt=more/last.txt"},             // a path without a prompt is its own label
        {"far*.txt here.txt far.txt", "Corpus/far.txt=corpus/far.txt Corpus/far2.txt=corpus/far2.txt here.txt=here.txt"},
        {"corpus/BOTH.txt", "corpus/both.txt=corpus/both.txt"},  // a folder typed is the only place looked in
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.typed), c.expected) << c.typed;
}

TEST_F(TextSet, FaultsSayWhatToMend) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"gone.txt", "gone.txt: not found"},
        {"*.doc", "No text matches *.doc"},
        {"empty/*", "No text matches empty/*"},
        {"corpus", "corpus: is a folder"},
        {"pipe.txt", "pipe.txt: not a regular file"},  // refused, not waited on
    };
    for (const auto& c : cases) {
        try {
            findTexts(c.typed, settings);
            ADD_FAILURE() << c.typed << " found texts";
        } catch (const TextSetFault& fault) {
            EXPECT_EQ(fault.message, c.message);
        }
    }
}

}  // namespace
}  // namespace kx::test
