#include "analysis/code_store.h"

#include <algorithm>

#include "analysis/whole_file.h"
#include "console/error_words.h"
#include "console/text_files.h"
#include "host/host_names.h"

namespace kx {
namespace {

constexpr const char* EXTENSION = ".cod";

bool existsAt(const std::string& host) { return textFiles().leadsAnywhere(host); }

std::string folderOf(const std::string& host) {
    const auto slash = host.rfind('/');
    return slash == std::string::npos ? "." : host.substr(0, slash + 1);
}

std::string readAll(const std::string& host) {
    std::string bytes;
    forEachBlock(host, [&bytes](std::string_view block) { bytes.append(block); });
    return bytes;
}

}  // namespace

std::string stateCodeFilePath(const std::string& textPath, bool create) {
    return textFiles().statePath(textPath, EXTENSION, create);
}

CodeStore::CodeStore(Console& console, const NamedText& text)
    : console_(console), textPath_(text.path), textStamp_(stampOfText(text.path)) {
    const std::string beside = textPath_ + EXTENSION;
    const std::string kept = stateCodeFilePath(textPath_, true);
    const bool folderTakesIt = textFiles().takesNewFiles(folderOf(textPath_));
    const bool useState = !kept.empty() && !existsAt(beside) && (existsAt(kept) || !folderTakesIt);
    inStateFolder_ = useState;
    location_ = shownName(useState ? kept : beside);
    readFile();
}

void CodeStore::readFile() {
    try {
        diskStamp_ = console_.fileStamp(location_);
    } catch (const RunError& error) {
        throw CodeFileFault{location_ + ": " + errorReason(error.code)};
    }
    hadFile_ = diskStamp_.exists;
    file_ = CodeFile{textStamp_, {}};
    if (!hadFile_) return;
    std::string bytes;
    try {
        bytes = readAll(hostName(location_));
    } catch (const ReadFailure& failure) {
        throw CodeFileFault{location_ + ": " + failure.reason};
    }
    auto parsed = parseCodeFile(bytes);
    if (!parsed) throw CodeFileFault{location_ + " is no code file; it is left alone"};
    file_ = std::move(*parsed);
}

// Beside the text first; where its folder refuses, in the state folder.
void CodeStore::write() {
    try {
        writeWholeFile(console_, location_, codeFileBytes(file_));
    } catch (const RunError&) {
        const std::string kept = stateCodeFilePath(textPath_, true);
        if (inStateFolder_ || kept.empty()) throw;
        console_.abandonFiles();
        inStateFolder_ = true;
        location_ = shownName(kept);
        writeWholeFile(console_, location_, codeFileBytes(file_));
    }
}

void CodeStore::change(const std::function<void(std::vector<Coding>&)>& apply) {
    if (console_.fileStamp(location_) != diskStamp_) readFile();
    const CodeFile before = file_;
    apply(file_.codings);
    file_.stamp = textStamp_;
    try {
        write();
    } catch (const RunError&) {
        file_ = before;
        throw;
    }
    diskStamp_ = console_.fileStamp(location_);
    hadFile_ = true;
}

void CodeStore::add(const Coding& coding) {
    change([&](std::vector<Coding>& codings) {
        if (std::find(codings.begin(), codings.end(), coding) == codings.end()) codings.push_back(coding);
    });
}

void CodeStore::remove(const Coding& coding) {
    change([&](std::vector<Coding>& codings) { std::erase(codings, coding); });
}

}  // namespace kx
