/*
 * Runs TerminalKeyReader on the slave side of a pty while the test types on the master side or
 * raises real signals in its own process. ReaderRig ties together the pty, the raw modes, the
 * signals and the reader; SteppedClock replaces real waiting where the exact timeouts matter. A
 * poll can give a key, end without one, or throw TerminalLost, and the tests fix which of these
 * each input or signal leads to. The last test covers the terminal modes alone.
 */
#include "terminal/key_reader.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "terminal/modes.h"
#include "tests/terminal/pty_support.h"
#include "tests/support/headless.h"

namespace kx {
namespace {

namespace k = key;
using Clock = std::chrono::steady_clock;

// Time that passes only as the reader waits: a wait that finds nothing ready
// moves the clock on by its whole timeout at once. A wait without end waits
// for real, for what the test sends.
struct SteppedClock {
    Clock::time_point now{};
    std::vector<int> waits;  // the timeouts the reader waited with

    // Both functions keep a pointer to this object, so it must be declared before the reader that
    // uses them and must not be moved.
    ReaderClock clock() {
        return {[this] { return now; }, [this](pollfd* fds, nfds_t count, int timeoutMs) {
                    waits.push_back(timeoutMs);
                    // A bounded wait only looks at what is ready now, so input has to be typed
                    // before the poll that should see it.
                    const int ready = ::poll(fds, count, timeoutMs < 0 ? -1 : 0);
                    // Only a wait that timed out moves the time. One that failed, for instance
                    // because a signal interrupted it, returns -1 and leaves the clock alone.
                    if (ready == 0) now += std::chrono::milliseconds(timeoutMs);
                    return ready;
                }};
    }
};

// A key reader on the program side of a pty in raw mode.
struct ReaderRig {
    // The order of the members matters: modes and reader take pty.slave and reader takes signals,
    // so those must be constructed first and destroyed last.
    explicit ReaderRig(int escDelay = 30, ReaderClock clock = {})
        : modes(pty.slave), reader(pty.slave, signals, escDelay, [this] { ++repaints; }, std::move(clock)) {
        modes.enterRaw();
    }
    test::Pty pty;
    TerminalModes modes;
    TerminalSignals signals;
    int repaints = 0;
    TerminalKeyReader reader;
};

TEST(TerminalKeyReader, RawModePassesTheKeysTerminalsKeepForThemselves) {
    ReaderRig rig;
    // Enter must stay \r, which shows that raw mode turned off the change to a newline. Only 7F is
    // altered, by the decoder, to a backspace.
    rig.pty.type("\x03\x13\x11\x04\x1a\r\x7f");
    std::vector<Text> keys;
    while (auto key = rig.reader.poll(200)) keys.push_back(*key);
    EXPECT_EQ(keys, (std::vector<Text>{"\x03", "\x13", "\x11", "\x04", "\x1a", "\r", "\b"}));
    pollfd echo{rig.pty.master, POLLIN, 0};
    EXPECT_EQ(::poll(&echo, 1, 50), 0) << "nothing is echoed";
}

// Keys typed while a program starts, before its raw mode, are its first keys.
TEST(TerminalKeyReader, KeysTypedBeforeRawModeAreKept) {
    test::Pty pty;
    pty.type("ab");
    pollfd typed{pty.slave, POLLIN, 0};
    ::poll(&typed, 1, 50);  // canonical mode: readable only once a line ends; the bytes wait either way
    TerminalModes modes(pty.slave);
    TerminalSignals signals;
    TerminalKeyReader reader(pty.slave, signals, 30, [] {});
    modes.enterRaw();
    EXPECT_EQ(reader.poll(1000), "a");
    EXPECT_EQ(reader.poll(1000), "b");
    modes.restoreShell();
    pty.type("c");
    // The c was typed without Enter, so the shell's line mode holds it back. Changing modes must
    // not flush the input queue, or it would be lost.
    modes.enterRaw();
    EXPECT_EQ(reader.poll(1000), "c") << "a key typed in the shell's modes survives the change back";
}

TEST(TerminalKeyReader, BurstOfKeysArrivesInOrder) {
    ReaderRig rig;
    std::string burst;
    std::vector<Text> expected;
    // A three-byte arrow comes before every two letters, so a read that ends anywhere in the burst
    // may cut a sequence in two.
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0) {
            burst += "\x1b[B";
            expected.push_back(k::down);
        } else {
            burst += static_cast<char>('a' + i % 26);
            expected.emplace_back(1, static_cast<char>('a' + i % 26));
        }
    }
    rig.pty.type(burst);
    std::vector<Text> keys;
    while (keys.size() < expected.size())
        if (auto key = rig.reader.poll(1000)) keys.push_back(*key);
        else break;
    EXPECT_EQ(keys, expected);
}

