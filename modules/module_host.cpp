#include "modules/module_host.h"

#include <new>

#include "commandbar/command_bar.h"
#include "console/error_words.h"
#include "console/key_polling.h"
#include "console/keys.h"
#include "modules/screen_text.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr int TITLE_ROW = 1, TITLE_COLUMN = 20;
constexpr int PROMPT_ROW = 4, CHOICE_COLUMN = 10, FIRST_CHOICE_ROW = 7;
constexpr std::size_t MOST_SPACED_LINES = 6;
constexpr int PANEL_COLUMN = 53, PANEL_WIDTH = 27, PANEL_FIRST_ROW = 3, PANEL_LAST_ROW = 21;
constexpr const char* PRESS_CHOICE = " Press choice number ";
constexpr const char* ESCAPE_CHOICE = "<ESC> Back to KOVEX";

void panelLine(ModuleContext& ctx, int row, const Text& text) {
    ctx.console.locate(row, PANEL_COLUMN);
    ctx.console.printText(fitToWidth(text, PANEL_WIDTH));
}

void drawPanel(ModuleContext& ctx, const ModuleDefinition& module) {
    const InForce& f = ctx.inForce;
    setControlKeyColors(ctx.console, ctx.settings);
    panelLine(ctx, PANEL_FIRST_ROW, "IN FORCE");
    panelLine(ctx, 5, "Texts:");
    panelLine(ctx, 6, f.texts.empty() ? "none chosen" : f.texts);
    int row = 8;
    if (module.showsStopList) {
        panelLine(ctx, row++, "Stop list:");
        panelLine(ctx, row++, f.stopList.empty() ? "none" : f.stopList);
        ++row;
        panelLine(ctx, row++, "Minimum length:");
        panelLine(ctx, row++, std::to_string(f.minimumLength));
        panelLine(ctx, row++, f.numbers ? "Numbers: counted" : "Numbers: not counted");
    }
    if (module.showsLetterCase) panelLine(ctx, row++, f.caseCounts ? "Letter case: counts" : "Letter case: ignored");
    if (!f.reference.empty()) panelLine(ctx, row++, "Reference: " + f.reference);
    if (!f.sequences.empty()) panelLine(ctx, row++, "Sequences: " + f.sequences);
    if (!f.window.empty()) panelLine(ctx, row++, "Window: " + f.window);
    if (module.showsStopList || module.showsLetterCase) ++row;
    panelLine(ctx, row++, "Last written:");
    panelLine(ctx, row++, f.lastWritten.empty() ? "nothing yet" : f.lastWritten);
    ++row;
    for (std::size_t at = 0; at < f.notice.size() && row <= PANEL_LAST_ROW; at += PANEL_WIDTH)
        panelLine(ctx, row++, f.notice.substr(at, PANEL_WIDTH));
}

const ModuleChoice* choiceOf(const ModuleDefinition& module, const Text& key) {
    if (key.size() != 1 || key[0] < '1' || key[0] > '9') return nullptr;
    for (const ModuleChoice& choice : module.choices)
        if (choice.text[1] == key[0]) return &choice;
    return nullptr;
}

// Polls until a choice: command letters run at once, Escape goes back to the
// suite's title screen, any other key beeps.
const ModuleChoice& takeChoice(ModuleContext& ctx, const ModuleDefinition& module) {
    for (;;) {
        const Text key = pollKey(ctx.console);
        const int code = charCode(key);
        if (isCommandCode(code)) {
            ctx.quitting = code == control::of('Q');
            runCommand(ctx.console, CommandHost{ctx.settings, false, {}}, code);
        }
        if (code == control::ESCAPE) ctx.console.transferToModule(SUITE_MODULE);
        if (const ModuleChoice* choice = choiceOf(module, key)) return *choice;
        ctx.console.beep();
    }
}

void showMenuAndRunChoice(ModuleContext& ctx, const ModuleDefinition& module) {
    drawModuleMenu(ctx, module);
    const ModuleChoice& choice = takeChoice(ctx, module);
    choice.run(ctx);
}

}  // namespace

void drawModuleMenu(ModuleContext& ctx, const ModuleDefinition& module) {
    Console& c = ctx.console;
    drawFrameAndBar(c, ctx.settings);
    drawMenuBox(c, ctx.settings);
    setControlKeyColors(c, ctx.settings);
    c.locate(TITLE_ROW, TITLE_COLUMN);
    c.printLine(module.title);
    setPromptColors(c, ctx.settings);
    c.locate(PROMPT_ROW, CHOICE_COLUMN);
    c.printLine(PRESS_CHOICE);
    setMenuColors(c, ctx.settings);
    // Every second row, or one after another for a menu of more than six
    // lines (the Escape line among them), so that all fit in the box.
    const int step = module.choices.size() + 1 > MOST_SPACED_LINES ? 1 : 2;
    int row = FIRST_CHOICE_ROW;
    for (const ModuleChoice& choice : module.choices) {
        c.locate(row, CHOICE_COLUMN);
        c.printLine(choice.text);
        row += step;
    }
    c.locate(row, CHOICE_COLUMN);
    c.printLine(ESCAPE_CHOICE);
    drawPanel(ctx, module);
    setMenuColors(c, ctx.settings);
}

void showInForce(ModuleContext& ctx) {
    if (!ctx.module) return;
    setControlKeyColors(ctx.console, ctx.settings);
    for (int row = PANEL_FIRST_ROW; row <= PANEL_LAST_ROW; ++row) panelLine(ctx, row, Text(PANEL_WIDTH, ' '));
    drawPanel(ctx, *ctx.module);
    setMenuColors(ctx.console, ctx.settings);
}

void runModule(Console& console, const ModuleDefinition& module) {
    console.initConsole();
    ModuleContext ctx{console, loadSettings(console)};
    ctx.module = &module;
    setMenuColors(console, ctx.settings);
    runFromRestartPoint([&] {
        try {
            showMenuAndRunChoice(ctx, module);
        } catch (const BackToMenu&) {
            console.abandonFiles();
        } catch (const ProgramEnd&) {
            // The console ends the program on Ctrl+Break; in a module it goes
            // back to the menu instead, dropping what was being written. QUIT
            // still ends.
            if (ctx.quitting) throw;
            console.abandonFiles();
        } catch (const std::bad_alloc&) {
            // An analysis too large for the memory there is: said in the panel, the menu again.
            console.abandonFiles();
            ctx.inForce.notice = "Error " + std::to_string(OUT_OF_MEMORY) + ": " + errorReason(OUT_OF_MEMORY);
        } catch (const RunError& error) {
            // A run that failed (a temporary file that cannot be made or
            // written, a locale without a collation): its cause in words in
            // the panel, the menu again.
            console.abandonFiles();
            ctx.inForce.notice = cellsOfUtf8(plainErrorWords(error));
        }
    });
}

}  // namespace kx
