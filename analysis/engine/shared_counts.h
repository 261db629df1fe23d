#pragma once
// A count table that several threads count into at once. Its types are
// shared out by hash between parts, each a table of its own behind a lock;
// a thread's feed counts its texts a piece at a time and hands each part
// the piece's types of its hashes in batches.
// Each type handed on carries where it was first met (its feed, then its
// place among the feed's, which is text order), so that what depends on
// order comes out as one thread counting every text would have it: the
// shown form of a type's earliest word, the texts counted once each, and
// the types read in the order first seen.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "analysis/engine/counts.h"

namespace kxa {

// A type's place: its feed, then its number among the types the feed handed on.
constexpr unsigned PLACE_SHIFT = 48;

class SharedCounts {
public:
    SharedCounts(int options, unsigned feeds);

    unsigned partOf(std::uint64_t hash) const {
        return static_cast<unsigned>((((hash >> 24) & 0xffffU) * parts_.size()) >> 16);
    }
    // Counts feed `feed`'s types of part `part`, and empties the batch;
    // unless `wait`, only if no other feed is counting into the part.
    bool take(unsigned part, unsigned feed, kxa_counts::Batch& batch, bool wait);
    void keep(const Failure& failure);
    std::size_t parts() const { return parts_.size(); }

    // Once every feed is done: puts part `part`'s types in the order first
    // seen. Parts may be settled side by side; reading settles the rest.
    void settle(unsigned part);
    // Once every part is settled: puts the types first met by feed `feed`
    // in their place in the order first seen, merging the parts' shares of
    // them. Feeds may be placed side by side; reading places the rest.
    void place(unsigned feed);
    // Settles and places what is left: before reading.
    void settleAll();
    // Reading: type `index` in the order first seen is type `local` of the
    // table returned.
    std::size_t size() const;
    const kxa_counts& typeAt(std::size_t index, std::uint32_t& local) const;
    std::uint64_t tokens() const;
    const Failure& firstFailure();

private:
    // The types a feed has handed on from a text it has not finished, so
    // that a text is counted once for each type.
    struct SeenTexts {
        std::uint32_t text = UINT32_MAX;
        std::vector<std::uint64_t> bits;  // by type
        std::vector<std::uint32_t> used;  // the words of `bits` set
        // Whether `type` was handed on from `now`, which is then the text.
        bool had(std::uint32_t now, std::uint32_t type);
        void mark(std::uint32_t type);
    };
    struct Part {
        std::mutex lock;
        kxa_counts table;
        LargeVector<std::uint64_t> places;  // of each type's earliest word
        std::vector<SeenTexts> seen;        // by feed
        bool settled = false;
    };

    std::vector<std::unique_ptr<Part>> parts_;
    std::mutex failureLock_;
    Failure failure_;
    bool settled_ = false;
    std::once_flag viewMade_;
    std::vector<char> placed_;         // by feed
    std::vector<std::uint32_t> view_;  // type * parts + part, in the order first seen
};

}  // namespace kxa

// A thread's way into a shared table: it counts its texts into a small
// table of its own, which stays in the thread's cache, and each time that
// holds PIECE_TYPES types, hands each part the types of its hashes, in
// batches. A text cut there is counted once per type: the types of its
// first piece are marked open, and its next piece (which holds only the
// rest of that text) is marked continued.
struct kxa_feed {
    static constexpr std::size_t PIECE_TYPES = 1u << 14;
    // Types handed to a part at once, for its lock to be taken seldom.
    static constexpr std::size_t PART_BATCH = 512;
    // A part found busy is tried again each TRY_AGAIN types more, and waited
    // for at MOST_WAITING, so that a feed seldom waits.
    static constexpr std::size_t TRY_AGAIN = 128, MOST_WAITING = 4 * PART_BATCH;
    // Marks on the texts of a type handed on.
    static constexpr std::uint32_t CONTINUED = 1u << 31, OPEN = 1u << 30;

    kxa_counts words;
    kxa::SharedCounts* into = nullptr;
    unsigned number = 0;
    std::uint32_t text = 0;   // the last counted
    bool continued = false;   // `words` holds the rest of a text cut
    std::uint64_t met = 0;    // types handed on so far
    std::vector<kxa_counts::Batch> parts;

    bool add(kxa_segmenter& segmenter, const char* piece, std::size_t length, std::uint32_t text, std::uint64_t line);
    // Hands on what is left.
    void finish();

private:
    // Hands the types of `words` to the parts' batches, and empties it;
    // `cut`: within `text`.
    void handOn(bool cut);
};
