/*
 * Merges the word counts of several feeds into parts chosen by key hash, then gives the types one
 * reading order that does not depend on how the threads ran. A feed counts into its own small
 * table; handOn copies that into a batch per part, and take adds a batch to its part under the
 * part's lock. Once the feeds are done, settle sorts each part by place, and place merges the
 * parts' runs for one feed into view_, which typeAt reads. Settling has to come first, as place
 * searches sorted places.
 */
#include "analysis/engine/shared_counts.h"

#include <algorithm>
#include <utility>

namespace kxa {

SharedCounts::SharedCounts(int options, unsigned feeds) {
    for (unsigned k = 0; k < std::max(1u, feeds); ++k) {
        auto part = std::make_unique<Part>();
        part->table.options = options;
        part->seen.resize(feeds);
        parts_.push_back(std::move(part));
    }
    placed_.assign(parts_.size(), 0);
}

bool SharedCounts::SeenTexts::had(std::uint32_t now, std::uint32_t type) {
    // Moving to another text forgets the old one's types. With 1000 words in bits, up to 124 used
    // ones are cleared singly; from 125 the whole is filled.
    if (now != text) {
        // Few words set: clear those; else the whole.
        if (used.size() * 8 < bits.size())
            for (const std::uint32_t w : used) bits[w] = 0;
        else
            std::fill(bits.begin(), bits.end(), 0);
        used.clear();
        text = now;
    }
    const std::size_t w = type / 64;
    return w < bits.size() && (bits[w] & (1ULL << (type % 64))) != 0;
}

void SharedCounts::SeenTexts::mark(std::uint32_t type) {
    const std::size_t w = type / 64;
    // Type 130 is bit 2 of word 2. New words come in as zero, so the test below lists a word in
    // used only when its first bit is set.
    if (w >= bits.size()) bits.resize(std::max(2 * bits.size(), w + 1), 0);
    if (bits[w] == 0) used.push_back(static_cast<std::uint32_t>(w));
    bits[w] |= 1ULL << (type % 64);
}

bool SharedCounts::take(unsigned p, unsigned feed, kxa_counts::Batch& batch, bool wait) {
    Part& part = *parts_[p];
    std::unique_lock lock(part.lock, std::defer_lock);
    if (wait)
        lock.lock();
    else if (!lock.try_lock())
        return false;
    kxa_counts& table = part.table;
    SeenTexts& seen = part.seen[feed];
    table.lookUp(batch, [&](std::uint64_t record, const kxa_counts::Pending& word) {
        const std::uint32_t type = table.typeOfRecord(record);
        if (type == part.places.size()) {
            part.places.push_back(word.place);
        } else if (word.place < part.places[type]) {
            // Feeds reach a part in no fixed order: feed 0's place 5 may come after feed 1's 1 <<
            // 48, and then takes over the shown form too.
            part.places[type] = word.place;
            table.reshow(type, table.shownOf(batch, word));
        }
        table.arena[record] += word.count;
        table.tokens += word.count;
        std::uint32_t texts = word.texts & ~(kxa_feed::CONTINUED | kxa_feed::OPEN);
        // had runs for an OPEN type too, because it also turns the bits to word.text before mark
        // sets one. A type in both pieces of a text adds 1 with the first, then 1 - 1 = 0 with the
        // second.
        if ((word.texts & (kxa_feed::CONTINUED | kxa_feed::OPEN)) != 0) {
            // The text cut: counted with the piece before.
            if (seen.had(word.text, type) && (word.texts & kxa_feed::CONTINUED) != 0) --texts;
            if ((word.texts & kxa_feed::OPEN) != 0) seen.mark(type);
        }
        table.textsWord(record) += texts;
    });
    return true;
}

void SharedCounts::keep(const Failure& failure) {
    std::lock_guard lock(failureLock_);
    failure_.keep(failure);
}

// Takes no lock: the feeds must be done, and two threads must not settle the same part at once.
void SharedCounts::settle(unsigned p) {
    Part& part = *parts_[p];
    if (part.settled) return;
    part.settled = true;
    kxa_counts& table = part.table;
    // Nothing is looked up once the counting is done.
    LargeVector<std::uint64_t>().swap(table.slots);
    const auto n = static_cast<std::uint32_t>(part.places.size());
    std::vector<std::uint32_t> from(n);  // the type that goes to each place
    for (std::uint32_t t = 0; t < n; ++t) from[t] = t;
    // Places 7, 2, 5 give from = 1, 2, 0: the type to stand first is now number 1. The cycle below
    // saves type 0, moves 1 to 0 and 2 to 1, and puts the saved one at 2.
    std::sort(from.begin(), from.end(), [&](std::uint32_t a, std::uint32_t b) { return part.places[a] < part.places[b]; });
    // Moved in place, a cycle at a time: a part is a large share of memory.
    for (std::uint32_t first = 0; first < n; ++first) {
        if (from[first] == first) continue;
        const kxa_counts::Cold type = table.types[first];
        const std::uint64_t place = part.places[first];
        std::uint32_t to = first;
        for (std::uint32_t k = from[to]; k != first; k = from[to]) {
            table.types[to] = table.types[k];
            part.places[to] = part.places[k];
            from[to] = to;
            to = k;
        }
        table.types[to] = type;
        part.places[to] = place;
        from[to] = to;
    }
    // The arena's records stay where they are, so each gets its type's new number in the high half
    // of this word; the low half is kept.
    for (std::uint32_t t = 0; t < n; ++t) {
        std::uint64_t& head = table.arena[table.types[t].record + 1];
        head = (static_cast<std::uint64_t>(t) << 32) | (head & 0xffffffffULL);
    }
}

void SharedCounts::place(unsigned feed) {
    std::call_once(viewMade_, [this] {
        std::size_t total = 0;
        for (const auto& part : parts_) total += part->places.size();
        view_.resize(total);
    });
    // The feed's types are a run of each part: they follow those of the feeds before.
    const auto runOf = [this](unsigned p, unsigned f) {
        const LargeVector<std::uint64_t>& places = parts_[p]->places;
        const auto at = std::lower_bound(places.begin(), places.end(), static_cast<std::uint64_t>(f) << PLACE_SHIFT);
        return static_cast<std::uint32_t>(at - places.begin());
    };
    const auto parts = static_cast<unsigned>(parts_.size());
    std::vector<std::uint32_t> next(parts), end(parts);
    std::size_t to = 0;
    for (unsigned p = 0; p < parts; ++p) {
        next[p] = runOf(p, feed);
        end[p] = runOf(p, feed + 1);
        // The types of earlier feeds come before this one's in the view: 3 in one part and 2 in
        // another make this feed start at 5. Feeds placed side by side thus write separate ranges.
        to += next[p];
    }
    for (;;) {
        unsigned best = parts;
        for (unsigned p = 0; p < parts; ++p)
            if (next[p] < end[p] && (best == parts || parts_[p]->places[next[p]] < parts_[best]->places[next[best]])) best = p;
        if (best == parts) break;
        // With 4 parts, type 6 of part 1 is kept as 25; typeAt gets back 25 / 4 = 6 and 25 % 4 =
        // 1.
        view_[to++] = next[best]++ * parts + best;
    }
    placed_[feed] = 1;
}

void SharedCounts::settleAll() {
    if (settled_) return;
    settled_ = true;
    for (unsigned p = 0; p < parts_.size(); ++p) settle(p);
    for (unsigned f = 0; f < placed_.size(); ++f)
        if (placed_[f] == 0) place(f);
    // Read in that order from now on: the places are done with.
    for (const auto& part : parts_) LargeVector<std::uint64_t>().swap(part->places);
}

std::size_t SharedCounts::size() const { return view_.size(); }

const kxa_counts& SharedCounts::typeAt(std::size_t index, std::uint32_t& local) const {
    const auto parts = static_cast<std::uint32_t>(parts_.size());
    local = view_[index] / parts;
    return parts_[view_[index] % parts]->table;
}

std::uint64_t SharedCounts::tokens() const {
    std::uint64_t n = 0;
    for (const auto& part : parts_) n += part->table.tokens;
    return n;
}

const Failure& SharedCounts::firstFailure() {
    for (const auto& part : parts_) failure_.keep(part->table.firstFailure());
    return failure_;
}

}  // namespace kxa

