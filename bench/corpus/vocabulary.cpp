/*
 * Builds a ranked list of distinct words and draws from it by weight. The constructor fills the
 * list rank by rank from common, special and invented words, then stores the running sum of the
 * rank weights beside it. draw() picks a point below the last sum and finds its word by binary
 * search. The two vectors share their index, so a word's place in the list alone decides how often
 * it is drawn.
 */
#include "bench/corpus/vocabulary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

namespace kx::corpus {
namespace {

// Flattens the head of the law: with exponent 1.1 the first word is about 1.3 times as frequent as
// the second, (4.7 / 3.7)^1.1, where without the shift it would be 2.1 times.
constexpr double MANDELBROT_SHIFT = 2.7;
// Where the special words start among the ranks, and how far apart they are.
constexpr std::size_t FIRST_SPECIAL_RANK = 40;
// Ranks count from 0 and must be multiples of this, so the first special word lands on 48, the
// next on 60, then 72.
constexpr std::size_t SPECIAL_SPACING = 12;
constexpr double ACCENTED_INVENTED = 0.03;

// The most frequent words of English prose, roughly in rank order.
const std::vector<std::u32string> COMMON_WORDS = {
    U"the", U"of", U"and", U"to", U"a", U"in", U"is", U"it", U"you", U"that", U"he", U"was", U"for", U"on",
    U"are", U"with", U"as", U"I", U"his", U"they", U"be", U"at", U"one", U"have", U"this", U"from", U"or",
    U"had", U"by", U"not", U"word", U"but", U"what", U"some", U"we", U"can", U"out", U"other", U"were",
    U"all", U"there", U"when", U"up", U"use", U"your", U"how", U"said", U"an", U"each", U"she", U"which",
    U"do", U"their", U"time", U"if", U"will", U"way", U"about", U"many", U"then", U"them", U"write",
    U"would", U"like", U"so", U"these", U"her", U"long", U"make", U"thing", U"see", U"him", U"two", U"has",
    U"look", U"more", U"day", U"could", U"go", U"come", U"did", U"number", U"sound", U"no", U"most",
    U"people", U"my", U"over", U"know", U"water", U"than", U"call", U"first", U"who", U"may", U"down",
    U"side", U"been", U"now", U"find", U"any", U"new", U"work", U"part", U"take", U"get", U"place",
    U"made", U"live", U"where", U"after", U"back", U"little", U"only", U"round", U"man", U"year", U"came",
    U"show", U"every", U"good", U"me", U"give", U"our", U"under", U"name", U"very", U"through", U"just",
    U"form", U"sentence", U"great", U"think", U"say", U"help", U"low", U"line", U"differ", U"turn",
    U"cause", U"much", U"mean", U"before", U"move", U"right", U"boy", U"old", U"too", U"same", U"tell",
    U"does", U"set", U"three", U"want", U"air", U"well", U"also", U"play", U"small", U"end", U"put",
    U"home", U"read", U"hand", U"port", U"large", U"spell", U"add", U"even", U"land", U"here", U"must",
    U"big", U"high", U"such", U"follow", U"act", U"why", U"ask", U"men", U"change", U"went", U"light",
    U"kind", U"off", U"need", U"house", U"picture", U"try", U"us", U"again", U"animal", U"point",
    U"mother", U"world", U"near", U"build", U"self", U"earth", U"father", U"London", U"Paris", U"Alice",
    U"Thomas", U"Mississippi", U"Shakespeare", U"Dickens", U"Elizabeth", U"Rome", U"Oxford",
};

// Words that test a segmenter: accents (some outside code page 437),
// non-Latin scripts, apostrophes straight and curly, hyphens, digits.
const std::vector<std::u32string> SPECIAL_WORDS = {
    U"don't", U"it's", U"café", U"can't", U"I'm", U"naïve", U"isn't", U"λόγος", U"won't", U"école",
    U"don’t", U"слово", U"résumé", U"we'll", U"façade", U"Müller", U"they're", U"über", U"σοφία",
    U"señor", U"it’s", U"O'Brien", U"well-known", U"jalapeño", U"книга", U"fiancée", U"Zürich",
    U"didn't", U"déjà", U"crème", U"Ångström", U"twenty-one", U"smörgåsbord", U"Øresund", U"Łódź",
    U"Straße", U"São", U"Dvořák", U"мир", U"Αθήνα", U"you've", U"Škoda", U"mañana", U"that's",
    U"Noël", U"Brontë", U"self-evident", U"Citroën", U"élan", U"garçon", U"Kraków", U"Reykjavík",
    U"Þórr", U"Ærø", U"Москва", U"שלום", U"كتاب", U"東京", U"let's", U"mother-in-law", U"MP3", U"x86",
    U"rock'n'roll", U"ἀρχή", U"e-mail", U"Besançon", U"piñata", U"coöperate",
};

// The array sizes are written out: an entry removed without lowering the size leaves an empty
// string at the end, which pick() draws like the others.
const std::array<std::u32string, 29> ONSETS = {
    U"",   U"b",  U"c",  U"d",  U"f",  U"g",  U"h",  U"j",  U"k",  U"l",  U"m",  U"n",  U"p",  U"r",  U"s",
    U"t",  U"v",  U"w",  U"z",  U"br", U"cr", U"dr", U"fl", U"gr", U"pl", U"st", U"tr", U"th", U"sh",
};
// None of these is empty, so an invented word has at least one letter; inventedWord() relies on
// that when it picks a letter to replace.
const std::array<std::u32string, 10> NUCLEI = {U"a", U"e", U"i", U"o", U"u", U"ai", U"ea", U"ou", U"ee", U"oo"};
const std::array<std::u32string, 12> CODAS = {U"", U"", U"n", U"r", U"s", U"t", U"l", U"m", U"nd", U"st", U"ng", U"ck"};
// Accented letters, those of code page 437 and some it lacks.
const std::u32string ACCENTED = U"éèêëäöüáíóúñçàâîôûåæãõøšžčł";

template <typename List>
const std::u32string& pick(RandomSource& random, const List& list) {
    // `list` must not be empty, as below() divides by its size; the reference returned points into
    // `list`.
    return list[random.below(list.size())];
}

// An invented word; rarer ranks get longer words, as in real texts.
std::u32string inventedWord(RandomSource& random, std::size_t rank, int longest) {
    // This is only the upper limit, so short words turn up at rare ranks too: at rank 25000 with a
    // `longest` of 4, a word has 1 to 4 syllables.
    const int most = rank < 2000 ? 2 : rank < 20000 ? 3 : longest;
    const int syllables = random.between(1, most);
    std::u32string word;
    for (int s = 0; s < syllables; ++s) word += pick(random, ONSETS) + pick(random, NUCLEI) + pick(random, CODAS);
    // Replaces a letter, vowel or consonant, and keeps the length. In the ASCII form such a word
    // is turned down by the constructor, which then invents another.
    if (random.chance(ACCENTED_INVENTED)) word[random.below(word.size())] = ACCENTED[random.below(ACCENTED.size())];
    return word;
}

}  // namespace

bool isAsciiLetters(const std::u32string& word) {
    // Apostrophes, hyphens and digits fail as well, so don't and MP3 are kept out along with café.
    return std::all_of(word.begin(), word.end(),
                       [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); });
}

