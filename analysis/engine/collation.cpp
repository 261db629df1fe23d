// The collator of the user's locale, read from the environment here: ICU's
// default locale ignores LC_COLLATE and maps C to en_US_POSIX, which puts
// every capital first.
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "analysis/engine/kxanalysis.h"
#include "analysis/engine/unicode_text.h"

namespace kxa {

// Under the root collation a word of lower-case ASCII letters, digits and the
// marks the word rules join them with has a key of each character's primary
// weight in turn, then a tail that depends on the length alone (every
// secondary and tertiary weight is the common one). Such keys are made from
// tables taken from ICU's own keys.
struct PlainKeys {
    static constexpr std::size_t LONGEST = 40;
    struct Primary {
        std::uint8_t length = 0;  // 0: not such a character
        unsigned char bytes[3];
    };
    std::array<Primary, 128> primaries;
    std::array<std::string, LONGEST + 1> tails;  // by length, each of more than two bytes; [0] unused
};

}  // namespace kxa

struct kxa_collator {
    std::unique_ptr<icu::Collator> collator;
    std::string locale;
    std::unique_ptr<kxa::PlainKeys> plain;  // null: every key from ICU
};

namespace kxa {

namespace {

constexpr std::string_view PLAIN_MARKS = "'._@,;";

std::size_t icuKey(const icu::Collator& collator, std::string_view text, unsigned char* out, std::size_t capacity) {
    const icu::UnicodeString s = toUnicode(text);
    const int32_t cap = capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
    const int32_t needed = collator.getSortKey(s, out, out != nullptr ? cap : 0);
    return needed > 0 ? static_cast<std::size_t>(needed) : 0;
}

std::string icuKey(const icu::Collator& collator, std::string_view text) {
    std::string key(text.size() * 4 + 16, '\0');
    for (;;) {
        const std::size_t needed = icuKey(collator, text, reinterpret_cast<unsigned char*>(key.data()), key.size());
        const bool whole = needed <= key.size();
        key.resize(needed);
        if (whole) return key;
    }
}

// The bytes before the first level separator (never a byte of a weight).
std::string_view primaryPart(std::string_view key) { return key.substr(0, key.find('\x01')); }

// The tables, or null unless `collator` is the root collation (a tailoring
// may join letters into one) and ICU's keys have the form the tables assume.
std::unique_ptr<PlainKeys> plainKeysOf(const icu::Collator& collator) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> root(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !root || !(collator == *root)) return nullptr;
    auto keys = std::make_unique<PlainKeys>();
    const std::string unit = icuKey(collator, "a");
    const std::string_view a = primaryPart(unit);
    keys->tails[1] = unit.substr(a.size());
    if (keys->tails[1].size() < sizeof(PlainKeys::Primary::bytes)) return nullptr;
    const auto take = [&](char c) {
        const std::string key = icuKey(collator, std::string_view(&c, 1));
        const std::string_view primary = primaryPart(key);
        if (primary.empty() || primary.size() > 3 || key.substr(primary.size()) != keys->tails[1]) return;
        PlainKeys::Primary& p = keys->primaries[static_cast<unsigned char>(c)];
        p.length = static_cast<std::uint8_t>(primary.size());
        std::memcpy(p.bytes, primary.data(), primary.size());
    };
    for (char c = 'a'; c <= 'z'; ++c) take(c);
    for (char c = '0'; c <= '9'; ++c) take(c);
    for (const char c : PLAIN_MARKS) take(c);
    std::string primaries(a);
    for (std::size_t n = 2; n <= PlainKeys::LONGEST; ++n) {
        primaries += a;
        const std::string key = icuKey(collator, std::string(n, 'a'));
        if (key.compare(0, primaries.size(), primaries) != 0) return nullptr;
        keys->tails[n] = key.substr(primaries.size());
    }
    return keys;
}

// The length of the table-made key of `text`, 0 when it is not made so.
std::size_t plainLength(const PlainKeys& keys, std::string_view text) {
    if (text.empty() || text.size() > PlainKeys::LONGEST) return 0;
    std::size_t needed = keys.tails[text.size()].size();
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || keys.primaries[u].length == 0) return 0;
        needed += keys.primaries[u].length;
    }
    return needed;
}

void writePlain(const PlainKeys& keys, std::string_view text, unsigned char* out) {
    // Three bytes a character, the room of the longest weight: what lies
    // beyond one shorter is written again by the next, or by the tail.
    for (const char c : text) {
        const PlainKeys::Primary& p = keys.primaries[static_cast<unsigned char>(c)];
        std::memcpy(out, p.bytes, sizeof p.bytes);
        out += p.length;
    }
    const std::string& tail = keys.tails[text.size()];
    std::memcpy(out, tail.data(), tail.size());
}

// "de_DE.UTF-8@euro" -> "de_DE"; C, POSIX and C.* -> "" (root).
std::string collationLocaleName(std::string_view name) {
    // Without a '.' or '@' the whole name is kept. "C.UTF-8" is cut to "C" first and so becomes
    // root as well.
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    if (base == "C" || base == "POSIX") return {};
    return std::string(base);
}

std::string localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset: LC_ALL="", LC_COLLATE="de_DE", LANG="en_US" gives
        // "de_DE".
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

}  // namespace

kxa_collator* collatorOf(const char* locale) {
    const std::string name = collationLocaleName(locale != nullptr ? locale : "");
    const icu::Locale where = name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(where, status));
    if (U_FAILURE(status) || !collator) return nullptr;
    std::unique_ptr<PlainKeys> plain = plainKeysOf(*collator);
    return new (std::nothrow) kxa_collator{std::move(collator), name.empty() ? "root" : name, std::move(plain)};
}

kxa_collator* collatorOfEnvironment() { return collatorOf(localeFromEnvironment().c_str()); }

std::size_t sortKey(const kxa_collator* c, const char* text, std::size_t length, unsigned char* out,
                    std::size_t capacity) {
    const std::string_view word(text, length);
    const std::size_t plain = c->plain ? plainLength(*c->plain, word) : 0;
    if (plain == 0) return icuKey(*c->collator, word, out, capacity);
    if (out != nullptr && plain <= capacity) writePlain(*c->plain, word, out);
    return plain;
}

std::size_t icuSortKey(const kxa_collator* c, const char* text, std::size_t length, unsigned char* out,
                       std::size_t capacity) {
    return icuKey(*c->collator, std::string_view(text, length), out, capacity);
}

void freeCollator(kxa_collator* c) { delete c; }
const char* collatorLocale(const kxa_collator* c) { return c->locale.c_str(); }

}  // namespace kxa
