// The code file: its form read back as written (both versions), the place
// of a text's codings, codings that follow their text through edits, two
// sessions coding one text, and code files that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <linux/close_range.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "analysis/code_store.h"
#include "analysis/code_tables.h"
#include "files/rescue.h"
#include "files/system_calls.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// The path is relative, so it names whatever poem.txt is in the working folder at the time of each
// call.
const NamedText POEM{"poem.txt", "poem.txt"};

// Compares the exact bytes as well as the values read back, since a writer and a parser wrong in
// the same way would still agree with each other. The line numbers and the text's size go beyond
// 32 bits.
TEST(CodeFile, ReadsBackWhatItWritesWithNumbersOfAnyLength) {
    CodeFile file;
    file.stamp = {123456789012ull, 0x0000abcd};
    file.lineHashes = LineHashes{1, 2, 3};
    // The memo is not part of the C line: it comes out as an S line that repeats the range and the
    // name, which is how it finds its coding again.
    file.codings = {{1, 3, "ANGER", CodingMark::Changed, false, "first memo"},
                    {40000, 99999999999ull, "LONG-RUN_2", CodingMark::Lost}};
    file.codeMemos = {{"ANGER", "what anger is"}};
    // A line of a kind the parser does not know has to survive a rewrite unchanged, down to its
    // two spaces.
    file.otherLines = {"Z a later kind  kept as it is"};
    const std::string bytes = codeFileBytes(file);
    EXPECT_EQ(bytes,
              "KXCOD 2 123456789012 0000abcd\r\nH 1 00000001 00000002 00000003\r\nC 1 3 ANGER changed\r\n"
              "C 40000 99999999999 LONG-RUN_2 lost\r\nS 1 3 ANGER first memo\r\nM ANGER what anger is\r\n"
              "Z a later kind  kept as it is\r\n");
    const CodeFile back = parseCodeFile(bytes);
    EXPECT_EQ(back.stamp, file.stamp);
    EXPECT_EQ(back.lineHashes, file.lineHashes);
    EXPECT_EQ(back.codings, file.codings);
    EXPECT_EQ(back.codeMemos, file.codeMemos);
    EXPECT_EQ(codeFileBytes(back), bytes);
    // Version 1 is still read; a digit text beyond 64 bits is a line past the end of any text.
    const CodeFile old = parseCodeFile("KXCOD 1 5 00000000\n1 123456789012345678901234567890 X\n");
    // No H line was read, so the hashes are unset; reanchoring has nothing to compare for such a
    // file.
    EXPECT_FALSE(old.lineHashes);
    EXPECT_EQ(old.codings, (std::vector<Coding>{{1, UINT64_MAX, "X"}}));
}

TEST(CodeFile, RefusesWhatIsNoCodeFile) {
    for (const char* bytes :
         {"", "poem\r\n", "KXCOD 1 12\r\n", "KXCOD 1 12 xyz\r\n", "KXCOD 10 3 00000000\r\n", "KXCOD 2\r\n",
          "KXCOD 1 3 00000000\r\n5 2 A\r\n", "KXCOD 1 3 00000000\r\n0 2 A\r\n", "KXCOD 1 3 00000000\r\n1 2 a/b\r\n",
          "KXCOD 2 3 00000000\r\nH 2 00000001\r\n", "KXCOD 2 3 00000000\r\nC 1 2 A gone\r\n",
          "KXCOD 2 3 00000000\r\nS 1 2 A a memo of no coding\r\n"})
        EXPECT_THROW(parseCodeFile(bytes), NoCodeFile) << bytes;
}

// The published check value of this CRC for the nine digits. Hashes are kept in code files, so a
// change of polynomial or seed would make unchanged lines look edited.
TEST(CodeFile, CrcIsIeee) { EXPECT_EQ(crc32(0, "123456789"), 0xCBF43926u); }

// One hash a line, taken without the line end. As reanchor() sees only hashes, its tests need no
// files.
LineHashes hashesOf(const std::vector<std::string>& lines) {
    LineHashes hashes;
    for (const std::string& line : lines) hashes.push_back(crc32(0, line));
    return hashes;
}

