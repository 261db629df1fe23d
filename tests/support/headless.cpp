/*
 * Runs a program without a terminal: keys come from a script, and the fakes record what it asks of
 * its processes. runHeadless hands the program to hostProgram inside a wrapper that turns a
 * used-up script or a transfer into an outcome, and the text and colour functions turn the screen
 * into strings to compare. The scope guards at the end change state of the whole process and
 * restore it in their destructors, so overlapping guards of one kind must end in reverse order.
 */
#include "tests/support/headless.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/program_host.h"

namespace kx::test {

ScriptedKeys::ScriptedKeys(std::vector<Text> keys) : keys_(std::move(keys)) {}

// Breaks ahead of the next key are latched in breakRequested_ and skipped: with {BREAK, "a"} this
// returns "a" and the next takeBreak gives true. Past the end, a zero timeout returns nothing and
// other timeouts throw ScriptEnd.
std::optional<Text> ScriptedKeys::poll(int timeoutMs) {
    while (next_ < keys_.size() && keys_[next_] == BREAK) {
        breakRequested_ = true;
        ++next_;
    }
    if (next_ < keys_.size()) return keys_[next_++];
    if (timeoutMs != 0) throw ScriptEnd{};
    return std::nullopt;
}

bool ScriptedKeys::takeBreak() {
    // A break stands in the script before the key it precedes.
    if (next_ < keys_.size() && keys_[next_] == BREAK) {
        breakRequested_ = true;
        ++next_;
    }
    // Clearing the flag makes a latched break count once, whether poll or this call took it from
    // the script.
    bool requested = breakRequested_;
    breakRequested_ = false;
    return requested;
}

// Drops unread breaks along with the keys but keeps one already latched; keys added later are
// still delivered.
void ScriptedKeys::discardWaiting() { next_ = keys_.size(); }

void FakeProcesses::transfer(const Text& moduleName, const Text& screenState, Where where) {
    // Stored before the module check, so a transfer to a missing module sets it too.
    handedScreen = screenState;
    for (const auto& missing : missingModules)
        if (missing == moduleName) raiseError(FILE_NOT_FOUND, where);
    throw Transferred{moduleName};
}

bool FakeProcesses::runChild(const Text& command, Where) {
    children.push_back(command);
    if (onChild) onChild(command);
    // True stands for failure here.
    return childFails;
}

RunOutcome runHeadless(Rig& rig, const std::function<void(Console&)>& program) {
    RunOutcome outcome{RunOutcome::Ended, 0, {}};
    auto guarded = [&](Console& console) {
        try {
            program(console);
        } catch (const ScriptEnd&) {
            outcome.kind = RunOutcome::ScriptUsedUp;
            throw ProgramEnd{};
        } catch (const Transferred& t) {
            outcome.kind = RunOutcome::Transfer;
            outcome.module = t.module;
            throw ProgramEnd{};
        }
    };
    outcome.exitStatus = hostProgram(rig.console, guarded);
    // A non-zero status counts as an error stop only if the wrapper recorded no other ending.
    if (outcome.exitStatus != 0 && outcome.kind == RunOutcome::Ended) outcome.kind = RunOutcome::ErrorStop;
    return outcome;
}

std::string rowText(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= SCREEN_COLUMNS; ++column)
        text += static_cast<char>(screen.cell(row, column).code);
    return text;
}

std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        if (row > 1) text += '\n';
        text += rowText(screen, row);
    }
    return text;
}

std::string cellColor(const Screen& screen, int row, int column) {
    static const char* digits = "0123456789ABCDEF";
    static const char* blinking = "0123456789abcdef";
    const auto& a = screen.cell(row, column).attribute;
    // Text 14 on back 1 gives "E1", or "e1" when blinking. Both numbers index 16 digits, so they
    // must lie in 0 to 15.
    return {(a.blink ? blinking : digits)[a.text], digits[a.back]};
}

std::string rowColors(const Screen& screen, int row) {
    std::string colors;
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) colors += cellColor(screen, row, column);
    return colors;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TempDir::TempDir() : previous_(std::filesystem::current_path().string()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kx-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // A test may have taken rights away from the directory, and without them remove_all could not
    // empty it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied, as setenv may invalidate the pointer. An unset variable leaves old_ empty, which
    // differs from one set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}

// The name is copied because the next setlocale call may overwrite it. A failed call changes
// nothing, so the throw leaves nothing to restore.
ScopedLocale::ScopedLocale(const char* locale) : was_(std::setlocale(LC_CTYPE, nullptr)) {
    if (!std::setlocale(LC_CTYPE, locale)) throw std::runtime_error("no such locale");
}

ScopedLocale::~ScopedLocale() { std::setlocale(LC_CTYPE, was_.c_str()); }

}  // namespace kx::test
