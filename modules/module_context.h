#pragma once
// What a module holds for its whole run: the console, the settings read at
// start-up, and what the user has put in force on its menu.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "settings/settings.h"

namespace kx {

// Thrown to leave an entry, a screen or a run and show the module's menu again.
struct BackToMenu {};

struct InForce {
    Text texts;          // the text set as typed: names and patterns
    Text stopList;       // the stop list's name, empty for none
    std::vector<std::string> stopWords;  // its words, UTF-8
    int minimumLength = 1;
    bool numbers = false;  // numbers count as words
    bool caseCounts = false;  // "The" and "the" are two words
    Text reference;      // keyness' reference texts as typed
    Text sequences;      // what the last word sequences used: "3 words, at least 2"
    Text window;         // what the last collocates used: "5,5, at least 3"
    Text lastWritten;    // the last result or text written
    Text notice;         // a note for the panel, e.g. where a code file went
};

struct ModuleDefinition;

struct ModuleContext {
    ModuleContext(Console& c, Settings loaded) : console(c), settings(std::move(loaded)) {}

    Console& console;
    Settings settings;
    InForce inForce;
    const ModuleDefinition* module = nullptr;  // the module that runs, for its panel
    bool quitting = false;  // QUIT runs: its end is the program's, not a break
    // The time a run's progress is measured by; tests set their own.
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

}  // namespace kx
