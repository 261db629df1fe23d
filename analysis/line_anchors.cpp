/*
 * Compares two states of a text by the hashes of their lines and moves codings to where their
 * lines are now. The hashes come from one streaming read. The diff trims the common head and tail,
 * searches the middle for a shortest edit script and turns the equal pairs into blocks that cover
 * both texts in order. Each coding is then laid over those blocks, which gives its new range and
 * tells whether its lines were kept, changed or lost. Codings count lines from 1 with both ends
 * included, blocks from 0 with the end excluded; reanchor converts between them.
 */
#include "analysis/line_anchors.h"

#include <algorithm>

#include "analysis/result_format.h"
#include "analysis/text_reader.h"
#include "console/text_files.h"

namespace kx {
namespace {

// Snake steps a diff may take before it gives up on finer blocks: a text
// changed past recognition still re-anchors at once.
constexpr std::uint64_t MOST_DIFF_WORK = 4'000'000;

using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;  // equal lines, old and new

// Myers' greedy forward search over a[0..n) and b[0..m), which differ at
// both ends; the equal lines of a shortest edit script, or nothing past the
// bound of work.
std::optional<Pairs> shortestEdit(const std::uint32_t* a, std::int64_t n, const std::uint32_t* b, std::int64_t m) {
    const std::int64_t most = n + m;
    // at(k) is the furthest x reached on diagonal k = x - y. The size leaves room for k from -most
    // - 1 to most + 1, so the read of at(1) in the first round is in range even when most is 0.
    std::vector<std::int64_t> v(static_cast<std::size_t>(2 * most + 3), 0);
    const auto at = [&](std::int64_t k) -> std::int64_t& { return v[static_cast<std::size_t>(k + most + 1)]; };
    std::vector<std::vector<std::int64_t>> trace;  // V over k = -d, -d+2 .. d after each d
    const auto keep = [&](std::int64_t d) {
        std::vector<std::int64_t>& row = trace.emplace_back();
        for (std::int64_t k = -d; k <= d; k += 2) row.push_back(at(k));
    };
    std::uint64_t work = 0;
    for (std::int64_t d = 0; d <= most; ++d) {
        for (std::int64_t k = -d; k <= d; k += 2) {
            // A step down from diagonal k + 1 takes a line of b and keeps x; a step right from k -
            // 1 skips a line of a, so x grows by one. The neighbour that got further wins. Round d
            // reads diagonals of the other parity, so v can be updated in place.
            std::int64_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            std::int64_t y = x - k;
            while (x < n && y < m && a[x] == b[y]) ++x, ++y, ++work;
            at(k) = x;
            if (x >= n && y >= m) {
                Pairs pairs;
                for (std::int64_t e = d; e > 0; --e) {
                    const auto& before = trace[static_cast<std::size_t>(e - 1)];
                    // Row e - 1 holds every second diagonal, from -(e - 1) up. For e = 3 these are
                    // -2, 0 and 2 at indexes 0, 1 and 2, hence (kk + 2) / 2.
                    const auto prev = [&](std::int64_t kk) { return before[static_cast<std::size_t>((kk + e - 1) / 2)]; };
                    const std::int64_t kk = x - y;
                    // Must decide exactly as the forward search did, ties included, or the walk
                    // back would leave the path that was found.
                    const bool down = kk == -e || (kk != e && prev(kk - 1) < prev(kk + 1));
                    const std::int64_t pk = down ? kk + 1 : kk - 1, px = prev(pk), py = px - pk;
                    // The point just after the edit, where the run of equal lines began; the pairs
                    // down to it belong to this round.
                    const std::int64_t mx = down ? px : px + 1, my = down ? py + 1 : py;
                    while (x > mx && y > my) pairs.emplace_back(--x, --y);
                    x = px, y = py;
                }
                while (x > 0 && y > 0) pairs.emplace_back(--x, --y);
                std::reverse(pairs.begin(), pairs.end());
                return pairs;
            }
            work += 1;
        }
        // Looked at once per round. Each diagonal visited costs one unit besides its equal lines,
        // so the bound also caps what trace holds, at 4,000,000 numbers.
        if (work > MOST_DIFF_WORK) return std::nullopt;
        keep(d);
    }
    // Deleting all of a and inserting all of b takes n + m steps, so the loop has returned by the
    // time d reaches most.
    return Pairs{};
}

// The blocks between equal lines; `pairs` in order.
std::vector<LineBlock> blocksOf(const Pairs& pairs, std::uint64_t n, std::uint64_t m) {
    std::vector<LineBlock> blocks;
    std::uint64_t oldAt = 0, newAt = 0;
    const auto add = [&blocks](LineBlock block) {
        if (block.oldStart == block.oldEnd && block.newStart == block.newEnd) return;
        // Neighbouring equal lines grow into one block. Two changed blocks never meet, because an
        // equal pair lies between them.
        if (block.equal && !blocks.empty() && blocks.back().equal) {
            blocks.back().oldEnd = block.oldEnd;
            blocks.back().newEnd = block.newEnd;
            return;
        }
        blocks.push_back(block);
    };
    // With 4 old and 3 new lines, the pairs (0,0), (1,1), (3,2) give old 0-2 equal to new 0-2, old
    // 2-3 deleted at new 2, and old 3-4 equal to new 2-3.
    for (const auto& [o, n2] : pairs) {
        add({oldAt, o, newAt, n2, false});
        add({o, o + 1, n2, n2 + 1, true});
        oldAt = o + 1, newAt = n2 + 1;
    }
    add({oldAt, n, newAt, m, false});
    return blocks;
}

// What a coding's old lines first..last (0-based, within the old text) stand for now.
struct Landing {
    std::uint64_t kept = 0, lines = 0;
    std::optional<std::uint64_t> low, high;  // the new lines, 0-based
    std::uint64_t where = 0;                 // the new line where its first old line was
};

Landing landingOf(const std::vector<LineBlock>& blocks, std::uint64_t first, std::uint64_t last) {
    Landing landing;
    landing.lines = last - first + 1;
    // The first block that ends past `first`; an insertion just before the coding ends at `first`
    // and is passed over, so it doesn't widen the range.
    auto it = std::upper_bound(blocks.begin(), blocks.end(), first,
                               [](std::uint64_t line, const LineBlock& b) { return line < b.oldEnd; });
    bool placed = false;
    for (; it != blocks.end() && it->oldStart <= last; ++it) {
        if (it->oldStart == it->oldEnd) continue;  // an insertion covers no old line
        const std::uint64_t from = std::max(first, it->oldStart), to = std::min(last, it->oldEnd - 1);
        // A changed block has no line-by-line match, so its whole new side stands for even a part
        // of its old lines.
        std::uint64_t lowNew = it->newStart, highNew = it->newEnd;  // exclusive end
        if (it->equal) {
            landing.kept += to - from + 1;
            lowNew = it->newStart + (from - it->oldStart);
            highNew = it->newStart + (to - it->oldStart) + 1;
        }
        if (!placed) landing.where = lowNew, placed = true;
        // A deletion has no new lines to offer and leaves only `where`, for a coding that turns
        // out lost.
        if (lowNew == highNew) continue;
        landing.low = landing.low ? std::min(*landing.low, lowNew) : lowNew;
        landing.high = landing.high ? std::max(*landing.high, highNew - 1) : highNew - 1;
    }
    return landing;
}

}  // namespace

TextLines linesOfText(const std::string& path) {
    TextLines lines;
    lines.hashes.emplace();
    TextReader reader(openText(path));
    TextPiece piece;
    std::uint32_t crc = 0;
    while (reader.next(piece)) {
        crc = crc32(crc, piece.text);
        // A long line may come in several pieces; its CRC is carried on until the last of them.
        if (piece.lineGoesOn) continue;
        ++lines.count;
        // Past the limit the hashes are given up for good, but the counting goes on.
        if (lines.hashes && lines.count > MOST_HASHED_LINES) lines.hashes.reset();
        if (lines.hashes) lines.hashes->push_back(crc);
        crc = 0;
    }
    return lines;
}

std::vector<LineBlock> lineDiff(const LineHashes& before, const LineHashes& now) {
    const std::uint64_t n = before.size(), m = now.size();
    // For A B C D against A X C D the head is 1 and the tail 2, which leaves B against X to
    // search. The tail stops short of the head, so no line is paired twice.
    std::uint64_t head = 0, tail = 0;
    while (head < n && head < m && before[head] == now[head]) ++head;
    while (tail < n - head && tail < m - head && before[n - 1 - tail] == now[m - 1 - tail]) ++tail;
    Pairs pairs;
    for (std::uint64_t i = 0; i < head; ++i) pairs.emplace_back(i, i);
    const auto middle = shortestEdit(before.data() + head, static_cast<std::int64_t>(n - head - tail),
                                     now.data() + head, static_cast<std::int64_t>(m - head - tail));
    // Without a result the middle adds no pairs, and blocksOf makes one replaced block of the gap.
    if (middle)
        for (const auto& [o, w] : *middle) pairs.emplace_back(o + head, w + head);
    for (std::uint64_t i = tail; i > 0; --i) pairs.emplace_back(n - i, m - i);
    return blocksOf(pairs, n, m);
}

Reanchoring reanchor(std::vector<Coding>& codings, const LineHashes& before, const LineHashes& now) {
    const std::vector<LineBlock> blocks = lineDiff(before, now);
    Reanchoring done;
    for (Coding& c : codings) {
        if (c.last > before.size()) continue;
        const Landing landing = landingOf(blocks, c.first - 1, c.last - 1);
        const Coding was = c;
        if (!landing.low) {
            // A lost coding shrinks to one line, at the place its first old line had.
            c.first = c.last = landing.where + 1;
            c.mark = CodingMark::Lost;
            ++done.lost;
        } else {
            c.first = *landing.low + 1;
            c.last = *landing.high + 1;
            // The mark is left alone here, so one set by an earlier change survives. Lines
            // inserted inside the coding widen it, and it still counts as moved.
            if (landing.kept == landing.lines) {
                ++done.moved;
            } else {
                c.mark = CodingMark::Changed;
                ++done.changed;
            }
        }
        // Once set, the flag stays, even if a later move brings the coding back.
        c.moved = c.moved || c.first != was.first || c.last != was.last;
    }
    return done;
}

std::string reanchoringNotice(const Reanchoring& done) {
    std::string notice = counted(done.moved + done.changed + done.lost, "coding") + ":";
    const char* lead = " ";
    if (done.moved) {
        notice += lead + std::to_string(done.moved) + (done.moved == 1 ? " moved with its lines" : " moved with their lines");
        lead = ", ";
    }
    if (done.changed) notice += lead + std::to_string(done.changed) + " changed", lead = ", ";
    if (done.lost) notice += lead + std::to_string(done.lost) + " lost";
    return notice;
}

}  // namespace kx