bool kxa_feed::add(kxa_segmenter& segmenter, const char* piece, std::size_t length, std::uint32_t now, std::uint64_t line) {
    // The rest of a cut text goes out alone, and before text changes, because handOn marks all the
    // types it holds as CONTINUED.
    if (continued && now != text) handOn(false);
    text = now;
    const bool ok = words.add(segmenter, piece, length, now, line);
    if (words.types.size() >= PIECE_TYPES) handOn(true);
    return ok;
}

void kxa_feed::handOn(bool cut) {
    words.flush();
    for (std::uint32_t t = 0; t < words.types.size(); ++t) {
        const std::uint64_t r = words.types[t].record;
        const std::size_t length = words.keyLengthOf(r), n = kxa::wordsOf(length);
        const std::uint64_t hash = kxa::hashWords(&words.arena[r + 2], length);
        const unsigned p = into->partOf(hash);
        kxa_counts::Batch& to = parts[p];
        kxa_counts::Pending& type = to.pending.emplace_back();
        type.key = static_cast<std::uint32_t>(to.keysUsed);
        type.keyLength = static_cast<std::uint32_t>(length);
        std::copy_n(&words.arena[r + 2], n, to.keyRoom(n));
        to.keysUsed += n;
        const std::string_view shown = words.types[t].shownLength == 0 ? std::string_view() : words.shownOf(t);
        type.word = static_cast<std::uint32_t>(to.shownWords.size());
        type.wordLength = static_cast<std::uint32_t>(shown.size());
        to.shownWords.append(shown);
        to.shown = true;
        type.hash = hash;
        type.line = 0;
        // In feed 2, t = 3 after 16384 types handed on gives (2 << 48) | 16387, so a lower feed
        // sorts first whatever its count.
        type.place = (static_cast<std::uint64_t>(number) << kxa::PLACE_SHIFT) | (met + t);
        type.count = words.countOf(t);
        // The last text counted, in the record's texts word (counts.h).
        const bool inCut = cut && (words.textsWord(r) >> 32) == static_cast<std::uint64_t>(text) + 1;
        type.text = text;
        type.texts = static_cast<std::uint32_t>(words.textsOf(t)) | (continued ? CONTINUED : 0) | (inCut ? OPEN : 0);
        // A part another feed is counting into is tried again later.
        const std::size_t waiting = to.pending.size();
        // A batch is first offered at 512 types; if the part is busy, again at 640, 768 and so on,
        // and at 2048 the feed waits.
        if (waiting >= PART_BATCH && waiting % TRY_AGAIN == 0) into->take(p, number, to, waiting >= MOST_WAITING);
    }
    met += words.types.size();
    continued = cut;
    words.clear();
}

void kxa_feed::finish() {
    handOn(false);
    // The parts free first; waiting only when none is.
    for (bool left = true, any = true; left;) {
        // Waits only after a pass in which no batch was taken. A waiting pass takes every batch
        // left, so it is the last.
        const bool wait = !any;
        left = any = false;
        for (unsigned p = 0; p < parts.size(); ++p) {
            if (parts[p].pending.empty()) continue;
            if (into->take(p, number, parts[p], wait))
                any = true;
            else
                left = true;
        }
    }
    into->keep(words.firstFailure());
}
