#pragma once
// Where a text's codings live and how each change reaches the disk: the code
// file "<text>.cod" beside the text, or, where the text's folder cannot take
// it, in the state folder under the text's full path.
#include <functional>
#include <optional>
#include <string>

#include "analysis/code_file.h"
#include "analysis/word_options.h"
#include "console/console.h"

namespace kx {

// A fault with a text's code file the user can mend (or leave alone).
struct CodeFileFault {
    Text message;
};

class CodeStore {
public:
    // Finds and reads the code file of `text`; none yet gives no codings.
    // Throws ReadFailure for the text, CodeFileFault for a code file that
    // cannot be read or is none.
    CodeStore(Console& console, const NamedText& text);

    const std::vector<Coding>& codings() const { return file_.codings; }
    // The text is not what it was when it was coded.
    bool textChanged() const { return hadFile_ && file_.stamp != textStamp_; }
    bool inStateFolder() const { return inStateFolder_; }
    const Text& location() const { return location_; }  // program form

    // Each change is written at once, with the text's present stamp. A code
    // file changed on disk since it was read is read again first, so that
    // the change goes onto what is there. Throws RunError when it cannot be
    // written anywhere.
    void add(const Coding& coding);
    void remove(const Coding& coding);

private:
    void readFile();
    void write();
    void change(const std::function<void(std::vector<Coding>&)>& apply);
    Console& console_;
    std::string textPath_;
    TextStamp textStamp_;
    CodeFile file_;
    Text location_;
    FileStamp diskStamp_;
    bool hadFile_ = false;
    bool inStateFolder_ = false;
};

// The code file of the text at host path `textPath` in the state folder:
// named as rescue copies are, after the text's full path with '/' written as
// '%', plus ".cod"; empty where there is no usable state folder (made where
// `create`).
std::string stateCodeFilePath(const std::string& textPath, bool create);

}  // namespace kx
