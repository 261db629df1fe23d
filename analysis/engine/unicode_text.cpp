/*
 * Brings UTF-8 words to their compared and shown forms by way of ICU's UTF-16 strings. The case
 * step comes first and appendNormalized last, so each form ends in NFC, and out is left as it was
 * when ICU fails.
 */
#include "analysis/engine/unicode_text.h"

#include "analysis/engine/kxanalysis.h"

#include <algorithm>
#include <cstring>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/normalizer2.h>

namespace kxa {

namespace {

// ICU's own singleton: never created or deleted here.
const icu::Normalizer2* nfcInstance() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? nfc : nullptr;
}

bool appendNormalized(const icu::UnicodeString& text, std::string& out) {
    const icu::Normalizer2* nfc = nfcInstance();
    if (nfc == nullptr) return false;
    UErrorCode status = U_ZERO_ERROR;
    if (nfc->isNormalized(text, status) && U_SUCCESS(status)) {
        appendUtf8(text, out);
        return true;
    }
    // The check may have left a failure in status, and ICU calls do nothing when handed one.
    status = U_ZERO_ERROR;
    const icu::UnicodeString normal = nfc->normalize(text, status);
    if (U_FAILURE(status)) return false;
    appendUtf8(normal, out);
    return true;
}

}  // namespace

bool appendFolded(std::string_view word, int options, std::string& out) {
    icu::UnicodeString text = toUnicode(word);
    // KXA_CASE is tested first, so it wins when KXA_FULL_FOLD is set as well.
    if ((options & KXA_CASE) != 0) return appendNormalized(text, out);
    if ((options & KXA_FULL_FOLD) != 0) {
        text.foldCase(U_FOLD_CASE_DEFAULT);
        return appendNormalized(text, out);
    }
    // UnicodeString::foldCase folds fully ("ß" to "ss"): simple folding is per code point.
    icu::UnicodeString folded;
    // Steps by code point: a character beyond U+FFFF takes two UTF-16 units and must be folded as
    // one.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) folded.append(u_foldCase(text.char32At(i), U_FOLD_CASE_DEFAULT));
    return appendNormalized(folded, out);
}

bool appendShown(std::string_view word, bool caseCounts, std::string& out) {
    icu::UnicodeString text = toUnicode(word);
    if (!caseCounts) text.toLower(icu::Locale::getRoot());
    return appendNormalized(text, out);
}

bool appendNfc(std::string_view text, std::string& out) { return appendNormalized(toUnicode(text), out); }

std::size_t copyOut(const std::string& result, char* out, std::size_t capacity) {
    // No zero byte is added. A returned length above capacity tells the caller that the copy was
    // cut short.
    if (out != nullptr && capacity > 0) std::memcpy(out, result.data(), std::min(capacity, result.size()));
    return result.size();
}

}  // namespace kxa
