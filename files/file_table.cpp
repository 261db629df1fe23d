/*
 * Maps file numbers to open inputs and outputs and passes each read, write and query on to the
 * file behind the number. An open first checks that the number is free and enters the file only
 * once it has opened; later calls find it through file(), and input() or output() refuses the
 * wrong direction. Items read are checked for a read failure before they are used. Outputs take
 * effect at the commit: closeAll also records the stamps of what it wrote in ownWrites_, where
 * stampAfterOwnWrite finds them, while abandonAll drops every file uncommitted.
 */
#include "files/file_table.h"

#include "console/error_words.h"
#include "console/items.h"
#include "console/number_text.h"
#include "console/text_form.h"
#include "files/delete.h"
#include "files/input.h"
#include "files/output.h"
#include "files/rescue.h"
#include "files/resolve.h"
#include "files/stamp.h"
#include "files/trust.h"
#include "host/host_names.h"
#include "host/locale.h"

namespace kx {

// One open file: an input or an output.
class OpenFile {
public:
    explicit OpenFile(std::unique_ptr<InputFile> input) : input_(std::move(input)) {}
    OpenFile(std::unique_ptr<OutputFile> output, Text name) : output_(std::move(output)), name_(std::move(name)) {}

    InputFile& input(Where where) {
        if (!input_) raiseError(BAD_FILE_MODE, where);
        return *input_;
    }
    OutputFile& output(Where where) {
        if (!output_) raiseError(BAD_FILE_MODE, where);
        return *output_;
    }
    // Commits an output; the stamp its target had after the attempt, failed
    // or not, goes into `written`.
    void close(std::map<Text, FileStamp>& written, Where where) {
        // An input has nothing to commit; its descriptor goes when the OpenFile is destroyed.
        if (!output_) return;
        auto record = [&] {
            if (const auto& stamp = output_->writtenStamp()) written[name_] = *stamp;
        };
        try {
            output_->commit(where);
        } catch (const RunError&) {
            // The stamp is recorded before the error goes on, because a commit that fails can
            // still have changed the target.
            record();
            throw;
        }
        record();
    }

private:
    std::unique_ptr<InputFile> input_;
    std::unique_ptr<OutputFile> output_;
    Text name_;  // of an output other than a rescue copy
};

namespace {

// An item taken from an input file: read failures and input past end raised.
template <class Item>
Item checkedItem(const InputFile& input, std::optional<Item> item, Where where) {
    // The read failure comes first: the reader shows a failed read as the end of data, so the
    // other order would report a bad disk as input past end, or pass on an item cut short.
    input.checkRead(where);
    if (!item)
        throw RunError{INPUT_PAST_END, static_cast<int>(where.line()), {}, fileErrorWords(input.path(), INPUT_PAST_END)};
    return std::move(*item);
}

void checkName(const Text& name, Where where) {
    if (name.empty()) raiseError(BAD_FILE_NAME, where);
}

}  // namespace

FileTable::FileTable() = default;
FileTable::~FileTable() = default;

void FileTable::checkFree(int number, Where where) const {
    if (files_.contains(number)) raiseError(FILE_ALREADY_OPEN, where);
}

void FileTable::openInput(const Text& name, int number, Where where) {
    checkFree(number, where);
    checkName(name, where);
    // The right side is evaluated before files_[number], so an open that throws leaves no null
    // entry behind and the number stays free.
    files_[number] = std::make_unique<OpenFile>(InputFile::open(resolveFile(name, where), where));
}

void FileTable::openTrustedInput(const Text& name, int number, Where where) {
    checkFree(number, where);
    checkName(name, where);
    auto file = resolveFile(name, where);
    // The check and the open share one ResolvedFile, and InputFile::open refuses a file that is no
    // longer the one resolved. Resolving the name again for the open would lose that tie.
    checkTrusted(file, where);
    files_[number] = std::make_unique<OpenFile>(InputFile::open(file, where));
}

void FileTable::openOutput(const Text& name, int number, Where where) {
    checkFree(number, where);
    checkName(name, where);
    // The name as given, not the resolved path, becomes the key in ownWrites_.
    files_[number] = std::make_unique<OpenFile>(OutputFile::create(name, where), name);
}

std::int16_t FileTable::readNumberItem(int number, Where where) {
    auto& input = file(number, where).input(where);
    return toInt16(convertNumber(checkedItem(input, takeNumberText(input), where)), where);
}

Text FileTable::readTextItem(int number, Where where) {
    auto& input = file(number, where).input(where);
    return checkedItem(input, takeTextItem(input), where);
}

Text FileTable::readWholeLine(int number, Where where, std::size_t pieceLimit, LineEnds ends) {
    auto& input = file(number, where).input(where);
    return checkedItem(input, takeWholeLine(input, pieceLimit, ends), where);
}

// Stops when no line is left or when `take` returns false, which leaves the remaining lines
// unread. The check inside the loop keeps a line cut short by a read failure from reaching `take`;
// the one after it tells a failure from a true end.
void FileTable::readLines(int number, std::size_t pieceLimit, LineEnds ends, const LineTaker& take, Where where) {
    auto& input = file(number, where).input(where);
    for (std::optional<Text> line; (line = takeWholeLine(input, pieceLimit, ends));) {
        input.checkRead(where);
        if (!take(std::move(*line))) return;
    }
    input.checkRead(where);
}

TextForm FileTable::textFormOf(int number, Where where) {
    auto& input = file(number, where).input(where);
    // Judged in the reader's own buffer, which the lines are then read from:
    // the head is read once, and into no other copy.
    bool cut = false;
    const std::string_view head = input.head(TEXT_FORM_SCAN, cut);
    input.checkRead(where);
    TextForm form = textFormOfHead(head, cut, localeIsUtf8());
    // Where the head does not settle the line ends, the search goes on at the first byte after it:
    // with nothing consumed, at offset TEXT_FORM_SCAN. It reads by offset, so the next line read
    // still starts where it would have.
    if (lineEndsFollowHead(head, cut))
        form.lineEnds = lineEndsOfFirstEnd(input.firstLineEndFrom(input.consumed() + TEXT_FORM_SCAN, where));
    return form;
}

// An empty, uncut head leaves just the locale to decide the form.
TextForm FileTable::newTextForm() { return textFormOfHead({}, false, localeIsUtf8()); }

bool FileTable::atEndOfFile(int number, Where where) {
    auto& input = file(number, where).input(where);
    bool atEnd = atDataEnd(input);
    // A failed read also looks like the end of data, so it must be raised before the answer is
    // used.
    input.checkRead(where);
    return atEnd;
}

std::uint64_t FileTable::unreadBytes(int number, Where where) { return file(number, where).input(where).unreadBytes(); }

void FileTable::writeText(int number, const Text& text, Where where) { file(number, where).output(where).write(text, where); }

void FileTable::writeLineEnd(int number, Where where) { writeText(number, "\r\n", where); }

// Taken out of the table first: should one commit fail, the files not yet
// committed are dropped with their temporaries.
void FileTable::closeAll(Where where) {
    auto closing = std::move(files_);
    // A moved-from map is valid but its content is unspecified; clearing it frees every number for
    // certain.
    files_.clear();
    // Commits run in ascending file number: if 2 of 1, 2 and 3 fails, 1 stays committed and 3 is
    // dropped.
    for (auto& [number, open] : closing) open->close(ownWrites_, where);
}

void FileTable::abandonAll() noexcept { files_.clear(); }

void FileTable::deleteFiles(const Text& pattern, Where where) { deleteMatchingFiles(pattern, where); }

FileStamp FileTable::stampOf(const Text& name, Where where) {
    checkName(name, where);
    auto file = resolveFile(name, where);
    // The kx:: is needed, since the member of the same name hides the free function. A name with
    // no file yields a default stamp.
    return file.existing ? kx::stampOf(*file.existing) : FileStamp{};
}

FileStamp FileTable::inputStamp(int number, Where where) { return file(number, where).input(where).stamp(); }

std::optional<FileStamp> FileTable::stampAfterOwnWrite(const Text& name) {
    auto found = ownWrites_.find(name);
    if (found == ownWrites_.end()) return std::nullopt;
    return found->second;
}

void FileTable::openRescueOutput(const Text& name, int number, Where where) {
    checkFree(number, where);
    // The name is converted here and not resolved, unlike in the other opens. The empty Text
    // stands in because a rescue copy has no name to record a stamp under.
    files_[number] = std::make_unique<OpenFile>(OutputFile::createRescue(hostName(name)), Text{});
}

// Taken out of the table first, as closeAll does.
Text FileTable::closeRescueOutput(int number, Where where) {
    auto node = files_.extract(number);
    if (node.empty()) raiseError(BAD_FILE_NUMBER, where);
    OutputFile& rescue = node.mapped()->output(where);
    // Committed directly, not through OpenFile::close, so no stamp enters ownWrites_. The number
    // is already free, even if this throws.
    rescue.commit(where);
    return shownName(rescue.target());
}

std::optional<Text> FileTable::newerRescueCopy(const Text& name, Where where) {
    checkName(name, where);
    auto file = resolveFile(name, where);
    if (!file.existing) return std::nullopt;
    // Nanoseconds count only within the same second: 10 s 5 ns is newer than 10 s 3 ns but older
    // than 11 s 0 ns.
    auto newer = [](const struct timespec& a, const struct timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    std::optional<FoundRescue> newest;
    // A copy must be strictly newer than the file, so one with an equal time is passed over;
    // between copies of equal time the first one found stays.
    for (auto& copy : rescueCopiesOf(file))
        if (newer(copy.info.st_mtim, file.existing->st_mtim) && (!newest || newer(copy.info.st_mtim, newest->info.st_mtim)))
            newest = std::move(copy);
    if (!newest) return std::nullopt;
    return shownName(newest->path);
}

OpenFile& FileTable::file(int number, Where where) {
    auto found = files_.find(number);
    if (found == files_.end()) raiseError(BAD_FILE_NUMBER, where);
    return *found->second;
}

}  // namespace kx
