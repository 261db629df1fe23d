#pragma once
// A text read as a stream, whatever its size: its form judged from its head
// and its lines taken by the editor's rules (UTF-8 or code page 437, its
// line-end form), every line given as UTF-8 with the file's own line number;
// a byte that is not UTF-8 in a UTF-8 text is read as code page 437. A line longer than a
// piece is given in several pieces with one number, each cut after an ASCII
// blank where there is one, so that no word is split.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/file_services.h"
#include "console/text_input.h"

namespace kx {

struct TextPiece {
    std::string_view text;  // UTF-8, without the line end; valid until the next call
    std::uint64_t line = 0; // 1-based
    bool lineGoesOn = false; // another piece of the same line follows
    bool stretch = false;    // many lines, from nextStretch: in a Unix text file whole lines, each with its LF
};

class TextReader {
public:
    // `pieceLimit` bounds the bytes of a piece as read (tests make it small).
    explicit TextReader(std::unique_ptr<TextInput> source, std::size_t pieceLimit = DEFAULT_PIECE);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The form of the text, from its head; where the head holds no line end,
    // its line-end form is the first line end's, known once that line is read.
    TextForm form() const;
    // NUL bytes in the head: a binary file, of which nothing is read.
    bool binary() const;
    // The next piece; false at the end. Throws ReadFailure.
    bool next(TextPiece& piece);
    // For counting, where line numbers do not matter: the next stretch of
    // the text, many lines with their line ends where they are at hand, else
    // a piece as next() gives it. A stretch ends after a line end (in a DOS
    // text after a CR or an LF, both word boundaries), so the stretches hold
    // the words of the pieces, in order. No line number.
    bool nextStretch(TextPiece& piece);

    static constexpr std::size_t DEFAULT_PIECE = 64 * 1024;
    static constexpr std::size_t STRETCH = 32 * 1024;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kx
