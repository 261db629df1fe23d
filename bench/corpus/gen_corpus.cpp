// gen_corpus: a reproducible text corpus for the analysis benchmark and for
// tests that compare the analyses with the Unix tools.
//
//   gen_corpus --seed N --size BYTES [--ascii-letters] [--wide] [--cp437] [--files N] OUTPUT
//
// The same seed gives the same bytes. BYTES bounds the UTF-8 form; --cp437
// writes the same text in code page 437, leaving out the characters it lacks.
// --files N parts the text at line ends into N files of about BYTES/N in the
// folder OUTPUT (text0001.txt, ...); OUTPUT "-" is standard output.
// --ascii-letters: only the letters A-Z and a-z, blanks and line ends.
// --wide: a very wide vocabulary (about 470 000 types in 30 MB).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "bench/corpus/corpus_output.h"
#include "bench/corpus/prose.h"
#include "console/code_page.h"
#include "console/utf8.h"

namespace {

using kx::corpus::CorpusOutput;
using kx::corpus::Prose;

struct Request {
    std::uint64_t seed = 0;
    std::uint64_t size = 0;
    bool asciiLetters = false;
    bool cp437 = false;
    bool wide = false;
    int files = 0;
    std::string output;
};

constexpr int MOST_FILES = 100000;

[[noreturn]] void usage() {
    std::fputs("usage: gen_corpus --seed N --size BYTES [--ascii-letters] [--wide] [--cp437] [--files N] OUTPUT\n", stderr);
    std::exit(2);
}

std::uint64_t number(const char* text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!*text || *end || *text == '-') usage();
    return value;
}

Request parse(int argc, char** argv) {
    Request request;
    std::optional<std::uint64_t> seed, size;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue)
            seed = number(argv[++i]);
        else if (arg == "--size" && hasValue)
            size = number(argv[++i]);
        else if (arg == "--files" && hasValue)
            request.files = static_cast<int>(std::min<std::uint64_t>(number(argv[++i]), MOST_FILES + 1));
        else if (arg == "--ascii-letters")
            request.asciiLetters = true;
        else if (arg == "--wide")
            request.wide = true;
        else if (arg == "--cp437")
            request.cp437 = true;
        else if (request.output.empty() && (arg == "-" || arg[0] != '-'))
            request.output = arg;
        else
            usage();
    }
    if (!seed || !size || request.output.empty() || request.files > MOST_FILES) usage();
    request.seed = *seed;
    request.size = *size;
    return request;
}

std::string utf8(const std::u32string& line) {
    std::string bytes;
    for (char32_t c : line) bytes += c < 0x80 ? std::string(1, static_cast<char>(c)) : kx::encodeUtf8(c);
    return bytes;
}

std::string cp437(const std::u32string& line) {
    std::string bytes;
    for (char32_t c : line) {
        if (c < 0x80)
            bytes += static_cast<char>(c);
        else if (const auto code = kx::codeOfCodePoint(c))
            bytes += static_cast<char>(*code);
    }
    return bytes;
}

// Lines until the next would pass `size` UTF-8 bytes; file k of n ends
// where the next line would pass k/n of it, and holds at least one line.
void generate(const Request& request) {
    Prose prose(request.seed, request.asciiLetters, request.wide ? kx::corpus::WIDE_BREADTH : kx::corpus::PROSE_BREADTH);
    CorpusOutput output(request.output, request.files);
    const int files = std::max(request.files, 1);
    std::uint64_t written = 0;
    std::u32string line = prose.nextLine() + U'\n';
    for (int file = 0; file < files; ++file) {
        output.startFile(file);
        const std::uint64_t end = request.size * static_cast<std::uint64_t>(file + 1) / files;
        for (bool first = true;; first = false) {
            const std::string bytes = utf8(line);
            if (written + bytes.size() > end && !(first && request.files > 0)) break;
            written += bytes.size();
            output.write(request.cp437 ? cp437(line) : bytes);
            line = prose.nextLine() + U'\n';
        }
    }
    output.finish();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        generate(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_corpus: %s\n", e.what());
        return 1;
    }
    return 0;
}
