#include "analysis/alphabetical_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "analysis/engine_handles.h"
#include "analysis/thread_group.h"

namespace kx {

namespace {

// Fewer types than this are not worth a thread.
constexpr std::size_t TYPES_A_THREAD = 16 * 1024;

// Every sort key, in one string for each part of the types made side by
// side (a type's own string would cost more than its key), with where each
// starts: its part << PART_SHIFT | its place in the part's string.
struct Keys {
    static constexpr unsigned PART_SHIFT = 48;
    static constexpr std::uint64_t IN_PART = (1ULL << PART_SHIFT) - 1;
    std::vector<std::string> bytes;   // by part
    std::vector<std::uint64_t> at;    // one more than the keys
    std::string_view of(std::size_t i) const {
        const std::uint64_t from = at[i], to = at[i + 1];
        const std::string& part = bytes[from >> PART_SHIFT];
        const std::size_t end = (to >> PART_SHIFT) == (from >> PART_SHIFT) ? (to & IN_PART) : part.size();
        return std::string_view(part).substr(from & IN_PART, end - (from & IN_PART));
    }
};

// Appends the key of `text`, asking again when the first guess was short.
void appendKey(const kxa_api& api, const kxa_collator& collator, std::string_view text, std::string& out) {
    const std::size_t from = out.size();
    std::size_t room = text.size() * 4 + 16;
    for (;;) {
        out.resize(from + room);
        auto* at = reinterpret_cast<unsigned char*>(out.data() + from);
        const std::size_t needed = api.sort_key(&collator, text.data(), text.size(), at, room);
        if (needed <= room) {
            out.resize(from + needed);
            return;
        }
        room = needed;
    }
}

// The keys of types [first, last) into part `part` of `keys`.
void keysOf(const kxa_api& api, const kxa_collator& collator, const std::vector<KeptType>& types, std::size_t first,
            std::size_t last, std::size_t part, Keys& keys) {
    std::string& bytes = keys.bytes[part];
    for (std::size_t i = first; i < last; ++i) {
        keys.at[i] = (static_cast<std::uint64_t>(part) << Keys::PART_SHIFT) | bytes.size();
        appendKey(api, collator, types[i].shownForm(), bytes);
    }
}

// The keys of every type, made in parts side by side; the collator is
// shared, its keys are const.
Keys allKeys(const kxa_api& api, const std::vector<KeptType>& types, std::size_t parts) {
    EngineHandle<kxa_collator> collator = userCollator(api);
    const std::size_t n = types.size();
    Keys keys;
    keys.bytes.resize(parts);
    keys.at.resize(n + 1);
    keys.at[n] = static_cast<std::uint64_t>(parts) << Keys::PART_SHIFT;
    overStretches(n, parts, [&](std::size_t p, std::size_t first, std::size_t last) { keysOf(api, *collator, types, first, last, p, keys); });
    return keys;
}

// Merges the sorted runs [first, middle) and [middle, last) on up to
// `threads` threads: both cut where a middle item of the longer would go,
// the two inner pieces swapped by a rotation, then each half merged apart.
// Every item of the first half is before every one of the second.
template <typename It, typename Before>
void mergeOnThreads(It first, It middle, It last, const Before& before, unsigned threads) {
    if (threads < 2 || static_cast<std::size_t>(last - first) < 2 * TYPES_A_THREAD) {
        std::inplace_merge(first, middle, last, before);
        return;
    }
    It cutFirst = first, cutSecond = middle;
    if (middle - first >= last - middle) {
        cutFirst = first + (middle - first) / 2;
        cutSecond = std::lower_bound(middle, last, *cutFirst, before);
    } else {
        cutSecond = middle + (last - middle) / 2;
        cutFirst = std::upper_bound(first, middle, *cutSecond, before);
    }
    const It split = std::rotate(cutFirst, middle, cutSecond);
    sideBySide(2, [&](std::size_t k) {
        if (k == 0)
            mergeOnThreads(first, cutFirst, split, before, threads / 2);
        else
            mergeOnThreads(split, cutSecond, last, before, threads - threads / 2);
    });
}

// Sorts `items` in `parts` runs side by side, then merges them in rounds of
// pairs side by side, the threads shared out between a round's merges. The
// order is total, so the result is that of one sort.
template <typename Item, typename Before>
void sortOnThreads(std::vector<Item>& items, const Before& before, unsigned parts) {
    const auto at = [&](std::size_t p) { return items.begin() + static_cast<std::ptrdiff_t>(items.size() * p / parts); };
    sideBySide(parts, [&](std::size_t p) { std::sort(at(p), at(p + 1), before); });
    for (std::size_t step = 1; step < parts; step *= 2) {
        const std::size_t pairs = (parts + 2 * step - 1) / (2 * step);
        const auto threads = static_cast<unsigned>(std::max<std::size_t>(1, parts / pairs));
        sideBySide(pairs, [&, step](std::size_t k) {
            const std::size_t first = 2 * step * k;
            if (first + step < parts)
                mergeOnThreads(at(first), at(first + step), at(std::min<std::size_t>(first + 2 * step, parts)), before, threads);
        });
    }
}

// The permutation that puts `types` in order: by key, then by shown form,
// then first seen.
std::vector<std::uint32_t> alphabeticalOrder(const kxa_api& api, const std::vector<KeptType>& types, unsigned threads) {
    const std::size_t n = types.size(), parts = partsFor(n, threads, TYPES_A_THREAD);
    const Keys keys = allKeys(api, types, parts);
    // The keys' first eight bytes as a number decide most comparisons.
    struct Sorted {
        std::uint64_t prefix;
        std::uint32_t i;
    };
    std::vector<Sorted> sorting(n);
    overStretches(n, parts, [&](std::size_t, std::size_t first, std::size_t last) {
        for (auto i = static_cast<std::uint32_t>(first); i < last; ++i) {
            const std::string_view k = keys.of(i);
            std::uint64_t prefix = 0;
            for (std::size_t b = 0; b < 8; ++b) prefix = (prefix << 8) | (b < k.size() ? static_cast<unsigned char>(k[b]) : 0u);
            sorting[i] = {prefix, i};
        }
    });
    const auto before = [&](const Sorted& x, const Sorted& y) {
        if (x.prefix != y.prefix) return x.prefix < y.prefix;
        const std::string_view ka = keys.of(x.i), kb = keys.of(y.i);
        if (ka != kb) return ka < kb;
        const std::string_view sa = types[x.i].shownForm(), sb = types[y.i].shownForm();
        return sa != sb ? sa < sb : types[x.i].index < types[y.i].index;
    };
    sortOnThreads(sorting, before, static_cast<unsigned>(parts));
    std::vector<std::uint32_t> order(n);
    overStretches(n, parts, [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) order[i] = sorting[i].i;
    });
    return order;
}

}  // namespace

void sortAlphabetically(const kxa_api& api, std::vector<KeptType>& types, unsigned threads) {
    static_assert(std::is_trivially_copyable_v<KeptType>);
    const std::vector<std::uint32_t> order = alphabeticalOrder(api, types, threads);
    // Gathered in parts side by side into room first touched there, not
    // zeroed on this thread, then copied back. The keys are gone by now, so
    // the copy takes no more memory than the sort did.
    const std::size_t n = types.size(), parts = partsFor(n, threads, TYPES_A_THREAD);
    const auto room = std::make_unique_for_overwrite<unsigned char[]>(n * sizeof(KeptType));
    overStretches(n, parts, [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) std::memcpy(&room[i * sizeof(KeptType)], &types[order[i]], sizeof(KeptType));
    });
    overStretches(n, parts, [&](std::size_t, std::size_t first, std::size_t last) {
        if (last > first) std::memcpy(&types[first], &room[first * sizeof(KeptType)], (last - first) * sizeof(KeptType));
    });
}

}  // namespace kx
