#include "fuzz/checks/editor_round_trip.h"

#include <algorithm>
#include <vector>

#include "editor/file_loading.h"
#include "editor/save.h"
#include "files/items.h"
#include "files/text_form.h"
#include "fuzz/checks/fuzz_check.h"
#include "fuzz/checks/fuzz_console.h"
#include "fuzz/checks/fuzz_files.h"

namespace kx::fuzz {
namespace {

const Text TEXT_NAME = "text.txt";
const Text SAVED_NAME = "saved.txt";
constexpr char CTRL_Z = '\x1a';

using Lines = std::vector<Text>;

// How the file's lines end, judged from its first bytes as the editor does.
LineEnds lineEndsOf(const Text& file) {
    return textFormOfHead(std::string_view(file).substr(0, TEXT_FORM_SCAN), file.size() >= TEXT_FORM_SCAN).lineEnds;
}

// The file's lines by the whole-line rules, uncut, up to the Ctrl+Z that ends the data.
Lines wholeLinesOf(const Text& file, LineEnds ends) {
    MemorySource source(file);
    Lines lines;
    while (auto line = takeWholeLine(source, file.size() + 1, ends)) lines.push_back(std::move(*line));
    return lines;
}

struct Load {
    Lines lines;
    bool longFile = false;
};

// What the editor must hold: at most BUFFER_CAPACITY lines, up to and with the
// first line over the text limit, cut to it. More than MAX_LINES lines, a line
// over the limit or a Ctrl+Z before the last byte make a long file.
Load expectedLoad(const Text& file, LineEnds ends) {
    const Lines all = wholeLinesOf(file, ends);
    Load load;
    for (const Text& line : all) {
        if (load.lines.size() == BUFFER_CAPACITY) break;
        load.lines.push_back(line.substr(0, MAX_TEXT));
        if (line.size() > MAX_TEXT) {
            load.longFile = true;
            break;
        }
    }
    const std::size_t stop = file.find(CTRL_Z);
    if (all.size() > MAX_LINES || (stop != Text::npos && stop + 1 < file.size())) load.longFile = true;
    return load;
}

// What a save must write for the lines: each line and its line end (CR LF,
// or LF in a Unix text file), a line of one blank as an empty line.
Text lineEndForm(const Lines& lines, LineEnds ends) {
    const Text lineEnd = ends == LineEnds::Lf ? "\n" : "\r\n";
    Text bytes;
    for (const Text& line : lines) bytes += (line == " " ? Text() : line) + lineEnd;
    return bytes;
}

EditorState loaded(FuzzRig& rig, const Text& name) {
    EditorState state;
    state.fileName = name;
    const Settings settings;
    EditorContext ed{rig.console, settings, state};
    loadFile(ed);
    return state;
}

Lines linesHeld(const EditorState& s) {
    return Lines(s.lineBuffer.begin() + 1, s.lineBuffer.begin() + 1 + s.lineCount);
}

Text savedBytes(FuzzRig& rig, const EditorState& s) {
    writeBuffer(rig.console, s, SAVED_NAME);
    return readFile(SAVED_NAME);
}

}  // namespace

void checkEditorRoundTrip(const Text& file) {
    writeFile(TEXT_NAME, file);
    FuzzRig rig;
    const EditorState state = loaded(rig, TEXT_NAME);
    const LineEnds ends = lineEndsOf(file);
    const Load expected = expectedLoad(file, ends);
    require(state.longFile == (expected.longFile ? 1 : 0), "long-file flag wrong for the file's lines");
    require(linesHeld(state) == expected.lines, "loaded lines differ from the file's lines");
    if (expected.longFile) return;  // never written
    const Text saved = savedBytes(rig, state);
    require(saved == lineEndForm(expected.lines, ends), "saved bytes are not the line-end form of the loaded lines");
    // Under the CR LF rules a last line that ends in an LF takes the CR written
    // after it into itself on the next load, so only other texts are settled
    // after one save.
    if (ends == LineEnds::CrLf && !expected.lines.empty() && expected.lines.back().ends_with('\n')) return;
    // A line of a Unix text file that ends in a CR is saved as a CR LF, so
    // the next load may judge the file a CR LF file.
    if (ends == LineEnds::Lf && std::any_of(expected.lines.begin(), expected.lines.end(),
                                            [](const Text& line) { return line.ends_with('\r'); }))
        return;
    require(savedBytes(rig, loaded(rig, SAVED_NAME)) == saved, "a saved text changed when loaded and saved again");
}

}  // namespace kx::fuzz
