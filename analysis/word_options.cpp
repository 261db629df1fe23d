/*
 * Reads a stop list into words by running the engine's segmenter over the file piece by piece, and
 * counts the CPUs open to this process.
 */
#include "analysis/word_options.h"

#include <sched.h>

#include <thread>

#include "analysis/engine_handles.h"
#include "analysis/text_reader.h"
#include "console/text_files.h"

namespace kx {

std::vector<std::string> readStopList(const std::string& path) {
    const kxa_api& api = analysisEngine();
    EngineHandle<kxa_segmenter> segmenter = newSegmenter(api);
    TextReader reader(openText(path));
    // A binary file would leave every word in, silently.
    if (reader.binary()) throw ReadFailure{"a binary file, not read"};
    struct Collect {
        std::string_view text;
        std::vector<std::string>* words;
    };
    std::vector<std::string> words;
    TextPiece piece;
    while (reader.next(piece)) {
        Collect collect{piece.text, &words};
        // The callback captures nothing, so its state travels through the context pointer; start
        // is an offset into the current piece, which is why Collect is filled anew for each one.
        api.segment(segmenter.get(), piece.text.data(), piece.text.size(),
                    [](void* context, std::size_t start, std::size_t length, int) {
                        auto* c = static_cast<Collect*>(context);
                        c->words->emplace_back(c->text.substr(start, length));
                    },
                    &collect);
    }
    return words;
}

unsigned usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed call or an empty mask falls through to 1, so the result can serve directly as a
    // thread count.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    return 1;
}

}  // namespace kx
