// The key decoder gives the same keys however the terminal's reads split the
// bytes, and every answer it gives is well formed.
#include <algorithm>
#include <array>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/key_stream.h"
#include "fuzz/checks/checks.h"
#include "fuzz/checks/fuzz_bytes.h"
#include "fuzz/checks/fuzz_check.h"

namespace kx::fuzz {
namespace {

const Text BREAK_MARK = "<break>";
constexpr std::size_t MAX_CUTS = 8;

// Ctrl+@, F1..F12, the cursor keys, Shift+Tab, the Alt keys and the foreign key (0).
bool knownScan(int scan) {
    static constexpr std::array<int, 19> SINGLE = {0,  1,  3,  14, 15, 28, 71,  72,  73, 75,
                                                   77, 79, 80, 81, 82, 83, 133, 134, 165};
    auto in = [scan](int low, int high) { return scan >= low && scan <= high; };
    return in(59, 68) || in(16, 27) || in(30, 41) || in(43, 53) || in(120, 131) ||
           std::find(SINGLE.begin(), SINGLE.end(), scan) != SINGLE.end();
}

void requireWellFormed(const DecodedInput& in) {
    if (in.kind == DecodedInput::Break) require(in.length == 1, "break longer than one byte");
    if (in.kind != DecodedInput::Key) return;
    const bool plain = in.key.size() == 1;
    const bool extended = in.key.size() == 2 && in.key[0] == '\0' && knownScan(static_cast<unsigned char>(in.key[1]));
    require(plain || extended, "malformed key text");
}

// Once the Esc delay has passed every answer uses some of the bytes, and no
// more than there are.
void requireProgress(std::string_view bytes) {
    while (!bytes.empty()) {
        const DecodedInput in = decodeKey(bytes, false);
        require(in.kind != DecodedInput::NeedMore, "waits for more after the Esc delay");
        require(in.length >= 1 && in.length <= bytes.size(), "length outside the bytes given");
        bytes.remove_prefix(in.length);
    }
}

// Decodes as the key reader does: each read as far as it goes, the Esc delay
// running out after the last one.
class Feed {
public:
    void read(std::string_view bytes) {
        stream_.append(bytes);
        drain(true);
    }
    std::vector<Text> finish() {
        drain(false);
        require(!stream_.unfinished(), "bytes left after the Esc delay");
        return keys_;
    }

private:
    void drain(bool moreMayCome) {
        for (const DecodedInput& in : stream_.take(moreMayCome)) {
            requireWellFormed(in);
            keys_.push_back(in.kind == DecodedInput::Break ? BREAK_MARK : in.key);
        }
    }

    KeyStream stream_;
    std::vector<Text> keys_;
};

std::vector<Text> decodeCut(std::string_view bytes, std::vector<std::size_t> cuts) {
    std::sort(cuts.begin(), cuts.end());
    Feed feed;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        feed.read(bytes.substr(from, cut - from));
        from = cut;
    }
    feed.read(bytes.substr(from));
    return feed.finish();
}

std::vector<Text> decodeByteByByte(std::string_view bytes) {
    Feed feed;
    for (std::size_t i = 0; i < bytes.size(); ++i) feed.read(bytes.substr(i, 1));
    return feed.finish();
}

}  // namespace

// The first byte counts the cut points (up to 8) that the next bytes give;
// the rest is the terminal input.
void checkKeyDecoder(std::string_view data) {
    FuzzBytes in(data);
    const std::size_t cutCount = in.byte() % (MAX_CUTS + 1);
    const std::string_view cutBytes = in.take(cutCount);
    const std::string_view bytes = in.rest();
    std::vector<std::size_t> cuts;
    for (char c : cutBytes) cuts.push_back(static_cast<unsigned char>(c) % (bytes.size() + 1));

    require(escDelayMs(Text(bytes).c_str()) >= 0, "negative Esc delay");
    requireProgress(bytes);
    const std::vector<Text> whole = decodeCut(bytes, {});
    const std::vector<Text> byteByByte = decodeByteByByte(bytes);
    const std::vector<Text> cut = decodeCut(bytes, cuts);
    require(byteByByte == whole, "byte-by-byte reads decode differently");
    require(cut == whole, "split reads decode differently");
}

}  // namespace kx::fuzz
