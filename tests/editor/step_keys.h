#pragma once
// A key script with more kinds of step than ScriptedKeys: a pause in the typing
// (the console flushes its display), an action run between two keys, and the
// terminal going away.
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "console/program_host.h"
#include "editor/editor_program.h"
#include "tests/support/headless.h"

namespace kx::test {

class StepKeys : public KeySource {
public:
    void key(const Text& k) { steps_.push_back({Step::Key, k, {}}); }
    void keys(const std::vector<Text>& ks) {
        for (const auto& k : ks) key(k);
    }
    void type(const std::string& text) {
        for (char ch : text) key(Text(1, ch));
    }
    void pause() { steps_.push_back({Step::Pause, {}, {}}); }
    void then(std::function<void()> action) { steps_.push_back({Step::Action, {}, std::move(action)}); }
    void hangUp(int signal = SIGHUP) { steps_.push_back({Step::HangUp, Text(1, static_cast<char>(signal)), {}}); }
    void breakKey() { steps_.push_back({Step::Break, {}, {}}); }

    std::optional<Text> poll(int timeoutMs) override {
        for (; next_ < steps_.size(); ++next_) {
            const Step& step = steps_[next_];
            switch (step.kind) {
                case Step::Key:
                    return steps_[next_++].key;
                case Step::Pause:
                    if (timeoutMs == 0) {
                        ++next_;
                        return std::nullopt;
                    }
                    break;
                case Step::Action:
                    step.action();
                    break;
                case Step::HangUp:
                    ++next_;
                    throw TerminalLost{static_cast<unsigned char>(step.key[0])};
                case Step::Break:
                    breakRequested_ = true;
                    break;
            }
        }
        if (timeoutMs != 0) throw ScriptEnd{};
        return std::nullopt;
    }
    bool takeBreak() override {
        if (next_ < steps_.size() && steps_[next_].kind == Step::Break) {
            breakRequested_ = true;
            ++next_;
        }
        const bool requested = breakRequested_;
        breakRequested_ = false;
        return requested;
    }
    void discardWaiting() override { next_ = steps_.size(); }

private:
    struct Step {
        enum Kind { Key, Pause, Action, HangUp, Break } kind;
        Text key;
        std::function<void()> action;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool breakRequested_ = false;
};

// A console on StepKeys and a display of the test's choice.
struct StepRig {
    explicit StepRig(Display& display) : console{keys, display, processes, files} {}
    StepKeys keys;
    FakeProcesses processes;
    FileTable files;
    Console console;

    // Runs the editor inside the program host; returns the exit status (0 after
    // its end or the end of the script, 1 after an error stop, 128 plus the
    // signal when the terminal went away).
    int run() {
        return hostProgram(console, [](Console& c) {
            try {
                runEditorProgram(c);
            } catch (const ScriptEnd&) {
                throw ProgramEnd{};
            }
        });
    }
};

}  // namespace kx::test
