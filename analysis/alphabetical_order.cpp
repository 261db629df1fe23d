#include "analysis/alphabetical_order.h"

#include <algorithm>
#include <string>

#include "analysis/engine_handles.h"
#include "analysis/thread_group.h"

namespace kx {

namespace {

// Fewer types than this are not worth a thread.
constexpr std::size_t TYPES_A_THREAD = 16 * 1024;

unsigned partsFor(std::size_t n, unsigned threads) {
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, n / TYPES_A_THREAD)));
}

// Every sort key in one string (a type's own string would cost more than
// its key), with where each starts.
struct Keys {
    std::string bytes;
    std::vector<std::size_t> at;  // one more than the keys
    std::string_view of(std::size_t i) const { return std::string_view(bytes).substr(at[i], at[i + 1] - at[i]); }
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

Keys keysOf(const kxa_api& api, const kxa_collator& collator, const std::vector<KeptType>& types, std::size_t first,
            std::size_t last) {
    Keys keys;
    keys.at.reserve(last - first + 1);
    keys.at.push_back(0);
    for (std::size_t i = first; i < last; ++i) {
        appendKey(api, collator, types[i].shownForm(), keys.bytes);
        keys.at.push_back(keys.bytes.size());
    }
    return keys;
}

// The keys of every type; the collator is shared, its keys are const.
Keys allKeys(const kxa_api& api, const std::vector<KeptType>& types, unsigned threads) {
    EngineHandle<kxa_collator> collator = userCollator(api);
    const std::size_t n = types.size();
    const std::size_t parts = partsFor(n, threads);
    if (parts == 1) return keysOf(api, *collator, types, 0, n);
    std::vector<Keys> part(parts);
    sideBySide(parts, [&](std::size_t p) { part[p] = keysOf(api, *collator, types, n * p / parts, n * (p + 1) / parts); });
    Keys keys;
    keys.at.reserve(n + 1);
    keys.at.push_back(0);
    for (const Keys& k : part) {
        const std::size_t base = keys.bytes.size();
        keys.bytes += k.bytes;
        for (std::size_t i = 1; i < k.at.size(); ++i) keys.at.push_back(base + k.at[i]);
    }
    return keys;
}

// Sorts `items` in `parts` runs side by side, then merges them in rounds of
// pairs side by side. The order is total, so the result is that of one sort.
template <typename Item, typename Before>
void sortOnThreads(std::vector<Item>& items, const Before& before, unsigned parts) {
    const auto at = [&](std::size_t p) { return items.begin() + static_cast<std::ptrdiff_t>(items.size() * p / parts); };
    sideBySide(parts, [&](std::size_t p) { std::sort(at(p), at(p + 1), before); });
    for (std::size_t step = 1; step < parts; step *= 2) {
        const std::size_t pairs = (parts + 2 * step - 1) / (2 * step);
        sideBySide(pairs, [&, step](std::size_t k) {
            const std::size_t first = 2 * step * k;
            if (first + step < parts)
                std::inplace_merge(at(first), at(first + step), at(std::min<std::size_t>(first + 2 * step, parts)), before);
        });
    }
}

// The permutation that puts `types` in order: by key, then by shown form,
// then first seen.
std::vector<std::uint32_t> alphabeticalOrder(const kxa_api& api, const std::vector<KeptType>& types, unsigned threads) {
    const Keys keys = allKeys(api, types, threads);
    // The keys' first eight bytes as a number decide most comparisons.
    struct Sorted {
        std::uint64_t prefix;
        std::uint32_t i;
    };
    std::vector<Sorted> sorting(types.size());
    for (std::uint32_t i = 0; i < types.size(); ++i) {
        const std::string_view k = keys.of(i);
        std::uint64_t prefix = 0;
        for (std::size_t b = 0; b < 8; ++b) prefix = (prefix << 8) | (b < k.size() ? static_cast<unsigned char>(k[b]) : 0u);
        sorting[i] = {prefix, i};
    }
    const auto before = [&](const Sorted& x, const Sorted& y) {
        if (x.prefix != y.prefix) return x.prefix < y.prefix;
        const std::string_view ka = keys.of(x.i), kb = keys.of(y.i);
        if (ka != kb) return ka < kb;
        const std::string_view sa = types[x.i].shownForm(), sb = types[y.i].shownForm();
        return sa != sb ? sa < sb : types[x.i].index < types[y.i].index;
    };
    sortOnThreads(sorting, before, partsFor(sorting.size(), threads));
    std::vector<std::uint32_t> order(types.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = sorting[i].i;
    return order;
}

}  // namespace

void sortAlphabetically(const kxa_api& api, std::vector<KeptType>& types, unsigned threads) {
    std::vector<std::uint32_t> order = alphabeticalOrder(api, types, threads);
    // In place, a cycle of the permutation at a time: the list is not copied.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        const KeptType first = types[start];
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            types[at] = types[from];
            order[at] = static_cast<std::uint32_t>(at);
            at = from;
        }
        types[at] = first;
        order[at] = static_cast<std::uint32_t>(at);
    }
}

}  // namespace kx
