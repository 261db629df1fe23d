#pragma once
// Terminal input bytes to key texts. Pure: tested with byte strings.
#include <cstddef>
#include <string_view>

#include "console/text.h"

namespace kx {

struct DecodedInput {
    enum Kind {
        Key,       // `key` is a key text; `length` bytes were used
        Break,     // Ctrl+\ : a Ctrl+Break request; the byte is swallowed
        Ignore,    // `length` bytes mean nothing here (unknown sequence, foreign character)
        NeedMore,  // the bytes start a sequence; wait for more or for the Esc delay
        Overlong,  // `length` bytes start a sequence too long for any key: dropped, and so is its rest
    } kind;
    std::size_t length = 0;
    Text key;
};

// Decodes the first key of `bytes` (not empty). `moreMayCome` is false once
// the Esc delay has passed with nothing new: then a lone Esc is the Esc key
// and an unfinished sequence is dropped whole.
DecodedInput decodeKey(std::string_view bytes, bool moreMayCome);

// The Esc delay in ms: ESCDELAY when it holds a number, else 50.
int escDelayMs(const char* escDelay);

}  // namespace kx
