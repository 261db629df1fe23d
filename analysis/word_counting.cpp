#include "analysis/word_counting.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <utility>

#include "analysis/result_format.h"
#include "analysis/text_reader.h"
#include "analysis/thread_group.h"
#include "console/run_error.h"
#include "console/text_files.h"

namespace kx {

namespace {

// Fewer types than this are not worth a thread of their own.
constexpr std::size_t TYPES_A_THREAD = 16 * 1024;

// One thread's share: texts [first, last), counted into a table of its own
// or through a feed of the run's shared table.
struct Share {
    std::size_t first = 0, last = 0;
    EngineHandle<kxa_counts> counts;
    EngineHandle<kxa_feed> feed;
    std::vector<std::string> problems;  // per text, "" when read
    std::vector<bool> read;
    TextForm firstForm{LineEnds::Lf, true};
    bool anyRead = false;
    bool references = false;  // each word's line is kept
};

// done counts texts gone through, whether read or not. stop is looked at before each text and now
// and then within one, so threads end soon after it is set, not at once.
struct Shared {
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
};

// `goOn(index)` is asked now and then within the text too, so that a long
// text can be broken off; false stops.
template <typename GoOn>
void countText(const kxa_api& api, kxa_segmenter& words, Share& share, std::size_t index, const NamedText& text,
               Shared& shared, GoOn&& goOn) {
    std::unique_ptr<TextInput> source = openText(text.path);
    TextReader reader(std::move(source));
    if (reader.binary()) {
        share.problems[index - share.first] = "binary";
        return;
    }
    const bool firstRead = !share.anyRead;
    share.anyRead = true;
    share.read[index - share.first] = true;
    TextPiece piece;
    const auto number = static_cast<std::uint32_t>(index);
    // Without references no line number is needed: stretches of many lines.
    const bool byLine = share.references;
    const std::size_t asked = byLine ? 1024 : 1;  // pieces between two questions whether to go on
    for (std::size_t n = 0; byLine ? reader.next(piece) : reader.nextStretch(piece); ++n) {
        // A failed table says why once the run has stopped.
        const int added = share.feed ? api.feed_add(share.feed.get(), &words, piece.text.data(), piece.text.size(), number, piece.line)
                                     : api.counts_add(share.counts.get(), &words, piece.text.data(), piece.text.size(), number, piece.line);
        if (added != 0) {
            shared.stop = true;
            return;
        }
        if (n % asked == asked - 1 && (shared.stop.load(std::memory_order_relaxed) || !goOn(index))) {
            shared.stop = true;
            return;
        }
    }
    // Its line-end form is known once its first line is read.
    if (firstRead) share.firstForm = reader.form();
}

// `before(i)` is asked before text i; false stops the share.
template <typename Before>
void countShare(const kxa_api& api, const AnalysisRun& run, Share& share, Shared& shared, Before&& before) {
    EngineHandle<kxa_segmenter> words = newSegmenter(api);
    for (std::size_t i = share.first; i < share.last && !shared.stop.load(); ++i) {
        if (!before(i)) {
            shared.stop = true;
            break;
        }
        try {
            countText(api, *words, share, i, run.texts[i], shared, before);
        } catch (const ReadFailure& failure) {
            share.problems[i - share.first] = failure.reason;
            share.read[i - share.first] = false;
        }
        shared.done.fetch_add(1);
    }
    share.feed.reset();  // its last words counted on this thread
}

// Contiguous runs of texts of about equal size, one per thread, each of
// the run's bytes a thread or more unless there is one.
std::vector<Share> shareOut(const AnalysisRun& run, unsigned most) {
    const std::size_t n = run.texts.size();
    std::vector<std::uint64_t> sizes(n);
    for (std::size_t i = 0; i < n; ++i) sizes[i] = textFiles().sizeOf(run.texts[i].path) + 1;
    const std::uint64_t total = std::accumulate(sizes.begin(), sizes.end(), std::uint64_t{0});
    const auto threads = static_cast<unsigned>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(most, total / std::max<std::uint64_t>(1, run.bytesAThread))));
    std::vector<Share> shares;
    std::size_t first = 0;
    std::uint64_t sum = 0;
    for (unsigned t = 0; t < threads && first < n; ++t) {
        const std::uint64_t goal = total * (t + 1) / threads;
        const std::size_t othersLeft = threads - t - 1;
        std::size_t last = first;
        do {
            sum += sizes[last++];
        } while (last < n && (othersLeft == 0 || (sum < goal && n - last > othersLeft)));
        Share share;
        share.first = first;
        share.last = last;
        shares.push_back(std::move(share));
        first = last;
    }
    return shares;
}

// Runs the shares, calling the run's progress from this thread.
void runShares(const kxa_api& api, const AnalysisRun& run, std::vector<Share>& shares, Shared& shared,
               RunReport& report) {
    if (shares.size() == 1) {
        // One thread: progress between texts, from this thread.
        countShare(api, run, shares[0], shared,
                   [&](std::size_t i) { return !run.progress || run.progress(i, run.texts.size()); });
        report.brokenOff = shared.stop.load();
        return;
    }
    ThreadGroup group;
    for (Share& share : shares)
        if (!group.start([&, s = &share] { countShare(api, run, *s, shared, [](std::size_t) { return true; }); })) {
            shared.stop = true;
            break;
        }
    group.wait(std::chrono::milliseconds(100), [&] {
        if (group.failed() || (run.progress && !run.progress(shared.done.load(), run.texts.size()))) shared.stop = true;
    });
    group.join();
    report.brokenOff = shared.stop.load();
}

