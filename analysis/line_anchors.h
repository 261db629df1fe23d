#pragma once
// Codings that follow their text: the text's line hashes, a line diff of
// the hashes kept in the code file against the text's lines now, and each
// coding moved with its lines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/code_file.h"

namespace kx {

// A text of more lines keeps no hashes: its codings cannot follow it.
inline constexpr std::uint64_t MOST_HASHED_LINES = 1'000'000;

struct TextLines {
    std::uint64_t count = 0;
    std::optional<LineHashes> hashes;  // none past MOST_HASHED_LINES
};
// The CRC-32 of each line of the text at `path` as it is read (its UTF-8
// form, without its line end). Throws ReadFailure.
TextLines linesOfText(const std::string& path);

// A run of the old lines and the new lines that stand for them: equal
// lines, or a block of old lines deleted or replaced by the new ones.
struct LineBlock {
    std::uint64_t oldStart, oldEnd, newStart, newEnd;  // 0-based, ends exclusive
    bool equal;
};
// The line diff of `before` against `now` (Myers' shortest edit script);
// blocks in order covering both. A diff past a bound of work takes what
// lies between the common head and tail as one replaced block.
std::vector<LineBlock> lineDiff(const LineHashes& before, const LineHashes& now);

struct Reanchoring {
    std::size_t moved = 0, changed = 0, lost = 0;  // moved: all their lines kept
};
// Moves each coding with its lines from the text whose hashes were `before`
// to the text whose hashes are `now`: all its lines kept, moved to where
// they are; some changed or gone, over what stands for them now, marked
// changed; all gone, marked lost where they were. Codings past the old end
// stay as they are.
Reanchoring reanchor(std::vector<Coding>& codings, const LineHashes& before, const LineHashes& now);

// "11 codings: 10 moved with their lines, 1 changed".
std::string reanchoringNotice(const Reanchoring& done);

}  // namespace kx
