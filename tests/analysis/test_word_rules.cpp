// What a word is: the Unicode word rules with their rule status, the same
// through both tiers, for a text in UTF-8 and in code page 437.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/engine_handles.h"
#include "analysis/text_reader.h"
#include "tests/analysis/analysis_fixture.h"

namespace kx::test {
namespace {

// Runs short texts through the engine's segmenter and counter and compares the words, numbers,
// keys and shown forms with fixed tables or with the fixture's helper functions. The segmentation
// cases go through wordsOf, which reads the bytes with a TextReader and hands the pieces to the
// engine one by one; the callback collect sorts the reported spans into two lists. The WordForms
// tests skip the reader and give UTF-8 straight to counts_add, then list the counted types by
// index. Segmenters and counts come from the engine's _new calls and go back through the matching
// _free calls.
struct WordCase {
    const char* name;
    std::string text;                 // UTF-8
    // In text order, since the vectors are compared element by element; a repeated word stands as
    // often as it occurs, as x does in typographic_quotes_and_dashes.
    std::vector<std::string> words;   // letters, kana, ideographs
    // Takes mixed words that end in a digit: abc123 is expected here, but 123abc among the words.
    std::vector<std::string> numbers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WordCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const WordCase& c, std::ostream* out) { *out << c.name; }

const WordCase CASES[] = {
    {"apostrophes", "don't owner's 'quoted' dogs'", {"don't", "owner's", "quoted", "dogs"}, {}},
    {"typographic_apostrophe", "don\u2019t", {"don\u2019t"}, {}},
    {"typographic_quotes_and_dashes",
     "\u201cSay\u201d \u2018it\u2019s\u2019 a\u2014b c\u2013d 3\u20194 \u00e9\u2019\u00e9 x\u2019 \u2019y o\u2019\u2019k 5\u2018x q\u201cr",
     {"Say", "it\u2019s", "a", "b", "c", "d", "\u00e9\u2019\u00e9", "x", "y", "o", "k", "x", "q", "r"},
     {"3\u20194", "5"}},
    {"other_marks_of_the_same_block", "a\u2020b c\u2026d e\u2011f", {"a", "b", "c", "d", "e", "f"}, {}},
    {"hyphens", "well-known -dash- a--b", {"well", "known", "dash", "a", "b"}, {}},
    {"digits", "3.14 1,000 2;3 10:30 abc123 123abc", {"123abc"}, {"3.14", "1,000", "2;3", "10", "30", "abc123"}},
    {"letters_and_stops", "e.g. U.S.A. a:b foo_bar _x_ me@home", {"e.g", "U.S.A", "a", "b", "foo_bar", "_x_", "me@home"}, {}},
    {"accents", "naïve café Æsop École ñandú", {"naïve", "café", "Æsop", "École", "ñandú"}, {}},
    {"latin_one_beside_others", "l'été Þórr5 a×b ÷c ÿ. é\u0301x ßµ ü_1", {"l'été", "a", "b", "c", "ÿ", "é\u0301x", "ßµ"}, {"Þórr5", "ü_1"}},
    {"greek_and_cyrillic", "λόγος και слово", {"λόγος", "και", "слово"}, {}},
    {"greek_in_code_page", "αß Σσ µ Ω", {"αß", "Σσ", "µ", "Ω"}, {}},
    {"ideographs_and_kana", "日本語 カタカナ", {"日本語", "カタカナ"}, {}},
    {"line_ends_and_tabs", "one\ttwo\r\nthree  four", {"one", "two", "three", "four"}, {}},
};

struct Words {
    std::vector<std::string> words, numbers;
};

// Carries the state that the engine's C callback gets back as its void pointer. The view owns
// nothing, so the piece must stay alive while the segment call runs.
struct Collect {
    std::string_view text;
    Words* into;
};

// Start and length are byte offsets into the piece, not into the whole text. Any kind other than
// KXA_NUMBER lands in words. The substring is copied into a std::string, so the result outlives
// the piece.
void collect(void* context, std::size_t start, std::size_t length, int kind) {
    auto* c = static_cast<Collect*>(context);
    (kind == KXA_NUMBER ? c->into->numbers : c->into->words).emplace_back(c->text.substr(start, length));
}

// The words of `bytes` read as a text, by one tier or the other.
Words wordsOf(const std::string& bytes, bool icuAlone) {
    const kxa_api& api = analysisEngine();
    kxa_segmenter* segmenter = api.segmenter_new();
    Words words;
    TextReader reader(std::make_unique<MemorySource>(bytes));
    TextPiece piece;
    while (reader.next(piece)) {
        // Built anew for each piece because the offsets count from the piece's start, while words
        // goes on growing across pieces.
        Collect c{piece.text, &words};
        (icuAlone ? api.segment_icu : api.segment)(segmenter, piece.text.data(), piece.text.size(), collect, &c);
    }
    api.segmenter_free(segmenter);
    return words;
}

class WordRules : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordRules, InBothEncodingsAndTiers) {
    const WordCase& c = GetParam();
    std::vector<std::pair<const char*, std::string>> encodings{{"UTF-8", c.text}};
    const std::string cp437 = codePage437(c.text);
    // An empty conversion adds no second encoding, so such a case makes two runs instead of four.
    if (!cp437.empty()) encodings.emplace_back("code page 437", cp437);
    for (const auto& [encoding, bytes] : encodings) {
        for (const bool icuAlone : {false, true}) {
            SCOPED_TRACE(std::string(encoding) + (icuAlone ? ", ICU alone" : ", two tiers"));
            const Words got = wordsOf(bytes, icuAlone);
            // The expected words are UTF-8 for both encodings, so the reader has to turn code page
            // 437 into UTF-8 before the segmenter sees it.
            EXPECT_EQ(got.words, c.words);
            EXPECT_EQ(got.numbers, c.numbers);
        }
    }
}

// Test names may hold just letters, digits and underscores and must be unique, so the names in
// CASES keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, WordRules, ::testing::ValuesIn(CASES),
                         [](const auto& kept) { return std::string(kept.param.name); });

