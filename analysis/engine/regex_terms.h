#pragma once
// Search terms written /RE/: an ICU regular expression matched against a
// whole word's compared form, case-insensitive while case is ignored, and
// the literal every match must contain, for the search for candidate lines.
#include <memory>
#include <string>
#include <string_view>

#include <unicode/uregex.h>

namespace kxa {

// "/colou?r/": a term of at least one character between two slashes.
bool isRegexTerm(std::string_view term);

class RegexTerm {
public:
    // The term's expression; nullptr with `error` set where it does not compile.
    static std::unique_ptr<RegexTerm> compile(std::string_view term, bool caseCounts, std::string& error);
    ~RegexTerm();
    RegexTerm(const RegexTerm&) = delete;
    RegexTerm& operator=(const RegexTerm&) = delete;

    // Whether the whole compared form matches. The expression holds its
    // text: one thread's at a time.
    bool matches(std::string_view folded) const;
    // ASCII, lower-cased, that every match holds; empty where none is sure.
    const std::string& needle() const { return needle_; }

private:
    RegexTerm(URegularExpression* expression, std::string needle) : expression_(expression), needle_(std::move(needle)) {}
    URegularExpression* expression_;
    std::string needle_;
};

}  // namespace kxa
