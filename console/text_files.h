#pragma once
// The texts the analyses read, stop lists and code files among them, the
// folders they are found in, and kxtext's standard output; the file layer implements it and programs/
// hands it over at start-up, as FileServices is handed to the console.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/scratch_file.h"
#include "console/text.h"
#include "console/text_input.h"

namespace kx {

// What a file shall hold, made from what it holds now (nothing when there is
// no file yet).
using LockedChange = std::function<std::string(TextInput* now)>;

class TextFiles {
public:
    virtual ~TextFiles() = default;
    // The text at host path `path` ("-": standard input), opened to read it
    // as a file to edit is: walked by descriptors, a link that another user
    // may have planted in a world-writable folder (sticky or not) on the way
    // or at its end never followed, anything but a regular file refused.
    // Throws ReadFailure with the reason in words.
    virtual std::unique_ptr<TextInput> openText(const std::string& path) = 0;
    // Whether there is an entry at `path`, a link leading nowhere too.
    virtual bool hasEntry(const std::string& path) = 0;
    // Whether `path` leads to something, its links followed.
    virtual bool leadsAnywhere(const std::string& path) = 0;
    // Whether `path` leads to a regular file.
    virtual bool isRegularFile(const std::string& path) = 0;
    // The size of the file `path` leads to; 0 where it is unknown, and for
    // standard input.
    virtual std::uint64_t sizeOf(const std::string& path) = 0;
    // Bytes the texts' inputs have read from their files so far, in every
    // thread: what a run has read is the growth of it.
    virtual std::uint64_t bytesReadSoFar() = 0;
    // Whether a new entry can be made in the folder at `folder`.
    virtual bool takesNewFiles(const std::string& folder) = 0;
    // The entry names of the folder at host path `folder`; nothing when it
    // cannot be read.
    virtual std::optional<std::vector<std::string>> folderEntries(const std::string& folder) = 0;
    // The host path of the entry `name` (program form) names: the entry of
    // exactly that name, else one that differs only in case.
    virtual std::string entryMeant(const Text& name) = 0;
    // Where a file kept for the file at `path` goes in the user's state
    // folder: named after its full path, '/' written as '%', '%' as "\x25"
    // and '\' as "\x5c" (a long one cut, with a hash of the whole), plus
    // `extension`; empty where there is no usable state folder (made where
    // `create`).
    virtual std::string statePath(const std::string& path, const std::string& extension, bool create) = 0;
    // The same under the name earlier releases gave it ('/' as '%' alone),
    // for a path without '%' where that name differs; else empty.
    virtual std::string oldStatePath(const std::string& path, const std::string& extension) = 0;
    // The file of exactly the name `path`, opened as openText opens a text,
    // and refused too where another user may have planted it; nothing where
    // there is no such entry. Throws ReadFailure.
    virtual std::unique_ptr<TextInput> openOwnFile(const std::string& path) = 0;
    // Whether the entry of exactly the name `path` is one another user may
    // have planted (host/planted.h), which is never read or written.
    virtual bool isPlanted(const std::string& path) = 0;
    // Replaces the file of exactly the name `path` with what `change` makes
    // of it, under an exclusive lock that every session takes: flock on the
    // file, then the check that the name still names it (another session's
    // rename started again on the new file), read through the locked
    // descriptor, written as the console writes a file (private temporary,
    // identity kept) and renamed before the lock goes. The first file of
    // that name never replaces one made meanwhile: the change is made again
    // on that. Throws RunError where it cannot be written; what `change`
    // throws passes through.
    virtual void updateLocked(const std::string& path, const LockedChange& change) = 0;
    // Removes the entry `path`; false where it cannot.
    virtual bool removeEntry(const std::string& path) = 0;
    // Writes every byte to standard output: the error number of a failure, else 0.
    virtual int writeStandardOutput(std::string_view bytes) = 0;
    // A new private temporary, in $TMPDIR (else /tmp). Throws RunError.
    virtual std::unique_ptr<ScratchFile> newScratchFile() = 0;
    // Whether standard output is a terminal.
    virtual bool standardOutputIsTerminal() = 0;
    // Whether standard input is a terminal.
    virtual bool standardInputIsTerminal() = 0;
};

// Hands over the texts' file layer; it must outlive every analysis.
void useTextFiles(TextFiles& files);
// The file layer handed over. Throws RunError where none was.
TextFiles& textFiles();

// textFiles().openText(path).
std::unique_ptr<TextInput> openText(const std::string& path);

}  // namespace kx
