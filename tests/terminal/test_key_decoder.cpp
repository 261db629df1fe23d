/*
 * Checks how terminal bytes become PC key texts: each table row goes through feed() into a
 * KeyStream and is compared with the keys and pending bytes that come out. The result depends on
 * where reads end and on whether the Esc delay has passed, which take(true) and take(false) stand
 * for. The tables therefore pass each row as one read with the delay run out, while the tests
 * after them split the input or hold the delay back. Terminal reports and broken sequences must
 * yield no key and must not swallow or alter the text that follows.
 */
#include "terminal/key_decoder.h"
#include "terminal/key_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace kx {
namespace {

using key::ctrl;
namespace k = key;

// Put among the keys for an input of kind Break, so a row also shows where the break fell between
// them.
const Text BRK = "<break>";

// Holds for F1 to F10 only: fn(10) is 68, but F11 and F12 have the codes 133 and 134, so their
// rows use scan() instead.
Text fn(int n) { return Text{'\0', static_cast<char>(58 + n)}; }  // F1 is scan code 59

// Feeds the chunks as separate reads, decoding as far as each goes, as the
// key reader does; `delayPassed` then lets the Esc delay run out.
struct Fed {
    std::vector<Text> keys;
    // What the stream still holds at the end, neither given as a key nor dropped.
    std::string pending;
};

// With delayPassed false, an unfinished sequence stays in pending. With true, one last take(false)
// settles it: a lone Esc becomes a key and other starts are dropped.
Fed feed(const std::vector<std::string>& chunks, bool delayPassed = true) {
    Fed fed;
    KeyStream stream;
    auto drain = [&](bool moreMayCome) {
        for (const DecodedInput& in : stream.take(moreMayCome)) {
            // An input that used up no bytes would leave the stream at the same place for ever.
            EXPECT_GT(in.length, 0u);
            fed.keys.push_back(in.kind == DecodedInput::Break ? BRK : in.key);
        }
    };
    for (const auto& chunk : chunks) {
        stream.append(chunk);
        drain(true);
    }
    if (delayPassed) drain(false);
    fed.pending = stream.pending();
    return fed;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Text> keys;
};

std::string caseName(const ::testing::TestParamInfo<Case>& param) { return param.param.name; }

class DecodeTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeTable, GivesTheKeyTexts) {
    const Case& c = GetParam();
    Fed fed = feed({c.bytes});
    EXPECT_EQ(fed.keys, c.keys);
    // Nothing may stay behind after the delay, even for rows whose sequence never ends, such as
    // the overlong junk.
    EXPECT_EQ(fed.pending, "");
}

using namespace std::string_literals;

// Some literals are split, as in "a\x1c" "b", because a hex escape takes in every hex digit after
// it and would swallow the b. The zero byte needs the s suffix to count as one byte; as a plain C
// string it would be empty.
const Case SINGLE_BYTES[] = {
    {"Delete_is_backspace", "\x7f", {"\b"}},
    {"Backspace", "\b", {"\b"}},
    {"Enter", "\r", {"\r"}},
    {"Tab", "\t", {"\t"}},
    {"Letters", "aZ", {"a", "Z"}},
    {"Control_keys_that_terminals_take_for_themselves", "\x03\x13\x11\x04\x1a",
     {ctrl('C'), ctrl('S'), ctrl('Q'), ctrl('D'), ctrl('Z')}},
    {"Control_backslash_is_the_break", "a\x1c" "b", {"a", BRK, "b"}},
    {"Ctrl_at_is_the_pc_extended_key", "\0"s, {Text{'\0', '\3'}}},
};
INSTANTIATE_TEST_SUITE_P(SingleBytes, DecodeTable, ::testing::ValuesIn(SINGLE_BYTES),
                         caseName);