// Each row: the text's lines before and after an edit, a coding before, and where it is after.
TEST(Reanchoring, EachCodingMovesWithItsLines) {
    const std::vector<std::string> before{"a", "b", "c", "d", "e", "f"};
    struct Row {
        const char* what;
        std::vector<std::string> after;
        Coding coding, expected;
    };
    // The lines are a to f, numbered from 1. With "new" put between c and d, coding 3-4 grows to
    // 3-5 and gets no mark, as both its own lines are still there. With b, c and d gone, coding
    // 2-4 is lost and stays as one line at 2, where e now stands. Coding 7-9 was past the six
    // lines from the start, so there is nothing to follow and it stays put.
    const std::vector<Row> rows{
        {"a line deleted before it", {"b", "c", "d", "e", "f"}, {3, 4, "X"}, {2, 3, "X"}},
        {"a line inserted inside it", {"a", "b", "c", "new", "d", "e", "f"}, {3, 4, "X"}, {3, 5, "X"}},
        {"its one line mended", {"a", "b", "C!", "d", "e", "f"}, {3, 3, "X"}, {3, 3, "X", CodingMark::Changed}},
        {"one of its lines deleted", {"a", "b", "d", "e", "f"}, {2, 3, "X"}, {2, 2, "X", CodingMark::Changed}},
        {"all its lines deleted", {"a", "e", "f"}, {2, 4, "X"}, {2, 2, "X", CodingMark::Lost}},
        {"past the old end", {"a"}, {7, 9, "X"}, {7, 9, "X"}},
    };
    for (const Row& row : rows) {
        std::vector<Coding> codings{row.coding};
        reanchor(codings, hashesOf(before), hashesOf(row.after));
        Coding expected = row.expected;
        // Moved means that either end has another number: 2-3 shrunk to 2-2 counts, a line mended
        // in place does not.
        expected.moved = expected.first != row.coding.first || expected.last != row.coding.last;
        EXPECT_EQ(codings[0], expected) << row.what << ": " << codingRange(codings[0]);
    }
}

TEST(Reanchoring, SaysWhatHappenedInOneNotice) {
    std::vector<Coding> codings;
    std::vector<std::string> before, after;
    for (int i = 1; i <= 30; ++i) before.push_back("line " + std::to_string(i));
    after = before;
    after.erase(after.begin() + 2);  // line 3 deleted
    after[22] = "line 24, mended";
    for (int i = 0; i < 10; ++i) codings.push_back({std::uint64_t(4 + i), std::uint64_t(4 + i), "C" + std::to_string(i)});
    codings.push_back({24, 24, "LOYALTY"});
    const Reanchoring done = reanchor(codings, hashesOf(before), hashesOf(after));
    // Codings 4 to 13 each go up one line and make the 10. LOYALTY both moved and changed, but is
    // counted once, as changed.
    EXPECT_EQ(reanchoringNotice(done), "11 codings: 10 moved with their lines, 1 changed");
    EXPECT_EQ(codings.back(), (Coding{23, 23, "LOYALTY", CodingMark::Changed, true}));
}

// Points XDG_STATE_HOME at a folder "state" under the working folder. The path is made absolute on
// construction, so an instance has to come after whatever sets the working folder; the tests
// declare it after their TempDir.
struct StateFolder {
    StateFolder() : state("XDG_STATE_HOME", std::filesystem::absolute("state").string()) {}
    std::string path(const std::string& name) const { return std::filesystem::absolute("state/kovex").string() + "/" + name; }
    ScopedEnv state;
};