// Merges every share's table into the first, each into the one before it,
// in rounds of pairs side by side: (0 1) (2 3) ..., then (0 2) (4 6) ...
// A failed merge marks the table merged into.
void mergeInOrder(const kxa_api& api, std::vector<Share>& shares) {
    for (std::size_t step = 1; step < shares.size(); step *= 2)
        sideBySide((shares.size() - step + 2 * step - 1) / (2 * step), [&, step](std::size_t k) {
            const std::size_t into = 2 * step * k;
            api.counts_merge(shares[into].counts.get(), shares[into + step].counts.get());
            shares[into + step].counts.reset();
        });
}

}  // namespace

int engineOptions(const WordOptions& words) {
    return (words.caseCounts ? KXA_CASE : 0) | (words.numbers ? KXA_NUMBERS : 0) | (words.fullFolding ? KXA_FULL_FOLD : 0);
}

CountedTexts countTexts(const kxa_api& api, const AnalysisRun& run, bool references) {
    const unsigned threads = std::max(1u, std::min<unsigned>(run.threads, static_cast<unsigned>(run.texts.size())));
    std::vector<Share> shares = shareOut(run, threads);
    // Without references, the threads count into one table shared out by
    // hash: the memory of one table, and no merge at the end.
    const bool oneTable = !references && shares.size() > 1;
    const int options = engineOptions(run.words);
    EngineHandle<kxa_counts> whole =
        oneTable ? newSharedCounts(api, options, static_cast<unsigned>(shares.size())) : EngineHandle<kxa_counts>(nullptr, EngineFree{&api});
    for (std::size_t k = 0; k < shares.size(); ++k) {
        Share& share = shares[k];
        if (oneTable)
            share.feed = newFeed(api, *whole, static_cast<unsigned>(k));
        else
            share.counts = newCounts(api, options, references);
        share.references = references;
        share.problems.assign(share.last - share.first, "");
        share.read.assign(share.last - share.first, false);
    }
    CountedTexts result;
    Shared shared;
    runShares(api, run, shares, shared, result.report);
    for (Share& share : shares) share.feed.reset();  // a share whose thread never ran
    if (oneTable) {
        sideBySide(shares.size(), [&](std::size_t k) { api.counts_settle(whole.get(), static_cast<unsigned>(k)); });
        sideBySide(shares.size(), [&](std::size_t k) { api.counts_place(whole.get(), static_cast<unsigned>(k)); });
    } else
        mergeInOrder(api, shares);
    for (Share& share : shares) {
        if (share.anyRead && result.report.textsRead == 0) result.report.firstForm = share.firstForm;
        for (std::size_t i = share.first; i < share.last; ++i) {
            if (share.read[i - share.first]) ++result.report.textsRead;
            if (!share.problems[i - share.first].empty())
                result.report.problems.push_back({run.texts[i].label, share.problems[i - share.first]});
        }
    }
    result.counts = oneTable ? std::move(whole) : std::move(shares[0].counts);
    checkCounts(api, *result.counts);
    return result;
}

std::string_view shownOf(const kxa_type& type) { return {type.shown, type.shown_length}; }

TypeFilter::TypeFilter(const kxa_api& api, const WordOptions& words) : minLength_(words.minLength) {
    for (const std::string& word : words.stopWords) stop_.insert(foldedWord(api, word, engineOptions(words)));
}

bool TypeFilter::keeps(std::string_view key, std::string_view shown) const {
    if (minLength_ > 1 && characterCount(shown) < minLength_) return false;
    return stop_.empty() || stop_.count(std::string(key)) == 0;
}

std::vector<KeptType> keptTypes(const kxa_api& api, const kxa_counts& counts, const WordOptions& words, unsigned threads) {
    const TypeFilter filter(api, words);
    const std::size_t n = api.counts_types(&counts);
    // Each part kept at the start of its own stretch, then moved up.
    std::vector<KeptType> kept(n);
    const std::size_t parts = partsFor(n, threads, TYPES_A_THREAD);
    std::vector<std::pair<std::size_t, std::size_t>> keptIn(parts);  // where, how many
    overStretches(n, parts, [&](std::size_t p, std::size_t first, std::size_t last) {
        std::size_t to = first;
        for (std::size_t i = first; i < last; ++i) {
            kxa_type type;
            api.counts_type(&counts, i, &type);
            if (!filter.keeps({type.key, type.key_length}, shownOf(type))) continue;
            kept[to++] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(type.shown_length), type.shown, type.count,
                          type.texts};
        }
        keptIn[p] = {first, to - first};
    });
    std::size_t to = 0;
    for (const auto& [first, many] : keptIn) {
        const auto from = kept.begin() + static_cast<std::ptrdiff_t>(first);
        std::move(from, from + static_cast<std::ptrdiff_t>(many), kept.begin() + static_cast<std::ptrdiff_t>(to));
        to += many;
    }
    kept.resize(to);
    return kept;
}

}  // namespace kx
