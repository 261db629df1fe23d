/*
 * Keeps the hits of a search in two spills, fixed-size records and the context bytes they point
 * to, so that any hit can be read back by its index. searchTexts() fills them as hits arrive, and
 * kwicTable() wraps them in rows that are made when asked for. Sorting leaves the hits where they
 * are and yields a further spill of hit indexes, through which the rows then look up their hit.
 */
#include "analysis/kwic_hits.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "analysis/engine_handles.h"
#include "analysis/sorted_runs.h"

namespace kx {

namespace {

// Where a hit's context lies in the contexts' spill: left, keyword, right.
struct Record {
    // Records are all of one size, so hit i starts at i * sizeof(Record). The text index and the
    // byte lengths are held in 32 bits.
    std::uint64_t line;
    std::uint64_t context;
    std::uint32_t text;
    std::uint32_t keyword;  // bytes
    std::uint32_t left, right;
};

template <typename Value>
Value valueAt(Spill& spill, std::uint64_t offset, std::string& scratch) {
    Value value;
    spill.read(offset, sizeof value, scratch);
    // Copied rather than cast, since the bytes in the string need not be aligned for Value, which
    // must be trivially copyable.
    std::memcpy(&value, scratch.data(), sizeof value);
    return value;
}

// The collation keys of words, lower-cased so that "The" and "the" sort
// together, each made once while the words seen stay few.
class WordKeys {
public:
    explicit WordKeys(const kxa_api& api) : api_(api), collator_(userCollator(api)) {}

    void append(std::string_view word, std::string& key) {
        auto found = keys_.find(std::string(word));
        if (found == keys_.end()) {
            // Emptied before the new key goes in, so that `found` stays valid for the append
            // below.
            if (keys_.size() >= MOST_KEPT) keys_.clear();
            found = keys_.emplace(std::string(word), sortKeyOf(api_, *collator_, lowerText(api_, word))).first;
        }
        key += found->second;
    }

private:
    static constexpr std::size_t MOST_KEPT = 100000;
    const kxa_api& api_;
    EngineHandle<kxa_collator> collator_;
    std::unordered_map<std::string, std::string> keys_;
};

// The words of a context, blank-separated, from its start or from its end.
template <typename Take>
void forEachWord(std::string_view context, bool outwardFromEnd, Take&& take) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < context.size()) {
        const std::size_t start = context.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        std::size_t end = context.find(' ', start);
        if (end == std::string_view::npos) end = context.size();
        words.push_back(context.substr(start, end - start));
        i = end;
    }
    // For a left context the word nearest the keyword counts first: "the old black" is taken as
    // black, old, the.
    if (outwardFromEnd) std::reverse(words.begin(), words.end());
    for (std::string_view w : words) take(w);
}

// The keys end in 0, so joined they compare word by word.
Spill sortedOrder(KwicHits& hits, KwicOrder order) {
    WordKeys keys(analysisEngine());
    SortedRuns runs;
    KwicHit hit;
    std::string key;
    const bool left = order == KwicOrder::KeywordLeft;
    for (std::uint64_t i = 0; i < hits.size(); ++i) {
        hits.read(i, hit);
        key.clear();
        // The keyword leads the key in either order, so hits of different terms stay grouped and
        // the context decides within a group.
        keys.append(hit.keyword, key);
        forEachWord(left ? hit.left : hit.right, left, [&](std::string_view w) { keys.append(w, key); });
        runs.add(key, i);
    }
    return runs.indexesInOrder();
}

class KwicRows : public ResultRows {
public:
    KwicRows(std::shared_ptr<KwicHits> hits, std::vector<std::string> labels, std::optional<Spill> order)
        : hits_(std::move(hits)), labels_(std::move(labels)), order_(std::move(order)) {}

    std::size_t size() const override { return static_cast<std::size_t>(hits_->size()); }

    ResultRow row(std::size_t i) override {
        const KwicHit& hit = at(i);
        return kwicRow(labels_[hit.text], hit);
    }

    void record(std::size_t i, std::vector<std::string>& fields) override {
        const KwicHit& hit = at(i);
        kwicRecord(labels_[hit.text], hit, fields);
    }

private:
    const KwicHit& at(std::size_t i) {
        // The sorted order is a row of 64-bit hit indexes: row 5 finds its own at byte 40. The hit
        // returned is the shared hit_, overwritten by the next call.
        const std::uint64_t index = order_ ? valueAt<std::uint64_t>(*order_, i * sizeof(std::uint64_t), scratch_) : i;
        hits_->read(index, hit_);
        return hit_;
    }

    std::shared_ptr<KwicHits> hits_;
    std::vector<std::string> labels_;
    std::optional<Spill> order_;  // none: text order
    KwicHit hit_;
    std::string scratch_;
};

}  // namespace

void KwicHits::add(const KwicHit& hit) {
    // The context offset must be taken before the three appends move the end of the spill. read()
    // relies on their order: left, keyword, right.
    const Record record{hit.line,
                        contexts_.size(),
                        static_cast<std::uint32_t>(hit.text),
                        static_cast<std::uint32_t>(hit.keyword.size()),
                        static_cast<std::uint32_t>(hit.left.size()),
                        static_cast<std::uint32_t>(hit.right.size())};
    contexts_.append(hit.left);
    contexts_.append(hit.keyword);
    contexts_.append(hit.right);
    records_.append(std::string_view(reinterpret_cast<const char*>(&record), sizeof record));
    ++count_;
}

void KwicHits::read(std::uint64_t index, KwicHit& hit) {
    const auto record = valueAt<Record>(records_, index * sizeof(Record), scratch_);
    // The record is already a copy, so scratch_ can be reused for the context. All three parts
    // come in one read: lengths 40, 5 and 42 fetch 87 bytes, with the keyword at 40 and the right
    // context from 45. Widening the first length keeps the sum out of 32-bit arithmetic.
    contexts_.read(record.context, std::size_t{record.left} + record.keyword + record.right, scratch_);
    const std::string_view context(scratch_);
    hit.text = record.text;
    hit.line = record.line;
    hit.left.assign(context.substr(0, record.left));
    hit.keyword.assign(context.substr(record.left, record.keyword));
    hit.right.assign(context.substr(record.left + record.keyword));
}

KwicResult searchTexts(const AnalysisRun& run, const std::vector<std::string>& terms) {
    auto hits = std::make_shared<KwicHits>();
    // The sink has to store the hit's content at once, because the search reuses the hit's strings
    // for the next one.
    KwicSearch search = searchTexts(run, terms, [&hits](const KwicHit& hit) { hits->add(hit); });
    return {std::move(search), std::move(hits)};
}

ResultTable kwicTable(const KwicResult& result, KwicOrder order) {
    ResultTable table;
    table.heading = kwicHeading(result.search);
    table.columns = KWIC_COLUMNS;
    std::optional<Spill> sorted;
    // Without a sorted spill a row's number is its hit's index, which is text order already; fewer
    // than two hits need no sorting either.
    if (order != KwicOrder::Text && result.hits->size() > 1) sorted = sortedOrder(*result.hits, order);
    // The rows share ownership of the hits and hold their own labels, so the table can outlive
    // `result`.
    table.made = std::make_shared<KwicRows>(result.hits, result.search.labels, std::move(sorted));
    return table;
}

}  // namespace kx
