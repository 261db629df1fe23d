#pragma once
// Runs a program headless on scripted keys and shows its screen as text and colours.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "files/file_table.h"

namespace kx::test {

// Keys given in order; "\x1b" is Esc, key::down is NUL+'P' and so on.
// BREAK requests a Ctrl+Break at that point of the script. When the script is
// used up, a waiting poll ends the run (ScriptEnd), so a test reads the screen
// the program waited on.
inline const Text BREAK = "\xff<break>";
struct ScriptEnd {};

class ScriptedKeys : public KeySource {
public:
    explicit ScriptedKeys(std::vector<Text> keys = {});
    void add(const Text& key) { keys_.push_back(key); }
    std::optional<Text> poll(int timeoutMs) override;
    bool takeBreak() override;
    void discardWaiting() override;
    std::size_t remaining() const { return keys_.size() - next_; }

private:
    std::vector<Text> keys_;
    std::size_t next_ = 0;
    bool breakRequested_ = false;
};

class HeadlessDisplay : public Display {
public:
    void flush(const Screen&) override { ++flushes; }
    void invalidate() override { ++invalidations; }
    void beep() override { ++beeps; }
    void showLine(const Text& line) override { lines.push_back(line); }
    int flushes = 0;
    std::vector<Text> lines;  // written outside the frame
    int invalidations = 0;
    int beeps = 0;
};

// Thrown by FakeProcesses::transfer so a test sees which module was started.
struct Transferred {
    Text module;
};

class FakeProcesses : public ProcessServices {
public:
    [[noreturn]] void transfer(const Text& moduleName, const Text& screenState, Where where) override;
    bool runChild(const Text& command, Where where) override;
    std::vector<Text> children;                       // commands run, in order
    bool childFails = false;                          // every child ends with a failure
    std::vector<Text> missingModules;                 // transfer gives error 53 for these
    Text handedScreen;                                // the screen state of the last transfer
    std::function<void(const Text&)> onChild;         // e.g. an editor writing a file
};

// A console wired to the fakes above.
struct Rig {
    ScriptedKeys keys;
    HeadlessDisplay display;
    FakeProcesses processes;
    FileTable files;
    Console console{keys, display, processes, files};
};

// How a headless run ended.
struct RunOutcome {
    enum Kind { ScriptUsedUp, Ended, ErrorStop, Transfer } kind;
    int exitStatus = 0;
    Text module;  // for Transfer
};

// Runs `program` on `rig` inside the program host until it ends, transfers,
// or waits for a key beyond the script.
RunOutcome runHeadless(Rig& rig, const std::function<void(Console&)>& program);

// Row `row` (1-based) as 80 characters, code page 437 codes as bytes.
std::string rowText(const Screen& screen, int row);
// The whole screen: 25 lines of rowText joined by '\n'.
std::string screenText(const Screen& screen);
// Row `row` as 80 two-character attribute codes: text colour hex digit then
// background digit, e.g. "E1" for yellow on blue; blink shows as a lower-case text digit.
std::string rowColors(const Screen& screen, int row);
// One attribute code for a cell, as in rowColors.
std::string cellColor(const Screen& screen, int row, int column);

// `s` repeated `n` times, for expected rows of text or colour codes.
std::string repeat(const std::string& s, int n);

// Writes `bytes` to `path` / reads a whole file as bytes.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// A fresh empty directory that becomes the current directory for the life of
// the object; the old one is restored and the directory removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// The character type of `locale` for the life of the object.
// Sets (or, given nullptr, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class ScopedLocale {
public:
    explicit ScopedLocale(const char* locale);
    ~ScopedLocale();

private:
    std::string was_;
};

}  // namespace kx::test
