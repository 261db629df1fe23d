#include "fuzz/checks/editor_round_trip.h"

#include <vector>

#include "console/items.h"
#include "console/text_form.h"
#include "console/text_input.h"
#include "console/utf8.h"
#include "console/utf8_lines.h"
#include "editor/editor_steps.h"
#include "fuzz/checks/fuzz_check.h"
#include "fuzz/checks/fuzz_console.h"
#include "fuzz/checks/fuzz_files.h"
#include "host/locale.h"

namespace kx::fuzz {
namespace {

const Text TEXT_NAME = "text.txt";
const Text SAVED_NAME = "saved.txt";
constexpr char CTRL_Z = '\x1a';

using Lines = std::vector<Text>;

// The file's form, judged from its first bytes as the editor does, and by
// the first line end after them where they hold none.
TextForm formOf(const Text& file) {
    const std::string_view head = std::string_view(file).substr(0, TEXT_FORM_SCAN);
    const bool cut = file.size() > TEXT_FORM_SCAN;
    TextForm form = textFormOfHead(head, cut, localeIsUtf8());
    if (lineEndsFollowHead(head, cut)) {
        const std::size_t end = file.find_first_of(std::string_view("\r\n\x1a", 3), TEXT_FORM_SCAN);
        form.lineEnds = lineEndsOfFirstEnd(end == Text::npos || file[end] == CTRL_Z ? NO_BYTE : file[end]);
    }
    return form;
}

// The file's lines by the whole-line rules, uncut, up to the Ctrl+Z that ends
// the data, after the byte-order mark of a UTF-8 text.
Lines wholeLinesOf(const Text& file, const TextForm& form) {
    MemorySource source(form.byteOrderMark ? file.substr(UTF8_BYTE_ORDER_MARK.size()) : file);
    Lines lines;
    while (auto line = takeWholeLine(source, file.size() + 1, form.lineEnds)) lines.push_back(std::move(*line));
    return lines;
}

struct Load {
    Lines lines;  // as the buffer holds them: a UTF-8 text's as code page 437 codes
    bool longFile = false;
};

// What the editor must hold: at most BUFFER_CAPACITY lines, up to and with the
// first line of more characters than the text limit, cut to it. More than
// MAX_LINES lines, a line over the limit or a Ctrl+Z before the last byte
// make a long file.
Load expectedLoad(const Text& file, const Lines& all, const TextForm& form) {
    Load load;
    for (const Text& bytes : all) {
        if (load.lines.size() == BUFFER_CAPACITY) break;
        const Text line = form.utf8 ? decodeUtf8Line(bytes).codes : bytes;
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

// What a save must write for the lines as the file held them: the byte-order
// mark, then each line and its line end (CR LF, or LF in a Unix text file), a
// line of one blank as an empty line.
Text lineEndForm(const Lines& lines, const TextForm& form) {
    const Text lineEnd = form.lineEnds == LineEnds::Lf ? "\n" : "\r\n";
    Text bytes = form.byteOrderMark ? Text(UTF8_BYTE_ORDER_MARK) : Text();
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

// The lines as the file holds them.
Lines fileLines(const EditorState& s) {
    Lines lines;
    for (int i = 1; i <= s.lineCount; ++i) lines.push_back(s.fileLine(i));
    return lines;
}

// The lines a save leaves: a line of one blank becomes empty.
Lines asSaved(Lines lines) {
    for (Text& line : lines)
        if (line == " ") line.clear();
    return lines;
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
    const TextForm form = formOf(file);
    const Lines all = wholeLinesOf(file, form);
    const Load expected = expectedLoad(file, all, form);
    require(state.longFile == (expected.longFile ? 1 : 0), "long-file flag wrong for the file's lines");
    require(linesHeld(state) == expected.lines, "loaded lines differ from the file's lines");
    if (expected.longFile) return;  // never written
    require(fileLines(state) == all, "a line the user left alone would not be written as it was read");
    const Text saved = savedBytes(rig, state);
    require(saved == lineEndForm(all, form), "saved bytes are not the line-end form of the loaded lines");
    // Under the CR LF rules a last line that ends in an LF takes the CR written
    // after it into itself on the next load; every other text loads again as
    // the same lines in the same form.
    if (form.lineEnds == LineEnds::CrLf && !all.empty() && all.back().ends_with('\n')) return;
    const EditorState again = loaded(rig, SAVED_NAME);
    require(again.textForm.lineEnds == form.lineEnds, "a saved text changed its line-end form");
    require(linesHeld(again) == asSaved(linesHeld(state)) && fileLines(again) == asSaved(fileLines(state)),
            "a saved text loads as other lines");
    require(savedBytes(rig, again) == saved, "a saved text changed when loaded and saved again");
}

}  // namespace kx::fuzz