TEST(CodeStore, RoundTripWithAChangedTextAndACodingPastItsEnd) {
    TempDir dir;
    StateFolder state;
    writeFile("poem.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
    {
        CodeStore store(POEM);
        store.add({2, 3, "ANGER"});
        store.add({4, 4, "JOY"});
        store.add({2, 3, "ANGER"});  // once only
        // A range past the four lines is accepted and stored as given, not clamped or refused.
        store.add({9, 12, "PAST"});
    }
    // The 23 in the header is the text's size in bytes, line ends included: 5 + 5 + 7 + 6.
    EXPECT_EQ(readFile("poem.txt.cod"),
              "KXCOD 2 23 c7e4b7e7\r\nH 1 7a6c86f1 11ca8a66 46c5d8f5 90c1667d\r\nC 2 3 ANGER\r\nC 4 4 JOY\r\n"
              "C 9 12 PAST\r\n");

    writeFile("poem.txt", "zero\r\none\r\ntwo\r\nthree\r\n");  // a line before, the last gone
    CodeStore store(POEM);
    ASSERT_TRUE(store.reanchored());
    // Three codings are stored but two are counted: 9-12 was past the old end and is left out.
    EXPECT_EQ(reanchoringNotice(*store.reanchored()), "2 codings: 1 moved with its lines, 1 lost");
    // Writes the new places to the code file, where the next check reads them. JOY's line is gone,
    // so it stands at 5, just after the four lines left.
    store.settle();
    EXPECT_EQ(parseCodeFile(readFile("poem.txt.cod")).codings,
              (std::vector<Coding>{{3, 4, "ANGER"}, {5, 5, "JOY", CodingMark::Lost}, {9, 12, "PAST"}}));
    // The code file as it was is kept once before a coding is marked lost.
    EXPECT_EQ(store.keptBefore(), stateCodeFilePath("poem.txt", false) + ".before");
    EXPECT_NE(readFile(store.keptBefore()).find("C 4 4 JOY\r\n"), std::string::npos);

    const ResultTable table = codedTable(POEM, {"zero", "one", "two", "three"}, store.codings());
    EXPECT_NE(table.rows[2].text.find("[ANGER]"), std::string::npos);
    EXPECT_EQ(table.rows.back().text, "  ---  lines 9-12 past the end of the text  [PAST]");
    CodedText coded{POEM, store.codings(), false, store.lineCount()};
    const ResultTable retrieved = retrievalTable("*", {coded}, {{"zero", "one", "two", "three"}});
    EXPECT_EQ(retrieved.records[1][5], "lost");
    EXPECT_EQ(retrieved.records[2][5], "past-end");
    // Coded again, the range loses its mark.
    store.add({5, 5, "JOY"});
    // The same range and name found the existing coding and cleared its mark, so JOY is still at
    // index 1.
    EXPECT_EQ(store.codings()[1].mark, CodingMark::None);
}

TEST(CodeStore, AVeryLongTextKeepsNoHashesAndSaysItChanged) {
    TempDir dir;
    StateFolder state;
    std::string text;
    // The loop runs to the limit inclusive, which makes the text one line longer than the most
    // that is hashed.
    for (std::uint64_t i = 0; i <= MOST_HASHED_LINES; ++i) text += "x\n";
    writeFile("poem.txt", text);
    CodeStore(POEM).add({2, 2, "X"});
    EXPECT_EQ(readFile("poem.txt.cod").find("\r\nH "), std::string::npos);
    writeFile("poem.txt", "y\n" + text);
    const CodeStore again(POEM);
    EXPECT_TRUE(again.textChanged());
    EXPECT_FALSE(again.reanchored());
}

TEST(CodeStore, CodebookClampsRangesToTheTextAndSumsWithoutOverflow) {
    CodedText coded{POEM, {{1, UINT64_MAX, "A"}, {2, UINT64_MAX, "A"}, {UINT64_MAX, UINT64_MAX, "B"}}, false, 10};
    const ResultTable book = codebookTable({coded, coded});
    // In a text of 10 lines the two A ranges clamp to 10 and 9 lines, 19 together. The text is
    // passed twice, which gives 4 codings, 38 lines and 2 texts. Unclamped, the first range alone
    // is UINT64_MAX lines long and any addition would wrap round.
    EXPECT_EQ(book.records[0], (std::vector<std::string>{"A", "4", "38", "2", ""}));
    // B starts past the end, so no line of it is left to count.
    EXPECT_EQ(book.records[1][2], "0");
}

TEST(CodeStore, TheStateFoldersCopyWinsOverTheOneBesideAndSaysSo) {
    TempDir dir;
    StateFolder state;
    writeFile("poem.txt", "one\n");
    // Both copies carry the text's own stamp, so neither is out of date and the place alone
    // decides.
    const TextStamp stamp = stampOfText("poem.txt");
    const std::string kept = stateCodeFilePath("poem.txt", true);
    writeFile(kept, codeFileBytes({stamp, {}, {{1, 1, "USERONE"}}}));
    writeFile("poem.txt.cod", codeFileBytes({stamp, {}, {{1, 1, "OLD"}}}));
    CodeStore store(POEM);
    EXPECT_EQ(store.placeNotice(), "Codings read from " + kept + ", not from poem.txt.cod");
    store.add({1, 1, "USERTWO"});
    EXPECT_EQ(parseCodeFile(readFile(kept)).codings, (std::vector<Coding>{{1, 1, "USERONE"}, {1, 1, "USERTWO"}}));
    EXPECT_EQ(parseCodeFile(readFile("poem.txt.cod")).codings, (std::vector<Coding>{{1, 1, "OLD"}}));
}

// The hooks in this file are plain functions in a table of calls and can capture nothing, so the
// real call and the folder to refuse are kept in globals.
int (*systemOpen)(int, const char*, int, mode_t) = nullptr;
struct stat refusingFolder {};

// The text's folder takes no new file, as a read-only corpus (even for root).
int openRefusedInTheTextsFolder(int folder, const char* path, int flags, mode_t mode) {
    struct stat info {};
    // The folder comes as a descriptor, so it is known by inode and device together, an inode
    // number being unique only within one device. For AT_FDCWD fstat fails and the call goes
    // through.
    if (fstat(folder, &info) == 0 && info.st_ino == refusingFolder.st_ino && info.st_dev == refusingFolder.st_dev) {
        errno = EROFS;
        return -1;
    }
    return systemOpen(folder, path, flags, mode);
}

// A code file beside a text whose folder cannot be written: the first change
// takes its codings to the state folder, which is read from then on, so no
// session starts again from the old file beside the text.
TEST(CodeStore, CodingsOfAReadOnlyFolderGoOnInTheStateFolder) {
    TempDir dir;
    StateFolder state;
    writeFile("poem.txt", "one\ntwo\n");
    writeFile("poem.txt.cod", codeFileBytes({stampOfText("poem.txt"), {}, {{2, 2, "OLD"}}}));
    std::filesystem::create_directory("sub");
    std::filesystem::create_directory_symlink(".", "here");
    // Taken before the hook goes in, as the hook compares against it; the files above were also
    // written while opening still worked.
    ASSERT_EQ(stat(".", &refusingFolder), 0);
    FileSystemCalls& calls = fileSystemCalls();
    systemOpen = calls.openat;
    calls.openat = openRefusedInTheTextsFolder;
    CodeStore(POEM).add({1, 1, "USERONE"});
    // Every spelling of the text's path finds that copy.
    for (const std::string spelled : {"./poem.txt", "sub/../poem.txt", "here/poem.txt"})
        EXPECT_EQ(CodeStore(NamedText{spelled, spelled}).codings().size(), 2u) << spelled;
    CodeStore again(POEM);
    EXPECT_TRUE(again.inStateFolder());
    again.add({1, 1, "USERTWO"});
    calls.openat = systemOpen;
    // OLD comes first although it codes a later line: codings keep the order they were added in,
    // and those taken over from the old file come before new ones.
    EXPECT_EQ(parseCodeFile(readFile(stateCodeFilePath("poem.txt", false))).codings,
              (std::vector<Coding>{{2, 2, "OLD"}, {1, 1, "USERONE"}, {1, 1, "USERTWO"}}));
    EXPECT_EQ(parseCodeFile(readFile("poem.txt.cod")).codings, (std::vector<Coding>{{2, 2, "OLD"}}));
}

TEST(CodeStore, AnOldStyleStateCopyIsReadOnlyForItsTextAndMovedAtTheFirstWrite) {
    TempDir dir;
    StateFolder state;
    // On Linux a backslash is an ordinary character in a name, so this is one folder, not two.
    std::filesystem::create_directories("a\\b");
    const NamedText text{"a\\b/t.txt", "a\\b/t.txt"};
    writeFile(text.path, "one\n");
    const std::string full = std::filesystem::absolute(text.path).string();
    const std::string old = state.path(*oldStateName(full) + ".cod");
    // No store has written anything yet, so the state folder has to be made by hand.
    std::filesystem::create_directories(state.path(""));
    writeFile(old, codeFileBytes({stampOfText(text.path), {}, {{1, 1, "EARLIER"}}}));
    CodeStore store(text);
    EXPECT_EQ(store.codings(), (std::vector<Coding>{{1, 1, "EARLIER"}}));
    store.add({1, 1, "NOW"});
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(parseCodeFile(readFile(stateCodeFilePath(text.path, false))).codings.size(), 2u);

    // The stamp says 99 bytes and the text has 4, so this copy cannot belong to it, though its
    // name matches.
    writeFile(old, codeFileBytes({{99, 0}, {}, {{1, 1, "OTHER"}}}));  // made for another text
    // Otherwise the copy just written, with its two codings, would be found and the stale one
    // would not be put to the test.
    std::filesystem::remove(stateCodeFilePath(text.path, false));
    EXPECT_TRUE(CodeStore(text).codings().empty());
}

// Another user's code file beside a text in a world-writable folder is
// neither read nor written: the codings go to the state folder.
TEST(CodeStore, APlantedCodeFileIsNeverRead) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    TempDir dir;
    StateFolder state;
    std::filesystem::create_directory("shared");
    // Writable by everyone with the sticky bit, the modes /tmp usually has.
    std::filesystem::permissions("shared", std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const NamedText text{"shared/t.txt", "shared/t.txt"};
    writeFile(text.path, "one\n");
    // The stamp is right for the text, so the file cannot be turned down merely as out of date.
    writeFile("shared/t.txt.cod", codeFileBytes({stampOfText(text.path), {}, {{1, 1, "PLANTED"}}}));
    ASSERT_EQ(chown("shared/t.txt.cod", 2002, 2002), 0);
    CodeStore store(text);
    EXPECT_TRUE(store.codings().empty());
    EXPECT_EQ(store.placeNotice(), "shared/t.txt.cod may have been planted by another user; it is not read");
    store.add({1, 1, "MINE"});
    EXPECT_EQ(store.location(), stateCodeFilePath(text.path, false));
    EXPECT_EQ(parseCodeFile(readFile("shared/t.txt.cod")).codings, (std::vector<Coding>{{1, 1, "PLANTED"}}));
}

// The two texts have the same content and hence the same stamp, so nothing but the case of the
// name tells their code files apart. Each file must keep its own coding.
TEST(CodeStore, ACaseVariantCodeFileIsNotTheTextsOwn) {
    TempDir dir;
    StateFolder state;
    writeFile("T.TXT", "one\n");
    writeFile("T.TXT.cod", codeFileBytes({stampOfText("T.TXT"), {}, {{1, 1, "UPPER"}}}));
    writeFile("t.txt", "one\n");
    CodeStore store({"t.txt", "t.txt"});
    EXPECT_TRUE(store.codings().empty());
    store.add({1, 1, "LOWER"});
    EXPECT_EQ(parseCodeFile(readFile("t.txt.cod")).codings, (std::vector<Coding>{{1, 1, "LOWER"}}));
    EXPECT_EQ(parseCodeFile(readFile("T.TXT.cod")).codings, (std::vector<Coding>{{1, 1, "UPPER"}}));
}

TEST(CodeStore, LeavesAFileThatIsNoCodeFileAloneAndRefusesAHugeOne) {
    TempDir dir;
    StateFolder state;
    writeFile("poem.txt", "one\n");
    writeFile("poem.txt.cod", "my own notes\n");
    // Braces are needed: as a statement, CodeStore(POEM) would declare a new variable called POEM
    // instead of making a store from it.
    EXPECT_THROW(CodeStore{POEM}, CodeFileFault);
    EXPECT_EQ(readFile("poem.txt.cod"), "my own notes\n");
    // 100 GiB, far above the limit, so the size has to be checked before any reading or
    // allocating.
    std::filesystem::resize_file("poem.txt.cod", 100ull << 30);  // sparse: nothing is read
    try {
        CodeStore store(POEM);
        ADD_FAILURE() << "a huge code file was read";
    } catch (const CodeFileFault& fault) {
        EXPECT_EQ(fault.message, "poem.txt.cod is larger than 64 MB; it is left alone");
    }
}

TEST(CodeStore, ACodeFileSpoiledDuringASessionKeepsThePendingCodingInTheStateFolder) {
    TempDir dir;
    StateFolder state;
    writeFile("poem.txt", "one\ntwo\n");
    CodeStore store(POEM);
    store.add({1, 1, "FIRST"});
    // Spoiled after the store has read and written it, so the fault comes up in add() and not in
    // the constructor.
    writeFile("poem.txt.cod", "garbage\n");
    const std::string kept = stateCodeFilePath("poem.txt", false);
    try {
        store.add({2, 2, "PENDING"});
        ADD_FAILURE() << "no fault";
    } catch (const CodeFileFault& fault) {
        EXPECT_EQ(fault.message, "poem.txt.cod is no code file; it is left alone; the codings are kept in " + kept);
    }
    EXPECT_EQ(readFile("poem.txt.cod"), "garbage\n");
    // FIRST can only come from the store's memory, since the file that held it is garbage by now.
    EXPECT_EQ(parseCodeFile(readFile(kept)).codings, (std::vector<Coding>{{1, 1, "FIRST"}, {2, 2, "PENDING"}}));
    // A later session opens the state copy and does not stumble over the spoiled file again.
    EXPECT_EQ(CodeStore(POEM).location(), kept);
}

// A session waits for a code file's lock.
bool lockWaiterSeen() {
    // The kernel lists a blocked waiter with "->" before the kind of lock; a lock that is held has
    // no arrow. FLOCK is the kind flock() takes.
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos) return true;
    return false;
}