// Terminals differ in what they send for the same key, so each form must give the same text. A
// modifier parameter changes nothing: in Esc [ 1 ; 5 A the 5 is passed over and the key is plain
// up.
const Case CURSOR_KEYS[] = {
    {"Csi_arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {k::up, k::down, k::right, k::left}},
    {"Ss3_arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {k::up, k::down, k::right, k::left}},
    {"Csi_home_end", "\x1b[H\x1b[F", {k::home, k::end}},
    {"Ss3_home_end", "\x1bOH\x1bOF", {k::home, k::end}},
    {"Tilde_home", "\x1b[1~\x1b[7~", {k::home, k::home}},
    {"Tilde_end", "\x1b[4~\x1b[8~", {k::end, k::end}},
    {"Tilde_ins_del", "\x1b[2~\x1b[3~", {k::ins, k::del}},
    {"Tilde_pages", "\x1b[5~\x1b[6~", {k::pageUp, k::pageDown}},
    {"Modifiers_are_ignored", "\x1b[1;5A\x1b[1;2H\x1b[3;5~\x1b[6;3~\x1bO5D", {k::up, k::home, k::del, k::pageDown, k::left}},
    // rxvt's Shift ($), Ctrl (^) and Ctrl+Shift (@) forms; $ is no intermediate byte here.
    {"Rxvt_shifted", "\x1b[2$\x1b[3$\x1b[5$x", {k::ins, k::del, k::pageUp, "x"}},
    {"Rxvt_ctrl_and_ctrl_shift", "\x1b[7^\x1b[8^\x1b[6@\x1b[2@x", {k::home, k::end, k::pageDown, k::ins, "x"}},
};
INSTANTIATE_TEST_SUITE_P(CursorKeys, DecodeTable, ::testing::ValuesIn(CURSOR_KEYS),
                         caseName);

const Case FUNCTION_KEYS[] = {
    {"Ss3_f1_to_f4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {fn(1), fn(2), fn(3), fn(4)}},
    {"Tilde_f1_to_f5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {fn(1), fn(2), fn(3), fn(4), fn(5)}},
    {"Tilde_f6_to_f10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {fn(6), fn(7), fn(8), fn(9), fn(10)}},
    {"Linux_console_f1_to_f5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {fn(1), fn(2), fn(3), fn(4), fn(5)}},
    {"Modified_f1", "\x1b[1;2P", {fn(1)}},
    {"Modified_f3_is_no_cursor_report", "\x1b[1;5R\x1b[1;16R", {fn(3), fn(3)}},
    {"Rxvt_modified", "\x1b[11^\x1b[21$\x1b[12@", {fn(1), fn(10), fn(2)}},
};
INSTANTIATE_TEST_SUITE_P(FunctionKeys, DecodeTable, ::testing::ValuesIn(FUNCTION_KEYS),
                         caseName);

// Codes above 127, such as 133 for F11, go through the cast as one byte; both sides of a
// comparison are made this way, so the sign of char does not matter.
Text scan(int code) { return Text{'\0', static_cast<char>(code)}; }
// The one text for all keys without a PC scan code. Its zero code keeps it apart from every real
// extended key in these tables.
const Text FOREIGN = scan(0);

// PC keys the terminal sends as sequences of their own.
const Case MORE_PC_KEYS[] = {
    {"F11_and_f12", "\x1b[23~\x1b[24~\x1b[23;2~", {scan(133), scan(134), scan(133)}},
    {"Shift_tab", "\x1b[Z", {scan(15)}},
};
INSTANTIATE_TEST_SUITE_P(MorePcKeys, DecodeTable, ::testing::ValuesIn(MORE_PC_KEYS), caseName);

// Esc and a byte in one read: Alt and that key, as the PC's scan code.
const Case ALT_KEYS[] = {
    {"Letters", "\x1bx\x1bq\x1b" "a\x1bz\x1bM", {scan(45), scan(16), scan(30), scan(44), scan(50)}},
    {"Digits", "\x1b" "1\x1b" "0\x1b=", {scan(120), scan(129), scan(131)}},
    {"Punctuation", "\x1b]\x1b;\x1b/\x1b\\", {scan(27), scan(39), scan(53), scan(43)}},
    {"Editing_keys", "\x1b\x7f\x1b\r\x1b\t", {scan(14), scan(28), scan(165)}},
    {"Not_with_esc", "\x1b\x1b\x1b\x1bx", {"\x1b", "\x1b", "\x1b", scan(45)}},
    {"With_a_key_sequence", "\x1b\x1b[A", {k::up}},
    {"With_a_typed_character", "\x1b\xc3\xa9x", {FOREIGN, "x"}},
    {"No_pc_key", "\x1b\x01\x1b ", {FOREIGN, FOREIGN}},
    {"Unterminated_reply_start", "\x1b" "Px", {scan(25), "x"}},
};
INSTANTIATE_TEST_SUITE_P(AltKeys, DecodeTable, ::testing::ValuesIn(ALT_KEYS), caseName);

// Well-formed sequences of keys the PC keyboard does not have: one extended
// key each, for the menus to refuse.
const Case FOREIGN_KEYS[] = {
    {"Csi_letter", "\x1b[Ex", {FOREIGN, "x"}},
    {"Csi_tilde", "\x1b[25~\x1b[99~", {FOREIGN, FOREIGN}},
    {"Keypad_in_application_mode", "\x1bOpx", {FOREIGN, "x"}},
    {"Linux_console_unknown", "\x1b[[Zx", {FOREIGN, "x"}},
};
INSTANTIATE_TEST_SUITE_P(ForeignKeys, DecodeTable, ::testing::ValuesIn(FOREIGN_KEYS), caseName);

// What the terminal reports of its own accord is dropped whole, never a key.
const Case REPORTS[] = {
    {"Paste_brackets", "\x1b[200~x\x1b[201~", {"x"}},
    {"Device_attributes", "\x1b[?1;2c\x1b[>0;95;0cx", {"x"}},
    {"Sgr_mouse", "\x1b[<0;10;5Mx\x1b[<0;10;5m", {"x"}},
    {"X10_mouse", "\x1b[M !!x\x1b[M \xff\xfey", {"x", "y"}},
    {"X10_mouse_with_utf8_values", "\x1b[M \xc3\x80\xc2\xa0x\x1b[M\xc2\x80!\xdf\xbfy", {"x", "y"}},
    {"Urxvt_mouse", "\x1b[32;10;5Mx", {"x"}},
    {"Focus", "\x1b[I\x1b[Ox", {"x"}},
    {"Cursor_and_status", "\x1b[12;40R\x1b[0nx", {"x"}},
    {"Cursor_report_on_row_1", "\x1b[1;40Rx\x1b[1;17Rx\x1b[1;1Rx", {"x", "x", "x"}},
    {"Window_report", "\x1b[8;25;80tx", {"x"}},
    {"Intermediate_byte", "\x1b[1 qx\x1b[?1;2$yx", {"x", "x"}},
    {"Colour_reply_with_bel", "\x1b]11;rgb:0000/0000/0000\ax", {"x"}},
    {"Colour_reply_with_st", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", {"x"}},
    {"Device_control_reply", "\x1bP>|xterm(390)\x1b\\x", {"x"}},
};
INSTANTIATE_TEST_SUITE_P(Reports, DecodeTable, ::testing::ValuesIn(REPORTS), caseName);

// The 8-bit introducers of CSI and SS3, raw or in UTF-8: no key, and no
// byte of the sequence leaks into the text.
const Case EIGHT_BIT_SEQUENCES[] = {
    {"Raw_csi", "\x9b" "1;5Ax\x9b" "2~y", {"x", "y"}},
    {"Raw_ss3", "\x8fPx", {"x"}},
    {"Utf8_csi", "\xc2\x9b" "A" "x\xc2\x9b" "200~y", {"x", "y"}},
    {"Utf8_ss3", "\xc2\x8fQx", {"x"}},
    {"Other_c2_characters_still_type", "\xc2\xa3", {"\x9c"}},
};
INSTANTIATE_TEST_SUITE_P(EightBit, DecodeTable, ::testing::ValuesIn(EIGHT_BIT_SEQUENCES), caseName);

// Broken sequences are dropped; the key after them comes through alone.
const Case BROKEN[] = {
    {"Broken_off_by_a_control", "\x1b[1\x03", {ctrl('C')}},
    {"Overlong_junk", "\x1b[" + std::string(40, '1'), {}},
};
INSTANTIATE_TEST_SUITE_P(Broken, DecodeTable, ::testing::ValuesIn(BROKEN), caseName);

// Typed text arrives as UTF-8 and leaves as code page 437: C3 A9 is code point E9, e acute, which
// is byte 82 there. A character without such a code is dropped. So are invalid forms, even if they
// would add up to a known character: E0 83 A9 also comes to E9 but uses three bytes where two
// suffice. When a letter breaks off a character, as in E2 95 z, the start is lost but the letter
// still counts.
const Case TYPED_CHARACTERS[] = {
    {"Accented_letters", "\xc3\xa9\xc3\xbc\xc3\x87", {"\x82", "\x81", "\x80"}},
    {"Signs", "\xc2\xa3\xc2\xbd\xc2\xb0", {"\x9c", "\xab", "\xf8"}},
    {"Greek_and_box", "\xc3\x9f\xe2\x95\x94\xe2\x96\x91", {"\xe1", "\xc9", "\xb0"}},
    {"No_code_page_437_code", "\xe2\x82\xac\xf0\x9f\x98\x80x", {"x"}},
    {"Invalid_lead_byte", "\xe9x\x80y", {"x", "y"}},
    {"Overlong_ascii", "\xc1\x81z", {"z"}},
    {"Overlong_e_acute", "\xe0\x83\xa9z", {"z"}},
    {"Surrogate_and_past_the_last_code_point", "\xed\xa0\x80\xf4\x90\x80\x80z", {"z"}},
    {"Broken_off_by_a_letter", "\xe2\x95z\xc3\xa9", {"z", "\x82"}},
};
INSTANTIATE_TEST_SUITE_P(TypedCharacters, DecodeTable, ::testing::ValuesIn(TYPED_CHARACTERS),
                         caseName);

TEST(KeyDecoderEsc, LoneEscWaitsForTheDelay) {
    Fed waiting = feed({"\x1b"}, false);
    EXPECT_TRUE(waiting.keys.empty());
    EXPECT_EQ(waiting.pending, "\x1b");
    EXPECT_EQ(feed({"\x1b"}).keys, std::vector<Text>{k::esc});
}

// The same two bytes in one read are Alt+X, scan code 45. Here take(false) has already given out
// the Esc before the x comes, so the x must not be joined to it.
TEST(KeyDecoderEsc, EscAndAKeyInSeparateReadsAreTwoKeys) {
    KeyStream stream;
    stream.append("\x1b");
    EXPECT_TRUE(stream.take(true).empty());
    auto esc = stream.take(false);
    stream.append("x");
    auto x = stream.take(true);
    ASSERT_EQ(esc.size(), 1u);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(esc[0].key, k::esc);
    EXPECT_EQ(x[0].key, "x");
}

TEST(KeyDecoderEsc, ReplyStartWaitsForItsEnd) {
    Fed waiting = feed({"\x1b]11;rgb:00"}, false);
    EXPECT_TRUE(waiting.keys.empty());
    EXPECT_EQ(feed({"\x1b]11;rgb:00", "00/0000/0000\a", "x"}, false).keys, std::vector<Text>{"x"});
    // Not even the first Esc is given out yet, since Esc Esc [ A would turn out to be a single up
    // key.
    EXPECT_EQ(feed({"\x1b\x1b"}, false).keys, std::vector<Text>{});
}

// Before the delay each start is kept byte for byte, ready to be completed. After it the start
// vanishes without a key: Esc [ and Esc O do not turn into Esc or into Alt with that character.
TEST(KeyDecoderEsc, UnfinishedSequenceNeverLeaks) {
    for (const char* start : {"\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3", "\xe2\x95", "\x9b" "1", "\xc2\x9b", "\x8f",
                              "\x1b[M \xc3"}) {
        SCOPED_TRACE(start);
        Fed waiting = feed({start}, false);
        EXPECT_TRUE(waiting.keys.empty());
        EXPECT_EQ(waiting.pending, start);
        EXPECT_TRUE(feed({start}).keys.empty());
    }
}

// The delay never passes here, so a key can only come from the reads joining up. The cuts fall
// inside introducers, parameters, UTF-8 characters and mouse reports, where a decoder that judged
// each read alone would let bytes through as text.
TEST(KeyDecoderSplitReads, SequencesCompleteAcrossReads) {
    EXPECT_EQ(feed({"\x1b", "[", "A"}, false).keys, std::vector<Text>{k::up});
    EXPECT_EQ(feed({"\x1b[1;", "5", "D"}, false).keys, std::vector<Text>{k::left});
    EXPECT_EQ(feed({"\x1b[1", "5~"}, false).keys, std::vector<Text>{fn(5)});
    EXPECT_EQ(feed({"\x1b[", "[B"}, false).keys, std::vector<Text>{fn(2)});
    EXPECT_EQ(feed({"\xc3", "\xa9"}, false).keys, std::vector<Text>{"\x82"});
    EXPECT_EQ(feed({"ab\x1b[", "Ac\x1b", "OS"}, false).keys, (std::vector<Text>{"a", "b", k::up, "c", fn(4)}));
    // The $ has to end the sequence at once as rxvt's Shift form; taken as an intermediate byte,
    // it would swallow the x as the final one.
    EXPECT_EQ(feed({"\x1b[3", "$", "x"}, false).keys, (std::vector<Text>{k::del, "x"}));
    EXPECT_EQ(feed({"\xc2", "\x9b" "1;", "5Ax"}, false).keys, std::vector<Text>{"x"});
    EXPECT_EQ(feed({"\x9b", "A", "x"}, false).keys, std::vector<Text>{"x"});
    EXPECT_EQ(feed({"\x1b[M \xc3", "\x80\xc2", "\xa0x"}, false).keys, std::vector<Text>{"x"});
}

// A sequence too long for any key is dropped whole, wherever the reads fall;
// once the Esc delay has passed, the bytes after it are keys again.
TEST(KeyDecoderSplitReads, AnOverlongSequenceIsDroppedWhole) {
    // 43 bytes: Esc [, forty digits and the final A. Cuts from 1 to 42 put the read boundary
    // before and after the point where the sequence becomes too long, and only the x may come out
    // each time.
    const std::string junk = "\x1b[" + std::string(40, '1') + "A";
    for (std::size_t cut = 1; cut < junk.size(); ++cut) {
        EXPECT_EQ(feed({junk.substr(0, cut), junk.substr(cut) + "x"}, false).keys, std::vector<Text>{"x"}) << cut;
    }
    KeyStream stream;
    stream.append(junk.substr(0, 36));
    EXPECT_TRUE(stream.take(true).empty());
    // Though no key can come of it any more, the sequence still counts as unfinished, so that its
    // remaining bytes are dropped when they arrive.
    EXPECT_TRUE(stream.unfinished());
    EXPECT_TRUE(stream.take(false).empty());
    // The take(false) above ended the dropping. Without that, these digits would pass for more
    // parameters of the old sequence and be lost.
    stream.append("12");
    EXPECT_EQ(stream.take(true).size(), 2u);
}

// The whole value must be a number that is not negative, or the default of 50 applies: "25ms" is
// refused despite its leading digits. Zero is a valid delay, not a missing one.
TEST(KeyDecoderEscDelay, EnvironmentValue) {
    struct {
        const char* value;
        int ms;
    } cases[] = {{nullptr, 50}, {"", 50}, {"10", 10}, {"1000", 1000}, {"0", 0}, {"x", 50}, {"-5", 50}, {"25ms", 50}};
    for (const auto& c : cases) EXPECT_EQ(escDelayMs(c.value), c.ms) << (c.value ? c.value : "(unset)");
}

}  // namespace
}  // namespace kx
