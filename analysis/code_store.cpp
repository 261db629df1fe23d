/*
 * Finds the code file that belongs to a text, loads it and writes changes to it. loadCodings
 * stamps the text, picks the place, reads the file there and re-anchors the codings if the text is
 * no longer the one they were made for. CodeStore holds that result in loaded_, and its editing
 * methods all go through change(), which applies the edit to what the file holds at that moment.
 * When the chosen place cannot be used, change() turns to the state folder. The copy in memory
 * takes an edit after the write has succeeded.
 */
#include "analysis/code_store.h"

#include <algorithm>

#include "console/run_error.h"
#include "console/text_files.h"

namespace kx {
namespace {

constexpr const char* EXTENSION = ".cod";
constexpr const char* KEPT_EXTENSION = ".cod.before";

// An empty path stands for "no state folder" throughout, so it counts as no file.
bool hasFile(const std::string& path) { return !path.empty() && textFiles().hasEntry(path); }

std::string folderOf(const std::string& host) {
    const auto slash = host.rfind('/');
    // The slash is kept, so a text in the root folder gives "/" and not an empty path.
    return slash == std::string::npos ? "." : host.substr(0, slash + 1);
}

// The code file at `path`; nothing where there is none. Throws CodeFileFault.
std::optional<CodeFile> readAt(const std::string& path) {
    try {
        // Tested before opening; a file of exactly the limit still passes. The throw is caught
        // just below and gets the path added.
        if (textFiles().sizeOf(path) > LARGEST_CODE_FILE) throw NoCodeFile{"is larger than 64 MB"};
        const auto input = textFiles().openOwnFile(path);
        if (!input) return std::nullopt;
        return readCodeFile(*input);
    } catch (const NoCodeFile& no) {
        throw CodeFileFault{path + " " + no.why + "; it is left alone"};
    } catch (const ReadFailure& failure) {
        throw CodeFileFault{path + ": " + failure.reason};
    }
}

// Compares size and CRC, not the bytes themselves. A file that cannot be read counts as different.
bool sameBytes(const std::string& a, const std::string& b) {
    try {
        return stampOfText(a) == stampOfText(b);
    } catch (const ReadFailure&) {
        return false;
    }
}

// An old-style state copy counts only for the text it was made for.
bool stampMatches(const std::string& path, const TextStamp& stamp) {
    try {
        const auto file = readAt(path);
        return file && file->stamp == stamp;
    } catch (const CodeFileFault&) {
        return false;
    }
}

// The flag compares memory with the file's line numbers; once the new numbers are written, nothing
// counts as moved.
void clearMoves(CodeFile& file) {
    for (Coding& c : file.codings) c.moved = false;
}

}  // namespace

std::string stateCodeFilePath(const std::string& textPath, bool create) {
    return textFiles().statePath(textPath, EXTENSION, create);
}

// The first match wins: a file in the state folder, an old state copy with this text's stamp, a
// file beside the text, then a place for a new one. `path` is where changes go and `readFrom`
// where the codings come from.
CodeFilePlace placeOfCodeFile(const std::string& textPath, const TextStamp& stamp, bool create) {
    const std::string beside = textPath + EXTENSION;
    const std::string state = stateCodeFilePath(textPath, create);
    if (hasFile(state)) {
        CodeFilePlace place{state, state, true, ""};
        if (hasFile(beside) && !textFiles().isPlanted(beside) && !sameBytes(state, beside))
            place.notice = "Codings read from " + state + ", not from " + beside;
        return place;
    }
    const std::string old = textFiles().oldStatePath(textPath, EXTENSION);
    // Read from the old place but written to the new one; change() removes the old copy after its
    // first write.
    if (!state.empty() && hasFile(old) && stampMatches(old, stamp)) return {state, old, true, ""};
    if (hasFile(beside)) {
        if (!textFiles().isPlanted(beside) || state.empty()) return {beside, beside, false, ""};
        // The state folder has no file at this point, so the codings start out empty.
        return {state, state, true, beside + " may have been planted by another user; it is not read"};
    }
    if (!state.empty() && !textFiles().takesNewFiles(folderOf(textPath)))
        return {state, state, true, "Codings kept in the state folder: " + state};
    return {beside, beside, false, ""};
}

LoadedCodings loadCodings(const std::string& textPath, bool create) {
    LoadedCodings loaded;
    // Taken before the place is chosen, which needs it to judge an old state copy.
    loaded.stamp = stampOfText(textPath);
    loaded.lines = linesOfText(textPath);
    loaded.place = placeOfCodeFile(textPath, loaded.stamp, create);
    auto read = readAt(loaded.place.readFrom);
    loaded.hadFile = read.has_value();
    if (read) loaded.file = std::move(*read);
    // The codings fit the text as they stand. Taking the fresh hashes gives a version 1 file its H
    // lines at the next write.
    if (!loaded.hadFile || loaded.file.stamp == loaded.stamp) {
        loaded.file.stamp = loaded.stamp;
        loaded.file.lineHashes = loaded.lines.hashes;
        return loaded;
    }
    // Without hashes on both sides the lines cannot be followed. The codings keep their numbers
    // and the file its old stamp, so the mismatch stays visible.
    if (!loaded.file.lineHashes || !loaded.lines.hashes) {
        loaded.textChanged = true;
        return loaded;
    }
    const Reanchoring done = reanchor(loaded.file.codings, *loaded.file.lineHashes, *loaded.lines.hashes);
    if (done.moved + done.changed + done.lost > 0) loaded.reanchored = done;
    // Stamp and hashes must change together with the codings; with the old ones left, merged()
    // would re-anchor the moved codings a second time.
    loaded.file.stamp = loaded.stamp;
    loaded.file.lineHashes = loaded.lines.hashes;
    return loaded;
}

CodeStore::CodeStore(const NamedText& text) : textPath_(text.path), loaded_(loadCodings(text.path, true)) {}

// What the file holds now (or, for a file not made yet, what was read),
// moved with its lines where the text changed since, with the change.
std::string CodeStore::merged(TextInput* now, const Apply& apply, CodeFile& result) {
    CodeFile current = loaded_.file;
    if (now) {
        if (textFiles().sizeOf(loaded_.place.path) > LARGEST_CODE_FILE) throw NoCodeFile{"is larger than 64 MB"};
        // Reading again keeps what someone else wrote to the file since it was loaded.
        current = readCodeFile(*now);
    }
    if (current.stamp != loaded_.stamp && current.lineHashes && loaded_.lines.hashes) {
        // Taken now because reanchor() changes the codings in place.
        const std::string before = codeFileBytes(current);
        const Reanchoring done = reanchor(current.codings, *current.lineHashes, *loaded_.lines.hashes);
        if (done.changed + done.lost > 0) keepBefore(before);
    }
    // After the re-anchoring, because the caller names codings by the line numbers of the text as
    // loaded.
    apply(current);
    // Done even where no re-anchoring was possible: writing accepts the line numbers as they are
    // for the present text.
    current.stamp = loaded_.stamp;
    current.lineHashes = loaded_.lines.hashes;
    clearMoves(current);
    result = current;
    return codeFileBytes(current);
}

// Once, before a re-anchoring marks a coding changed or lost.
void CodeStore::keepBefore(const std::string& bytes) {
    const std::string path = textFiles().statePath(textPath_, KEPT_EXTENSION, true);
    if (path.empty()) return;
    try {
        // Ignores what the copy held, so an earlier one is replaced.
        textFiles().updateLocked(path, [&bytes](TextInput*) { return bytes; });
        // Set after the write, so it names a copy that was really made.
        keptBefore_ = path;
    } catch (const RunError&) {
        // the re-anchoring goes on without its copy, as the notice then says
    }
}

void CodeStore::change(const Apply& apply) {
    CodeFilePlace& place = loaded_.place;
    CodeFile result;
    // May run twice, here and for the state folder. Each run starts from a fresh CodeFile, so the
    // change is not applied on top of itself.
    const auto make = [&](TextInput* now) { return merged(now, apply, result); };
    try {
        textFiles().updateLocked(place.path, make);
    } catch (const NoCodeFile& no) {
        // This call always ends in an exception, so the lines after the try block are not reached
        // from here.
        keepInStateFolder(apply, place.path + " " + no.why + "; it is left alone");
    } catch (const ReadFailure& failure) {
        keepInStateFolder(apply, place.path + ": " + failure.reason);
    } catch (const RunError&) {
        const std::string state = stateCodeFilePath(textPath_, true);
        // Already in the state folder, or there is none: no other place is left, and the first
        // error goes on to the caller.
        if (place.inStateFolder || state.empty()) throw;
        // `place` refers into loaded_, so merged() sees the new path as well.
        place = {state, state, true, "Codings kept in the state folder: " + state};
        textFiles().updateLocked(state, make);
    }
    loaded_.file = std::move(result);
    loaded_.hadFile = true;
    loaded_.textChanged = false;
    // The old copy goes only after the new file is written; removed earlier, a failed write would
    // lose the codings.
    if (place.readFrom != place.path) textFiles().removeEntry(place.readFrom);
    place.readFrom = place.path;
}

// The code file became unusable: the change goes onto what was read, in the
// state folder, which is the one read from then on.
void CodeStore::keepInStateFolder(const Apply& apply, const Text& why) {
    const std::string state = stateCodeFilePath(textPath_, true);
    // There is nowhere else to write, so loaded_ stays as it was and the message says so.
    if (loaded_.place.inStateFolder || state.empty()) throw CodeFileFault{why + "; the change is NOT saved"};
    loaded_.place = {state, state, true, "Codings kept in the state folder: " + state};
    CodeFile result;
    textFiles().updateLocked(state, [&](TextInput* now) { return merged(now, apply, result); });
    loaded_.file = std::move(result);
    // Thrown although the change is saved, so the caller learns why the place changed. Memory was
    // updated first and matches the new file.
    throw CodeFileFault{why + "; the codings are kept in " + state};
}

void CodeStore::add(const Coding& coding) {
    change([&](CodeFile& file) {
        auto it = std::find_if(file.codings.begin(), file.codings.end(),
                               [&](const Coding& c) { return sameCoding(c, coding); });
        // A repeated coding adds no second entry, and the one there keeps its memo.
        if (it == file.codings.end())
            file.codings.push_back(coding);
        else
            it->mark = CodingMark::None;  // coded again: what it covers is meant
    });
}

// The memo is part of the Coding and goes with it. A coding not in the file removes nothing, but
// the file is still written.
void CodeStore::remove(const Coding& coding) {
    change([&](CodeFile& file) { std::erase_if(file.codings, [&](const Coding& c) { return sameCoding(c, coding); }); });
}

// Does nothing to the codings if none matches. The memo becomes part of one line of the file, so
// it must hold no line break.
void CodeStore::setMemo(const Coding& coding, const std::string& memo) {
    change([&](CodeFile& file) {
        for (Coding& c : file.codings)
            if (sameCoding(c, coding)) c.memo = memo;
    });
}

// `code` is the map key as given, so it must be in upper case like the keys read from a file.
void CodeStore::setCodeMemo(const std::string& code, const std::string& memo) {
    change([&](CodeFile& file) {
        if (memo.empty())
            file.codeMemos.erase(code);
        else
            file.codeMemos[code] = memo;
    });
}

// An empty change still writes the re-anchored ranges with the present stamp and hashes, and
// clears textChanged.
void CodeStore::settle() {
    change([](CodeFile&) {});
}

}  // namespace kx
