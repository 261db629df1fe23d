#pragma once
// Where a text's codings are and how each change reaches the disk. One rule
// for reading and writing alike: the state folder's copy when it exists, else
// exactly "<text>.cod" beside the text; where the text's folder cannot take
// it, or the file beside it is one another user may have planted, the state
// folder. Every change is made under the code file's lock onto what the file
// holds then, so two sessions coding one text merge, never overwrite.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "analysis/code_file.h"
#include "analysis/line_anchors.h"
#include "analysis/word_options.h"

namespace kx {

// A fault with a text's code file the user can mend (or leave alone).
struct CodeFileFault {
    Text message;  // UTF-8
};

struct CodeFilePlace {
    std::string path;         // host path of the code file, there or not yet
    std::string readFrom;     // where its codings are read now: `path`, or the old-style state name
    bool inStateFolder = false;
    std::string notice;       // what the module says about the place, where anything
};

// The place of the code file of the text at host path `textPath`, the state
// folder made where `create`. The old-style state name counts only when its
// stamp is the text's.
CodeFilePlace placeOfCodeFile(const std::string& textPath, const TextStamp& stamp, bool create);

// A text's codings as read, moved with their lines where the text changed.
struct LoadedCodings {
    CodeFilePlace place;
    TextStamp stamp;           // the text's now
    TextLines lines;           // the text's now
    CodeFile file;             // stamp and hashes the text's where re-anchored
    bool hadFile = false;
    bool textChanged = false;  // changed, and no hashes to follow it by
    std::optional<Reanchoring> reanchored;
};
// Reads the codings of the text at `textPath`, re-anchored in memory.
// Throws ReadFailure for the text, CodeFileFault for its code file.
LoadedCodings loadCodings(const std::string& textPath, bool create);

class CodeStore {
public:
    // Throws as loadCodings.
    explicit CodeStore(const NamedText& text);

    const std::vector<Coding>& codings() const { return loaded_.file.codings; }
    const std::map<std::string, std::string>& codeMemos() const { return loaded_.file.codeMemos; }
    std::uint64_t lineCount() const { return loaded_.lines.count; }
    bool textChanged() const { return loaded_.textChanged; }
    const std::optional<Reanchoring>& reanchored() const { return loaded_.reanchored; }
    bool inStateFolder() const { return loaded_.place.inStateFolder; }
    const std::string& location() const { return loaded_.place.path; }  // host path
    const std::string& placeNotice() const { return loaded_.place.notice; }
    // Where the code file was kept before a re-anchoring that marked a
    // coding changed or lost; empty where none was.
    const std::string& keptBefore() const { return keptBefore_; }

    // Each change is made under the code file's lock onto what it holds then,
    // and written at once with the text's stamp and line hashes. Throws
    // RunError when it cannot be written anywhere; CodeFileFault when the code
    // file is no longer one, the change then kept in the state folder where
    // it can be.
    void add(const Coding& coding);
    void remove(const Coding& coding);
    void setMemo(const Coding& coding, const std::string& memo);
    void setCodeMemo(const std::string& code, const std::string& memo);
    // Writes the re-anchored codings, the new stamp and hashes.
    void settle();

private:
    using Apply = std::function<void(CodeFile&)>;
    void change(const Apply& apply);
    std::string merged(TextInput* now, const Apply& apply, CodeFile& result);
    void keepInStateFolder(const Apply& apply, const Text& why);
    void keepBefore(const std::string& bytes);

    std::string textPath_;
    LoadedCodings loaded_;
    std::string keptBefore_;
};

// The code file of the text at host path `textPath` in the state folder;
// empty where there is no usable state folder (made where `create`).
std::string stateCodeFilePath(const std::string& textPath, bool create);

}  // namespace kx