Vocabulary::Vocabulary(RandomSource& random, const Breadth& breadth, bool asciiLettersOnly) {
    const std::size_t types = breadth.types;
    std::unordered_set<std::u32string> taken;
    taken.reserve(types);
    auto add = [&](const std::u32string& word) {
        // The insertion stands last so that only words passing the other tests are recorded as
        // taken. A word turned down leaves the list as long as it was, and the loop below tries
        // another for the same rank.
        if (words_.size() < types && (!asciiLettersOnly || isAsciiLetters(word)) && taken.insert(word).second)
            words_.push_back(word);
    };
    std::size_t common = 0;
    std::size_t special = 0;
    // Ends only when the list is full, so a Breadth needs enough syllables to make `types`
    // distinct words.
    while (words_.size() < types) {
        const std::size_t rank = words_.size();
        const bool specialRank = rank >= FIRST_SPECIAL_RANK && rank % SPECIAL_SPACING == 0;
        // `special` advances even when add() turns the word down. In the ASCII form the special
        // words are thus all used up at rank 48, and the common words go on from there.
        if (specialRank && special < SPECIAL_WORDS.size())
            add(SPECIAL_WORDS[special++]);
        else if (common < COMMON_WORDS.size())
            add(COMMON_WORDS[common++]);
        else
            add(inventedWord(random, rank, breadth.syllables));
    }
    double total = 0;
    cumulative_.reserve(words_.size());
    for (std::size_t rank = 1; rank <= words_.size(); ++rank) {
        // Here ranks count from 1, so words_[0] has rank 1. The sums are not scaled to 1; draw()
        // multiplies by the last one instead.
        total += 1 / std::pow(static_cast<double>(rank) + MANDELBROT_SHIFT, breadth.exponent);
        cumulative_.push_back(total);
    }
}

// Needs at least one word. With exponent 1.1 the sums begin 0.237, 0.419: a point of 0.1 gives the
// first word, 0.3 the second. The reference points into the vocabulary, so a caller that changes
// letters needs a copy.
const std::u32string& Vocabulary::draw(RandomSource& random) const {
    const double point = random.unit() * cumulative_.back();
    const auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), point) - cumulative_.begin();
    // The minimum keeps the index on the last word should the search return the end.
    return words_[std::min<std::size_t>(static_cast<std::size_t>(at), words_.size() - 1)];
}

}  // namespace kx::corpus
