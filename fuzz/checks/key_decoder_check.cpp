// The key decoder gives the same keys however the terminal's reads split the
// bytes, and every answer it gives is well formed.
#include <algorithm>
#include <array>
#include <vector>

#include "console/terminal_key_decoder.h"
#include "fuzz/checks/checks.h"
#include "fuzz/checks/fuzz_bytes.h"
#include "fuzz/checks/fuzz_check.h"

namespace kx::fuzz {
namespace {

const Text BREAK_MARK = "<break>";
constexpr std::size_t MAX_CUTS = 8;
constexpr std::size_t MAX_SEQUENCE = 32;  // the decoder's junk limit

// Ctrl+@, F1..F10 and the cursor keys.
bool knownScan(int scan) {
    static constexpr std::array<int, 11> CURSOR = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 3};
    return (scan >= 59 && scan <= 68) || std::find(CURSOR.begin(), CURSOR.end(), scan) != CURSOR.end();
}

void requireWellFormed(const DecodedInput& in, std::size_t available, bool moreMayCome) {
    if (in.kind == DecodedInput::NeedMore) {
        require(moreMayCome, "waits for more after the Esc delay");
        return;
    }
    require(in.length >= 1 && in.length <= available, "length outside the bytes given");
    if (in.kind == DecodedInput::Break) require(in.length == 1, "break longer than one byte");
    if (in.kind != DecodedInput::Key) return;
    const bool plain = in.key.size() == 1;
    const bool extended = in.key.size() == 2 && in.key[0] == '\0' && knownScan(static_cast<unsigned char>(in.key[1]));
    require(plain || extended, "malformed key text");
}

// Decodes as the key reader does: each read as far as it goes, the Esc delay
// running out after the last one.
class Feed {
public:
    void read(std::string_view bytes) {
        pending_.append(bytes);
        drain(true);
    }
    std::vector<Text> finish() {
        drain(false);
        require(pending_.empty(), "bytes left after the Esc delay");
        return keys_;
    }

private:
    void drain(bool moreMayCome) {
        while (!pending_.empty()) {
            const DecodedInput in = decodeKey(pending_, moreMayCome);
            requireWellFormed(in, pending_.size(), moreMayCome);
            if (in.kind == DecodedInput::NeedMore) return;
            if (in.kind == DecodedInput::Key) keys_.push_back(in.key);
            if (in.kind == DecodedInput::Break) keys_.push_back(BREAK_MARK);
            pending_.erase(0, in.length);
        }
    }

    std::string pending_;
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

// An Esc [ or Esc O whose parameter and intermediate bytes run to the junk
// limit. The decoder drops such a sequence as far as it has arrived, so what
// follows depends on where the reads fell: those inputs are not compared.
bool holdsOverlongSequence(std::string_view bytes) {
    for (std::size_t at = bytes.find('\x1b'); at != std::string_view::npos; at = bytes.find('\x1b', at + 1)) {
        if (at + 1 == bytes.size() || (bytes[at + 1] != '[' && bytes[at + 1] != 'O')) continue;
        std::size_t end = at + 2;
        while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
        if (end - at >= MAX_SEQUENCE) return true;
    }
    return false;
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
    const std::vector<Text> whole = decodeCut(bytes, {});
    const std::vector<Text> byteByByte = decodeByteByByte(bytes);
    const std::vector<Text> cut = decodeCut(bytes, cuts);
    if (holdsOverlongSequence(bytes)) return;
    require(byteByByte == whole, "byte-by-byte reads decode differently");
    require(cut == whole, "split reads decode differently");
}

}  // namespace kx::fuzz
