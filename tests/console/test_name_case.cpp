// Names compared without regard to case in their code page 437 form: the
// ASCII letters and the code page's own letter pairs, never a locale's
// rules (under Latin-1 those would pair box-drawing glyphs with Greek letters).
#include <gtest/gtest.h>

#include "console/name_case.h"

namespace kx::test {
namespace {

TEST(NameCase, PairsOnlyTheLettersOfTheCodePage) {
    struct Case {
        const char* what;
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"ASCII letters", "Kx.Set", "KX.SET", true},
        {"e acute", "caf\x82.txt", "CAF\x90.TXT", true},
        {"a umlaut", "\x84", "\x8e", true},
        {"n tilde", "\xa4", "\xa5", true},
        {"sigma", "\xe5", "\xe4", true},
        {"a acute has no capital here", "\xa0", "A", false},
        {"an accent is no case", "\x82", "e", false},
        {"box corner and alpha, a Latin-1 pair", "\xc0", "\xe0", false},
        {"box corner and phi, a Latin-1 pair", "\xc8", "\xe8", false},
        {"digits and signs stay themselves", "1-_", "1-_", true},
        {"a longer name", "notes.txt", "notes.txt2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameNameIgnoringCase(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(sameNameIgnoringCase(c.b, c.a), c.same) << c.what;
    }
}

}  // namespace
}  // namespace kx::test