// A long paste is read a bounded chunk at a time, so a signal that comes
// during it is acted on at the next key, not after the whole paste.
TEST(TerminalKeyReader, ALongPasteIsTakenAChunkAtATime) {
    ReaderRig rig;
    std::atomic<bool> pasted = false;
    // A thread of its own, because the pty holds far less than this megabyte and the write blocks
    // until someone reads.
    std::thread paste([&] {
        const std::string bytes(1 << 20, 'a');
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::write(rig.pty.master, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else if (errno != EINTR) break;
        }
        pasted = true;
    });
    EXPECT_EQ(rig.reader.poll(1000), "a");
    EXPECT_LE(rig.reader.unreadKeys().size(), 4096u) << "read on while the paste came";
    std::raise(SIGTERM);
    // Thousands of keys may be waiting at this point, yet the signal goes before them.
    EXPECT_THROW(rig.reader.poll(0), TerminalLost);
    while (!pasted) ::tcflush(rig.pty.slave, TCIFLUSH);
    // The flushing above has to go on until the writer is done; left blocked on a full pty, it
    // would never let this join return.
    paste.join();
}

TEST(TerminalKeyReader, SequenceSplitAcrossWritesIsOneKey) {
    // The delay must be longer than the 50 ms poll below, or the half sequence would be given up
    // before its end is typed.
    ReaderRig rig(500);
    rig.pty.type("\x1b[1;");
    EXPECT_EQ(rig.reader.poll(50), std::nullopt);
    rig.pty.type("5C");
    EXPECT_EQ(rig.reader.poll(1000), k::right);
    EXPECT_EQ(rig.reader.poll(0), std::nullopt);
}

TEST(TerminalKeyReader, LoneEscComesAfterTheEscDelay) {
    SteppedClock time;
    ReaderRig rig(40, time.clock());
    rig.pty.type("\x1b");
    EXPECT_EQ(rig.reader.poll(-1), k::esc);
    EXPECT_EQ(time.waits, (std::vector<int>{-1, 40})) << "for the Esc, then the whole delay after it";
}

TEST(TerminalKeyReader, LongEscDelayIsHonoured) {
    // The first poll runs out long before the delay does, and must leave the Esc undecided for the
    // next one instead of giving it out.
    ReaderRig rig(5000);
    rig.pty.type("\x1b");
    EXPECT_EQ(rig.reader.poll(100), std::nullopt);
    rig.pty.type("OA");
    EXPECT_EQ(rig.reader.poll(1000), k::up) << "a slow link's sequence still decodes";
}

TEST(TerminalKeyReader, PollWaitsForItsTimeoutAndNoLonger) {
    SteppedClock time;
    ReaderRig rig(30, time.clock());
    EXPECT_EQ(rig.reader.poll(80), std::nullopt);
    EXPECT_EQ(time.waits, std::vector<int>{80});
    EXPECT_EQ(time.now, Clock::time_point{} + std::chrono::milliseconds(80));
    EXPECT_EQ(rig.reader.poll(0), std::nullopt);
    // Even a poll of zero looks at the terminal once, and that takes no time.
    EXPECT_EQ(time.waits, (std::vector<int>{80, 0}));
}

TEST(TerminalKeyReader, ControlBackslashIsABreakAndIsSwallowed) {
    ReaderRig rig;
    EXPECT_FALSE(rig.reader.takeBreak());
    rig.pty.type("a\x1c" "b");
    EXPECT_EQ(rig.reader.poll(1000), "a");
    // One poll passes over the break and goes on to the b; the break itself is only remembered
    // until takeBreak asks for it.
    EXPECT_EQ(rig.reader.poll(1000), "b");
    EXPECT_TRUE(rig.reader.takeBreak());
    EXPECT_FALSE(rig.reader.takeBreak()) << "once per request";
}

