// The collator of the user's locale, read from the environment here: ICU's
// default locale ignores LC_COLLATE and maps C to en_US_POSIX, which puts
// every capital first.
#include <cstdlib>
#include <memory>
#include <string>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "analysis/engine/kxanalysis.h"
#include "analysis/engine/unicode_text.h"

// Owns the ICU collator; collatorLocale hands out a pointer into `locale`, valid until
// freeCollator.
struct kxa_collator {
    std::unique_ptr<icu::Collator> collator;
    std::string locale;
};

namespace kxa {

namespace {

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
    // ICU's warnings are not failures, so a locale without rules of its own gets a fallback
    // collator, yet `locale` still holds the name asked for.
    if (U_FAILURE(status) || !collator) return nullptr;
    return new (std::nothrow) kxa_collator{std::move(collator), name.empty() ? "root" : name};
}

kxa_collator* collatorOfEnvironment() { return collatorOf(localeFromEnvironment().c_str()); }

std::size_t sortKey(const kxa_collator* c, const char* text, std::size_t length, unsigned char* out,
                    std::size_t capacity) {
    const icu::UnicodeString s = toUnicode(std::string_view(text, length));
    // ICU takes a 32-bit capacity, so a larger one is lowered rather than wrapped to a negative
    // number.
    const int32_t cap = capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
    // A null `out` only measures. The length returned may exceed the capacity, which tells the
    // caller to ask again.
    const int32_t needed = c->collator->getSortKey(s, out, out != nullptr ? cap : 0);
    return needed > 0 ? static_cast<std::size_t>(needed) : 0;
}

}  // namespace kxa

namespace kxa {
void freeCollator(kxa_collator* c) { delete c; }
const char* collatorLocale(const kxa_collator* c) { return c->locale.c_str(); }
}  // namespace kxa
