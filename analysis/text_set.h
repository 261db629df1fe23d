#pragma once
// Which texts a typed text set names: file names and patterns with * and ?,
// separated by blanks. A name without a folder is looked up in the current
// folder, then in each supplemental path that is not "None"; a name matches
// without regard to case, the exact name first.
#include <vector>

#include "analysis/word_options.h"
#include "console/text.h"
#include "settings/settings.h"

namespace kx {

// A fault the user can mend: no match, or a named file that cannot be read.
struct TextSetFault {
    Text message;  // code page 437
};

// The texts in the order typed, each once; a pattern's matches in name
// order. Labels are the names; a text from a supplemental path is labelled
// with the path's prompt ("Corpus/poem.txt"). Throws TextSetFault.
std::vector<NamedText> findTexts(const Text& typed, const Settings& settings);

// One text, the whole typed line its name (blanks included), no pattern.
NamedText findOneText(const Text& typed, const Settings& settings);

// The blank-separated words of an entry.
std::vector<Text> splitAtBlanks(const Text& typed);

}  // namespace kx
