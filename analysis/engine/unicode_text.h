#pragma once
// Moving UTF-8 in and out of ICU's strings, and the forms words are kept in.
#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace kxa {

inline icu::UnicodeString toUnicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

inline void appendUtf8(const icu::UnicodeString& text, std::string& out) { text.toUTF8String(out); }

// The compared form under the word options (KXA_CASE, KXA_FULL_FOLD): simple
// case folding then NFC, full folding then NFC, or NFC alone when case counts.
// Appends to `out`; false when ICU failed.
bool appendFolded(std::string_view word, int options, std::string& out);
// The shown form: lower-cased (root locale), then NFC.
bool appendShown(std::string_view word, bool caseCounts, std::string& out);
bool appendNfc(std::string_view text, std::string& out);

// Copies a result into a caller's buffer; returns the whole length.
std::size_t copyOut(const std::string& result, char* out, std::size_t capacity);

}  // namespace kxa
