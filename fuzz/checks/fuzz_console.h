#pragma once
// A console on keys from the fuzz input, with no terminal and no processes.
#include <deque>

#include "console/console.h"
#include "files/file_table.h"

namespace kx::fuzz {

// Keys given in order; waiting for one more than was given is a failure.
class FuzzKeys : public KeySource {
public:
    void add(Text key) { keys_.push_back(std::move(key)); }
    std::optional<Text> poll(int timeoutMs) override;
    bool takeBreak() override { return false; }
    void discardWaiting() override { keys_.clear(); }

private:
    std::deque<Text> keys_;
};

class NoDisplay : public Display {
public:
    void flush(const Screen&) override {}
    void invalidate() override {}
    void beep() override {}
    void showLine(const Text&) override {}
};

// No check transfers or runs children: reaching either is a failure.
class NoProcesses : public ProcessServices {
public:
    [[noreturn]] void transfer(const Text& moduleName, const Text& screenState, Where where) override;
    bool runChild(const Text& command, Where where) override;
};

struct FuzzRig {
    FuzzKeys keys;
    NoDisplay display;
    NoProcesses processes;
    FileTable files;
    Console console{keys, display, processes, files};
};

}  // namespace kx::fuzz
