// Sort keys made without ICU for plain words under the root collation: the
// very bytes of ICU's keys, and never made so for another locale's collation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/engine_handles.h"
#include "tests/analysis/analysis_fixture.h"

namespace kx::test {
namespace {

std::string keyOf(const kxa_api& api, const kxa_collator& c, const std::string& text, bool icuAlone) {
    const auto make = icuAlone ? api.sort_key_icu : api.sort_key;
    std::string key(make(&c, text.data(), text.size(), nullptr, 0), '\0');
    make(&c, text.data(), text.size(), reinterpret_cast<unsigned char*>(key.data()), key.size());
    return key;
}

// The characters of plain words, and neighbours that are not plain.
const std::vector<std::string> CHARACTERS = [] {
    std::vector<std::string> all;
    for (char c = 'a'; c <= 'z'; ++c) all.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) all.emplace_back(1, c);
    for (const char* other : {"'", ".", "_", "@", ",", ";", "A", "Z", "-", " ", "\xc3\xa9", "\xc3\x9f", "\x7f"}) all.emplace_back(other);
    return all;
}();

// Every word of up to `longest` of those characters.
std::vector<std::string> wordsUpTo(std::size_t longest) {
    std::vector<std::string> all{""}, last{""};
    for (std::size_t n = 1; n <= longest; ++n) {
        std::vector<std::string> next;
        for (const std::string& w : last)
            for (const std::string& c : CHARACTERS) next.push_back(w + c);
        all.insert(all.end(), next.begin(), next.end());
        last = std::move(next);
    }
    return all;
}

// Long words of plain characters, about the longest made without ICU.
std::vector<std::string> longWords() {
    std::vector<std::string> words;
    std::uint32_t seed = 7;
    for (std::size_t n = 4; n <= 70; ++n) {
        std::string w;
        for (std::size_t i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            w += CHARACTERS[(seed >> 16) % 42];
        }
        words.push_back(w);
    }
    return words;
}

struct LocaleCase {
    const char* locale;
    std::size_t longest;  // every word up to this many characters
};

class SortKeys : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SortKeys, AreIcus) {
    const kxa_api& api = analysisEngine();
    EngineHandle<kxa_collator> collator(api.collator_of(GetParam().locale), EngineFree{&api});
    ASSERT_NE(collator, nullptr);
    std::vector<std::string> words = wordsUpTo(GetParam().longest);
    for (const std::string& w : longWords()) words.push_back(w);
    for (const std::string& w : words) ASSERT_EQ(keyOf(api, *collator, w, false), keyOf(api, *collator, w, true)) << w;
}

// Danish sorts "aa" as "å", after "z"; Czech "ch" after "h".
INSTANTIATE_TEST_SUITE_P(Locales, SortKeys,
                         ::testing::Values(LocaleCase{"", 3}, LocaleCase{"en_US", 2}, LocaleCase{"da_DK", 2},
                                           LocaleCase{"cs_CZ", 2}),
                         [](const auto& kept) { return std::string(*kept.param.locale ? kept.param.locale : "root"); });

}  // namespace
}  // namespace kx::test