TEST(TerminalKeyReader, InterruptSignalIsABreakThatEndsAWait) {
    ReaderRig rig;
    // Raised before the poll starts, so the signal has to be kept until then; one noticed only
    // during the wait would leave this poll waiting for ever.
    std::raise(SIGINT);
    EXPECT_EQ(rig.reader.poll(-1), std::nullopt) << "the endless wait ends";
    EXPECT_TRUE(rig.reader.takeBreak());
}

TEST(TerminalKeyReader, TerminationSignalLosesTheTerminal) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ReaderRig rig;
        rig.pty.type("x");
        std::raise(signal);
        try {
            rig.reader.poll(-1);
            // The first poll may still hand over the x, so the loss is allowed to show at either
            // of the two.
            rig.reader.poll(-1);
            FAIL() << "no TerminalLost";
        } catch (const TerminalLost& lost) {
            EXPECT_EQ(lost.signal, signal);
        }
        EXPECT_THROW(rig.reader.poll(0), TerminalLost) << "every later poll too";
        EXPECT_EQ(rig.signals.lostSignal(), signal);
    }
}

TEST(TerminalKeyReader, HangUpLosesTheTerminal) {
    ReaderRig rig;
    // The test raises no signal here. The reader finds the other end gone and records that as
    // SIGHUP, so callers handle a hang-up and the signal alike.
    rig.pty.closeMaster();
    try {
        rig.reader.poll(-1);
        FAIL() << "no TerminalLost";
    } catch (const TerminalLost& lost) {
        EXPECT_EQ(lost.signal, SIGHUP);
    }
    EXPECT_EQ(rig.signals.lostSignal(), SIGHUP);
}

TEST(TerminalKeyReader, ResizeRepaintsWithoutAKey) {
    ReaderRig rig;
    std::raise(SIGWINCH);
    EXPECT_EQ(rig.reader.poll(50), std::nullopt);
    EXPECT_EQ(rig.repaints, 1);
}

// Output that waits for room takes the signals from the pipe and keeps them;
// those kept while the repaint waited must not wait behind the next key.
TEST(TerminalKeyReader, ASignalKeptDuringTheRepaintIsActedOnBeforeTheWait) {
    // The resize is collected before the poll and again during the first repaint, so the pipe is
    // empty both times and waiting on it would show nothing. The reader must look at the kept
    // events again after repainting, which makes two repaints, and only then wait.
    SteppedClock time;
    test::Pty pty;
    TerminalModes modes(pty.slave);
    TerminalSignals signals;
    int repaints = 0;
    const auto resizeWhileOutputWaits = [&] {
        std::raise(SIGWINCH);
        signals.collect();
    };
    TerminalKeyReader reader(pty.slave, signals, 30, [&] {
        if (++repaints == 1) resizeWhileOutputWaits();
    }, time.clock());
    modes.enterRaw();
    resizeWhileOutputWaits();
    EXPECT_EQ(reader.poll(50), std::nullopt);
    EXPECT_EQ(repaints, 2);
    EXPECT_FALSE(signals.eventsKept());
}

// The first poll may have read all three bytes at once, so b and c can be decoded keys or bytes
// still on the terminal; both must go. The d shows that later input is unaffected.
TEST(TerminalKeyReader, DiscardWaitingDropsDecodedAndUnreadInput) {
    ReaderRig rig;
    rig.pty.type("abc");
    EXPECT_EQ(rig.reader.poll(1000), "a");
    rig.reader.discardWaiting();
    EXPECT_EQ(rig.reader.poll(50), std::nullopt);
    rig.pty.type("d");
    EXPECT_EQ(rig.reader.poll(1000), "d");
}

TEST(TerminalModes, RawModeAndBack) {
    test::Pty pty;
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
    termios raw = rawModesFrom(before);
    EXPECT_EQ(raw.c_lflag & (ISIG | ICANON | ECHO | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_oflag, before.c_oflag) << "output processing is left alone";
    {
        // The block ends without a call to restoreShell, so it is the destructor that has to bring
        // the earlier modes back.
        TerminalModes modes(pty.slave);
        modes.enterRaw();
        termios now{};
        ::tcgetattr(pty.slave, &now);
        EXPECT_EQ(now.c_lflag & ICANON, 0u);
    }
    termios after{};
    ::tcgetattr(pty.slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

}  // namespace
}  // namespace kx
