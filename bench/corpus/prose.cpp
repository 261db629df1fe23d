/*
 * Draws random words into sentences, sentences into paragraphs and paragraphs into wrapped lines,
 * which wait in a queue until asked for. nextLine() is the way in: it takes the front line, and
 * when none is left it first has writeParagraph() refill the queue. The vocabulary and the text
 * draw from one generator, so one draw more or less shifts the text that follows.
 */
#include "bench/corpus/prose.h"

#include <vector>

namespace kx::corpus {
namespace {

constexpr std::size_t LINE_WIDTH = 72;

constexpr double NUMBER = 0.01;
constexpr double ALL_CAPITALS = 0.002;
constexpr double POSSESSIVE = 0.01;
// Also the share of dashes that sentence() writes as an em dash, not a hyphen.
constexpr double CURLY = 0.3;  // of possessives and quotes
constexpr double COMMA = 0.07;
constexpr double SEMICOLON = 0.01;
constexpr double DASH = 0.005;
constexpr double QUOTED = 0.06;
constexpr double IN_PARENTHESES = 0.02;

char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    // é (U+00E9) becomes É (U+00C9). ÷ lies among these letters but has × 0x20 below it, and ÿ is
    // left out because its capital is elsewhere.
    if ((c >= U'à' && c <= U'þ' && c != U'÷')) return c - 0x20;
    return c;
}

std::u32string ascii(const std::string& text) { return {text.begin(), text.end()}; }

// `words` joined by blanks into lines of at most LINE_WIDTH characters
// (a longer word stands alone).
void wrap(const std::vector<std::u32string>& words, std::deque<std::u32string>& lines) {
    std::u32string line;
    for (const std::u32string& w : words) {
        // The 1 is the blank: 68 characters and a word of 3 make 72 and fit; 69 make 73 and break
        // the line.
        if (!line.empty() && line.size() + 1 + w.size() > LINE_WIDTH) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += U' ';
        line += w;
    }
    if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

// random_ must stay declared before vocabulary_, which draws from it while being built.
Prose::Prose(std::uint64_t seed, bool asciiLettersOnly, const Breadth& breadth)
    : random_(seed), asciiLettersOnly_(asciiLettersOnly), vocabulary_(random_, breadth, asciiLettersOnly) {}

std::u32string Prose::nextLine() {
    if (lines_.empty()) writeParagraph();
    std::u32string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void Prose::writeParagraph() {
    std::vector<std::u32string> words;
    const int sentences = random_.between(2, 7);
    for (int s = 0; s < sentences; ++s) {
        std::u32string text = sentence();
        std::size_t start = 0;
        // A dash comes from sentence() with a blank before it, so it is split off here as a word
        // of its own and may begin a line.
        for (std::size_t blank; (blank = text.find(U' ', start)) != std::u32string::npos; start = blank + 1)
            words.push_back(text.substr(start, blank - start));
        words.push_back(text.substr(start));
    }
    wrap(words, lines_);
    lines_.emplace_back();
}

std::u32string Prose::sentence() {
    // Two draws added give 4 to 24 words, with lengths near 14 the likeliest.
    const int length = random_.between(2, 12) + random_.between(2, 12);
    std::u32string text;
    for (int i = 0; i < length; ++i) {
        if (i > 0) text += U' ';
        text += word(i == 0);
        if (asciiLettersOnly_ || i + 1 == length) continue;
        if (random_.chance(COMMA))
            text += U',';
        else if (random_.chance(SEMICOLON))
            text += U';';
        else if (random_.chance(DASH))
            text += random_.chance(CURLY) ? U" —" : U" -";
    }
    if (asciiLettersOnly_) return text;
    const double end = random_.unit();
    text += end < 0.86 ? U"." : end < 0.94 ? U"?" : end < 0.98 ? U"!" : U"...";
    if (random_.chance(QUOTED)) return random_.chance(CURLY) ? U"“" + text + U"”" : U"\"" + text + U"\"";
    if (random_.chance(IN_PARENTHESES)) return U"(" + text + U")";
    return text;
}

std::u32string Prose::word(bool first) {
    if (!asciiLettersOnly_ && random_.chance(NUMBER)) return number();
    std::u32string w = vocabulary_.draw(random_);
    if (random_.chance(ALL_CAPITALS))
        for (char32_t& c : w) c = upper(c);
    else if (first)
        w[0] = upper(w[0]);
    // Added after the capitals, so the s stays small even behind a word in capitals.
    if (!asciiLettersOnly_ && random_.chance(POSSESSIVE)) w += random_.chance(CURLY) ? U"’s" : U"'s";
    return w;
}

std::u32string Prose::number() {
    switch (random_.below(5)) {
        case 0: return ascii(std::to_string(random_.between(1500, 2030)));
        case 1: return ascii(std::to_string(random_.between(1, 100)));
        case 2: return ascii(std::to_string(random_.between(0, 99)) + "." + std::to_string(random_.between(0, 9)));
        // The second part starts at 100 to have three digits without padding, as in 7,250.
        case 3: return ascii(std::to_string(random_.between(1, 999)) + "," + std::to_string(random_.between(100, 999)));
        default: return ascii(std::to_string(random_.between(1, 31)) + "th");
    }
}

}  // namespace kx::corpus