int (*systemRename)(int, const char*, int, const char*) = nullptr;
pid_t otherSession = -1;

// Between this session's read and its rename, another session starts a
// change of its own: it opens the code file and waits for the lock.
int renameAfterAnotherSessionWaits(int fromFolder, const char* from, int toFolder, const char* to) {
    // Only the first rename forks. In the child fork() has set the variable to 0, so the child's
    // own rename passes through this hook without forking again.
    if (otherSession < 0) {
        otherSession = fork();
        if (otherSession == 0) {
            // A flock lock belongs to the open file, which a fork shares. If the child kept its
            // copy of the descriptor, the lock could outlast the parent's close and the child
            // would wait on itself.
            close_range(3, ~0U, 0);  // a session of its own: no share in this one's lock
            CodeStore theirs(POEM);
            theirs.add({2, 2, "THEIRS"});
            // Ends the child here, with no exit handlers and no flush of output buffers copied
            // from the parent; it must not go on into the rest of the test.
            _exit(0);
        }
        while (!lockWaiterSeen()) usleep(1000);
    }
    // Reached in the parent only once the waiter is seen. The file the child has open then loses
    // its name to the new one, so the child must read again under the lock, or MINE would be lost.
    return systemRename(fromFolder, from, toFolder, to);
}

TEST(CodeStore, TwoSessionsCodingOneTextMergeUnderTheLock) {
    TempDir dir;
    StateFolder state;
    writeFile("poem.txt", "one\ntwo\n");
    CodeStore mine(POEM);
    // Makes the code file beforehand, so that the next add replaces an existing file and goes
    // through renameat.
    mine.add({1, 1, "FIRST"});
    FileSystemCalls& calls = fileSystemCalls();
    systemRename = calls.renameat;
    calls.renameat = renameAfterAnotherSessionWaits;
    mine.add({1, 1, "MINE"});
    calls.renameat = systemRename;
    int status = 0;
    // Waits for the child to finish, as THEIRS is written only after this session has let go of
    // the lock.
    ASSERT_EQ(waitpid(otherSession, &status, 0), otherSession);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(parseCodeFile(readFile("poem.txt.cod")).codings,
              (std::vector<Coding>{{1, 1, "FIRST"}, {1, 1, "MINE"}, {2, 2, "THEIRS"}}));
}

