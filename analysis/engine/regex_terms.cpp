#include "analysis/engine/regex_terms.h"

#include <unicode/utext.h>

#include "analysis/engine/unicode_text.h"

namespace kxa {

namespace {

bool isAsciiWordCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The longest run of plain ASCII letters and digits that every match holds:
// none where the expression has an alternation; a quantifier that allows
// none takes the character before it out of its run; the scan stops at an
// escape, a group or a class, whose meaning it does not follow.
std::string requiredLiteral(std::string_view source) {
    if (source.find('|') != std::string_view::npos) return {};
    std::string best, run;
    const auto commit = [&] {
        if (run.size() > best.size()) best = run;
        run.clear();
    };
    for (char c : source) {
        if (c == '\\' || c == '(' || c == '[' || c == '{') {
            if (c == '{' && !run.empty()) run.pop_back();
            break;
        }
        if (c == '?' || c == '*') {
            if (!run.empty()) run.pop_back();
            commit();
        } else if (isAsciiWordCharacter(c)) {
            run.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
        } else {
            commit();
        }
    }
    commit();
    return best;
}

// ICU's name of a fault in words: U_REGEX_MISMATCHED_PAREN as "mismatched paren".
std::string reasonOf(UErrorCode status) {
    std::string name = u_errorName(status);
    for (const char* prefix : {"U_REGEX_", "U_"})
        if (name.rfind(prefix, 0) == 0) {
            name.erase(0, std::char_traits<char>::length(prefix));
            break;
        }
    for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return name;
}

}  // namespace

bool isRegexTerm(std::string_view term) { return term.size() >= 3 && term.front() == '/' && term.back() == '/'; }

std::unique_ptr<RegexTerm> RegexTerm::compile(std::string_view term, bool caseCounts, std::string& error) {
    const std::string_view source = term.substr(1, term.size() - 2);
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = toUnicode(source);
    URegularExpression* made = uregex_open(pattern.getBuffer(), pattern.length(), caseCounts ? 0 : UREGEX_CASE_INSENSITIVE, &where,
                                           &status);
    if (U_FAILURE(status)) {
        if (made != nullptr) uregex_close(made);
        error = std::string(term) + ": not a regular expression (" + reasonOf(status) + ")";
        return nullptr;
    }
    return std::unique_ptr<RegexTerm>(new RegexTerm(made, requiredLiteral(source)));
}

RegexTerm::~RegexTerm() { uregex_close(expression_); }

bool RegexTerm::matches(std::string_view folded) const {
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, folded.data(), static_cast<int64_t>(folded.size()), &status);
    uregex_setUText(expression_, text, &status);
    const bool matched = U_SUCCESS(status) && uregex_matches(expression_, 0, &status) != 0 && U_SUCCESS(status);
    // The expression keeps no hold on the text once it is given another.
    UErrorCode reset = U_ZERO_ERROR;
    uregex_setText(expression_, u"", 0, &reset);
    utext_close(text);
    return matched;
}

}  // namespace kxa