// Folding compares words; the shown form is lower-cased, not folded.
// Simple folding keeps ß apart from ss and folds ẞ to ß; full folding makes
// them one. Either way a word shows as its first occurrence lower-cased, in NFC.
TEST(WordForms, FoldingComparesAndLowerCaseShows) {
    // Each type is written as its shown form and its count, in order of first occurrence. The text
    // has six words, so the counts of a row add up to six: 2+2+2, 4+2, and six times 1.
    const struct {
        int options;
        std::vector<std::string> types;
    } cases[] = {
        {0, {"straße 2", "strasse 2", "café 2"}},
        {KXA_FULL_FOLD, {"straße 4", "café 2"}},
        {KXA_CASE, {"Straße 1", "STRASSE 1", "strasse 1", "STRAẞE 1", "Café 1", "café 1"}},
    };
    const kxa_api& api = analysisEngine();
    kxa_segmenter* segmenter = api.segmenter_new();
    // The first café is spelled with a combining accent and the second with one code point; they
    // make one type unless case is kept, so spelling alone must not part them.
    const std::string text = "Straße STRASSE strasse STRAẞE Cafe\u0301 café";
    for (const auto& c : cases) {
        kxa_counts* counts = api.counts_new(c.options, 0);
        ASSERT_EQ(api.counts_add(counts, segmenter, text.data(), text.size(), 0, 1), 0);
        std::vector<std::string> types;
        for (std::size_t i = 0; i < api.counts_types(counts); ++i) {
            kxa_type type;
            api.counts_type(counts, i, &type);
            types.push_back(std::string(type.shown, type.shown_length) + " " + std::to_string(type.count));
        }
        EXPECT_EQ(types, c.types) << "options " << c.options;
        api.counts_free(counts);
    }
    api.segmenter_free(segmenter);
}

// ASCII is lower-cased eight bytes at a time: the bytes beside 'A' and 'Z'
// ('@', '[', '_', '`') stay, and a long word is folded past its first eight.
TEST(WordForms, AsciiFoldsOnlyCapitals) {
    const kxa_api& api = analysisEngine();
    kxa_counts* counts = api.counts_new(0, 0);
    kxa_segmenter* segmenter = api.segmenter_new();
    // The alphabet words are 29 bytes long: three full groups of eight and five bytes left over,
    // so both the grouped and the remaining bytes are checked.
    const std::string text =
        "@Home @HOME snake_Case SNAKE_CASE ABCDEFGHIJKLMNOPQRSTUVWXYZ0_@ abcdefghijklmnopqrstuvwxyz0_@ Z z [x] `y`";
    ASSERT_EQ(api.counts_add(counts, segmenter, text.data(), text.size(), 0, 1), 0);
    std::vector<std::pair<std::string, std::uint64_t>> types;
    for (std::size_t i = 0; i < api.counts_types(counts); ++i) {
        kxa_type type;
        api.counts_type(counts, i, &type);
        // Reads the key, the form words are compared by, where the test above reads the shown
        // form.
        types.emplace_back(std::string(type.key, type.key_length), type.count);
    }
    const std::vector<std::pair<std::string, std::uint64_t>> expected{
        {"@home", 2}, {"snake_case", 2}, {"abcdefghijklmnopqrstuvwxyz0_@", 2}, {"z", 2}, {"x", 1}, {"y", 1}};
    EXPECT_EQ(types, expected);
    api.segmenter_free(segmenter);
    api.counts_free(counts);
}

// The Latin-1 letters and the single quotes within words are keyed without
// ICU: each key and shown form is ICU's, under every folding.
TEST(WordForms, LatinOneKeysAreIcus) {
    const kxa_api& api = analysisEngine();
    kxa_segmenter* segmenter = api.segmenter_new();
    for (const int options : {0, int{KXA_CASE}, int{KXA_FULL_FOLD}}) {
        // Runs over U+00C0 to U+00FF; the extra turn at 0x100 stands for a letter between single
        // quotes.
        for (char32_t c = 0xC0; c <= 0x100; ++c) {
            // The multiplication and division signs split a word, as a×b does in CASES, so they
            // would break the check for one type.
            if (c == 0xD7 || c == 0xF7) continue;
            // Builds the two UTF-8 bytes by hand: for U+00E9, 0xC0 | 3 gives 0xC3 and 0x80 | 0x29
            // gives 0xA9.
            const std::string letter = c == 0x100 ? "\u2018N\u2019" : std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
            const std::string word = "Q" + letter + "x";
            kxa_counts* counts = api.counts_new(options, 0);
            ASSERT_EQ(api.counts_add(counts, segmenter, word.data(), word.size(), 0, 1), 0);
            ASSERT_EQ(api.counts_types(counts), 1u) << word;
            kxa_type type;
            api.counts_type(counts, 0, &type);
            EXPECT_EQ(std::string(type.key, type.key_length), foldedWord(api, word, options)) << word << " " << options;
            // With KXA_CASE the shown form keeps its capitals and is just normalised.
            const std::string shown = (options & KXA_CASE) != 0 ? nfcText(api, word) : lowerText(api, word);
            EXPECT_EQ(std::string(type.shown, type.shown_length), shown) << word << " " << options;
            api.counts_free(counts);
        }
    }
    api.segmenter_free(segmenter);
}

}  // namespace
}  // namespace kx::test