int (*systemLink)(int, const char*, int, const char*, int) = nullptr;

// Another session makes the first code file of the text just before this one would.
int linkAfterAnotherSessionMadeIt(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    // Acts only on the link that gives the code file its name, and only while there is none, so a
    // second attempt by the store does not overwrite the file again.
    if (std::string(to) == "poem.txt.cod" && !std::filesystem::exists("poem.txt.cod"))
        writeFile("poem.txt.cod", codeFileBytes({stampOfText("poem.txt"), {}, {{2, 2, "THEIRS"}}}));
    return systemLink(fromFolder, from, toFolder, to, flags);
}

TEST(CodeStore, TheFirstCodeFileNeverReplacesOneMadeMeanwhile) {
    TempDir dir;
    StateFolder state;
    writeFile("poem.txt", "one\ntwo\n");
    CodeStore mine(POEM);
    FileSystemCalls& calls = fileSystemCalls();
    systemLink = calls.linkat;
    calls.linkat = linkAfterAnotherSessionMadeIt;
    // linkat fails when the name exists, unlike a rename, which would replace the file. The store
    // then has to take in THEIRS from the file and add MINE after it.
    mine.add({1, 1, "MINE"});
    calls.linkat = systemLink;
    EXPECT_EQ(parseCodeFile(readFile("poem.txt.cod")).codings, (std::vector<Coding>{{2, 2, "THEIRS"}, {1, 1, "MINE"}}));
}

}  // namespace
}  // namespace kx::test
