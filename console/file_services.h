#pragma once
// Sequential files by file number, as the console's file operations need
// them; the file layer implements it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "console/text.h"

namespace kx {

// The longest item or line piece the file rules read.
inline constexpr std::size_t ITEM_LIMIT = 255;

// What identifies a file's contents on disk at one moment: compared at save
// time with the value taken at load time to notice that another program wrote
// it. The change time is the system's: no program can set it back.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// How a text file's lines end: CR LF by the file rules, or a lone LF (a Unix
// text file, where every LF ends a line and a CR is an ordinary character).
enum class LineEnds { CrLf, Lf };

// What the first TEXT_FORM_SCAN bytes of a text file show about all of it.
struct TextForm {
    // Lf when they hold more LFs without a CR before them than CR LFs, a CR LF
    // that ends the file left out.
    LineEnds lineEnds = LineEnds::CrLf;
    // A UTF-8 text: valid UTF-8 (in a UTF-8 locale), valid UTF-8 with a
    // multi-byte character (outside one), or a byte-order mark at the start.
    bool utf8 = false;
    // The text starts with a UTF-8 byte-order mark, never shown, kept on saving.
    bool byteOrderMark = false;
};

inline constexpr std::size_t TEXT_FORM_SCAN = 64 * 1024;

// Takes one line of a file being read; false stops the reading.
using LineTaker = std::function<bool(Text&& line)>;

class FileServices {
public:
    virtual ~FileServices() = default;

    virtual void openInput(const Text& name, int number, Where where) = 0;
    // openInput for a file whose contents steer the program (the settings):
    // 75 for one in a world-writable folder owned by neither the user nor
    // root, or reached through such a link.
    virtual void openTrustedInput(const Text& name, int number, Where where) = 0;
    virtual void openOutput(const Text& name, int number, Where where) = 0;
    virtual std::int16_t readNumberItem(int number, Where where) = 0;
    virtual Text readTextItem(int number, Where where) = 0;
    // Pieces of at most pieceLimit characters (ITEM_LIMIT by the file rules),
    // each line ended as `ends` says.
    virtual Text readWholeLine(int number, Where where, std::size_t pieceLimit, LineEnds ends) = 0;
    // The lines readWholeLine takes, from here to the end of the data, in one
    // call: each handed to `take` until it returns false.
    virtual void readLines(int number, std::size_t pieceLimit, LineEnds ends, const LineTaker& take, Where where) = 0;
    // The form of input file `number`, judged from its unread bytes (all of
    // them in a file just opened) without moving its read position.
    virtual TextForm textFormOf(int number, Where where) = 0;
    // The form of a new text file: CR LF lines, UTF-8 in a UTF-8 locale.
    virtual TextForm newTextForm() = 0;
    virtual bool atEndOfFile(int number, Where where) = 0;
    // Bytes not yet read, a final Ctrl+Z included.
    virtual std::uint64_t unreadBytes(int number, Where where) = 0;
    virtual void writeText(int number, const Text& text, Where where) = 0;
    virtual void writeLineEnd(int number, Where where) = 0;
    // Commits every output file, closes inputs.
    virtual void closeAll(Where where) = 0;
    // Drops every open file; output files are removed, their targets untouched.
    virtual void abandonAll() noexcept = 0;
    virtual void deleteFiles(const Text& pattern, Where where) = 0;
    // The file `name` names, resolved as for reading; exists=false when absent.
    virtual FileStamp stampOf(const Text& name, Where where) = 0;
    // The stamp of input file `number` as it was opened: the file being read.
    virtual FileStamp inputStamp(int number, Where where) = 0;
    // The stamp the file `name` had right after this program's last write to
    // it, successful or not; nothing when it wrote none.
    virtual std::optional<FileStamp> stampAfterOwnWrite(const Text& name) = 0;
    // Opens output file `number` as a new private rescue copy (0600, never
    // replacing a file) for the file `name`: "<name>.save", else "<name>.save.1",
    // ".save.2", ...; an empty name gives "edkx.save". Where the file's folder
    // cannot take it (no new file there, a full disk, a link planted on the
    // way), the copy goes to the user's state folder, $XDG_STATE_HOME/kovex/
    // (else ~/.local/state/kovex/), named after the file's full path with
    // '/' written as '%', and there too where the copy fails beside the file
    // for want of room or through the disk. Made and written whole when
    // closeRescueOutput commits it, which returns the name it was given.
    virtual void openRescueOutput(const Text& name, int number, Where where) = 0;
    virtual Text closeRescueOutput(int number, Where where) = 0;
    // The newest rescue copy of the existing file `name` (beside it or in
    // the state folder) that is newer than the file itself; nothing when none.
    virtual std::optional<Text> newerRescueCopy(const Text& name, Where where) = 0;
};

}  // namespace kx
